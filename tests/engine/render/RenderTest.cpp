#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>

#include "engine/render/Render.h"
#include "engine/scene/Scene.h"
#include "../scene/SceneTestUtil.h"

using namespace eng;

namespace {

struct World : eng::test::World {
  Material& material(const std::string& name, Color c) {
    auto& m = scene.CreateTemplate(name).AddComponent<Material>();
    m.setColor(c);
    return m;
  }
};

const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};

}  // namespace

TEST(Material, NamedColoursGetSetAndFallback) {
  World w;
  Material& sky = w.material("MatSky", kRed);
  EXPECT_EQ(sky.color(), kRed);
  EXPECT_FALSE(sky.HasProperty("_Color1"));
  EXPECT_EQ(sky.GetColor("_Color1", kBlue), kBlue);  // missing: the fallback
  sky.SetColor("_Color1", Color(0.1f, 0.2f, 0.3f, 1));
  sky.SetColor("_Color1", Color(0.4f, 0.5f, 0.6f, 1));  // replaces, does not add
  EXPECT_EQ(sky.colors.size(), 2u);
  EXPECT_EQ(sky.GetColor("_Color1"), Color(0.4f, 0.5f, 0.6f, 1));
  EXPECT_EQ(sky.displayName(), "MatSky");
}

TEST(MeshRenderer, SwapMaterialAndCompositePartsFollow) {
  World w;
  Material& regular = w.material("MatRegular", kRed);
  Material& canHold = w.material("MatCanHold", kBlue);
  auto& model = w.scene.CreateObject("Model").AddComponent<MeshRenderer>();
  model.shape = MeshShape::Composite;
  model.setMaterial(regular.ref<Material>());
  auto& hull = w.scene.CreateObject("Hull", &model.transform()).AddComponent<MeshRenderer>();
  auto& flag = w.scene.CreateObject("Flag", &model.transform()).AddComponent<MeshRenderer>();
  flag.overrideColor = true;
  flag.color = Color(0, 1, 0, 1);

  EXPECT_FALSE(model.isDrawn());  // a composite draws only its parts
  EXPECT_TRUE(hull.isDrawn());
  EXPECT_EQ(hull.drawColor(), kRed);
  model.setMaterial(canHold.ref<Material>());
  EXPECT_EQ(hull.drawMaterial(), &canHold);
  EXPECT_EQ(hull.drawColor(), kBlue);
  EXPECT_EQ(flag.drawColor(), Color(0, 1, 0, 1));  // its override wins

  // A shared material: changing its colour restyles every user.
  canHold.setColor(Color(1, 1, 0, 1));
  EXPECT_EQ(hull.drawColor(), Color(1, 1, 0, 1));

  model.visible = false;
  EXPECT_FALSE(hull.isDrawn());
  model.visible = true;
  model.gameObject().SetActive(false);
  EXPECT_FALSE(hull.isDrawn());
}

TEST(SceneSettings, SkyColoursComeFromTheSkyboxMaterial) {
  World w;
  auto& s = w.scene.CreateObject("Settings").AddComponent<SceneSettings>();
  s.fogColor = kBlue;
  EXPECT_EQ(s.skyTop(), kBlue);  // no skybox yet
  Material& sky = w.material("MatSky", kRed);
  sky.SetColor("_Color1", kRed);
  sky.SetColor("_Color2", Color(1, 1, 1, 1));
  s.skybox = sky.ref<Material>();
  EXPECT_EQ(s.skyBottom(), kRed);
  EXPECT_EQ(s.skyTop(), Color(1, 1, 1, 1));
  EXPECT_EQ(SceneSettings::find(w.scene), &s);
}

TEST(Camera, ViewKeepsWorldRightOnScreenRightAndProjects) {
  World w;
  auto& cam = w.scene.CreateObject("Cam").AddComponent<Camera>();
  cam.transform().setPosition({0, 0, -10});  // looking along +Z at the origin
  const glm::vec2 screen(540, 960);
  const glm::vec3 centre = cam.WorldToScreenPoint({0, 0, 0}, screen);
  EXPECT_NEAR(centre.x, 270, 1e-3);
  EXPECT_NEAR(centre.y, 480, 1e-3);
  EXPECT_NEAR(centre.z, 10, 1e-4);
  EXPECT_GT(cam.WorldToScreenPoint({1, 0, 0}, screen).x, 270);  // +X is to the right
  EXPECT_GT(cam.WorldToScreenPoint({0, 1, 0}, screen).y, 480);  // +Y is up
  EXPECT_LT(cam.WorldToScreenPoint({0, 0, -20}, screen).z, 0);  // behind
  // Turned 90 degrees about Y, the camera looks along +X.
  cam.transform().setPosition({0, 0, 0});
  cam.transform().setEulerAngles({0, 90, 0});
  const glm::vec3 ahead = cam.WorldToScreenPoint({5, 0, 0}, screen);
  EXPECT_NEAR(ahead.x, 270, 1e-3);
  EXPECT_NEAR(ahead.z, 5, 1e-4);
  EXPECT_EQ(Camera::main(w.scene), &cam);
}

