/*
 * Builds one world scene per call to GenerateScene and decides which features the level has.
 * GenerateScene clears the feature flags, picks and instantiates a template, and stores its
 * SceneType in currentSceneType before any toggle runs, because the toggles show and hide that
 * scene's objects. On a fresh level ForceFirstTimeLevels runs first and the random toggles fill in
 * the rest; on a restart the toggles replay flags read from the store. Each toggle returns at once
 * if its flag is already on, so a forced feature survives the later rolls. Scene placement, the
 * colour blend and StartWorld come last, since they read the results.
 */
#include "game/world/WorldGenerator.h"

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/SceneSettings.h"
#include "game/core/GameManager.h"
#include "game/core/GamePreferences.h"
#include "game/core/GlobalVariables.h"
#include "game/core/LevelProgression.h"
#include "game/dock/PersonGenerator.h"
#include "game/economy/ElementsUnlocks.h"
#include "game/ships/ObstacleGenerator.h"
#include "game/world/CinematicCamera.h"
#include "game/world/SceneType.h"

eng::Ref<WorldGenerator> WorldGenerator::instance;

namespace {

bool bonusLevel() {
  GameManager* gm = GameManager::instance.get();
  return gm && gm->isBonusLevel;
}

// Null without a GameManager or a current progression; the toggles treat that as the feature not
// being allowed.
const Level* tuning() {
  GameManager* gm = GameManager::instance.get();
  return gm ? gm->CurrentLevelProgression : nullptr;
}

int storedLevel() { return GamePreferences::GetLevel(); }

void startObstacles(int kind) {
  if (ObstacleGenerator* og = ObstacleGenerator::instance.get()) og->StartGeneartingObstacles(kind);
}

}  // namespace

void WorldGenerator::fields(eng::Fields& f) {
  // GenerateScene relies on the minimum of one: it clamps an index to size - 1, and std::clamp
  // with an upper bound of -1 is undefined. Null entries do pass the checks below, and
  // GenerateScene handles those itself.
  f("scenes", scenes, {.minCount = 1});
  f("bonusScenes", bonusScenes, {.minCount = 1});
  f("scenesParticles", scenesParticles);
  f("mat_Skybox", mat_Skybox);
  for (const auto& s : scenes)
    f.check(!s || s->GetComponent<SceneType>(), "scenes", "every world scene template carries a SceneType");
  for (const auto& s : bonusScenes)
    f.check(!s || s->GetComponent<SceneType>(), "bonusScenes", "every bonus scene template carries a SceneType");
}

void WorldGenerator::methods(eng::Methods& m) {
  m("GenerateScene", &WorldGenerator::GenerateScene);
  m("StartWorld", &WorldGenerator::StartWorld);
  m("ResetWorldScene", &WorldGenerator::ResetWorldScene);
  m("ChangeMoodColor", &WorldGenerator::ChangeMoodColor);
  m("ChangeColors", &WorldGenerator::ChangeColors);
}

void WorldGenerator::CanUseSmallBoats() {
  LevelProgression* lp = LevelProgression::instance.get();
  // With a threshold of 5, stored level 4 gives 5 > 5, which is false, and stored level 5 gives 6
  // > 5, which is true.
  usingSmallBoat = lp && storedLevel() + 1 > lp->showSmallBoatsfterLevel;
}

void WorldGenerator::zipOn() {
  usingZipLine = true;
  if (currentSceneType) {
    show(currentSceneType->booth, false);
    show(currentSceneType->zipLine, true);
  }
}

void WorldGenerator::boothBack() {
  if (!currentSceneType) return;
  // isEmptying must be settled before this runs, because an emptying level keeps its booth hidden
  // even when the zip line is off.
  show(currentSceneType->booth, !isEmptying);
  show(currentSceneType->zipLine, false);
}

