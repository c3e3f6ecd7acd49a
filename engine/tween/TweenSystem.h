#pragma once
// Tweens: timed changes of transforms and of any value reached through a getter and a setter.
// Each tween has an ease, a delay, scaled or unscaled time, a completion callback and optional
// loops; start values are read when the tween starts (after its delay). Tweens are keyed by their
// target: a tween whose target is destroyed ends silently. Storage is pooled and stable, so once
// warm, starting and running tweens allocates nothing.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/random/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/InplaceFunction.h"

namespace eng {

class Scene;
class Time;
class TweenSystem;

enum class Axis : uint8_t { X = 0, Y = 1, Z = 2 };
enum class LoopMode : uint8_t { Restart, Yoyo };

// What a tween belongs to: any object or component handle, or nothing (unkeyed: the tween lives
// until it ends or killAll).
class TweenTarget {
 public:
  TweenTarget() = default;
  template <class T>
  TweenTarget(const Ref<T>& r) : slots_(r.slots()), id_(r.id()), keyed_(true) {}
  static TweenTarget none() { return TweenTarget(); }

  bool keyed() const { return keyed_; }
  // An unkeyed target is always alive; a keyed one until its object is destroyed.
  bool alive() const { return !keyed_ || (slots_ && slots_->valid(id_)); }
  bool operator==(const TweenTarget& o) const {
    return keyed_ == o.keyed_ && slots_ == o.slots_ && id_ == o.id_;
  }

 private:
  friend class TweenSystem;
  const SlotTable* slots_ = nullptr;
  ObjectId id_{};
  bool keyed_ = false;
};

// Refers to one tween; safe to keep after the tween ended (then it is simply not running).
// Options are set fluently right after the start: tweens.moveLocal(o, p, 0.5f).ease(Ease::InBack).delay(0.2f).
class TweenHandle {
 public:
  TweenHandle() = default;

  TweenHandle ease(Ease e) const;
  TweenHandle delay(float seconds) const;
  // Runs on real time, unaffected by the time scale.
  TweenHandle unscaled(bool on = true) const;
  // Plays count times (a negative count: forever); Yoyo plays every other cycle backwards.
  TweenHandle loops(int count, LoopMode mode = LoopMode::Restart) const;
  // Called once when the tween reaches its end (or is completed early); not when killed or when
  // its target was destroyed.
  template <class F>
  TweenHandle onComplete(F&& f) const;

  // True until the tween ends, is killed or completed; includes the wait of its delay.
  bool running() const;
  void kill() const;
  // Jumps to the end value and runs the completion callback.
  void complete() const;

 private:
  friend class TweenSystem;
  TweenHandle(TweenSystem* s, uint32_t index, uint32_t gen) : sys_(s), index_(index), gen_(gen) {}
  TweenSystem* sys_ = nullptr;
  uint32_t index_ = 0;
  uint32_t gen_ = 0;
};

class TweenSystem {
 public:
  using Callback = InplaceFunction<void()>;

  // Shakes draw their directions from random; without one they alternate along a fixed axis.
  TweenSystem(Scene& scene, Time& time, Random* random = nullptr);
  ~TweenSystem();
  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;

  void setRandom(Random* random) { random_ = random; }

  // Advances every tween once: scaled ones by dt, unscaled ones by unscaledDt, in start order.
  // A tween started by a callback during update joins the same update with zero elapsed time
  // (it reads its start values and a zero-length one completes at once) and advances from the
  // next frame on.
  void update(float dt, float unscaledDt);