TEST(Camera, FitAspectKeepsTheSidesOnTallerScreens) {
  World w;
  auto& cam = w.scene.CreateObject("Cam").AddComponent<Camera>();
  cam.fitAspect = 9.f / 16.f;
  const glm::vec3 side(3, 0, 10);  // towards the right edge
  const float at916 = cam.WorldToScreenPoint(side, {540, 960}).x / 540.f;
  EXPECT_NEAR(cam.WorldToScreenPoint(side, {540, 1260}).x / 540.f, at916, 1e-4) << "9:21 shows the same width";
  EXPECT_GT(cam.verticalFov(9.f / 21.f), cam.fieldOfView);
  EXPECT_FLOAT_EQ(cam.verticalFov(3.f / 4.f), cam.fieldOfView) << "wider screens keep the field of view";
  cam.fitAspect = 0;
  EXPECT_GT(cam.WorldToScreenPoint(side, {540, 1260}).x / 540.f, at916) << "unset: the sides close in";
}

// With the pivot at the bottom edge, a taller screen keeps everything at the same height above
// its bottom edge and only shows more above it.
TEST(Camera, FitPivotAtTheBottomOpensTheExtraHeightAbove) {
  World w;
  auto& cam = w.scene.CreateObject("Cam").AddComponent<Camera>();
  cam.fitAspect = 9.f / 16.f;
  cam.fitPivot = 0.f;
  for (const glm::vec3 p : {glm::vec3(2, -3, 10), glm::vec3(-1, 0, 10), glm::vec3(0, 2, 30)}) {
    const glm::vec3 a = cam.WorldToScreenPoint(p, {540, 960}), b = cam.WorldToScreenPoint(p, {540, 1170});
    EXPECT_NEAR(b.x, a.x, 1e-3);
    EXPECT_NEAR(b.y, a.y, 1e-3) << "the same height above the bottom edge";
  }
  // Above the old top edge: off a 9:16 screen, on a 9:21 one.
  const glm::vec3 high(0, 6.8f, 10);
  EXPECT_GT(cam.WorldToScreenPoint(high, {540, 960}).y, 960);
  EXPECT_LT(cam.WorldToScreenPoint(high, {540, 1170}).y, 1170);
  // At the fit aspect or wider, nothing moves: the view is centred as without the pivot.
  const glm::vec2 v = cam.verticalExtent(9.f / 16.f);
  EXPECT_NEAR(v.x, -v.y, 1e-6);
  EXPECT_NEAR(cam.WorldToScreenPoint({0, 0, 10}, {960, 540}).y, 270, 1e-3);
}

namespace {
struct Effect {
  World w;
  Random random;
  ParticleSystem* ps;
  // Set up on a template and copied into play, as effects are.
  explicit Effect(uint64_t seed, int burst = 12, int capacity = 100) : random(seed) {
    auto& t = w.scene.CreateTemplate("Splash");
    auto& tp = t.AddComponent<ParticleSystem>();
    tp.playOnAwake = false;
    tp.burstCount = burst;
    tp.maxParticles = capacity;
    tp.shapeRadius = 0.5f;
    tp.gravity = 9.81f;
    auto& o = w.scene.Instantiate(t, glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0));
    ps = o.GetComponent<ParticleSystem>();
    ps->setRandom(&random);
  }
};
}  // namespace

