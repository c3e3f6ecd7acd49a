/*
 * Checks how the world generator picks a level's features and builds its scene, in the running
 * game with a chosen saved level. Feature flags come from thresholds, random draws or, after a
 * restart, from stored values; the toggles then switch the matching scene objects on or off.
 * Scenes are placed a camera offset apart, with the oldest removed, and the new scene's colours
 * are blended in over game time.
 */
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/SceneSettings.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalVariables.h"
#include "game/core/LevelProgression.h"
#include "game/ships/ObstacleGenerator.h"
#include "game/world/CinematicCamera.h"
#include "game/world/SceneType.h"
#include "game/world/WorldGenerator.h"
#include "game/common/GameFixture.h"

using dh::test::GameFixture;

namespace {

// The saved level is a template argument, so each alias below is a fixture of its own with its own
// starting point. Prepare() writes it to the store, where the game finds its progress.
template <int L>
struct AtLevel : GameFixture {
  void Prepare() override {
    store.SetInt("Version5", 1);
    store.SetInt("level", L);
  }
  WorldGenerator& w() { return *WorldGenerator::instance; }
};

using FirstLevel = AtLevel<0>;
using LogsFirstShown = AtLevel<9>;  // showLogAfterLevel is 9
using Later = AtLevel<24>;

}  // namespace

TEST_F(FirstLevel, APlainLevelInTheFirstWorld) {
  frames(1);
  WorldGenerator& g = w();
  EXPECT_FALSE(g.usingZipLine || g.usingLog || g.usingFish || g.usingTunnel || g.isEmptying || g.usingSmallBoat);
  ASSERT_TRUE(g.currentSceneType);
  // Scene objects are clones, so the template's name is followed by "(Clone)".
  EXPECT_EQ(g.currentSceneType->gameObject().name, "Scene_World0(Clone)");
  EXPECT_EQ(g.currentSceneType->currentSceneID, 0);
  EXPECT_TRUE(g.currentSceneType->booth->activeSelf());
  EXPECT_FALSE(g.currentSceneType->zipLine->activeSelf());
  EXPECT_EQ(g.sceneCountForTest(), 1);
}

TEST_F(LogsFirstShown, ANewFeatureIsForcedOnItsFirstLevels) {
  frames(1);
  WorldGenerator& g = w();
  // Logs from their threshold, unless the emptying draw made it an emptying level (with one kind).
  EXPECT_TRUE(g.usingLog || (g.isEmptying && (g.usingLog != g.usingFish)));
  EXPECT_FALSE(g.usingZipLine);  // no zip line where there are obstacles
  // The obstacle generator must have started the kind that the flags name: 1 for fish, 0 for logs.
  EXPECT_EQ(ObstacleGenerator::instance->startedKindForTest, g.usingFish ? 1 : 0);
  EXPECT_TRUE(g.usingSmallBoat);
}

TEST_F(Later, TogglesFollowTheirArgumentsAndAllowances) {
  frames(1);
  WorldGenerator& g = w();
  SceneType& type = *g.currentSceneType;
  // Off, then on by force; a flag already set is left alone.
  g.usingZipLine = false;
  g.isEmptying = false;  // the booth comes back only off an emptying level
  // The argument 1 switches the feature on, 0 asks for it to be off, and -1 further down leaves it
  // to the draw and the level's allowances.
  g.ToggleZipLineLevel(1);
  EXPECT_TRUE(g.usingZipLine);
  EXPECT_FALSE(type.booth->activeSelf());
  EXPECT_TRUE(type.zipLine->activeSelf());
  // An argument of 0 does not clear a flag that is already set. The flag has to be reset by hand,
  // as below, before the scene objects go back to a plain level.
  g.ToggleZipLineLevel(0);
  EXPECT_TRUE(g.usingZipLine);
  g.usingZipLine = false;
  g.ToggleZipLineLevel(0);
  EXPECT_TRUE(type.booth->activeSelf());
  EXPECT_FALSE(type.zipLine->activeSelf());
  // Not allowed: off whatever the draw.
  GameManager::instance->CurrentLevelProgression->allowBridges = false;
  // One draw could come out off by chance. At odds of a half, twenty in a row would do so about
  // once in a million runs.
  for (int i = 0; i < 20; ++i) {
    g.usingTunnel = false;
    g.ToggleTunnelLevel(-1);
    EXPECT_FALSE(g.usingTunnel);
    EXPECT_FALSE(type.tunnel->activeSelf());
  }
  // An emptying level always has exactly one obstacle kind.
  for (int i = 0; i < 20; ++i) {
    // Cleared on every pass, because a flag left over from the previous one would be kept and
    // would decide the obstacle kind in place of a new draw.
    g.isEmptying = g.usingLog = g.usingFish = false;
    g.ToggleEmptyingLevel(1);
    EXPECT_TRUE(g.isEmptying);
    EXPECT_NE(g.usingLog, g.usingFish);
    EXPECT_FALSE(type.booth->activeSelf());
  }
}