  // Position: world or local, whole vector or one axis; by duration or at a speed in units per
  // second (the duration is distance / speed, measured when the tween starts).
  TweenHandle move(Ref<GameObject> obj, const glm::vec3& to, float duration);
  TweenHandle moveLocal(Ref<GameObject> obj, const glm::vec3& to, float duration);
  TweenHandle moveAxis(Ref<GameObject> obj, Axis axis, float to, float duration);
  TweenHandle moveLocalAxis(Ref<GameObject> obj, Axis axis, float to, float duration);
  TweenHandle moveAtSpeed(Ref<GameObject> obj, const glm::vec3& to, float speed);
  TweenHandle moveLocalAtSpeed(Ref<GameObject> obj, const glm::vec3& to, float speed);
  TweenHandle moveAxisAtSpeed(Ref<GameObject> obj, Axis axis, float to, float speed);
  TweenHandle moveLocalAxisAtSpeed(Ref<GameObject> obj, Axis axis, float to, float speed);

  // Hops to an end point: the ground track is eased, the height is an arc of `power` per hop.
  TweenHandle jump(Ref<GameObject> obj, const glm::vec3& to, float power, int jumps, float duration);
  TweenHandle jumpLocal(Ref<GameObject> obj, const glm::vec3& to, float power, int jumps, float duration);

  // Local scale.
  TweenHandle scale(Ref<GameObject> obj, const glm::vec3& to, float duration);
  TweenHandle scaleAxis(Ref<GameObject> obj, Axis axis, float to, float duration);

  // Rotation to Euler angles (degrees) or a quaternion, along the shortest arc.
  TweenHandle rotate(Ref<GameObject> obj, const glm::vec3& eulerDegrees, float duration);
  TweenHandle rotate(Ref<GameObject> obj, const glm::quat& to, float duration);
  TweenHandle rotateLocal(Ref<GameObject> obj, const glm::vec3& eulerDegrees, float duration);
  TweenHandle rotateLocal(Ref<GameObject> obj, const glm::quat& to, float duration);

  // A damped swing out along `punch` and back: `vibrato` swings over the duration; elasticity
  // 0..1 is how far it swings past the start on the way back. Ends exactly at the start.
  TweenHandle punchScale(Ref<GameObject> obj, const glm::vec3& punch, float duration, int vibrato = 10,
                         float elasticity = 1.f);
  TweenHandle punchPosition(Ref<GameObject> obj, const glm::vec3& punch, float duration, int vibrato = 10,
                            float elasticity = 1.f);

  // Jitters the local position through `vibrato` random offsets of up to `strength` per axis;
  // each new direction turns back from the last by up to `randomness` degrees. Ends at the start.
  TweenHandle shakePosition(Ref<GameObject> obj, float duration, const glm::vec3& strength, int vibrato = 10,
                            float randomness = 90.f, bool snapping = false, bool fadeOut = true);

  // Any float, vec2, vec3 or vec4 (colour) through a getter and a setter; `key` is what kills
  // and destruction go by.
  template <class T, class Get, class Set>
  TweenHandle value(TweenTarget key, Get&& get, Set&& set, const T& to, float duration);

  // A float written in place: the fast path for many tweens. `field` must live as long as the
  // key's object (or, unkeyed, as long as the tween). These run, in start order among
  // themselves, before the other tweens of an update.
  TweenHandle field(TweenTarget key, float* field, float to, float duration);

  // Per target. kill leaves values where they are and calls nothing; kill with complete jumps
  // to the end values and runs the callbacks. Each returns the number of tweens it ended.
  int kill(const TweenTarget& target, bool complete = false);
  int complete(const TweenTarget& target) { return kill(target, true); }
  int killAll(bool complete = false);
  bool isTweening(const TweenTarget& target) const;

  // Tweens not yet ended.
  size_t activeCount() const { return live_; }
  // Grows the pools ahead of time so that the first frames allocate nothing either.
  void reserve(size_t tweens);

  Scene& scene() { return scene_; }
  Time& time() { return time_; }

 private:
  friend class TweenHandle;
  using Getter = InplaceFunction<void(float*)>;
  using Setter = InplaceFunction<void(const glm::vec4&)>;

