#pragma once
// A state machine of clips on one object: named states, trigger and float-parameter transitions,
// and clip events that call the object's operations by name. AnimSystem steps it once a frame.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/EulerCache.h"

namespace eng {

struct AnimState {
  std::string name;
  Ref<AnimationClip> clip;  // none: the state drives nothing
  float speed = 1;
  // The float parameter whose value (0..1) is the phase the state starts at, so objects that share
  // a clip run out of step; "" starts at 0.
  std::string cycleOffset;

  void fields(Fields& f);
};

enum class FloatCompare { Greater, Less };

// Taken when every condition it has holds; the first that holds wins, one per frame.
struct AnimTransition {
  std::vector<std::string> from;  // empty: from any state (but not into the current one)
  std::string to;
  std::string trigger;    // "": none; consumed when the transition is taken
  bool exitTime = false;  // only once the clip has reached its end (a looping one: its first wrap)
  std::string floatParam;  // "": no float condition
  FloatCompare compare = FloatCompare::Greater;
  float threshold = 0;

  void fields(Fields& f);
};

struct AnimFloat {
  std::string name;
  float value = 0;  // the starting value

  void fields(Fields& f);
};

class Animator final : public Behaviour<Animator> {
 public:
  static constexpr const char* TypeName = "Animator";

  std::vector<AnimState> states;
  std::string entryState;  // "": the first state
  std::vector<AnimTransition> transitions;
  std::vector<AnimFloat> floats;
  std::vector<std::string> triggers;

  Animator() = default;
  // A copy takes the set-up, not the playback: it starts afresh in its entry state.
  Animator(const Animator& o);

  // False when the animator has no parameter or state of that name.
  bool SetTrigger(std::string_view name);
  bool ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const;
  bool SetFloat(std::string_view name, float v);
  float GetFloat(std::string_view name) const;  // 0 when unknown
  // Enters the state at its start (its cycle offset, if it has one); the next step plays on from there.
  bool Play(std::string_view state);

  bool HasState(std::string_view name) const { return stateIndex(name) >= 0; }
  // The entry state until the first step or Play; "" when there are no states.
  std::string_view currentStateName() const;
  bool IsInState(std::string_view name) const { return currentStateName() == name; }
  // Clip time over clip length; it grows past 1 as a clip holds or loops. 0 for a state without a clip.
  float normalizedTime() const;

  // One frame of playback: transitions, time, pose, events. Called by AnimSystem.
  void step(float dt);

  void fields(Fields& f) override;

 private:
  int stateIndex(std::string_view name) const;
  int entryIndex() const;
  int triggerIndex(std::string_view name) const;
  int floatIndex(std::string_view name) const;
  void prepare();
  void resizeParameters();
  void enter(int state);
  bool clipEnded() const;
  void takeTransition();
  // False when playback must stop for this frame (disabled, destroyed, or the state changed).
  bool fireEvents(const Ref<AnimationClip>& clip, double from, double to, bool includeFrom);
  bool fireWindow(const Ref<AnimationClip>& clip, double base, double from, double to, bool includeFrom);
  bool fire(const AnimationEvent& e);

  // The set-up's names as indices, worked out when it is first used and again when a list of it
  // changes size (the set-up is not renamed in place once playing).
  struct BoundTransition {
    int to = -1;                     // -1: no such state, never taken
    std::vector<uint8_t> fromState;  // per state: may leave it (empty from: all but `to`)
    int trigger = -1;                // -1: none; -2: no such trigger, never taken
    int floatParam = -1;             // likewise
  };
  void bindNames();
  void rebindNames();
  void bindClip(const AnimationClip& clip);
  void rebindClip(const AnimationClip& clip);
  // The clip's pose at t onto the bound targets: AnimationClip::apply, with each rotation track's
  // last angles remembered. True when it set an object's activity.
  bool applyPose(const AnimationClip& clip, float t);
  const AnimationClip* liveClip(const Ref<AnimationClip>& clip);

  // What every frame reads comes first, together, so a frame's step touches few cache lines.
  size_t boundSizes_[4] = {~size_t{0}, 0, 0, 0};
  int current_ = -1;  // -1 until the first step or Play
  bool fresh_ = false;  // entered since the last step: events at the start time fire too
  bool triggerMaybeSet_ = false;  // false: no trigger is set (true may be stale, never wrong)
  uint32_t serial_ = 0;  // counts state entries, so an event handler's Play is noticed
  uint64_t waitsForTrigger_ = 0;  // bit s (s < 64): every transition that may leave state s needs a trigger
  double time_ = 0;   // clip seconds since the clip's start, unwrapped
  double loopCycles_ = 0;  // a looping clip's whole cycles at the last step (see loopTime)
  // The clip last found alive, and the scene's destroy version then (see liveClip).
  const AnimationClip* checkedClip_ = nullptr;
  ObjectId checkedClipId_;
  const SlotTable* checkedSlots_ = nullptr;
  uint64_t checkedDestroys_ = 0;
  // The current clip's track targets, found again when the scene's parenting changes (an object
  // moved or destroyed).
  ObjectId targetsClip_;
  size_t targetsTracks_ = 0;
  uint64_t targetsHierarchy_ = 0;
  // Per track of the bound clip, what a frame's pose reads and keeps, side by side.
  struct PoseTrack {
    Transform* target = nullptr;
    EulerCache euler;  // rotation tracks' last angles
  };
  std::vector<PoseTrack> pose_;
  std::vector<Transform*> targets_;
  std::vector<uint8_t> triggerSet_;
  std::vector<float> floatValues_;
  // Per state, the transitions that may leave it, in list order: leaving_[leaveBegin_[s] ..
  // leaveBegin_[s + 1]).
  std::vector<uint32_t> leaving_;
  std::vector<uint32_t> leaveBegin_;

  std::vector<BoundTransition> boundTransitions_;
  std::vector<int> boundOffsets_;  // per state: the cycle offset's float, or -1
  std::vector<AnimationClip::BindLook> looked_;
};

}  // namespace eng
