/*
 * Runs three small scene components inside the game fixture: one that removes an effect beyond the
 * ships' destination, one that wiggles a pressed button and one that starts an animation at a
 * random phase. Each test steps frames before it reaches for the singletons or scene objects it
 * needs, then steps again to let the component act.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "game/core/GameManager.h"
#include "game/util/AnimationCycle.h"
#include "game/util/ParticleDestroyer.h"
#include "game/util/WiggleButtons.h"
#include "game/world/WorldGenerator.h"
#include "game/common/GameFixture.h"

using dh::test::GameFixture;

namespace {
struct Decorative : GameFixture {};
}  // namespace

TEST_F(Decorative, AnEffectPastTheDestinationGoesOnItsFirstFrame) {
  frames(1);
  const float destZ = GameManager::instance->shipDestinations[0]->transform.position().z;
  eng::GameObject& near = engine->scene.CreateObject("Near");
  near.transform.setLocalPosition({0, 0, destZ - 10});
  near.AddComponent<ParticleDestroyer>();
  eng::GameObject& past = engine->scene.CreateObject("Past");
  // Exactly on the destination already counts as past it, while the object 10 units short must
  // stay.
  past.transform.setLocalPosition({0, 0, destZ});
  past.AddComponent<ParticleDestroyer>();
  // Taken before the frame runs, because a Ref turns false when its object is destroyed and a
  // plain reference could not be tested.
  eng::Ref<eng::GameObject> n = near.ref(), p = past.ref();
  frames(1);
  EXPECT_TRUE(n);
  EXPECT_FALSE(p);
}

TEST_F(Decorative, ASecondPressRestartsTheWiggleFromRest) {
  frames(2);
  eng::GameObject* start = engine->scene.Find("Canvas/HomePanel/StartButton");
  ASSERT_NE(start->GetComponent<WiggleButtons>(), nullptr);
  engine->time.timeScale = 0;  // real time: the wiggle runs anyway
  start->GetComponent<WiggleButtons>()->TaskOnClick();
  frames(3);
  EXPECT_NE(start->transform.localScale(), glm::vec3(1.f));
  start->GetComponent<WiggleButtons>()->TaskOnClick();  // completes the first: back at rest, then again
  frames(20);
  // If the second press had taken the half-wiggled scale as its rest, the button would settle away
  // from 1.
  EXPECT_NEAR(start->transform.localScale().x, 1.f, 1e-5);
}

TEST_F(Decorative, TheCycleReplaysItsStateExceptOnAZipLineLevel) {
  frames(1);
  for (bool zip : {false, true}) {
    WorldGenerator::instance->usingZipLine = zip;
    eng::GameObject& o = engine->scene.CreateObject("Gull");
    auto& anim = o.AddComponent<eng::Animator>();
    anim.states.push_back({"Idle", {}, 1, ""});
    anim.states.push_back({"Move", {}, 1, ""});
    anim.entryState = "Idle";
    // The start value of -1 lies outside 0 to 1, so the range checks below prove that the
    // component wrote the parameter.
    anim.floats.push_back({"Cycle", -1});
    o.AddComponent<AnimationCycle>();
    frames(2);
    EXPECT_GE(anim.GetFloat("Cycle"), 0.f);  // a random phase in both cases
    EXPECT_LE(anim.GetFloat("Cycle"), 1.f);
    EXPECT_EQ(anim.IsInState("Move"), !zip) << (zip ? "zip line" : "plain level");
    engine->scene.Destroy(o);
  }
}