void WorldGenerator::emptyingOn() {
  isEmptying = true;
  if (currentSceneType) {
    show(currentSceneType->booth, false);
    show(currentSceneType->zipLine, false);
  }
  // Every emptying level has exactly one obstacle kind.
  if (engine().random.Range(0.f, 1.f) > 0.5f) {
    usingLog = false;
    usingFish = true;
    startObstacles(1);
  } else {
    usingLog = true;
    usingFish = false;
    startObstacles(0);
  }
}

// A force of 1 turns the feature on, 0 turns it off, and -1 leaves it to the bonus check, the
// tuning and a roll. The other toggles read force the same way.
void WorldGenerator::ToggleZipLineLevel(int force) {
  if (usingZipLine) return;
  const Level* l = tuning();
  if (force == 1) {
    zipOn();
  } else if (force == 0) {
    usingZipLine = false;
    // Turning the zip line off also restores the booth, since a scene shows one or the other.
    boothBack();
  } else if (bonusLevel()) {
    usingZipLine = false;
  } else if (!l || !l->allowZipLine) {
    usingZipLine = false;
    // GenerateScene uses the same integer Range to index a list, so the upper bound is excluded.
    // Range(0, 4) then yields 0 to 3, and testing for 1 picks one value in four.
    boothBack();
  } else if (engine().random.Range(0, 4) == 1) {
    zipOn();
  } else {
    usingZipLine = false;
    boothBack();
  }
}

void WorldGenerator::ToggleLogsLevel(int force) {
  if (usingLog) return;
  const Level* l = tuning();
  // The conditions short-circuit, so a random number is drawn only when force is -1, the level is
  // not a bonus one and the tuning allows logs. Reordering them would change how many draws a
  // level uses. Range(0, 2) != 1 leaves one value in two.
  const bool on = force == 1 || (force == -1 && !bonusLevel() && l && l->allowLog && engine().random.Range(0, 2) != 1);
  if (on) {
    usingLog = true;
    startObstacles(0);
  } else {
    usingLog = false;
  }
}

void WorldGenerator::ToggleFishLevel(int force) {
  if (usingFish) return;
  const Level* l = tuning();
  const bool on = force == 1 || (force == -1 && !bonusLevel() && l && l->allowFish && engine().random.Range(0, 2) != 1);
  if (on) {
    usingFish = true;
    startObstacles(1);
  } else {
    usingFish = false;
  }
}

void WorldGenerator::ToggleEmptyingLevel(int force) {
  // An already forced emptying level stops here, so its obstacle kind is not drawn a second time.
  if (isEmptying) return;
  // The roll below passes for 0 and 2 out of 0 to 2, two values in three.
  const Level* l = tuning();
  const bool on =
      force == 1 || (force == -1 && !bonusLevel() && l && l->allowEmptying && engine().random.Range(0, 3) != 1);
  if (on)
    emptyingOn();
  else
    isEmptying = false;
}

void WorldGenerator::ToggleTunnelLevel(int force) {
  if (usingTunnel) return;
  const Level* l = tuning();
  // Without a scene this stays an empty reference, which show() ignores, so the flag can still be
  // decided.
  eng::Ref<eng::GameObject> tunnel = currentSceneType ? currentSceneType->tunnel : eng::Ref<eng::GameObject>();
  if (force == 1) {
    usingTunnel = true;
    show(tunnel, true);
  } else if (force == 0) {
    usingTunnel = false;
    show(tunnel, false);
  } else if (bonusLevel()) {
    usingTunnel = false;
  } else if (!l || !l->allowBridges) {
    usingTunnel = false;
    show(tunnel, false);
  } else if (engine().random.Range(0, 2) != 1) {
    usingTunnel = true;
    show(tunnel, true);
  } else {
    usingTunnel = false;
    show(tunnel, false);
  }
}

