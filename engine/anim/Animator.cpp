/*
 * Plays an object's animation states: picks the current state by triggers, float conditions and
 * clip ends, advances its time, writes the clip's pose and fires its events. step() runs this once
 * a frame in that order, after prepare() has sized the parameters and turned names into indexes.
 * The indexes, the track targets and the clip's liveness are cached, each beside the counts, ids
 * or versions that tell when it is out of date. Event handlers may call back into the animator, so
 * enter() bumps serial_, and event firing stops when it sees that number change.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/LoopTime.h"
#include "engine/math/PortableMath.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace eng {

namespace {

// A frame that jumps across more loop cycles than this fires the events of the last ones only.
constexpr int64_t kMaxCyclesPerStep = 16;

bool contains(const std::vector<std::string>& v, std::string_view s) {
  for (const auto& x : v)
    if (x == s) return true;
  return false;
}

}  // namespace

void AnimState::fields(Fields& f) {
  f("name", name, {.required = true});
  f("clip", clip);
  f("speed", speed, {.min = 0});
  f("cycleOffset", cycleOffset);
}

void AnimTransition::fields(Fields& f) {
  f("from", from);
  f("to", to, {.required = true});
  f("trigger", trigger);
  f("exitTime", exitTime);
  f("floatParam", floatParam);
  // The enum travels as text through the visitor, in both directions.
  std::string cmp = compare == FloatCompare::Less ? "less" : "greater";
  f("compare", cmp);
  // The messages are made only for a visitor that reads them (not for every copy's remap).
  if (f.checks())
    f.check(cmp == "greater" || cmp == "less", "compare", "compare is \"greater\" or \"less\", not \"" + cmp + "\"");
  // Text other than "less" becomes Greater, after the check above has reported it.
  compare = cmp == "less" ? FloatCompare::Less : FloatCompare::Greater;
  f("threshold", threshold);
  if (f.checks())
    f.check(!trigger.empty() || exitTime || !floatParam.empty(), "to",
            "a transition to \"" + to + "\" needs a trigger, an exit time or a float condition");
}

void AnimFloat::fields(Fields& f) {
  f("name", name, {.required = true});
  f("value", value);
}

// Copies the authored data only. Playback state, parameter values and cached bindings start
// afresh, since the original's targets point into its own hierarchy.
Animator::Animator(const Animator& o)
    : Behaviour<Animator>(o),
      states(o.states),
      entryState(o.entryState),
      transitions(o.transitions),
      floats(o.floats),
      triggers(o.triggers) {}

void Animator::fields(Fields& f) {
  f("states", states, {.minCount = 1});
  f("entryState", entryState);
  f("transitions", transitions);
  f("floats", floats);
  f("triggers", triggers);
  if (!f.checks()) return;  // a copy's references being remapped: no messages to make

  // Compares each pair once. Lookup by name returns the first match, so a second state of the same
  // name could not be reached.
  for (size_t i = 0; i < states.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      f.check(states[i].name != states[j].name, "states", "two states are named \"" + states[i].name + "\"");
  f.check(entryState.empty() || HasState(entryState), "entryState", "no state \"" + entryState + "\"");
  for (const AnimState& s : states)
    f.check(s.cycleOffset.empty() || floatIndex(s.cycleOffset) >= 0, "states",
            "state \"" + s.name + "\": no float parameter \"" + s.cycleOffset + "\"");
  for (const AnimTransition& t : transitions) {
    f.check(HasState(t.to), "transitions", "no state \"" + t.to + "\" to go to");
    for (const auto& from : t.from) f.check(HasState(from), "transitions", "no state \"" + from + "\" to come from");
    f.check(t.trigger.empty() || triggerIndex(t.trigger) >= 0, "transitions", "no trigger \"" + t.trigger + "\"");
    f.check(t.floatParam.empty() || floatIndex(t.floatParam) >= 0, "transitions",
            "no float parameter \"" + t.floatParam + "\"");
  }
}

int Animator::stateIndex(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

// An empty or unknown entry name falls back to the first state; -1 means there are no states.
int Animator::entryIndex() const {
  if (states.empty()) return -1;
  const int i = entryState.empty() ? 0 : stateIndex(entryState);
  return i < 0 ? 0 : i;
}

int Animator::triggerIndex(std::string_view name) const {
  for (size_t i = 0; i < triggers.size(); ++i)
    if (triggers[i] == name) return static_cast<int>(i);
  return -1;
}

int Animator::floatIndex(std::string_view name) const {
  for (size_t i = 0; i < floats.size(); ++i)
    if (floats[i].name == name) return static_cast<int>(i);
  return -1;
}

// Compares counts only: adding or removing an entry rebinds, while names and conditions are taken
// as fixed as long as the counts stay the same.
inline void Animator::bindNames() {
  if (states.size() == boundSizes_[0] && transitions.size() == boundSizes_[1] && triggers.size() == boundSizes_[2] &&
      floats.size() == boundSizes_[3])
    return;
  rebindNames();
}

// Resolves the names used while playing into indexes, then builds a list of exits for each state,
// so that a step compares no strings.
void Animator::rebindNames() {
  const size_t sizes[4] = {states.size(), transitions.size(), triggers.size(), floats.size()};
  std::copy(std::begin(sizes), std::end(sizes), std::begin(boundSizes_));
  // -1 means the clip starts at its beginning, for lack of a cycle offset or of the float it
  // names.
  boundOffsets_.assign(states.size(), -1);
  for (size_t i = 0; i < states.size(); ++i)
    if (!states[i].cycleOffset.empty()) boundOffsets_[i] = floatIndex(states[i].cycleOffset);
  boundTransitions_.assign(transitions.size(), {});
  for (size_t k = 0; k < transitions.size(); ++k) {
    const AnimTransition& t = transitions[k];
    BoundTransition& b = boundTransitions_[k];
    b.to = stateIndex(t.to);
    b.fromState.assign(states.size(), 0);
    // An empty from list means any state but the destination, so such a transition does not
    // restart its own target over and over. A state listed by name may lead to itself.
    for (size_t i = 0; i < states.size(); ++i)
      b.fromState[i] = t.from.empty() ? static_cast<int>(i) != b.to : contains(t.from, states[i].name);
    // -2 marks a trigger that is named but not declared. It must differ from -1, no trigger
    // needed, or the transition would fire without its condition. The float below follows the same
    // rule.
    if (!t.trigger.empty()) b.trigger = triggerIndex(t.trigger) >= 0 ? triggerIndex(t.trigger) : -2;
    if (!t.floatParam.empty()) b.floatParam = floatIndex(t.floatParam) >= 0 ? floatIndex(t.floatParam) : -2;
  }
  // One flat list holds the exits of all states, and leaveBegin_ says where each state's part
  // starts. Three states with 2, 0 and 1 exits give 0, 2, 2, 3. Transitions keep their declared
  // order, which decides who wins, and those with an unknown destination are left out.
  leaving_.clear();
  leaveBegin_.assign(states.size() + 1, 0);
  for (size_t i = 0; i < states.size(); ++i) {
    leaveBegin_[i] = static_cast<uint32_t>(leaving_.size());
    for (size_t k = 0; k < boundTransitions_.size(); ++k)
      if (boundTransitions_[k].to >= 0 && boundTransitions_[k].fromState[i]) leaving_.push_back(static_cast<uint32_t>(k));
  }
  // The extra last entry lets the final state's range be read like the others.
  leaveBegin_[states.size()] = static_cast<uint32_t>(leaving_.size());
  waitsForTrigger_ = 0;
  // One bit per state for the first 64; later states have no bit and are examined every step. A
  // state without exits gets its bit too, as there is nothing to examine.
  for (size_t i = 0; i < states.size() && i < 64; ++i) {
    bool all = true;
    for (uint32_t at = leaveBegin_[i]; at < leaveBegin_[i + 1]; ++at) all = all && boundTransitions_[leaving_[at]].trigger != -1;
    if (all) waitsForTrigger_ |= uint64_t{1} << i;
  }
}

inline void Animator::bindClip(const AnimationClip& clip) {
  if (clip.id() == targetsClip_ && clip.tracks.size() == targetsTracks_ &&
      gameObject().scene().hierarchyVersion() == targetsHierarchy_)
    return;
  rebindClip(clip);
}

void Animator::rebindClip(const AnimationClip& clip) {
  const uint64_t version = gameObject().scene().hierarchyVersion();
  if (clip.id() == targetsClip_ && clip.tracks.size() == targetsTracks_) {
    // The parenting changed somewhere: the bind holds if none of the transforms it looked through
    // gained, lost or reordered a child. Checked parents first, so a transform whose parent is
    // unchanged is still there to be asked.
    bool holds = true;
    for (const AnimationClip::BindLook& l : looked_)
      if (l.at->childrenVersion() != l.childrenVersion) {
        holds = false;
        break;
      }
    if (holds) {
      // Taking over the new version lets the next frame return from bindClip at once.
      targetsHierarchy_ = version;
      return;
    }
  }
  clip.bind(transform(), targets_, looked_);
  // Kept where it can be (a cursor and an Euler cache only ever save work, whatever they hold).
  if (pose_.size() < targets_.size()) pose_.resize(targets_.size());
  // pose_ may be longer than targets_ after a clip with more tracks, so loops over it stop at the
  // size of targets_.
  for (size_t i = 0; i < targets_.size(); ++i) pose_[i].target = targets_[i];
  targetsClip_ = clip.id();
  targetsTracks_ = clip.tracks.size();
  targetsHierarchy_ = version;
}

// Sizes the runtime parameters to the declared ones; allocates only when the declarations change.
inline void Animator::prepare() {
  if (triggerSet_.size() == triggers.size() && floatValues_.size() == floats.size()) {
    bindNames();
    return;
  }
  resizeParameters();
}

// Values already set keep their positions. New triggers start unset and new floats at their
// declared value: going from 2 floats to 3 writes index 2 alone.
void Animator::resizeParameters() {
  bindNames();
  if (triggerSet_.size() != triggers.size()) triggerSet_.resize(triggers.size(), 0);
  if (floatValues_.size() != floats.size()) {
    const size_t had = floatValues_.size();
    floatValues_.resize(floats.size());
    for (size_t i = had; i < floats.size(); ++i) floatValues_[i] = floats[i].value;
  }
}

// The trigger stays set until a transition uses it or ResetTrigger clears it, and setting it twice
// counts as once. An undeclared name returns false.
bool Animator::SetTrigger(std::string_view name) {
  prepare();
  const int i = triggerIndex(name);
  if (i < 0) return false;
  triggerSet_[static_cast<size_t>(i)] = 1;
  triggerMaybeSet_ = true;
  return true;
}

// Leaves triggerMaybeSet_ alone: that flag may be on with no trigger set, which costs one look at
// the exits before step() corrects it.
bool Animator::ResetTrigger(std::string_view name) {
  prepare();
  const int i = triggerIndex(name);
  if (i < 0) return false;
  triggerSet_[static_cast<size_t>(i)] = 0;
  return true;
}

// Being const, it cannot call prepare(), so a trigger without a slot yet reads as unset.
bool Animator::IsTriggerSet(std::string_view name) const {
  const int i = triggerIndex(name);
  return i >= 0 && static_cast<size_t>(i) < triggerSet_.size() && triggerSet_[static_cast<size_t>(i)];
}

bool Animator::SetFloat(std::string_view name, float v) {
  prepare();
  const int i = floatIndex(name);
  if (i < 0) return false;
  floatValues_[static_cast<size_t>(i)] = v;
  return true;
}

float Animator::GetFloat(std::string_view name) const {
  const int i = floatIndex(name);
  if (i < 0) return 0;
  const auto k = static_cast<size_t>(i);
  // Before the parameters are sized, the declared value is the one prepare() would store.
  return k < floatValues_.size() ? floatValues_[k] : floats[k].value;
}

// Enters the state at once, whatever the transitions say, and restarts it if it is already
// playing. The pose follows at the next step. An unknown name changes nothing.
bool Animator::Play(std::string_view state) {
  const int i = stateIndex(state);
  if (i < 0) return false;
  prepare();
  enter(i);
  return true;
}

// Before the first step it names the entry state, the one step() will enter. The view points into
// states, so it lasts no longer than that name.
std::string_view Animator::currentStateName() const {
  const int i = current_ >= 0 && static_cast<size_t>(current_) < states.size() ? current_ : entryIndex();
  return i < 0 ? std::string_view() : std::string_view(states[static_cast<size_t>(i)].name);
}

// Runs on past 1, as the time is not wrapped: 5 seconds into a 2-second clip gives 2.5.
float Animator::normalizedTime() const {
  if (current_ < 0 || static_cast<size_t>(current_) >= states.size()) return 0;
  const AnimationClip* clip = states[static_cast<size_t>(current_)].clip.get();
  if (!clip || clip->length <= 0) return 0;
  return static_cast<float>(time_ / clip->length);
}

// Needs a valid index and parameters already sized by prepare(), since the cycle offset reads
// floatValues_.
void Animator::enter(int state) {
  current_ = state;
  time_ = 0;
  loopCycles_ = 0;
  // Makes the first event window include its start, so an event at the very start of the state is
  // not lost.
  fresh_ = true;
  ++serial_;
  const AnimState& s = states[static_cast<size_t>(state)];
  const AnimationClip* clip = s.clip.get();
  if (clip && clip->length > 0 && !s.cycleOffset.empty()) {
    bindNames();
    const int f = boundOffsets_[static_cast<size_t>(state)];
    if (f >= 0) {
      const float v = floatValues_[static_cast<size_t>(f)];
      // The fraction of the value picks the starting point in the clip: with a 4-second clip, 2.25
      // starts at 1 second, and -0.25 at 3 seconds because floor rounds down.
      time_ = (v - std::floor(v)) * static_cast<double>(clip->length);
    }
  }
}

// A missing or zero-length clip counts as ended, so a transition waiting for the end is not stuck.
// A looping clip counts as ended once its first cycle is over.
bool Animator::clipEnded() const {
  const AnimationClip* clip = states[static_cast<size_t>(current_)].clip.get();
  return !clip || clip->length <= 0 || time_ >= clip->length;
}

// Takes the first exit whose conditions all hold, at most one per call.
void Animator::takeTransition() {
  const auto cur = static_cast<size_t>(current_);
  for (uint32_t at = leaveBegin_[cur]; at < leaveBegin_[cur + 1]; ++at) {
    const BoundTransition& t = boundTransitions_[leaving_[at]];
    // The conditions change nothing, so the cheapest go first: most transitions wait for a trigger.
    if (t.trigger == -2 || (t.trigger >= 0 && !triggerSet_[static_cast<size_t>(t.trigger)])) continue;
    if (t.floatParam == -2) continue;
    if (transitions[leaving_[at]].exitTime && !clipEnded()) continue;
    if (t.floatParam >= 0) {
      const AnimTransition& d = transitions[leaving_[at]];
      const float v = floatValues_[static_cast<size_t>(t.floatParam)];
      // Both comparisons are strict, so a value equal to the threshold passes neither, and nor
      // does NaN.
      if (d.compare == FloatCompare::Greater ? !(v > d.threshold) : !(v < d.threshold)) continue;
    }
    // Used up only once the other conditions have passed, so a trigger set in the middle of a clip
    // waits for its end.
    if (t.trigger >= 0) triggerSet_[static_cast<size_t>(t.trigger)] = 0;
    enter(t.to);
    return;
  }
}

// Transitions are judged on the time reached by the previous step, so a clip that ends in this
// frame shows its final pose before its exit is taken.
void Animator::step(float dt) {
  prepare();
  // True on the first step, and again if states has shrunk below the current index.
  if (current_ < 0 || static_cast<size_t>(current_) >= states.size()) {
    const int e = entryIndex();
    if (e < 0) return;
    enter(e);
  }
  // A state whose every way out waits for a trigger stays while none is set.
  const bool waits = current_ < 64 && (waitsForTrigger_ >> current_ & 1);
  if (!leaving_.empty() && (triggerMaybeSet_ || !waits)) {
    takeTransition();
    // A trigger no exit has used yet keeps the flag on, so later steps go on looking for a
    // transition that wants it.
    if (triggerMaybeSet_)
      triggerMaybeSet_ = std::any_of(triggerSet_.begin(), triggerSet_.end(), [](uint8_t on) { return on != 0; });
  }

  const AnimState& s = states[static_cast<size_t>(current_)];
  // A copy of the handle, because handlers run below may change states, and s refers into that
  // list.
  const Ref<AnimationClip> clip = s.clip;
  const double from = time_;
  const bool includeFrom = fresh_;
  fresh_ = false;
  // A negative dt counts as 0, so it cannot run the clip backwards.
  time_ += static_cast<double>(std::max(dt, 0.f)) * s.speed;
  const AnimationClip* c = liveClip(clip);
  // Time has moved on even without a clip, and the state stays current until a transition or Play
  // leaves it.
  if (!c) return;

  const double len = c->length;
  double t = 0;
  if (len > 0) t = c->loop ? loopTime(time_, len, loopCycles_) : std::min(time_, len);
  // Pose first: a handler of an end event (the camera rig's re-base) must see the final pose and
  // may change it without being overwritten.
  bindClip(*c);
  // Only an active track runs handlers (OnEnable, OnDisable) that could switch this object off.
  if (applyPose(*c, static_cast<float>(t)) && !isActiveAndEnabled()) return;
  if (!c->events.empty()) fireEvents(clip, from, time_, includeFrom);  // it stops if the clip is gone
}

// clip.get(), asking the slot table only when something was destroyed since the last answer: a
// clip of this scene stops being alive only through the scene's Destroy, which moves its version.
inline const AnimationClip* Animator::liveClip(const Ref<AnimationClip>& clip) {
  const Scene& scene = gameObject().scene();
  if (clip.raw() == checkedClip_ && clip.raw() && clip.id() == checkedClipId_ && clip.slots() == checkedSlots_ &&
      scene.destroyVersion() == checkedDestroys_)
    return checkedClip_;
  const AnimationClip* c = clip.get();
  // A clip from another scene is not remembered, because this scene's destroy version says nothing
  // about it. Null never matches the test above, so such a clip is looked up each time.
  checkedClip_ = c && &c->gameObject().scene() == &scene ? c : nullptr;
  checkedClipId_ = clip.id();
  checkedSlots_ = clip.slots();
  checkedDestroys_ = scene.destroyVersion();
  return c;
}

// Returns whether an active track was applied, even if the flag did not change, so the caller
// knows handlers may have run.
bool Animator::applyPose(const AnimationClip& clip, float t) {
  bool activity = false;
  const size_t n = std::min(clip.tracks.size(), targets_.size());
  for (size_t i = 0; i < n; ++i) {
    const AnimationTrack& tr = clip.tracks[i];
    PoseTrack& p = pose_[i];
    Transform* target = p.target;
    if (tr.keys.empty() || !target) continue;
    switch (tr.property) {
      case TrackProperty::LocalPosition: target->setLocalPosition(tr.sample(t)); break;
      // Each track keeps its own Euler cache, so tracks do not displace each other's last result.
      case TrackProperty::LocalRotation: target->setLocalRotation(p.euler.rotation(tr.sample(t))); break;
      case TrackProperty::LocalScale: target->setLocalScale(tr.sample(t)); break;
      case TrackProperty::Active:
        target->gameObject().SetActive(tr.sampleActive(t));
        activity = true;
        break;
      case TrackProperty::Unknown: break;
    }
  }
  return activity;
}

bool Animator::fireEvents(const Ref<AnimationClip>& clip, double from, double to, bool includeFrom) {
  const double len = clip->length;
  if (!clip->loop || len <= 0) {
    // Stops the window at the clip's end. With length 1, a step from 0.9 to 1.1 fires an event at
    // 1; the next starts at 1.1, past the end, and fires nothing.
    const double hi = std::min(to, std::max(len, 0.0));
    return fireWindow(clip, 0, from, hi, includeFrom);
  }
  // Cycles touched by the step: with length 2, going from 3.5 to 4.5 covers cycles 1 and 2, so an
  // event at 1.75 fires at 3.75 and one at 0.25 at 4.25.
  int64_t k = static_cast<int64_t>(std::floor(from / len));
  const int64_t last = static_cast<int64_t>(std::floor(to / len));
  if (last - k > kMaxCyclesPerStep) {
    // A jump from cycle 0 to cycle 40 starts again at cycle 24. Its start was not covered by an
    // earlier window, so it is included.
    k = last - kMaxCyclesPerStep;
    from = static_cast<double>(k) * len;
    includeFrom = true;
  }
  for (; k <= last; ++k)
    if (!fireWindow(clip, static_cast<double>(k) * len, from, to, includeFrom)) return false;
  return true;
}

// Fires, in time order (ties in list order), the events of one cycle starting at base whose times
// fall in (from, to], or [from, to] when includeFrom.
bool Animator::fireWindow(const Ref<AnimationClip>& clip, double base, double from, double to, bool includeFrom) {
  // An empty window still fires events lying exactly on it when includeFrom is set, as on a
  // state's first step with dt 0.
  if (to < from || (to == from && !includeFrom)) return true;
  // Each pass finds the earliest event after the last one fired, by time and then index, so the
  // list needs no sorting. Events at 0.5, 0.2 and 0.5 fire as index 1, 0, 2.
  double lastT = -1;
  int lastI = -1;
  for (;;) {
    // Asked again on every pass, since the handler just called may have destroyed the clip.
    if (!clip) return false;
    const auto& evs = clip->events;
    int best = -1;
    double bestT = 0;
    for (size_t i = 0; i < evs.size(); ++i) {
      const double at = base + evs[i].time;
      if (at > to || at < from || (at == from && !includeFrom)) continue;
      const int ii = static_cast<int>(i);
      if (lastI >= 0 && (at < lastT || (at == lastT && ii <= lastI))) continue;  // already fired
      if (best < 0 || at < bestT) {
        best = ii;
        bestT = at;
      }
    }
    if (best < 0) return true;
    if (!fire(evs[static_cast<size_t>(best)])) return false;
    lastT = bestT;
    lastI = best;
  }
}

// Calls the event's operation on every component of this object that lists it. Handlers may
// disable this animator, destroy the object or play another state: then the frame's events stop.
bool Animator::fire(const AnimationEvent& e) {
  const uint32_t serial = serial_;
  GameObject& obj = gameObject();
  // Walks by index and rereads the size, because a handler may add or remove components during the
  // loop.
  for (size_t i = 0; i < obj.components().size(); ++i) {
    Component& c = *obj.components()[i];
    if (!c.alive()) continue;
    c.Call(e.method, e.arg);
    // False ends the remaining components, events and cycles of this step, so a newly entered
    // state does not receive the old clip's events.
    if (!isActiveAndEnabled() || serial_ != serial) return false;
  }
  return true;
}

}  // namespace eng
