/*
 * Checks that each listed class's static instance slot is filled while the main scene lives and is
 * null again once the engine is destroyed. A table pairs a printable name with a function that
 * reads the slot. One frame runs, the table is walked to prove the slots are filled, the engine
 * goes, and the table is walked again.
 */
#include <gtest/gtest.h>

#include "game/analytics/Analytics.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalVariables.h"
#include "game/core/LevelProgression.h"
#include "game/core/SingletonScript.h"
#include "game/dock/PersonGenerator.h"
#include "game/dock/Player.h"
#include "game/ships/ObstacleGenerator.h"
#include "game/ships/ShipGenerator.h"
#include "game/ships/TimeController.h"
#include "game/ui/UIController.h"
#include "game/world/CinematicCamera.h"
#include "game/world/WorldGenerator.h"
#include "game/common/GameFixture.h"

using dh::test::GameFixture;

namespace {
struct Slots : GameFixture {};
}  // namespace

// A slot left holding a handle into a gone engine reads freed memory the next time it is tested.
TEST_F(Slots, EveryInstanceSlotEmptiesWithItsScene) {
  frames(1);
  struct Slot {
    const char* name;
    // A function, not a stored pointer, so each walk reads the slot as it is at that moment.
    // Captureless lambdas convert to it, and the const void* result lets unrelated classes share
    // one table.
    const void* (*raw)();
  };
  const Slot slots[] = {
      {"GameManager", [] { return static_cast<const void*>(GameManager::instance.raw()); }},
      {"LevelProgression", [] { return static_cast<const void*>(LevelProgression::instance.raw()); }},
      {"SoundManager", [] { return static_cast<const void*>(SoundManager::instance.raw()); }},
      {"Analytics", [] { return static_cast<const void*>(Analytics::instance.raw()); }},
      {"Player", [] { return static_cast<const void*>(Player::instance.raw()); }},
      {"PersonGenerator", [] { return static_cast<const void*>(PersonGenerator::instance.raw()); }},
      {"ShipGenerator", [] { return static_cast<const void*>(ShipGenerator::instance.raw()); }},
      {"ObstacleGenerator", [] { return static_cast<const void*>(ObstacleGenerator::instance.raw()); }},
      {"TimeController", [] { return static_cast<const void*>(TimeController::instance.raw()); }},
      {"WorldGenerator", [] { return static_cast<const void*>(WorldGenerator::instance.raw()); }},
      {"CinematicCamera", [] { return static_cast<const void*>(CinematicCamera::instance.raw()); }},
      {"UIController", [] { return static_cast<const void*>(UIController::instance.raw()); }},
      {"GlobalVariables", [] { return static_cast<const void*>(GlobalVariables::instance.raw()); }},
      {"SingletonScript", [] { return static_cast<const void*>(SingletonScript::instance.raw()); }},
  };
  // Stops at the first empty slot: one that was never filled would pass the null check below and
  // prove nothing.
  for (const Slot& s : slots) ASSERT_NE(s.raw(), nullptr) << s.name << " is not in the main scene";
  engine.reset();
  for (const Slot& s : slots) EXPECT_EQ(s.raw(), nullptr) << s.name;
}