  enum class Kind : uint8_t {
    MoveWorld, MoveLocal, Scale, RotateWorld, RotateLocal, JumpWorld, JumpLocal,
    PunchScale, PunchPosition, Shake, Value, Field,
  };
  enum Flag : uint8_t {
    kLive = 1, kStarted = 2, kUnscaled = 4, kSpeedBased = 8, kYoyo = 16, kSnap = 32, kFade = 64, kKeyed = 128,
  };
  static constexpr uint8_t kAllAxes = 3;

  // What every update touches: one cache line.
  struct alignas(64) Hot {
    glm::vec4 from;
    glm::vec4 to;
    ObjectId id;  // the target, in the scene's slot table (when kKeyed)
    float elapsed;      // within the current cycle; before the start, minus the delay left
    float duration;
    float invDuration;  // set at the start
    uint32_t gen;
    int16_t loops;    // total cycles; negative: forever
    uint16_t cycle;   // forever loops only need its parity, so it may wrap
    Kind kind;
    Ease ease;
    uint8_t flags;
    uint8_t lanes;  // transforms: axis 0..2 or kAllAxes; values: component count
  };
  static_assert(sizeof(Hot) == 64);
  // What only transform tweens need.
  struct Extra {
    GameObject* obj;
    float* field;  // Field tweens
    glm::quat qFrom, qTo;
    float speed;
    float power;       // jump height
    float elasticity;  // punch
    float randomness;  // shake, degrees
    int32_t count;     // jumps; vibrato
    int32_t segment;   // shake: index of the segment the offsets below belong to
    glm::vec3 segFrom, segTo, dir;
  };
  static constexpr uint32_t kBlockBits = 10;
  static constexpr uint32_t kBlockSize = 1u << kBlockBits;
  // Blocks never move, so a callback that starts tweens cannot invalidate the one running it.
  struct Block {
    Hot hot[kBlockSize];
    Extra extra[kBlockSize];
    Callback done[kBlockSize];
    Getter get[kBlockSize];
    Setter set[kBlockSize];
    uint32_t lanePos[kBlockSize];  // Field tweens: where they sit in fields_
  };

  // Field tweens, one array per field so that an update streams through what it reads and
  // calls nothing per tween. The slot's Hot holds the same options and is the record while a
  // tween starts, loops or ends; the lane is the record of its progress in between.
  struct FieldLane {
    std::vector<float*> ptr;
    std::vector<float> from, to, elapsed, duration, inv;
    std::vector<ObjectId> id;
    std::vector<uint32_t> slot;
    std::vector<uint16_t> cycle;
    std::vector<int16_t> loops;
    std::vector<uint8_t> flags;
    std::vector<Ease> ease;
    size_t size() const { return slot.size(); }
    void reserve(size_t n);
    void push(uint32_t slotIndex);
    void resize(size_t n);
    void move(size_t from, size_t to);
  };

  Hot& hot(uint32_t i) { return blocks_[i >> kBlockBits]->hot[i & (kBlockSize - 1)]; }
  const Hot& hot(uint32_t i) const { return blocks_[i >> kBlockBits]->hot[i & (kBlockSize - 1)]; }
  Extra& extra(uint32_t i) { return blocks_[i >> kBlockBits]->extra[i & (kBlockSize - 1)]; }
  Callback& done(uint32_t i) { return blocks_[i >> kBlockBits]->done[i & (kBlockSize - 1)]; }
  Getter& getter(uint32_t i) { return blocks_[i >> kBlockBits]->get[i & (kBlockSize - 1)]; }
  Setter& setter(uint32_t i) { return blocks_[i >> kBlockBits]->set[i & (kBlockSize - 1)]; }
  Hot* live(uint32_t i, uint32_t gen);
  const Hot* live(uint32_t i, uint32_t gen) const;
  // For a handle's options: the live record with a Field tween's progress brought in, and
  // edited() to hand the change back to the lane.
  Hot* edit(uint32_t i, uint32_t gen);
  void edited(uint32_t i);

