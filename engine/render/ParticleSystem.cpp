#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/math/PortableMath.h"

namespace eng {

namespace {
constexpr int kMaxPool = 10000;
// More per second than a full pool can hold at the shortest lifetime is never seen.
constexpr double kMaxRate = 1e6;

// Unit vectors within `halfAngle` degrees of the unit vector `axis`, uniform over the cap. The
// frame around the axis is worked out once for a burst; each draw takes two numbers from r.
struct Cone {
  Cone(const glm::vec3& a, float halfAngle) : axis(a) {
    cosMax = pmath::cos(glm::radians(std::clamp(halfAngle, 0.f, 180.f)));
    const glm::vec3 helper = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    u = glm::normalize(glm::cross(helper, axis));
    v = glm::cross(axis, u);
  }
  glm::vec3 draw(Random& r) const {
    const float c = r.Range(cosMax, 1.f);
    const float phi = r.Range(0.f, glm::two_pi<float>());
    const float s = std::sqrt(std::max(0.f, 1.f - c * c));
    return axis * c + (u * pmath::cos(phi) + v * pmath::sin(phi)) * s;
  }
  glm::vec3 axis, u, v;
  float cosMax;
};
}  // namespace

void ParticleSystem::ensurePool() {
  const size_t cap = static_cast<size_t>(std::clamp(maxParticles, 0, kMaxPool));
  if (pool_.size() != cap) pool_.resize(cap);
  count_ = std::min(count_, cap);
}

void ParticleSystem::Awake() {
  const uint64_t slot = (static_cast<uint64_t>(id().index) << 32) | id().gen;
  own_.setSeed(static_cast<uint64_t>(static_cast<uint32_t>(seed)) * 0x9e3779b97f4a7c15ull ^ slot);
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  Stop();
  Clear();
}

void ParticleSystem::Play() {
  if (emitting_) return;
  setDormant(false);
  ensurePool();
  playing_ = true;
  emitting_ = true;
  burstDue_ = true;
  cycleTime_ = 0.f;
  emitCarry_ = 0.f;
}

void ParticleSystem::Stop() {
  emitting_ = false;
  playing_ = false;
  burstDue_ = false;
}

void ParticleSystem::Clear() { count_ = 0; }

void ParticleSystem::emit(int n) {
  if (n <= 0) return;
  const glm::vec3 origin = alive() ? transform().position() : glm::vec3(0.f);
  const glm::quat rot = alive() ? transform().rotation() : glm::quat(1, 0, 0, 0);
  const float dirLen = glm::length(direction);
  const glm::vec3 axis = rot * (dirLen > 1e-6f ? direction / dirLen : glm::vec3(0, 1, 0));
  Random& r = rng();
  const Cone cone(axis, spreadAngle);
  for (int i = 0; i < n && count_ < pool_.size(); ++i) {
    Particle& p = pool_[count_++];
    p.position = origin + r.insideUnitSphere() * std::max(shapeRadius, 0.f);
    p.velocity = cone.draw(r) * r.Range(startSpeedMin, startSpeedMax);
    p.color = startColor;
    p.size = startSize;
    p.age = 0.f;
    p.lifetime = std::max(lifetime, 1e-3f);
  }
}

void ParticleSystem::simulate(float dt) {
  dt = std::max(dt, 0.f);
  // Every live particle steps, then those past their lifetime go, the last taking each one's
  // place: the values and the order of a one-pass loop, without its branch in the arithmetic.
  // The settings are copied out so that the loop need not read them again after each write.
  Particle* const ps = pool_.data();
  size_t n = count_;
  const float fall = gravity * dt;
  const float size0 = startSize, grow = endSize - startSize;
  const Color color0 = startColor, color1 = endColor;
  for (size_t i = 0; i < n; ++i) {
    Particle& p = ps[i];
    p.age += dt;
    p.velocity.y -= fall;
    p.position += p.velocity * dt;
    const float t = p.age / p.lifetime;
    p.color = glm::mix(color0, color1, t);
    p.size = size0 + grow * t;
  }
  for (size_t i = 0; i < n;)
    if (ps[i].age >= ps[i].lifetime)
      ps[i] = ps[--n];
    else
      ++i;
  count_ = n;
  if (emitting_) {
    if (burstDue_) {
      burstDue_ = false;
      emit(burstCount);
    } else {
      const float cycle = std::max(duration, 1e-3f);
      const float step = std::min(dt, std::max(cycle - cycleTime_, 0.f));
      cycleTime_ += dt;
      emitCarry_ += std::clamp(rateOverTime, 0.f, static_cast<float>(kMaxRate)) * step;
      // Never more than a pool's worth owed (and never NaN): the cast below stays defined.
      if (!(emitCarry_ >= 0.f)) emitCarry_ = 0.f;
      emitCarry_ = std::min(emitCarry_, static_cast<float>(kMaxPool));
      const int n = static_cast<int>(emitCarry_);
      emitCarry_ -= static_cast<float>(n);
      emit(n);
      if (cycleTime_ + 1e-5f >= cycle) {  // frame steps do not sum exactly
        if (loop) {
          cycleTime_ = std::max(cycleTime_ - cycle, 0.f);
          emit(burstCount);
        } else {
          emitting_ = false;
        }
      }
    }
  }
  // Nothing to move and nothing to emit until the next Play: the frame loop can pass it by.
  if (!emitting_ && count_ == 0) {
    playing_ = false;
    setDormant(true);
  }
}

void ParticleSystem::LateUpdate() { simulate(scene().time().deltaTime); }

void ParticleSystem::fields(Fields& f) {
  f("duration", duration, {.min = 0.001});
  f("loop", loop);
  f("playOnAwake", playOnAwake);
  f("rateOverTime", rateOverTime, {.min = 0, .max = kMaxRate});
  f("burstCount", burstCount, {.min = 0, .max = kMaxPool});
  f("maxParticles", maxParticles, {.min = 1, .max = kMaxPool});
  f("startSpeedMin", startSpeedMin);
  f("startSpeedMax", startSpeedMax);
  f("lifetime", lifetime, {.min = 0.001});
  f("startSize", startSize, {.min = 0});
  f("endSize", endSize, {.min = 0});
  f("startColor", startColor);
  f("endColor", endColor);
  f("gravity", gravity);
  f("shapeRadius", shapeRadius, {.min = 0});
  f("direction", direction);
  f("spreadAngle", spreadAngle, {.min = 0, .max = 180});
  f("seed", seed);
  f.check(startSpeedMax >= startSpeedMin, "startSpeedMax", "startSpeedMax must not be less than startSpeedMin");
}

void ParticleSystem::methods(Methods& m) {
  m("Play", &ParticleSystem::Play);
  m("Stop", &ParticleSystem::Stop);
  m("Clear", &ParticleSystem::Clear);
}

}  // namespace eng
