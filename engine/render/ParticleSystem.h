#pragma once
// A particle effect: emits from its object's position and simulates its particles in world space,
// in scaled game time, once a frame in LateUpdate (after game code has moved the object).
// Particles live in a fixed pool of maxParticles, made at the first Play (an effect that never
// plays, as on most copies of a prefab, allocates nothing); a full pool drops new particles, and
// nothing is allocated per frame once the pool exists. The front end draws each live particle as a
// camera-facing square of side `size` centred on `position`, tinted with `color`.
//
// A play cycle lasts `duration`: burstCount particles at its start, then rateOverTime per second.
// Looping effects start a new cycle (with a new burst) at every cycle end; others stop emitting.
// Play() while emitting changes nothing; Play() after Stop() or after the cycle ended starts over.
// Stop() ends emission; live particles finish their lives. Switching the object off clears them.
//
// All randomness comes from an eng::Random: the one given with setRandom(), else the effect's own,
// seeded from `seed` and the component's slot so two copies of one template differ.
#include <span>
#include <vector>

#include "engine/random/Random.h"
#include "engine/scene/Component.h"

namespace eng {

struct Particle {
  glm::vec3 position{0.f};
  glm::vec3 velocity{0.f};
  Color color{1.f};
  float size = 0.f;
  float age = 0.f;       // seconds since emission
  float lifetime = 1.f;  // seconds
};

class ParticleSystem : public Behaviour<ParticleSystem> {
 public:
  static constexpr const char* TypeName = "ParticleSystem";

  float duration = 1.f;      // seconds per play cycle
  bool loop = false;
  bool playOnAwake = true;   // plays whenever the object becomes active
  float rateOverTime = 0.f;  // particles per second while emitting
  int burstCount = 10;       // at the start of each cycle
  int maxParticles = 100;    // pool capacity
  float startSpeedMin = 1.f;
  float startSpeedMax = 3.f;
  float lifetime = 1.f;
  float startSize = 0.3f;
  float endSize = 0.3f;
  Color startColor{1.f};
  Color endColor{1.f, 1.f, 1.f, 0.f};  // colour (and alpha) at the end of a particle's life
  float gravity = 0.f;                  // downward acceleration, units/s^2
  float shapeRadius = 0.f;              // particles start inside this sphere around the object
  glm::vec3 direction{0.f, 1.f, 0.f};   // emission direction in the object's local space
  float spreadAngle = 180.f;            // half-angle of the emission cone, degrees (180: all round)
  int seed = 0;

  void Play();
  void Stop();
  void Clear();  // removes every live particle
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }

  // Live particles, for drawing.
  std::span<const Particle> particles() const { return {pool_.data(), count_}; }
  size_t particleCount() const { return count_; }

  // Draws from r (not owned; must outlive the effect) instead of the effect's own generator.
  void setRandom(Random* r) { random_ = r; }
  // One simulation step of dt seconds; LateUpdate calls it with the frame's scaled delta time.
  void simulate(float dt);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void fields(Fields& f) override;
  void methods(Methods& m) override;

 private:
  Random& rng() { return random_ ? *random_ : own_; }
  void ensurePool();
  void emit(int n);

  std::vector<Particle> pool_;
  size_t count_ = 0;
  bool playing_ = false;
  bool emitting_ = false;
  bool burstDue_ = false;
  float cycleTime_ = 0.f;
  float emitCarry_ = 0.f;
  Random* random_ = nullptr;
  Random own_;
};

}  // namespace eng