TEST_F(Later, DrawsComeOutNearTheirOdds) {
  frames(1);
  WorldGenerator& g = w();
  int zip = 0, tunnel = 0, emptying = 0;
  const int n = 400;
  for (int i = 0; i < n; ++i) {
    g.GenerateScene();
    // Each flag adds 1 when set, so the sums count levels.
    zip += g.usingZipLine;
    tunnel += g.usingTunnel;
    emptying += g.isEmptying;
  }
  // The margins are a little over three standard deviations for 400 draws: about 0.022 for odds of
  // 0.25, and 0.025 for odds of 0.5.
  EXPECT_NEAR(zip / double(n), 0.25, 0.07);
  EXPECT_NEAR(tunnel / double(n), 0.5, 0.08);
  EXPECT_NEAR(emptying / double(n), 0.5, 0.08);
}

TEST_F(Later, ScenesStandOneStepApartAndTheOldestGoes) {
  frames(1);
  WorldGenerator& g = w();
  // The same offset by which the camera rig moves on a level change, so each new scene stands
  // where the next transition expects it.
  const glm::vec3 step = CinematicCamera::instance->newCamOffset;
  eng::Ref<eng::GameObject> first = g.currentSceneType->gameObject().ref();
  const glm::vec3 p0 = first->transform.position();
  g.GenerateScene();
  const glm::vec3 p1 = g.currentSceneType->transform().position();
  EXPECT_NEAR(glm::length(p1 - (p0 - step)), 0.f, 1e-4);
  g.GenerateScene();  // the third scene: the first goes
  // Gives the removal a frame to take effect before the Ref and the child count are read.
  frames(1);
  EXPECT_FALSE(first);
  EXPECT_EQ(g.transform().childCount(), 2);
}

TEST_F(Later, RestartRebuildsTheStoredLevelType) {
  frames(1);
  // These keys describe the level to be rebuilt. They differ from what a fresh draw would have to
  // give, so a match shows that the store was used.
  store.SetInt("SceneType", 2);
  store.SetInt("isZipLine", 0);
  store.SetInt("isLog", 1);
  store.SetInt("isFish", 0);
  store.SetInt("isEmptying", 0);
  store.SetInt("isTunnel", 1);
  GlobalVariables::instance->fromRestart = true;
  w().GenerateScene();
  EXPECT_FALSE(GlobalVariables::instance->fromRestart);
  EXPECT_EQ(w().currentSceneType->currentSceneID, 2);
  EXPECT_EQ(w().currentSceneType->gameObject().name, "Scene_World2(Clone)");
  EXPECT_TRUE(w().usingLog);
  EXPECT_TRUE(w().usingTunnel);
  EXPECT_FALSE(w().usingZipLine || w().usingFish || w().isEmptying);
  // A zip-line restart brings back the zip line and nothing on the water.
  store.SetInt("isZipLine", 1);
  // Has to be set again, since the previous generation used it up. The store still says isLog = 1,
  // so the missing logs below show that the zip line takes precedence.
  GlobalVariables::instance->fromRestart = true;
  w().GenerateScene();
  EXPECT_TRUE(w().usingZipLine);
  EXPECT_FALSE(w().usingLog);
}

TEST_F(FirstLevel, MoodColoursBlendOverOneSecondOfGameTime) {
  frames(1);
  WorldGenerator& g = w();
  GameManager::instance->SlowGame();
  // Another world is chosen so that the new colours differ from those on screen; otherwise the
  // check halfway through the blend would prove nothing.
  store.SetInt("world", 2);
  g.GenerateScene();
  const eng::Color target = g.currentSceneType->skybox_TopColor;
  frames(30);
  const eng::Color half = g.mat_Skybox->GetColor("_Color2");
  EXPECT_GT(glm::length(half - target), 0.01f);
  // 62 frames in all, two more than a second at 60 frames per second, so the blend must have
  // landed on its target.
  frames(32);
  EXPECT_NEAR(glm::length(g.mat_Skybox->GetColor("_Color2") - target), 0.f, 1e-5);
  EXPECT_NEAR(glm::length(eng::SceneSettings::find(engine->scene)->fogColor - g.currentSceneType->fog_Color), 0.f,
              1e-5);
}