// Turns on features whose introduction falls on this level, bypassing the rolls but not the
// tuning's allow flags. It sets flags only to on, so GenerateScene must clear them beforehand and
// run the toggles afterwards.
void WorldGenerator::ForceFirstTimeLevels() {
  if (bonusLevel()) return;
  LevelProgression* lp = LevelProgression::instance.get();
  const Level* l = tuning();
  if (!lp || !l) return;
  const int L = storedLevel();
  // A new feature shows on two levels in a row.
  auto due = [L](int threshold) { return L == threshold || L == threshold + 1; };
  if (l->allowZipLine && due(lp->showZipAfterLevel)) zipOn();
  if (l->allowLog && due(lp->showLogAfterLevel)) {
    usingLog = true;
    startObstacles(0);
  }
  if (l->allowFish && due(lp->showFishAfterLevel)) {
    usingFish = true;
    startObstacles(1);
  }
  if (l->allowBridges && due(lp->ShowBridgesAfter)) {
    usingTunnel = true;
    if (currentSceneType) show(currentSceneType->tunnel, true);
  }
  // Emptying goes last because emptyingOn hides the booth and zip line and overwrites the log and
  // fish flags set above.
  if (l->allowEmptying && due(lp->ShowEmptyingAfter)) emptyingOn();
}

void WorldGenerator::GenerateScene() {
  usingZipLine = usingLog = usingFish = usingTunnel = usingSmallBoat = isEmptying = false;
  bool restart = false;
  if (GlobalVariables* g = GlobalVariables::instance.get(); g && g->fromRestart) {
    // The request is used up here, so the next GenerateScene builds a fresh level unless
    // fromRestart is set again.
    g->fromRestart = false;
    restart = true;
  }
  eng::KeyValueStore& st = GamePreferences::Store();
  const bool bonus = bonusLevel();
  // The loader guarantees at least one template of each list; stored indexes are kept in range
  // so that an old save can never pick a scene that is not there.
  auto pick = [](const std::vector<eng::Ref<eng::GameObject>>& list, int i) {
    // With three templates, a stored 7 becomes 2 and a stored -1 becomes 0.
    return std::clamp(i, 0, static_cast<int>(list.size()) - 1);
  };
  int id;
  eng::GameObject* tmpl;
  if (bonus) {
    id = engine().random.Range(0, static_cast<int>(bonusScenes.size()));
    tmpl = bonusScenes[static_cast<size_t>(id)].get();
  } else {
    id = pick(scenes, restart ? st.GetInt("SceneType", 0) : GamePreferences::GetCurrentWorld());
    tmpl = scenes[static_cast<size_t>(id)].get();
  }
  // An empty template slot ends the call with the flags cleared, while currentSceneType and
  // sceneCount keep their earlier values.
  if (!tmpl) return;
  eng::GameObject& scene = this->scene().Instantiate(*tmpl, tmpl->transform.position(), tmpl->transform.rotation(),
                                                     &transform());
  SceneType* type = scene.GetComponent<SceneType>();
  // This has to precede every toggle, or they would switch the booth, zip line and tunnel of the
  // previous scene.
  currentSceneType = type ? type->ref<SceneType>() : eng::Ref<SceneType>();
  if (type) type->currentSceneID = id;
  CanUseSmallBoats();
  if (!restart) {
    ForceFirstTimeLevels();
    // If logs or fish were forced, 0 replaces the roll, so no zip line is added by chance and the
    // booth is shown.
    if (!isEmptying) ToggleZipLineLevel(!usingLog && !usingFish ? -1 : 0);
    if (!usingZipLine && !isEmptying) {
      // Logs are rolled before fish, and a level that got logs skips the fish roll, so the two
      // rolls cannot both succeed.
      if (!usingFish) ToggleLogsLevel(-1);
      if (!usingLog) ToggleFishLevel(-1);
      if (!isEmptying) ToggleEmptyingLevel(-1);
    }
    ToggleTunnelLevel(-1);
  } else {
    // A missing key or any value other than 1 becomes 0, never -1, so a restart does not roll for
    // these features.
    auto flag = [&st](const char* key) { return st.GetInt(key, 0) == 1 ? 1 : 0; };
    ToggleZipLineLevel(flag("isZipLine"));
    if (!usingZipLine) {
      ToggleLogsLevel(flag("isLog"));
      ToggleFishLevel(flag("isFish"));
      ToggleEmptyingLevel(flag("isEmptying"));
    }
    ToggleTunnelLevel(flag("isTunnel"));
  }
  if (!bonus && type && type->_elementUnlocker) type->_elementUnlocker->ActiveStart();
  for (auto& p : scenesParticles) {
    if (!p) continue;
    p->SetActive(false);
    if (type && p->name == type->particle_Scene) p->SetActive(true);
  }
  const glm::vec3 offset = CinematicCamera::instance ? CinematicCamera::instance->newCamOffset : glm::vec3(0.f);
  // Scenes step away from the template's position by whole camera offsets: the first sits at 0,
  // the second at -offset, the third at -2 * offset. The count is raised only afterwards, which is
  // what puts the first one at 0.
  scene.transform.setPosition(tmpl->transform.position() - offset * static_cast<float>(sceneCount));
  ++sceneCount;
  // From a count of three on, each new scene removes the first child, so old scenes do not pile
  // up.
  if (sceneCount >= 3 && transform().childCount() > 0) this->scene().Destroy(transform().GetChild(0)->gameObject());
  StartCoroutine("ChangeColors");
  StartWorld();
}

