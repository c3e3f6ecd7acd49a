/*
 * Builds paths and followers in a small scene, steps it frame by frame and compares positions,
 * distances and waypoint indices with values worked out by hand. A path samples its curve in
 * CalculatePoints(), so control points, position and the closed flag are set before that call.
 * Followers take the path by reference and move as frames() runs; 60 frames make one second at
 * time scale 1, so the expected distance is speed times seconds times scale.
 */
#include <gtest/gtest.h>

#include <glm/gtx/norm.hpp>

#include "engine/path/BezierPath.h"
#include "engine/path/PathFollower.h"
#include "engine/scene/Scene.h"
#include "../scene/SceneTestUtil.h"

using namespace eng;

namespace {

struct World : eng::test::World {
  BezierPath& path(const char* name, std::vector<glm::vec3> pts, glm::vec3 at = glm::vec3(0)) {
    GameObject& o = scene.CreateObject(name);
    o.transform.setLocalPosition(at);
    auto& p = o.AddComponent<BezierPath>();
    p.controlPoints = std::move(pts);
    // Comes after the position is set, because the sampled points are in world space.
    p.CalculatePoints();
    return p;
  }
  // Tests hold several of these references at once, so adding a further object must not move
  // existing components in memory.
  PathFollower& follower() { return scene.CreateObject("mover").AddComponent<PathFollower>(); }
};

void expectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  EXPECT_LT(glm::distance(a, b), eps) << "(" << a.x << "," << a.y << "," << a.z << ") vs (" << b.x << "," << b.y
                                      << "," << b.z << ")";
}

}  // namespace

TEST(BezierPath, PassesThroughControlPointsInWorldSpace) {
  World w;
  const std::vector<glm::vec3> pts{{0, 0, 0}, {4, 0, 2}, {8, 1, 0}, {12, 0, 5}};
  BezierPath& p = w.path("lane", pts, glm::vec3(0, 0, 10));
  ASSERT_EQ(p.waypointCount(), 4);
  for (int i = 0; i < 4; ++i) {
    expectNear(p.pointAtDistance(p.waypointDistance(i)), pts[static_cast<size_t>(i)] + glm::vec3(0, 0, 10));
    // Standing exactly on a waypoint counts as having passed it: the index is i, not i - 1.
    EXPECT_EQ(p.waypointIndexAtDistance(p.waypointDistance(i)), i);
  }
  // The curve is longer than the chords and its lengths only grow.
  float chords = 0;
  for (size_t i = 1; i < pts.size(); ++i) chords += glm::distance(pts[i - 1], pts[i]);
  // A curve through the points cannot be shorter than the straight lines between them; the small
  // slack is for float rounding.
  EXPECT_GE(p.length(), chords - 1e-3f);
  EXPECT_LT(p.length(), chords * 1.2f);
  const auto& len = p.cumulativeLengths();
  EXPECT_TRUE(std::is_sorted(len.begin(), len.end()));
  EXPECT_EQ(len.size(), p.points().size());
  // Between waypoints the index stays at the one passed.
  EXPECT_EQ(p.waypointIndexAtDistance(0.5f * (p.waypointDistance(1) + p.waypointDistance(2))), 1);
  // Past the end the index stays at the last waypoint.
  EXPECT_EQ(p.waypointIndexAtDistance(p.length() + 5), 3);
}

TEST(BezierPath, RecomputesAfterMovingAndClosedLoopsReturnToStart) {
  World w;
  BezierPath& p = w.path("lane", {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}});
  EXPECT_NEAR(p.length(), 10.f, 1e-3f);  // collinear points: a straight line
  expectNear(p.pointAtDistance(2.5f), {2.5f, 0, 0}, 1e-2f);
  p.transform().setLocalPosition({0, 3, 0});
  p.controlPoints.push_back({10, 0, 10});
  p.CalculatePoints();
  // The new last point (10, 0, 10) plus the object's offset (0, 3, 0); both edits show up after
  // the one recalculation.
  expectNear(p.points().back(), {10, 3, 10});
  EXPECT_EQ(p.waypointCount(), 4);

  BezierPath& loop = w.path("loop", {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}});
  loop.closed = true;
  loop.CalculatePoints();
  // Closing adds a stretch back to the start but no fifth waypoint, so just before the end the
  // index is still 3.
  EXPECT_EQ(loop.waypointCount(), 4);
  expectNear(loop.points().back(), loop.points().front());
  EXPECT_EQ(loop.waypointIndexAtDistance(loop.length() - 0.01f), 3);
}