TEST(ParticleSystem, BurstCountLifetimeAndPoolCap) {
  Effect e(7);
  e.ps->lifetime = 0.5f;
  e.ps->duration = 0.25f;
  e.w.frame();
  EXPECT_EQ(e.ps->particleCount(), 0u);
  e.ps->Play();
  EXPECT_TRUE(e.ps->isPlaying());
  e.w.frame();
  ASSERT_EQ(e.ps->particleCount(), 12u);
  for (const Particle& p : e.ps->particles()) EXPECT_LE(glm::distance(p.position, glm::vec3(1, 2, 3)), 0.5f + 1e-5f);
  e.ps->Play();  // while emitting: no second burst
  e.w.frame();
  EXPECT_EQ(e.ps->particleCount(), 12u);
  e.w.frames(30);  // 0.5 s: every particle has died, the cycle is over
  EXPECT_EQ(e.ps->particleCount(), 0u);
  EXPECT_FALSE(e.ps->isPlaying());
  // With nothing to show it leaves the frame loop, and a Play brings it back with a new burst.
  EXPECT_TRUE(e.ps->dormant());
  e.ps->Play();
  EXPECT_FALSE(e.ps->dormant());
  e.w.frame();
  EXPECT_EQ(e.ps->particleCount(), 12u);

  Effect big(7, 500, 50);
  big.ps->Play();
  big.w.frame();
  EXPECT_EQ(big.ps->particleCount(), 50u);
  EXPECT_EQ(big.ps->particles().size(), 50u);
}

TEST(ParticleSystem, SameSeedSamePositionsAndLoopRebursts) {
  auto positions = [](uint64_t seed) {
    Effect e(seed);
    e.ps->Play();
    e.w.frames(5);
    std::vector<glm::vec3> out;
    for (const Particle& p : e.ps->particles()) out.push_back(p.position);
    return out;
  };
  const auto a = positions(42), b = positions(42), c = positions(43);
  ASSERT_EQ(a.size(), 12u);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);

  Effect loop(1, 3);
  loop.ps->loop = true;
  loop.ps->duration = 0.5f;
  loop.ps->lifetime = 5.f;
  loop.ps->Play();
  loop.w.frames(31);  // the burst, then one cycle of 0.5 s later a second
  EXPECT_EQ(loop.ps->particleCount(), 6u);
  loop.ps->Stop();
  EXPECT_FALSE(loop.ps->isPlaying());
  loop.w.frames(31);
  EXPECT_EQ(loop.ps->particleCount(), 6u);  // stopped: no more, the live ones live on
  loop.ps->gameObject().SetActive(false);
  EXPECT_EQ(loop.ps->particleCount(), 0u);
}

TEST(ParticleSystem, RateEmitsPerSecondAndParticlesFadeAndFall) {
  Effect e(3, 0);
  e.ps->rateOverTime = 30.f;
  e.ps->duration = 1.f;
  e.ps->lifetime = 10.f;
  e.ps->startColor = Color(1, 1, 1, 1);
  e.ps->endColor = Color(1, 1, 1, 0);
  e.ps->startSpeedMin = e.ps->startSpeedMax = 0.f;
  e.ps->Play();
  e.w.frames(61);  // the play frame, then one second
  EXPECT_NEAR(static_cast<double>(e.ps->particleCount()), 30.0, 1.0);
  EXPECT_FALSE(e.ps->isEmitting());
  const Particle& oldest = *std::max_element(e.ps->particles().begin(), e.ps->particles().end(),
                                             [](const Particle& x, const Particle& y) { return x.age < y.age; });
  EXPECT_NEAR(oldest.color.a, 1.f - oldest.age / 10.f, 1e-4);
  EXPECT_LT(oldest.position.y, 2.f - 0.5f - 4.f);  // under gravity for about a second
}

TEST(ParticleSystem, CopiesPlayOnAwakeAndDrawTheirOwnRandomness) {
  World w;
  auto& t = w.scene.CreateTemplate("Puff");
  t.AddComponent<ParticleSystem>().burstCount = 4;
  auto& a = *w.scene.Instantiate(t, nullptr).GetComponent<ParticleSystem>();
  auto& b = *w.scene.Instantiate(t, nullptr).GetComponent<ParticleSystem>();
  EXPECT_TRUE(a.isPlaying());
  w.frames(3);
  ASSERT_EQ(a.particleCount(), 4u);
  ASSERT_EQ(b.particleCount(), 4u);
  EXPECT_NE(a.particles()[0].velocity, b.particles()[0].velocity);
}

TEST(ParticleSystem, AnyRateFillsThePoolAndNoMore) {
  // Rates no effect could show (set past the scene data's limits): the carry stays bounded, so
  // its conversion to a count is defined and the pool simply fills.
  for (const float rate : {1e12f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::max()}) {
    Effect e(5, 0, 40);
    e.ps->rateOverTime = rate;
    e.ps->lifetime = 10.f;
    e.ps->Play();
    e.w.frames(3);
    EXPECT_EQ(e.ps->particleCount(), std::isnan(rate) ? 0u : 40u) << rate;
  }
}