void WorldGenerator::StartWorld() {
  // The arrow depends on isEmptying, so this must run after the level type is decided.
  if (GameManager* gm = GameManager::instance.get(); gm && gm->particlePlayerSystemArrow)
    gm->particlePlayerSystemArrow->transform.setLocalEulerAngles(isEmptying ? glm::vec3(0.f) : glm::vec3(180.f, 0.f, 0.f));
  if (PersonGenerator* pg = PersonGenerator::instance.get()) pg->GenearateNewCharacters();
}

void WorldGenerator::ResetWorldScene() {
  const glm::vec3 offset = CinematicCamera::instance ? CinematicCamera::instance->newCamOffset : glm::vec3(0.f);
  // Undoes one camera step. Two scenes at 0 and -offset move to +offset and 0, and a count of 1
  // then places the next scene at -offset.
  for (eng::Transform* c : transform().children()) c->setPosition(c->position() + offset);
  sceneCount = 1;
}

void WorldGenerator::ChangeMoodColor() { StartCoroutine("ChangeColors"); }

eng::Routine WorldGenerator::ChangeColors() {
  double elapsed = 0;
  const double total = 1.0;
  eng::SceneSettings* ss = eng::SceneSettings::find(scene());
  // The starting colours are read once, so every step blends from the same base instead of from
  // its own last result.
  const eng::Color top = mat_Skybox ? mat_Skybox->GetColor("_Color2") : eng::Color(1.f);
  const eng::Color bottom = mat_Skybox ? mat_Skybox->GetColor("_Color1") : eng::Color(1.f);
  const eng::Color fog = ss ? ss->fogColor : eng::Color(1.f);
  while (elapsed < total) {
    elapsed += scene().time().deltaTime;
    // Clamping makes the last step land exactly on the target: 0.98 plus a frame of 0.05 is 1.03,
    // which gives t = 1.
    const float t = static_cast<float>(std::clamp(elapsed / total, 0.0, 1.0));
    // The scene type is looked up again each frame, so if the scene changes during the blend, the
    // remaining steps head for the new scene's colours.
    if (SceneType* type = currentSceneType.get()) {
      if (mat_Skybox) {
        mat_Skybox->SetColor("_Color2", glm::mix(top, type->skybox_TopColor, t));
        mat_Skybox->SetColor("_Color1", glm::mix(bottom, type->skybox_BottomColor, t));
      }
      if (eng::SceneSettings* s = eng::SceneSettings::find(scene())) s->fogColor = glm::mix(fog, type->fog_Color, t);
    }
    co_await eng::NextFrame();
  }
}