TEST(BezierPath, DegenerateInputsDoNotBreakLookups) {
  World w;
  BezierPath& none = w.path("none", {}, {1, 2, 3});
  EXPECT_EQ(none.length(), 0.f);
  // With no points to sample, the lookup gives the object's own position.
  expectNear(none.pointAtDistance(5), {1, 2, 3});
  EXPECT_EQ(none.waypointIndexAtDistance(1), 0);
  BezierPath& one = w.path("one", {{1, 1, 1}});
  expectNear(one.pointAtDistance(3), {1, 1, 1});
  // Compared exactly: a single point has no direction, and normalizing a zero vector would give
  // NaN instead.
  EXPECT_EQ(one.directionAtDistance(0), glm::vec3(0));
  BezierPath& same = w.path("same", {{0, 0, 0}, {0, 0, 0}, {0, 0, 4}});
  EXPECT_NEAR(same.length(), 4.f, 1e-3f);
  // The first two points coincide, so the direction at distance 0 has to come from the stretch
  // that follows, along +z.
  expectNear(same.directionAtDistance(0), {0, 0, 1}, 1e-3f);
}

TEST(PathFollower, MovesAtSpeedAndAdvancesWaypoints) {
  World w;
  BezierPath& p = w.path("lane", {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}});
  PathFollower& f = w.follower();
  f.setSpeed(6.f);
  f.setPath(p.ref<BezierPath>());
  // setPath() alone puts the follower at the start, before any frame has run.
  expectNear(f.transform().position(), {0, 0, 0});
  EXPECT_EQ(f.currentWaypointIndex(), 0);
  w.frames(60);  // one second at 6 units/s
  EXPECT_NEAR(f.distanceTravelled(), 6.f, 1e-3f);
  EXPECT_NEAR(f.transform().position().x, 6.f, 0.05f);
  EXPECT_EQ(f.currentWaypointIndex(), 0);
  w.frames(60);
  // 12 units travelled, past waypoint 1 at 10.
  EXPECT_EQ(f.currentWaypointIndex(), 1);
  f.setSpeed(12.f);
  w.frames(60);  // 24 units
  // A change of speed keeps the distance already covered: 12 + 12 = 24, past waypoint 2 at 20.
  EXPECT_EQ(f.currentWaypointIndex(), 2);
  // The time scale speeds it up.
  w.time.timeScale = 2.f;
  w.frames(30);
  // Half a second at 12 units/s and double time would add 12 to 24; the distance is held at the
  // path's length of 30 instead of reaching 36.
  EXPECT_NEAR(f.distanceTravelled(), 30.f, 1e-2f);
  EXPECT_EQ(f.currentWaypointIndex(), 3);
  EXPECT_TRUE(f.reachedEnd());
  EXPECT_FALSE(f.isMoving());
}

