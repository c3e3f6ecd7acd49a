#pragma once
// A keyframed clip: transform and active-flag tracks on an object and its named children, and
// events that call operations by name. A clip is an asset on a template, shared by animators.
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"

namespace eng {

enum class TrackProperty { LocalPosition, LocalRotation, LocalScale, Active, Unknown };

// "localPosition", "localRotation" (Euler degrees), "localScale", "active"; Unknown otherwise.
TrackProperty ParseTrackProperty(std::string_view name);
const char* TrackPropertyName(TrackProperty p);

struct Keyframe {
  float time = 0;
  glm::vec3 value{0.f};  // position, Euler degrees or scale
  bool active = true;    // for "active" tracks

  void fields(Fields& f);
};

struct AnimationTrack {
  std::string path;  // relative to the animated object: "" for itself, "Camera", "Body/Lid"
  TrackProperty property = TrackProperty::LocalPosition;
  std::vector<Keyframe> keys;  // in time order
  std::string unknownProperty;  // a property name the data gave that is none of ours, for the report

  // Linear between keys, held before the first and after the last.
  glm::vec3 sample(float t) const;
  // A step: the last key at or before t (the first key before it).
  bool sampleActive(float t) const;

  void fields(Fields& f);
};

struct AnimationEvent {
  float time = 0;
  std::string method;
  MethodArg arg;  // whichever of int, float, bool or string the operation takes

  void fields(Fields& f);
};

// Inline: a player samples every track of its clip each frame.
inline glm::vec3 AnimationTrack::sample(float t) const {
  if (keys.empty()) return glm::vec3(0.f);
  if (t <= keys.front().time) return keys.front().value;
  // Linear scan: tracks hold a handful of keys, and a scan stays sound on badly ordered data.
  for (size_t i = 0; i + 1 < keys.size(); ++i) {
    const Keyframe& a = keys[i];
    const Keyframe& b = keys[i + 1];
    if (t < b.time) {
      const float span = b.time - a.time;
      const float u = span > 0 ? (t - a.time) / span : 1.f;
      return glm::mix(a.value, b.value, glm::clamp(u, 0.f, 1.f));
    }
  }
  return keys.back().value;
}

inline bool AnimationTrack::sampleActive(float t) const {
  if (keys.empty()) return true;
  bool on = keys.front().active;
  for (const Keyframe& k : keys) {
    if (k.time > t) break;
    on = k.active;
  }
  return on;
}

class AnimationClip final : public Behaviour<AnimationClip> {
 public:
  static constexpr const char* TypeName = "AnimationClip";

  float length = 1;  // seconds
  bool loop = false;
  std::vector<AnimationTrack> tracks;
  std::vector<AnimationEvent> events;

  // Writes the pose at clip time t (0..length) onto root and its named children; a track whose
  // child is missing is skipped.
  void apply(Transform& root, float t) const;
  // Each track's transform under root, found by its path once (null where the child is
  // missing), so that a player of the clip does not look the names up every frame. Valid while
  // the scene's hierarchy version stays the same.
  void bind(Transform& root, std::vector<Transform*>& targets) const;
  // The transforms whose children a bind looked through, each with its children's version then,
  // parents before their children: while each still has that version, the bind still holds.
  struct BindLook {
    const Transform* at;
    uint32_t childrenVersion;
  };
  void bind(Transform& root, std::vector<Transform*>& targets, std::vector<BindLook>& looked) const;

  void fields(Fields& f) override;
};

}  // namespace eng