  TweenHandle startTransform(Kind kind, Ref<GameObject>& obj, uint8_t lanes, const glm::vec3& to, float duration);
  TweenHandle startMove(Ref<GameObject>& obj, bool world, uint8_t lanes, const glm::vec3& to, float durOrSpeed,
                        bool bySpeed);
  TweenHandle startValue(const TweenTarget& key, Getter get, Setter set, uint8_t lanes, const glm::vec4& to,
                         float duration);
  uint32_t acquire(Kind kind, bool keyed, ObjectId id, float duration);
  bool targetAlive(const Hot& h) const { return !(h.flags & kKeyed) || keys_->valid(h.id); }
  bool matches(const Hot& h, const TweenTarget& t) const;
  void grow();
  void begin(uint32_t i);
  void readStart(uint32_t i);
  void step(uint32_t i, float dt, float unscaledDt);
  void advance(uint32_t i, float d);
  void apply(uint32_t i, float t, bool atEnd);
  void finish(uint32_t i, bool runCallback);
  void endSilently(uint32_t i);
  void killOne(uint32_t i, bool complete);
  void recycle();
  void stepFields(size_t begin, size_t end, float dt, float unscaledDt);
  void stepFieldSlow(size_t k, float d);
  void laneToHot(uint32_t i);
  void hotToLane(uint32_t i);
  uint32_t& lanePos(uint32_t i) { return blocks_[i >> kBlockBits]->lanePos[i & (kBlockSize - 1)]; }
  glm::vec3 shakeOffset(uint32_t i, float e);
  glm::vec3 nextShakeDir(const glm::vec3& prev, const glm::vec3& strength, float randomness);

  template <class T>
  static constexpr uint8_t lanesOf();

  Scene& scene_;
  Time& time_;
  Random* random_;
  const SlotTable* keys_;  // every keyed target lives in the scene's slot table
  std::vector<std::unique_ptr<Block>> blocks_;
  uint32_t count_ = 0;           // slots handed out so far
  std::vector<uint32_t> free_;   // ended slots ready for reuse
  std::vector<uint32_t> order_;  // slots in start order, but for Field tweens
  FieldLane fields_;             // Field tweens in start order
  size_t live_ = 0;
  size_t ended_ = 0;  // ended slots still listed in order_
  bool updating_ = false;
};

// ---- templates

template <class T>
constexpr uint8_t TweenSystem::lanesOf() {
  if constexpr (std::is_same_v<T, float>)
    return 1;
  else if constexpr (std::is_same_v<T, glm::vec2>)
    return 2;
  else if constexpr (std::is_same_v<T, glm::vec3>)
    return 3;
  else if constexpr (std::is_same_v<T, glm::vec4>)
    return 4;
  else
    static_assert(sizeof(T) == 0, "value tweens take float, glm::vec2, glm::vec3 or glm::vec4");
}

template <class T, class Get, class Set>
TweenHandle TweenSystem::value(TweenTarget key, Get&& get, Set&& set, const T& to, float duration) {
  constexpr uint8_t n = lanesOf<T>();
  // The wrappers hold exactly the caller's closures, so the caller's capture is what must fit.
  Getter g([gf = std::forward<Get>(get)](float* out) mutable {
    const T v = static_cast<T>(gf());
    if constexpr (n == 1)
      out[0] = v;
    else
      for (int k = 0; k < n; ++k) out[k] = v[k];
  });
  Setter s([sf = std::forward<Set>(set)](const glm::vec4& in) mutable {
    if constexpr (n == 1)
      sf(in.x);
    else if constexpr (n == 4)
      sf(in);
    else
      sf(T(in));
  });
  glm::vec4 to4(0.f);
  if constexpr (n == 1)
    to4[0] = to;
  else
    for (int k = 0; k < n; ++k) to4[k] = to[k];
  return startValue(key, std::move(g), std::move(s), n, to4, duration);
}

template <class F>
TweenHandle TweenHandle::onComplete(F&& f) const {
  if (sys_ && sys_->live(index_, gen_)) sys_->done(index_) = TweenSystem::Callback(std::forward<F>(f));
  return *this;
}

}  // namespace eng