TEST(PathFollower, StopPlayAndNewPathRestartsFromItsStart) {
  World w;
  BezierPath& a = w.path("a", {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
  BezierPath& b = w.path("b", {{0, 0, 50}, {0, 0, 60}, {0, 0, 70}});
  PathFollower& f = w.follower();
  f.setPath(a.ref<BezierPath>());
  f.setSpeed(10.f);
  w.frames(90);
  // 1.5 seconds at 10 units/s is 15 units, between the waypoints at 10 and 20.
  EXPECT_EQ(f.currentWaypointIndex(), 1);
  f.stop();
  const glm::vec3 held = f.transform().position();
  w.frames(30);
  expectNear(f.transform().position(), held);
  f.play();
  w.frames(6);
  // 15 + 1: the 30 stopped frames add nothing, and play() resumes where the follower stood.
  EXPECT_NEAR(f.distanceTravelled(), 16.f, 1e-2f);
  // A new path starts from its beginning, moving, even after a stop.
  f.stop();
  f.setPath(b.ref<BezierPath>());
  EXPECT_TRUE(f.isMoving());
  EXPECT_EQ(f.currentWaypointIndex(), 0);
  expectNear(f.transform().position(), {0, 0, 50});
  w.frames(6);
  // The speed of 10 carries over to the new path: six frames add one unit to the start at z = 50.
  EXPECT_NEAR(f.transform().position().z, 51.f, 0.02f);
}

TEST(PathFollower, UnscaledTimeIgnoresTheTimeScale) {
  World w;
  BezierPath& p = w.path("lane", {{0, 0, 0}, {100, 0, 0}});
  PathFollower& scaled = w.follower();
  PathFollower& real = w.follower();
  real.useUnscaledTime = true;
  for (PathFollower* f : {&scaled, &real}) {
    f->setSpeed(3.f);
    f->setPath(p.ref<BezierPath>());
  }
  w.time.timeScale = 6.f;
  w.frames(60);
  // One second at 3 units/s is 18 units under the scale of 6, and 3 in real time.
  EXPECT_NEAR(scaled.distanceTravelled(), 18.f, 1e-2f);
  EXPECT_NEAR(real.distanceTravelled(), 3.f, 1e-3f);
  w.time.timeScale = 0.f;
  w.frames(60);
  // At scale 0 the scaled follower stands still while the other covers its next 3 units.
  EXPECT_NEAR(scaled.distanceTravelled(), 18.f, 1e-2f);
  EXPECT_NEAR(real.distanceTravelled(), 6.f, 1e-3f);
}

TEST(PathFollower, EndOfPathActionsAndFacing) {
  World w;
  BezierPath& p = w.path("lane", {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}});
  PathFollower& loop = w.follower();
  loop.endOfPath = PathEnd::Loop;
  PathFollower& gone = w.follower();
  gone.endOfPath = PathEnd::Destroy;
  PathFollower& facing = w.follower();
  facing.faceAlongPath = true;
  for (PathFollower* f : {&loop, &gone, &facing}) {
    f->setSpeed(6.f);
    f->setPath(p.ref<BezierPath>());
  }
  // Taken while the object still exists. Once it is destroyed, the plain reference gone dangles
  // and must not be used, whereas this Ref can still be tested and turns false.
  Ref<GameObject> goneRef = gone.gameObject().ref();
  w.frames(1);
  // Forward (+z) turns to the path's direction, +x.
  expectNear(facing.transform().forward(), {1, 0, 0}, 1e-3f);
  w.frames(119);  // 12 units on a 10-unit path
  // The loop carries the overshoot on, 12 - 10 = 2, while the follower left on its default end
  // action stops at 10.
  EXPECT_NEAR(loop.distanceTravelled(), 2.f, 1e-2f);
  EXPECT_TRUE(loop.isMoving());
  EXPECT_FALSE(goneRef);
  EXPECT_NEAR(facing.distanceTravelled(), 10.f, 1e-4f);
  expectNear(facing.transform().position(), {10, 0, 0});
}

TEST(PathFollower, PlayOnStartAndCopiesKeepTheirOwnCurve) {
  World w;
  BezierPath& p = w.path("lane", {{0, 0, 0}, {10, 0, 0}});
  GameObject& tpl = w.scene.CreateTemplate("Mover");
  auto& tf = tpl.AddComponent<PathFollower>();
  // Fields are set directly on the template, without setPath() or play(), so the instance has to
  // begin moving by itself when it starts.
  tf.path = p.ref<BezierPath>();
  tf.playOnStart = true;
  tf.speed = 6.f;
  GameObject& m = w.scene.Instantiate(tpl, {0, 0, 0}, glm::quat(1, 0, 0, 0));
  w.frames(60);
  // A single frame is 0.1 units here, so the tolerance also shows that no frame is lost at the
  // start.
  EXPECT_NEAR(m.GetComponent<PathFollower>()->distanceTravelled(), 6.f, 1e-3f);

  // A copied path samples where the copy stands, not where the original did.
  GameObject& pathTpl = w.scene.CreateTemplate("PathT");
  auto& tp = pathTpl.AddComponent<BezierPath>();
  tp.controlPoints = {{0, 0, 0}, {1, 0, 0}};
  tp.CalculatePoints();
  GameObject& copy = w.scene.Instantiate(pathTpl, {0, 7, 0}, glm::quat(1, 0, 0, 0));
  // CalculatePoints() ran on the template alone, yet the copy's first point is at its own height
  // of 7.
  expectNear(copy.GetComponent<BezierPath>()->points().front(), {0, 7, 0});
}
