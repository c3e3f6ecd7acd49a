/*
 * Runs many timed changes at once, moving each value from the start read when its delay ends to
 * its target. A start call takes a slot from pooled blocks and lists it either in order_ or, for
 * plain floats, in the parallel arrays of fields_; the returned handle finds that slot again by
 * index and generation. Each update() steps the field lane first, then order_, with short inline
 * paths for running tweens and advance() for starts, ends and long steps. Ending a tween only
 * marks its slot, and recycle() frees marked slots once update() has stopped walking the lists.
 */
#include "engine/tween/TweenSystem.h"

#include "engine/scene/Scene.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include "engine/math/PortableMath.h"

namespace eng {

namespace {

// Float time accumulates rounding; a tween this close to its end has reached it.
constexpr float kTimeEps = 1e-6f;
constexpr float kTwoPi = 6.28318530717959f;

// The axes a shake may use: those with a strength.
glm::vec3 activeAxes(const glm::vec3& strength) {
  // Gives a 0/1 mask that callers multiply by and also sum to count axes: strength (0.5, 0, 0.2)
  // gives (1, 0, 1), two axes. The sign of a strength does not matter.
  return glm::vec3(strength.x != 0.f ? 1.f : 0.f, strength.y != 0.f ? 1.f : 0.f, strength.z != 0.f ? 1.f : 0.f);
}

}  // namespace

// ---- handle

TweenHandle TweenHandle::ease(Ease e) const {
  // A default handle has no system and a stale one fails the generation check in edit(), so
  // options on either do nothing and chaining still works. The other options follow the same
  // pattern.
  if (sys_)
    if (auto* h = sys_->edit(index_, gen_)) {
      h->ease = e;
      sys_->edited(index_);
    }
  return *this;
}

TweenHandle TweenHandle::delay(float seconds) const {
  if (sys_)
    if (auto* h = sys_->edit(index_, gen_)) {
      // A delay is stored as negative elapsed time: delay(0.2f) sets -0.2 and advance() counts up
      // to zero. A second call replaces the first, and a started tween ignores it because its
      // elapsed time now measures the cycle.
      if (!(h->flags & TweenSystem::kStarted)) h->elapsed = -std::max(0.f, seconds);
      sys_->edited(index_);
    }
  return *this;
}

TweenHandle TweenHandle::unscaled(bool on) const {
  if (sys_)
    if (auto* h = sys_->edit(index_, gen_)) {
      if (on)
        h->flags |= TweenSystem::kUnscaled;
      else
        h->flags &= static_cast<uint8_t>(~TweenSystem::kUnscaled);
      sys_->edited(index_);
    }
  return *this;
}

TweenHandle TweenHandle::loops(int count, LoopMode mode) const {
  if (sys_)
    if (auto* h = sys_->edit(index_, gen_)) {
      // Negative counts collapse to -1, zero becomes one play, and the upper limit is the largest
      // value an int16_t holds.
      h->loops = static_cast<int16_t>(count < 0 ? -1 : std::clamp(count, 1, 32767));
      if (mode == LoopMode::Yoyo)
        h->flags |= TweenSystem::kYoyo;
      else
        h->flags &= static_cast<uint8_t>(~TweenSystem::kYoyo);
      sys_->edited(index_);
    }
  return *this;
}

bool TweenHandle::running() const { return sys_ && sys_->live(index_, gen_); }

void TweenHandle::kill() const {
  // The liveness check has to come first: the index alone may by now belong to another tween that
  // reuses the slot.
  if (running()) sys_->killOne(index_, false);
}

void TweenHandle::complete() const {
  if (running()) sys_->killOne(index_, true);
}

// ---- system

TweenSystem::TweenSystem(Scene& scene, Time& time, Random* random)
    : scene_(scene), time_(time), random_(random), keys_(&scene.slots()) {}

TweenSystem::~TweenSystem() = default;

// A slot is reused after its tween ends, so the index is not enough. endSilently() raises the
// generation, which makes old handles fail here at once, even before the slot is recycled.
TweenSystem::Hot* TweenSystem::live(uint32_t i, uint32_t gen) {
  if (i >= count_) return nullptr;
  Hot& h = hot(i);
  return (h.gen == gen && (h.flags & kLive)) ? &h : nullptr;
}

const TweenSystem::Hot* TweenSystem::live(uint32_t i, uint32_t gen) const {
  if (i >= count_) return nullptr;
  const Hot& h = hot(i);
  return (h.gen == gen && (h.flags & kLive)) ? &h : nullptr;
}

TweenSystem::Hot* TweenSystem::edit(uint32_t i, uint32_t gen) {
  Hot* h = live(i, gen);
  // While a field tween runs, its progress is kept in the lane. It must be fetched before an
  // option changes, since edited() copies the whole record back and would otherwise rewind the
  // tween to an old elapsed time.
  if (h && h->kind == Kind::Field) laneToHot(i);
  return h;
}

void TweenSystem::edited(uint32_t i) {
  if (hot(i).kind == Kind::Field) hotToLane(i);
}

// ---- field lane

void TweenSystem::FieldLane::reserve(size_t n) {
  // All the arrays are indexed by the same position, so each operation of the lane must treat
  // every one of them alike; a new array has to be added to reserve, push, resize and move.
  ptr.reserve(n);
  for (auto* v : {&from, &to, &elapsed, &duration, &inv}) v->reserve(n);
  id.reserve(n);
  slot.reserve(n);
  cycle.reserve(n);
  loops.reserve(n);
  flags.reserve(n);
  ease.reserve(n);
}

// Appends placeholders only. With flags at 0 the entry is not live, and it stays inert until
// hotToLane() fills it from the slot's record.
void TweenSystem::FieldLane::push(uint32_t slotIndex) {
  ptr.push_back(nullptr);
  for (auto* v : {&from, &to, &elapsed, &duration, &inv}) v->push_back(0.f);
  id.push_back({});
  slot.push_back(slotIndex);
  cycle.push_back(0);
  loops.push_back(1);
  flags.push_back(0);
  ease.push_back(kDefaultEase);
}

void TweenSystem::FieldLane::resize(size_t n) {
  ptr.resize(n);
  for (auto* v : {&from, &to, &elapsed, &duration, &inv}) v->resize(n);
  id.resize(n);
  slot.resize(n);
  cycle.resize(n);
  loops.resize(n);
  flags.resize(n);
  ease.resize(n);
}

// Copies entry a over entry b and leaves a as it was. The slot's lanePos is not touched, so the
// caller must update it.
void TweenSystem::FieldLane::move(size_t a, size_t b) {
  ptr[b] = ptr[a];
  for (auto* v : {&from, &to, &elapsed, &duration, &inv}) (*v)[b] = (*v)[a];
  id[b] = id[a];
  slot[b] = slot[a];
  cycle[b] = cycle[a];
  loops[b] = loops[a];
  flags[b] = flags[a];
  ease[b] = ease[a];
}

// The lane's progress into the slot's record, before the general code reads it.
void TweenSystem::laneToHot(uint32_t i) {
  const uint32_t k = lanePos(i);
  Hot& h = hot(i);
  // Elapsed time and cycle are the only values stepFields() changes in the lane; everything else
  // in the record is already current.
  h.elapsed = fields_.elapsed[k];
  h.cycle = fields_.cycle[k];
}

// Copies the full record, so it serves both a new tween and a changed option. lanePos(i) must
// already point at the tween's entry.
void TweenSystem::hotToLane(uint32_t i) {
  const uint32_t k = lanePos(i);
  const Hot& h = hot(i);
  fields_.ptr[k] = extra(i).field;
  fields_.from[k] = h.from.x;
  fields_.to[k] = h.to.x;
  fields_.elapsed[k] = h.elapsed;
  fields_.duration[k] = h.duration;
  fields_.inv[k] = h.invDuration;
  fields_.id[k] = h.id;
  fields_.slot[k] = i;
  fields_.cycle[k] = h.cycle;
  fields_.loops[k] = h.loops;
  fields_.flags[k] = h.flags;
  fields_.ease[k] = h.ease;
}

void TweenSystem::grow() {
  auto b = std::make_unique<Block>();
  // Generations start at 1, so the generation 0 of a default handle does not match a fresh slot.
  for (auto& h : b->hot) h.gen = 1;
  blocks_.push_back(std::move(b));
  const size_t cap = blocks_.size() * kBlockSize;
  // Sized for every slot, so pushes while running never allocate.
  free_.reserve(cap);
  // A slot stays listed until recycle() frees it, so no list can hold more entries than there are
  // slots.
  order_.reserve(cap);
  fields_.reserve(cap);
}

void TweenSystem::reserve(size_t tweens) {
  while (blocks_.size() * kBlockSize < tweens) grow();
}

// Takes the most recently freed slot, or the next unused one, and lists it for updating. The tween
// is live on return but not started: its start value is read later, by begin().
uint32_t TweenSystem::acquire(Kind kind, bool keyed, ObjectId id, float duration) {
  uint32_t i;
  if (!free_.empty()) {
    i = free_.back();
    free_.pop_back();
  } else {
    if (count_ == blocks_.size() * kBlockSize) grow();
    i = count_++;
  }
  Hot& h = hot(i);
  // The generation must survive the reset of the record, or a handle to the slot's previous tween
  // could match the new one.
  const uint32_t gen = h.gen;
  h = Hot{};
  h.gen = gen;
  h.id = id;
  h.duration = std::max(0.f, duration);
  h.loops = 1;
  h.kind = kind;
  h.ease = kDefaultEase;
  h.flags = keyed ? kLive | kKeyed : kLive;
  h.lanes = kAllAxes;
  if (kind == Kind::Field) {
    // The lane's size before the push is the position the new entry will get.
    lanePos(i) = static_cast<uint32_t>(fields_.size());
    fields_.push(i);
  } else {
    order_.push_back(i);
  }
  ++live_;
  return i;
}

TweenHandle TweenSystem::startTransform(Kind kind, Ref<GameObject>& obj, uint8_t lanes, const glm::vec3& to,
                                        float duration) {
  GameObject* o = obj.get();
  // A dead target gives an empty handle, on which every option is a no-op. Callers test sys_
  // before they touch the slot.
  if (!o) return {};
  assert(obj.slots() == keys_ && "tween target from another scene");
  const uint32_t i = acquire(kind, true, obj.id(), duration);
  Hot& h = hot(i);
  h.lanes = lanes;
  h.to = glm::vec4(to, 0.f);
  Extra& x = extra(i);
  // The slot may be a reused one, so leftovers of its last tween are cleared here. The raw object
  // pointer is used only after the key has been found valid.
  x = Extra{};
  x.obj = o;
  return TweenHandle(this, i, h.gen);
}

TweenHandle TweenSystem::startMove(Ref<GameObject>& obj, bool world, uint8_t lanes, const glm::vec3& to,
                                   float durOrSpeed, bool bySpeed) {
  // At a speed the duration is not known yet, so it is 0 until readStart() measures the distance.
  TweenHandle t = startTransform(world ? Kind::MoveWorld : Kind::MoveLocal, obj, lanes, to, bySpeed ? 0.f : durOrSpeed);
  if (t.sys_ && bySpeed) {
    hot(t.index_).flags |= kSpeedBased;
    extra(t.index_).speed = durOrSpeed;
  }
  return t;
}

TweenHandle TweenSystem::move(Ref<GameObject> obj, const glm::vec3& to, float duration) {
  return startMove(obj, true, kAllAxes, to, duration, false);
}
TweenHandle TweenSystem::moveLocal(Ref<GameObject> obj, const glm::vec3& to, float duration) {
  return startMove(obj, false, kAllAxes, to, duration, false);
}
TweenHandle TweenSystem::moveAxis(Ref<GameObject> obj, Axis axis, float to, float duration) {
  glm::vec3 v(0.f);
  v[static_cast<int>(axis)] = to;
  // The axis number doubles as the lane index 0 to 2, with 3 meaning the whole vector. The zeros
  // in the other components of v are never written to the object, because apply() copies the
  // chosen lane only.
  return startMove(obj, true, static_cast<uint8_t>(axis), v, duration, false);
}
TweenHandle TweenSystem::moveLocalAxis(Ref<GameObject> obj, Axis axis, float to, float duration) {
  glm::vec3 v(0.f);
  v[static_cast<int>(axis)] = to;
  return startMove(obj, false, static_cast<uint8_t>(axis), v, duration, false);
}
TweenHandle TweenSystem::moveAtSpeed(Ref<GameObject> obj, const glm::vec3& to, float speed) {
  return startMove(obj, true, kAllAxes, to, speed, true);
}
TweenHandle TweenSystem::moveLocalAtSpeed(Ref<GameObject> obj, const glm::vec3& to, float speed) {
  return startMove(obj, false, kAllAxes, to, speed, true);
}
TweenHandle TweenSystem::moveAxisAtSpeed(Ref<GameObject> obj, Axis axis, float to, float speed) {
  glm::vec3 v(0.f);
  v[static_cast<int>(axis)] = to;
  return startMove(obj, true, static_cast<uint8_t>(axis), v, speed, true);
}
TweenHandle TweenSystem::moveLocalAxisAtSpeed(Ref<GameObject> obj, Axis axis, float to, float speed) {
  glm::vec3 v(0.f);
  v[static_cast<int>(axis)] = to;
  return startMove(obj, false, static_cast<uint8_t>(axis), v, speed, true);
}

TweenHandle TweenSystem::jump(Ref<GameObject> obj, const glm::vec3& to, float power, int jumps, float duration) {
  TweenHandle t = startTransform(Kind::JumpWorld, obj, kAllAxes, to, duration);
  if (t.sys_) {
    extra(t.index_).power = power;
    // At least one hop, since the count multiplies time in apply() and zero would leave a flat
    // path.
    extra(t.index_).count = std::max(1, jumps);
  }
  return t;
}
TweenHandle TweenSystem::jumpLocal(Ref<GameObject> obj, const glm::vec3& to, float power, int jumps,
                                   float duration) {
  TweenHandle t = startTransform(Kind::JumpLocal, obj, kAllAxes, to, duration);
  if (t.sys_) {
    extra(t.index_).power = power;
    extra(t.index_).count = std::max(1, jumps);
  }
  return t;
}

TweenHandle TweenSystem::scale(Ref<GameObject> obj, const glm::vec3& to, float duration) {
  return startTransform(Kind::Scale, obj, kAllAxes, to, duration);
}
TweenHandle TweenSystem::scaleAxis(Ref<GameObject> obj, Axis axis, float to, float duration) {
  glm::vec3 v(0.f);
  v[static_cast<int>(axis)] = to;
  return startTransform(Kind::Scale, obj, static_cast<uint8_t>(axis), v, duration);
}

TweenHandle TweenSystem::rotate(Ref<GameObject> obj, const glm::vec3& eulerDegrees, float duration) {
  return rotate(obj, QuatFromEuler(eulerDegrees), duration);
}
TweenHandle TweenSystem::rotate(Ref<GameObject> obj, const glm::quat& to, float duration) {
  TweenHandle t = startTransform(Kind::RotateWorld, obj, kAllAxes, glm::vec3(0.f), duration);
  // The target is made unit length here because the last step writes qTo to the transform as it
  // is. The record's own end vector plays no part in a rotation.
  if (t.sys_) extra(t.index_).qTo = glm::normalize(to);
  return t;
}
TweenHandle TweenSystem::rotateLocal(Ref<GameObject> obj, const glm::vec3& eulerDegrees, float duration) {
  return rotateLocal(obj, QuatFromEuler(eulerDegrees), duration);
}
TweenHandle TweenSystem::rotateLocal(Ref<GameObject> obj, const glm::quat& to, float duration) {
  TweenHandle t = startTransform(Kind::RotateLocal, obj, kAllAxes, glm::vec3(0.f), duration);
  if (t.sys_) extra(t.index_).qTo = glm::normalize(to);
  return t;
}

TweenHandle TweenSystem::punchScale(Ref<GameObject> obj, const glm::vec3& punch, float duration, int vibrato,
                                    float elasticity) {
  // For a punch the end vector holds the offset to swing by, not an end value; apply() adds a
  // damped share of it to the start.
  TweenHandle t = startTransform(Kind::PunchScale, obj, kAllAxes, punch, duration);
  if (t.sys_) {
    extra(t.index_).count = std::max(1, vibrato);
    extra(t.index_).elasticity = std::clamp(elasticity, 0.f, 1.f);
  }
  return t;
}
TweenHandle TweenSystem::punchPosition(Ref<GameObject> obj, const glm::vec3& punch, float duration, int vibrato,
                                       float elasticity) {
  TweenHandle t = startTransform(Kind::PunchPosition, obj, kAllAxes, punch, duration);
  if (t.sys_) {
    extra(t.index_).count = std::max(1, vibrato);
    extra(t.index_).elasticity = std::clamp(elasticity, 0.f, 1.f);
  }
  return t;
}

TweenHandle TweenSystem::shakePosition(Ref<GameObject> obj, float duration, const glm::vec3& strength, int vibrato,
                                       float randomness, bool snapping, bool fadeOut) {
  TweenHandle t = startTransform(Kind::Shake, obj, kAllAxes, strength, duration);
  if (t.sys_) {
    Hot& h = hot(t.index_);
    if (snapping) h.flags |= kSnap;
    if (fadeOut) h.flags |= kFade;
    // Zero is allowed: the shake then has a single segment from zero to zero and does not move.
    // Here the end vector holds the strength per axis.
    extra(t.index_).count = std::max(0, vibrato);
    extra(t.index_).randomness = std::clamp(randomness, 0.f, 180.f);
  }
  return t;
}

TweenHandle TweenSystem::startValue(const TweenTarget& key, Getter get, Setter set, uint8_t lanes,
                                    const glm::vec4& to, float duration) {
  if (!key.alive()) return {};
  assert((!key.keyed_ || key.slots_ == keys_) && "tween target from another scene");
  assert(get && set && "a value tween needs a getter and a setter");
  const uint32_t i = acquire(Kind::Value, key.keyed_, key.id_, duration);
  Hot& h = hot(i);
  h.lanes = lanes;
  h.to = to;
  // The closures are stored in the slot itself and stay there until recycle(), so a setter that
  // kills its own tween is not destroyed while it runs.
  getter(i) = std::move(get);
  setter(i) = std::move(set);
  return TweenHandle(this, i, h.gen);
}

TweenHandle TweenSystem::field(TweenTarget key, float* f, float to, float duration) {
  if (!key.alive() || !f) return {};
  assert((!key.keyed_ || key.slots_ == keys_) && "tween target from another scene");
  const uint32_t i = acquire(Kind::Field, key.keyed_, key.id_, duration);
  Hot& h = hot(i);
  h.lanes = 1;
  h.to = glm::vec4(to, 0.f, 0.f, 0.f);
  Extra& x = extra(i);
  x = Extra{};
  x.field = f;
  // Must come last, once the record and the pointer are set: this copy is what makes the lane
  // entry live.
  hotToLane(i);
  return TweenHandle(this, i, h.gen);
}

// ---- running

// The common case inline: started, target alive, inside its cycle or passing into the next.
// Anything else (the delay, the start, the end, a dead target) goes through the general code.
void TweenSystem::stepFields(size_t begin, size_t end, float dt, float unscaledDt) {
  // The yoyo bit is moved down to bit 0 by a fixed shift further on, so its position in the flags
  // is pinned here.
  static_assert(kYoyo == 1 << 4);
  // The arrays' bases in locals: the store through each tween's pointer could otherwise alias
  // the vectors themselves and force a reload of every base per tween. Fetched again after the
  // slow path, whose callbacks may grow the lane.
  float* const* ptr = nullptr;
  const float *from = nullptr, *to = nullptr, *duration = nullptr, *inv = nullptr;
  float* elapsedAt = nullptr;
  const ObjectId* id = nullptr;
  uint16_t* cycleAt = nullptr;
  const int16_t* loops = nullptr;
  const uint8_t* flagsAt = nullptr;
  const Ease* easeAt = nullptr;
  auto bases = [&] {
    FieldLane& L = fields_;
    ptr = L.ptr.data();
    from = L.from.data();
    to = L.to.data();
    duration = L.duration.data();
    inv = L.inv.data();
    elapsedAt = L.elapsed.data();
    id = L.id.data();
    cycleAt = L.cycle.data();
    loops = L.loops.data();
    flagsAt = L.flags.data();
    easeAt = L.ease.data();
  };
  bases();
  for (size_t k = begin; k < end; ++k) {
    const uint8_t flags = flagsAt[k];
    // Ended tweens keep their entry until recycle(), so positions do not shift during the pass.
    if (!(flags & kLive)) continue;
    const float d = (flags & kUnscaled) ? unscaledDt : dt;
    if (!(flags & kStarted) || ((flags & kKeyed) && !keys_->valid(id[k]))) [[unlikely]] {
      stepFieldSlow(k, d);
      bases();
      continue;
    }
    float elapsed = elapsedAt[k] + d;
    const float length = duration[k];
    const float finish = length - kTimeEps;
    uint16_t cycle = cycleAt[k];
    if (elapsed >= finish) [[unlikely]] {
      // Only one step into the next cycle is handled inline. With a length of 0.5, elapsed 0.55
      // wraps to 0.05 here, while 1.15 has passed two cycles and needs the division in advance().
      // The last cycle of a finite tween goes there too.
      if ((loops[k] >= 0 && cycle + 1 >= loops[k]) || elapsed >= finish + length) {
        // The new elapsed time has not been stored at this point, so the slow path adds d exactly
        // once.
        stepFieldSlow(k, d);
        bases();
        continue;
      }
      // The end is accepted slightly early, so the difference can be a tiny negative number.
      elapsed = std::max(0.f, elapsed - length);
      // A tween that loops forever may wrap this counter from 65535 to 0; the parity still
      // alternates, and that is all it needs.
      cycleAt[k] = ++cycle;
    }
    elapsedAt[k] = elapsed;
    float t = elapsed * inv[k];
    // This is 1 only for a yoyo tween in an odd cycle, and the next line then turns t into 1 - t:
    // 0.3 becomes 0.3 + 0.4 = 0.7. Otherwise t is unchanged.
    const float back = static_cast<float>((flags >> 4) & cycle & 1u);
    t += back * (1.f - 2.f * t);
    const Ease ease = easeAt[k];
    // The inline formula has to agree with EaseValue for the default ease, since apply() uses that
    // for the same tween on its slow steps. At t = 0.5 it gives 0.75.
    const float e = ease == kDefaultEase ? t * (2.f - t) : EaseValue(ease, t);
    const float a = from[k];
    *ptr[k] = a + (to[k] - a) * e;
  }
}

void TweenSystem::stepFieldSlow(size_t k, float d) {
  const uint32_t i = fields_.slot[k];
  laneToHot(i);
  // The target must be checked before advance(), which reads and writes through the field pointer.
  if (!targetAlive(hot(i))) {
    endSilently(i);
    return;
  }
  advance(i, d);  // may run a callback that starts tweens: fields_ may have grown
  // If the tween ended, endSilently() has already cleared the live bit in the lane. If it goes on,
  // the start value, cycle and duration that advance() set must be copied back.
  if (hot(i).flags & kLive) hotToLane(i);
}

// Inlined into update(): it runs once per tween per frame.
[[gnu::always_inline]] inline void TweenSystem::step(uint32_t i, float dt, float unscaledDt) {
  // Splits the index by hand so that the record and the setter come from one block lookup: with
  // 1024 slots per block, slot 1500 is entry 476 of block 1.
  Block& b = *blocks_[i >> kBlockBits];
  const uint32_t j = i & (kBlockSize - 1);
  Hot& h = b.hot[j];
  const uint8_t flags = h.flags;
  if (!(flags & kLive)) return;
  // This check guards the raw object pointer of transform tweens: a destroyed target ends the
  // tween before anything is read through it.
  if ((flags & kKeyed) && !keys_->valid(h.id)) {
    endSilently(i);
    return;
  }
  const float d = (flags & kUnscaled) ? unscaledDt : dt;
  // Fast path: a running value tween inside its cycle, or passing into its next one.
  if (h.kind == Kind::Value && (flags & kStarted)) [[likely]] {
    float elapsed = h.elapsed + d;
    const float end = h.duration - kTimeEps;
    if (elapsed >= end) [[unlikely]] {
      if ((h.loops >= 0 && h.cycle + 1 >= h.loops) || elapsed >= end + h.duration) {
        // advance() adds d itself, so the local elapsed value is dropped rather than stored.
        advance(i, d);
        return;
      }
      elapsed = std::max(0.f, elapsed - h.duration);
      ++h.cycle;
    }
    h.elapsed = elapsed;
    float t = elapsed * h.invDuration;
    // Branch-free: the parity of yoyo cycles differs from tween to tween.
    static_assert(kYoyo == 1 << 4);
    const float back = static_cast<float>((flags >> 4) & h.cycle & 1u);
    t += back * (1.f - 2.f * t);
    // The default ease inline: most tweens use it.
    const float e = h.ease == kDefaultEase ? t * (2.f - t) : EaseValue(h.ease, t);
    // The setter is user code and may kill or edit this tween, so it runs last, after the elapsed
    // time and cycle have been stored.
    b.set[j](h.from + (h.to - h.from) * e);
    return;
  }
  advance(i, d);
}

void TweenSystem::update(float dt, float unscaledDt) {
  assert(!updating_ && "TweenSystem::update called from inside a tween");
  updating_ = true;
  // By index: callbacks may append to order_ and fields_. Those appended join with zero time.
  const size_t fieldsJoined = fields_.size();
  // Both sizes are taken before anything runs, so a tween started by a field callback is left to
  // the zero-time passes and does not receive this frame's dt.
  const size_t joined = order_.size();
  stepFields(0, fieldsJoined, dt, unscaledDt);
  size_t k = 0;
  for (; k < joined; ++k) step(order_[k], dt, unscaledDt);
  size_t f = fieldsJoined;
  // A zero-time tween can complete and start more of either sort, so the two lists are drained in
  // turn until neither has grown.
  while (f < fields_.size() || k < order_.size()) {
    const size_t fieldsNow = fields_.size();
    stepFields(f, fieldsNow, 0.f, 0.f);
    f = fieldsNow;
    for (; k < order_.size(); ++k) step(order_[k], 0.f, 0.f);
  }
  updating_ = false;
  // Slots are freed only after both walks, which keeps list positions and slot indices stable for
  // the callbacks. Tweens killed between updates also wait for this point.
  if (ended_) recycle();
}

// The general step: it waits out the delay, starts the tween, counts cycles, and then either
// finishes or applies the value. A tween that starts here also moves on by the time left over.
void TweenSystem::advance(uint32_t i, float d) {
  Hot& h = hot(i);
  if (!(h.flags & kStarted)) {
    h.elapsed += d;
    if (h.elapsed < -kTimeEps) return;
    // With 0.05 of delay left and a step of 0.08, elapsed becomes 0.03. That remainder is the
    // first progress, so the tween keeps its timing whatever the frame length.
    d = std::max(0.f, h.elapsed);  // the part of this step past the delay counts
    h.elapsed = 0.f;
    begin(i);
    if (!(h.flags & kLive)) return;  // a getter ended it
  }
  // A zero-length tween ends at once, even one set to loop forever, which also keeps the division
  // below away from zero.
  if (h.duration <= kTimeEps) {
    finish(i, true);
    return;
  }
  h.elapsed += d;
  if (h.elapsed >= h.duration - kTimeEps) {
    // A long step may cover several cycles: length 0.5 and elapsed 1.15 give 2, leaving 0.15. The
    // lower bound of 1 covers a quotient that rounds to just under one.
    const int cycles = std::max(1, static_cast<int>((h.elapsed + kTimeEps) / h.duration));
    if (h.loops >= 0 && static_cast<int>(h.cycle) + cycles >= h.loops) {
      finish(i, true);
      return;
    }
    h.cycle = static_cast<uint16_t>(h.cycle + cycles);
    h.elapsed = std::max(0.f, h.elapsed - static_cast<float>(cycles) * h.duration);
  }
  float t = h.elapsed * h.invDuration;
  if ((h.flags & kYoyo) && (h.cycle & 1)) t = 1.f - t;
  apply(i, t, false);
}

void TweenSystem::begin(uint32_t i) {
  Hot& h = hot(i);
  // Marked as started before the start value is read, because a getter is user code: a delay set
  // inside it has no effect, and completing the tween there does not begin it again.
  h.flags |= kStarted;
  readStart(i);
  // Must follow readStart(), which sets the duration of a move made at a speed. Zero stands in for
  // the inverse when the tween has no length.
  h.invDuration = h.duration > kTimeEps ? 1.f / h.duration : 0.f;
}

void TweenSystem::readStart(uint32_t i) {
  Hot& h = hot(i);
  if (h.kind == Kind::Value) {
    getter(i)(&h.from[0]);
    return;
  }
  if (h.kind == Kind::Field) {
    h.from = glm::vec4(*extra(i).field, 0.f, 0.f, 0.f);
    return;
  }
  Extra& x = extra(i);
  Transform& tr = x.obj->transform;
  switch (h.kind) {
    case Kind::MoveWorld:
    case Kind::MoveLocal: {
      const glm::vec3 p = h.kind == Kind::MoveWorld ? tr.position() : tr.localPosition();
      h.from = glm::vec4(p, 0.f);
      if (h.flags & kSpeedBased) {
        // A move along one axis measures that axis alone. From the origin to (3, 4, 0) at speed 10
        // the distance is 5, so the move takes 0.5 seconds.
        const float dist = h.lanes == kAllAxes ? glm::length(glm::vec3(h.to) - p) : std::abs(h.to[h.lanes] - p[h.lanes]);
        // A speed of zero or less cannot be met: the move is made at once.
        h.duration = x.speed > 0.f ? dist / x.speed : 0.f;
      }
      break;
    }
    case Kind::JumpWorld: h.from = glm::vec4(tr.position(), 0.f); break;
    case Kind::JumpLocal: h.from = glm::vec4(tr.localPosition(), 0.f); break;
    case Kind::Scale:
    case Kind::PunchScale: h.from = glm::vec4(tr.localScale(), 0.f); break;
    case Kind::PunchPosition: h.from = glm::vec4(tr.localPosition(), 0.f); break;
    case Kind::RotateWorld: x.qFrom = tr.rotation(); break;
    case Kind::RotateLocal: x.qFrom = tr.localRotation(); break;
    case Kind::Shake: {
      h.from = glm::vec4(tr.localPosition(), 0.f);
      const glm::vec3 mask = activeAxes(glm::vec3(h.to));
      // With no strength on any axis the mask is zero and cannot be normalised, so a diagonal
      // stands in; multiplied by the zero strength it still gives no movement.
      glm::vec3 dir = glm::dot(mask, mask) > 0.f ? mask : glm::vec3(1.f);
      if (random_) {
        for (int tries = 0; tries < 16; ++tries) {
          // Masking keeps unused axes at zero. Very short samples are rejected because their
          // direction is poorly defined, and if all 16 tries fail the fixed direction stays.
          const glm::vec3 r = random_->insideUnitSphere() * mask;
          if (glm::dot(r, r) > 1e-4f) {
            dir = r;
            break;
          }
        }
      }
      x.dir = glm::normalize(dir);
      x.segment = 0;
      x.segFrom = glm::vec3(0.f);
      const int segments = x.count + 1;
      // A fading shake loses strength evenly from point to point: with 10 offsets there are 11
      // segments, and the first point has 10/11 of the full strength.
      const float fade = (h.flags & kFade) ? 1.f - 1.f / static_cast<float>(segments) : 1.f;
      x.segTo = segments > 1 ? x.dir * glm::vec3(h.to) * fade : glm::vec3(0.f);
      break;
    }
    case Kind::Value:
    case Kind::Field: break;
  }
}

// Turns back from the last direction by up to `randomness` degrees, staying in the shake's axes.
glm::vec3 TweenSystem::nextShakeDir(const glm::vec3& prev, const glm::vec3& strength, float randomness) {
  const glm::vec3 back = -prev;
  const glm::vec3 mask = activeAxes(strength);
  const float axes = mask.x + mask.y + mask.z;
  // On a single axis the only possible turn is a reversal, so the random angle is skipped, as it
  // is without a random source.
  if (!random_ || randomness <= 0.f || axes < 2.f) return back;
  glm::vec3 axis;
  if (axes == 2.f) {
    axis = glm::vec3(1.f) - mask;  // the normal of the shake's plane
  } else {
    // The cross product gives an axis at right angles to the direction, so the rotation angle is
    // exactly the turn. A sample nearly parallel to it gives almost zero, and then a fixed axis is
    // used that is not close to the direction.
    axis = glm::cross(back, random_->insideUnitSphere());
    if (glm::dot(axis, axis) < 1e-8f)
      axis = glm::cross(back, std::abs(back.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0));
    axis = glm::normalize(axis);
  }
  const float angle = glm::radians(random_->Range(-randomness, randomness));
  // The mask removes any rounding residue on axes the shake must not touch.
  const glm::vec3 d = (pmath::angleAxis(angle, axis) * back) * mask;
  return glm::dot(d, d) > 1e-8f ? glm::normalize(d) : back;
}

// The shake walks through points P0 = 0, P1 .. Pn random, Pn+1 = 0; e picks the segment.
glm::vec3 TweenSystem::shakeOffset(uint32_t i, float e) {
  Hot& h = hot(i);
  Extra& x = extra(i);
  const int segments = x.count + 1;
  // Eases may overshoot, so e is limited first. With 11 segments, e = 0.5 gives s = 5.5, which is
  // halfway between P5 and P6.
  const float s = std::clamp(e, 0.f, 1.f) * static_cast<float>(segments);
  // At e = 1 the product equals the segment count; the limit keeps the last segment with f = 1,
  // which is the zero offset.
  int seg = std::min(static_cast<int>(s), segments - 1);
  float f = s - static_cast<float>(seg);
  if (seg < x.segment) {  // an ease that turns back cannot revisit drawn points
    seg = x.segment;
    f = 0.f;
  }
  // A long step may skip segments. Each skipped point is still drawn, since every direction is
  // derived from the one before it.
  while (x.segment < seg) {
    ++x.segment;
    x.segFrom = x.segTo;
    const int next = x.segment + 1;
    if (next >= segments) {
      x.segTo = glm::vec3(0.f);
    } else {
      x.dir = nextShakeDir(x.dir, glm::vec3(h.to), x.randomness);
      const float fade = (h.flags & kFade) ? 1.f - static_cast<float>(next) / static_cast<float>(segments) : 1.f;
      x.segTo = x.dir * glm::vec3(h.to) * fade;
    }
  }
  return glm::mix(x.segFrom, x.segTo, f);
}

// Writes the value for cycle position t. With atEnd set, t is 1 or 0 and the stored end or start
// is written exactly, so neither rounding nor the ease's own last value can leave it slightly off.
void TweenSystem::apply(uint32_t i, float t, bool atEnd) {
  Hot& h = hot(i);
  const float e = EaseValue(h.ease, t);
  if (h.kind == Kind::Value) {
    setter(i)(atEnd && t >= 1.f ? h.to : atEnd ? h.from : h.from + (h.to - h.from) * e);
    return;
  }
  if (h.kind == Kind::Field) {
    *extra(i).field = atEnd && t >= 1.f ? h.to.x : atEnd ? h.from.x : h.from.x + (h.to.x - h.from.x) * e;
    return;
  }
  Extra& x = extra(i);
  Transform& tr = x.obj->transform;
  const glm::vec3 from(h.from), to(h.to);
  // A one-axis tween starts from the current vector and replaces its own component, so tweens on
  // different axes of one object, or other code moving it, do not undo each other.
  auto lerpLanes = [&](glm::vec3 cur) {
    const glm::vec3 v = atEnd ? (t >= 1.f ? to : from) : from + (to - from) * e;
    if (h.lanes == kAllAxes) return v;
    cur[h.lanes] = v[h.lanes];
    return cur;
  };
  switch (h.kind) {
    // A whole-vector move discards the current position, so the world position is not fetched for
    // it.
    case Kind::MoveWorld: tr.setPosition(lerpLanes(h.lanes == kAllAxes ? glm::vec3(0.f) : tr.position())); break;
    case Kind::MoveLocal: tr.setLocalPosition(lerpLanes(tr.localPosition())); break;
    case Kind::Scale: tr.setLocalScale(lerpLanes(tr.localScale())); break;
    case Kind::RotateWorld:
    case Kind::RotateLocal: {
      const glm::quat q = atEnd ? (t >= 1.f ? x.qTo : x.qFrom) : glm::normalize(pmath::slerp(x.qFrom, x.qTo, e));
      if (h.kind == Kind::RotateWorld)
        tr.setRotation(q);
      else
        tr.setLocalRotation(q);
      break;
    }
    case Kind::JumpWorld:
    case Kind::JumpLocal: {
      glm::vec3 p = atEnd ? (t >= 1.f ? to : from) : from + (to - from) * e;
      if (!atEnd) {
        // Each hop takes an equal share of the time; its height is a parabola peaking at power.
        const float s = t * static_cast<float>(x.count);
        const float frac = s - std::floor(s);
        // The height follows plain time, not the eased track. With power 2 and 2 hops, t = 0.25
        // gives frac = 0.5 and a height of 2 * 4 * 0.25 = 2.
        p.y += x.power * 4.f * frac * (1.f - frac);
      }
      if (h.kind == Kind::JumpWorld)
        tr.setPosition(p);
      else
        tr.setLocalPosition(p);
      break;
    }
    case Kind::PunchScale:
    case Kind::PunchPosition: {
      glm::vec3 v = from;
      if (!atEnd) {
        const float u = std::clamp(e, 0.f, 1.f);
        // One full sine wave per swing, shrinking to zero. With a count of 1, u = 0.25 gives 0.75
        // of the punch; u = 0.75 gives -0.25, which an elasticity of 0.5 halves to -0.125.
        float w = pmath::sin(kTwoPi * static_cast<float>(x.count) * u) * (1.f - u);
        if (w < 0.f) w *= x.elasticity;
        v = from + to * w;
      }
      if (h.kind == Kind::PunchScale)
        tr.setLocalScale(v);
      else
        tr.setLocalPosition(v);
      break;
    }
    case Kind::Shake: {
      glm::vec3 p = from;
      if (!atEnd) {
        p = from + shakeOffset(i, e);
        // Rounds the whole local position, not just the offset, so a shaken object sits on whole
        // units until the last step restores its start.
        if (h.flags & kSnap) p = glm::round(p);
      }
      tr.setLocalPosition(p);
      break;
    }
    case Kind::Value:
    case Kind::Field: break;
  }
}

void TweenSystem::endSilently(uint32_t i) {
  Hot& h = hot(i);
  h.flags &= static_cast<uint8_t>(~kLive);
  // stepFields() and recycle() read the lane's own flags, so the live bit must be cleared in both
  // copies.
  if (h.kind == Kind::Field) fields_.flags[lanePos(i)] &= static_cast<uint8_t>(~kLive);
  // Cuts off every handle to this tween. The slot stays listed and its closures stay intact, as
  // one of them may be running now.
  ++h.gen;
  --live_;
  ++ended_;
}

void TweenSystem::finish(uint32_t i, bool runCallback) {
  Hot& h = hot(i);
  // Ended before any user code runs, so a setter or callback that kills or completes this
  // target does not reach this tween again.
  endSilently(i);
  // A yoyo tween with an even number of cycles ends where it began: 2 loops finish on the start
  // value, 3 on the end value. A forever loop that is completed ends on the end value.
  const bool backwards = h.loops > 0 && (h.flags & kYoyo) && ((h.loops - 1) & 1);
  // The final value is written before the completion callback, so the callback sees it in place
  // and can start a new tween from it.
  apply(i, backwards ? 0.f : 1.f, true);
  if (runCallback) {
    Callback& c = done(i);  // blocks never move, and c is only reset when the slot is recycled
    if (c) c();
  }
}

void TweenSystem::killOne(uint32_t i, bool complete) {
  Hot& h = hot(i);
  if (!(h.flags & kLive)) return;
  if (h.kind == Kind::Field) laneToHot(i);
  // A destroyed target must not be written to, so completing its tween ends it without a callback.
  if (!complete || !targetAlive(h)) {
    endSilently(i);
    return;
  }
  if (!(h.flags & kStarted)) {
    // Completing during the delay still needs the start value: punches, shakes and yoyo tweens
    // with an even count end on it.
    begin(i);
    if (!(h.flags & kLive)) return;
  }
  finish(i, true);
}

// Only tweens that exist at the call are affected: one that a completion callback starts on the
// same target survives.
int TweenSystem::kill(const TweenTarget& target, bool complete) {
  int n = 0;
  // Field tweens first, as an update runs them.
  const size_t existingFields = fields_.size();
  for (size_t k = 0; k < existingFields; ++k) {
    // The slot is read by index on every pass because a completion callback may append to the lane
    // and move its storage.
    const uint32_t i = fields_.slot[k];
    const Hot& h = hot(i);
    if ((h.flags & kLive) && matches(h, target)) {
      killOne(i, complete);
      ++n;
    }
  }
  const size_t existing = order_.size();
  for (size_t k = 0; k < existing; ++k) {
    const uint32_t i = order_[k];
    const Hot& h = hot(i);
    if (!(h.flags & kLive)) continue;
    if (matches(h, target)) {
      killOne(i, complete);
      ++n;
    }
  }
  return n;
}

// Takes keyed and unkeyed tweens alike. As in kill(), the sizes are fixed before each walk, so
// tweens added to a list during its walk are not reached.
int TweenSystem::killAll(bool complete) {
  int n = 0;
  const size_t existingFields = fields_.size();
  for (size_t k = 0; k < existingFields; ++k) {
    const uint32_t i = fields_.slot[k];
    if (hot(i).flags & kLive) {
      killOne(i, complete);
      ++n;
    }
  }
  const size_t existing = order_.size();
  for (size_t k = 0; k < existing; ++k) {
    const uint32_t i = order_[k];
    if (hot(i).flags & kLive) {
      killOne(i, complete);
      ++n;
    }
  }
  return n;
}

bool TweenSystem::matches(const Hot& h, const TweenTarget& t) const {
  // An unkeyed target stands for all unkeyed tweens, not for a particular one. For keyed ones the
  // slot table is compared too, since an id has meaning only within its own table.
  if (!t.keyed_) return !(h.flags & kKeyed);
  return (h.flags & kKeyed) && t.slots_ == keys_ && h.id == t.id_;
}

// Searches both lists from the start, so the cost grows with the number of tweens. One still
// waiting out its delay counts as tweening.
bool TweenSystem::isTweening(const TweenTarget& target) const {
  for (uint32_t i : fields_.slot) {
    const Hot& h = hot(i);
    if ((h.flags & kLive) && matches(h, target)) return true;
  }
  for (uint32_t i : order_) {
    const Hot& h = hot(i);
    if ((h.flags & kLive) && matches(h, target)) return true;
  }
  return false;
}

void TweenSystem::recycle() {
  size_t w = 0;
  for (size_t k = 0; k < order_.size(); ++k) {
    const uint32_t i = order_[k];
    if (hot(i).flags & kLive) {
      // Survivors are packed towards the front without changing their order, so updates keep
      // running in start order: [4, 7, 2] with 7 ended becomes [4, 2], and 7 goes to the free
      // list.
      order_[w++] = i;
      continue;
    }
    // Releases whatever the closures captured, and keeps an old callback from firing for the
    // slot's next tween.
    done(i).reset();
    getter(i).reset();
    setter(i).reset();
    free_.push_back(i);
  }
  order_.resize(w);
  w = 0;
  for (size_t k = 0; k < fields_.size(); ++k) {
    const uint32_t i = fields_.slot[k];
    if (fields_.flags[k] & kLive) {
      if (w != k) {
        fields_.move(k, w);
        // The slot must learn its entry's new position, or later edits would be written into
        // another tween's entry.
        lanePos(i) = static_cast<uint32_t>(w);
      }
      ++w;
      continue;
    }
    done(i).reset();
    free_.push_back(i);
  }
  fields_.resize(w);
  ended_ = 0;
}

}  // namespace eng
