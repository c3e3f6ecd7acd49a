/*
 * Fills the component registry with the game's own types, so that scene data can refer to them. It
 * is one flat list without conditions or state of its own: each entry hands over a type and
 * nothing else, so whatever the registry needs to know must come from the type itself. Analytics,
 * SoundManager and SettingsUI show the pattern, with a static TypeName and overrides that list
 * their fields.
 */
#include "game/core/GameComponents.h"

#include "engine/data/ComponentRegistry.h"
#include "game/analytics/Analytics.h"
#include "game/audio/SettingsUI.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalVariables.h"
#include "game/core/LevelProgression.h"
#include "game/core/SingletonScript.h"
#include "game/core/Skins.h"
#include "game/dock/JumpArea.h"
#include "game/dock/JumpAreaMarker.h"
#include "game/dock/WaterRipple.h"
#include "game/dock/PassengerAnimation.h"
#include "game/dock/PersonGenerator.h"
#include "game/dock/Player.h"
#include "game/dock/Tutorial.h"
#include "game/economy/ElementMoneyGenerator.h"
#include "game/economy/EndedChestAnimation.h"
#include "game/economy/PiggyBankController.h"
#include "game/economy/SlotMachine.h"
#include "game/economy/SkinItem.h"
#include "game/economy/SkinsPanel.h"
#include "game/economy/ElementsUnlocks.h"
#include "game/economy/StoreCharItem.h"
#include "game/ships/ObstacleGenerator.h"
#include "game/ships/ObstacleMovement.h"
#include "game/ships/ShipGenerator.h"
#include "game/ships/ShipMovement.h"
#include "game/ships/SlowDownShips.h"
#include "game/ships/TimeController.h"
#include "game/ui/UIController.h"
#include "game/util/AnimationCycle.h"
#include "game/util/AnimationFunctions.h"
#include "game/util/ParticleDestroyer.h"
#include "game/util/Rotate.h"
#include "game/util/WiggleButtons.h"
#include "game/world/CinematicCamera.h"
#include "game/world/ObjectPooler.h"
#include "game/world/PooledEffect.h"
#include "game/world/SceneType.h"
#include "game/world/WorldGenerator.h"

// Call this before the registry is used to look up any of these types. A new component needs two
// edits here, its header above and its line below; with the header alone it compiles but stays
// unregistered.
void RegisterGameComponents(eng::ComponentRegistry& r) {
  r.add<Analytics>();
  r.add<SoundManager>();
  r.add<SettingsUI>();
  r.add<GameManager>();
  r.add<GlobalVariables>();
  r.add<LevelProgression>();
  r.add<SingletonScript>();
  r.add<Skins>();
  r.add<JumpArea>();
  r.add<JumpAreaMarker>();
  r.add<WaterRipple>();
  r.add<PassengerAnimation>();
  r.add<PersonGenerator>();
  r.add<Player>();
  r.add<Tutorial>();
  r.add<ElementsUnlocks>();
  r.add<ElementMoneyGenerator>();
  r.add<EndedChestAnimation>();
  r.add<PiggyBankController>();
  r.add<SlotMachine>();
  r.add<SkinItem>();
  r.add<SkinsPanel>();
  r.add<StoreCharItem>();
  r.add<ObstacleGenerator>();
  r.add<ObstacleMovement>();
  r.add<ShipGenerator>();
  r.add<ShipMovement>();
  r.add<SlowDownShips>();
  r.add<TimeController>();
  r.add<UIController>();
  r.add<Rotate>();
  r.add<AnimationCycle>();
  r.add<AnimationFunctions>();
  r.add<ParticleDestroyer>();
  // No header above bears this type's name; it comes in through one of the others, so check for it
  // before dropping an include that looks unused.
  r.add<PEDestoryTimed>();
  r.add<WiggleButtons>();
  r.add<CinematicCamera>();
  r.add<ObjectPooler>();
  r.add<PooledEffect>();
  r.add<SceneType>();
  r.add<WorldGenerator>();
}
