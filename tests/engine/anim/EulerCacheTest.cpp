#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "AnimTestUtil.h"
#include "engine/anim/EulerCache.h"
#include "engine/scene/GameObject.h"

using namespace eng;
using namespace eng::test;

namespace {

bool sameBits(const glm::quat& a, const glm::quat& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

// Each step changes some axes and keeps the others: what the cache keeps must be what
// QuatFromEuler would work out afresh, to the bit.
TEST(EulerCache, GivesQuatFromEulersBitsWhateverAxesChange) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const glm::vec3 steps[] = {
      {0, 0, 160},      {0, 0, 150.5f},   {0, 0, 150.5f},  // one axis moving, then holding
      {0, 35, 150.5f},  {12, 35, 150.5f}, {12, 35, -3},    // each axis in turn
      {-0.f, 35, -3},   {0, 35, -3},                       // a zero's sign is kept
      {-50, 0, 0},      {60, -720, 1e6f}, {5, 0, -5},      // everything at once, large angles
      {nan, 1, 2},      {nan, 1, 2},      {0, 1, 2},       // a NaN and back
  };
  EulerCache cache;
  for (const glm::vec3& e : steps) {
    SCOPED_TRACE(testing::Message() << e.x << ", " << e.y << ", " << e.z);
    EXPECT_TRUE(sameBits(cache.rotation(e), QuatFromEuler(e)));
  }
}

// A passenger switches between clips that rotate the same child about different axes; every
// frame's rotation is the one the sampled angles give.
TEST(Animator, RotationTracksGiveQuatFromEulerOfTheSampleAcrossClips) {
  AnimWorld w;
  auto& look = w.clip("Look", 1, true);
  look.tracks = {track("Body", TrackProperty::LocalRotation, {key(0, {0, 0, 0}), key(0.5f, {0, 35, 0}), key(1, {0, 0, 0})})};
  auto& wave = w.clip("Wave", 0.75f, false);
  wave.tracks = {track("Body", TrackProperty::LocalRotation, {key(0, {0, 0, 160}), key(0.5f, {10, 0, 140})})};
  GameObject& o = w.scene.CreateObject("Passenger");
  Transform& body = w.scene.CreateObject("Body", &o.transform).transform;
  auto& a = o.AddComponent<Animator>();
  a.states = {state("Look", &look), state("Wave", &wave)};
  a.triggers = {"wave"};
  a.transitions = {onTrigger({"Look"}, "Wave", "wave"), afterEnd("Wave", "Look")};
  for (int f = 0; f < 40; ++f) {
    if (f % 9 == 4) a.SetTrigger("wave");
    w.frame();
    // Quarter-second frames: the clip time is a whole number of quarters, found again exactly.
    const AnimationClip& clip = a.IsInState("Look") ? look : wave;
    float at = std::round(a.normalizedTime() * clip.length * 4) / 4;
    at = clip.loop ? std::fmod(at, clip.length) : std::min(at, clip.length);
    SCOPED_TRACE(f);
    EXPECT_TRUE(sameBits(body.localRotation(), QuatFromEuler(clip.tracks[0].sample(at))));
  }
}
