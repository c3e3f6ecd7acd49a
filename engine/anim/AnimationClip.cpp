/*
 * Reads, writes and checks a clip's data through the Fields visitor, and poses a transform tree
 * from its tracks. apply() looks each child up by path and writes the sampled value straight away.
 * The bind() overloads do the lookup alone and leave one transform per track, in track order, for
 * a player that samples the tracks itself. The longer overload also records which child lists the
 * result depends on, so a player can tell later whether it still holds.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

namespace eng {

// An exact, case-sensitive match, and the inverse of TrackPropertyName for the four known names.
TrackProperty ParseTrackProperty(std::string_view n) {
  if (n == "localPosition") return TrackProperty::LocalPosition;
  if (n == "localRotation") return TrackProperty::LocalRotation;
  if (n == "localScale") return TrackProperty::LocalScale;
  if (n == "active") return TrackProperty::Active;
  return TrackProperty::Unknown;
}

const char* TrackPropertyName(TrackProperty p) {
  switch (p) {
    case TrackProperty::LocalPosition: return "localPosition";
    case TrackProperty::LocalRotation: return "localRotation";
    case TrackProperty::LocalScale: return "localScale";
    case TrackProperty::Active: return "active";
    case TrackProperty::Unknown: break;
  }
  return "";
}

void Keyframe::fields(Fields& f) {
  f("time", time, {.min = 0});
  f("value", value);
  f("active", active);
}

void AnimationTrack::fields(Fields& f) {
  f("path", path);
  // Stored by name in data; a temporary carries it both ways through the visitor.
  std::string prop = property == TrackProperty::Unknown ? unknownProperty : TrackPropertyName(property);
  f("property", prop, {.required = true});
  // When writing, prop comes back unchanged and parses to the same property; when reading, it
  // holds the data's text.
  property = ParseTrackProperty(prop);
  // Keeps a name that did not parse, so that writing the track out again gives the same text and
  // not an empty string.
  unknownProperty = property == TrackProperty::Unknown ? prop : std::string();
  f.check(property != TrackProperty::Unknown, "property",
          "unknown property \"" + prop + "\" (localPosition, localRotation, localScale or active)");
  f("keys", keys, {.minCount = 1});
  bool ordered = true;
  // Equal times pass, which allows a jump: with keys at 0, 1, 1 and 2, sampling at 1 gives the
  // second key at 1. Times 0, 1, 0.5 fail.
  for (size_t i = 1; i < keys.size(); ++i) ordered = ordered && keys[i - 1].time <= keys[i].time;
  f.check(ordered, "keys", "keyframes must be in time order");
}

void AnimationEvent::fields(Fields& f) {
  f("time", time, {.min = 0});
  f("method", method, {.required = true});
  f.check(!method.empty(), "method", "an event needs a method name");
  f("intArg", arg.i);
  f("floatArg", arg.f);
  f("boolArg", arg.b);
  f("stringArg", arg.s);
}

namespace {
void applyTrack(const AnimationTrack& tr, Transform& target, float t) {
  switch (tr.property) {
    case TrackProperty::LocalPosition: target.setLocalPosition(tr.sample(t)); break;
    case TrackProperty::LocalRotation: target.setLocalEulerAngles(tr.sample(t)); break;
    case TrackProperty::LocalScale: target.setLocalScale(tr.sample(t)); break;
    case TrackProperty::Active: target.gameObject().SetActive(tr.sampleActive(t)); break;
    case TrackProperty::Unknown: break;
  }
}
}  // namespace

void AnimationClip::apply(Transform& root, float t) const {
  for (const AnimationTrack& tr : tracks) {
    // An empty track samples as a zero vector, which would move the target to its parent's origin
    // or scale it to nothing.
    if (tr.keys.empty()) continue;
    Transform* target = tr.path.empty() ? &root : root.Find(tr.path);
    if (target) applyTrack(tr, *target, t);
  }
}

void AnimationClip::bind(Transform& root, std::vector<Transform*>& targets) const {
  targets.resize(tracks.size());
  for (size_t i = 0; i < tracks.size(); ++i) targets[i] = tracks[i].path.empty() ? &root : root.Find(tracks[i].path);
}

void AnimationClip::bind(Transform& root, std::vector<Transform*>& targets, std::vector<BindLook>& looked) const {
  targets.resize(tracks.size());
  looked.clear();
  auto look = [&](const Transform* t) {
    // Tracks often share a parent, so each transform is noted once.
    for (const BindLook& l : looked)
      if (l.at == t) return;
    looked.push_back({t, t->childrenVersion()});
  };
  for (size_t i = 0; i < tracks.size(); ++i) {
    // Transform::Find, one name at a time, noting each transform looked through.
    std::string_view path = tracks[i].path;
    Transform* cur = &root;
    while (cur && !path.empty()) {
      // Noted before the search, so a missing child leaves a record too: when it is added later,
      // the version differs and the path is looked up again.
      look(cur);
      const size_t slash = path.find('/');
      // For "Body/Lid" the first pass takes "Body" and leaves "Lid"; the second takes "Lid" and
      // leaves nothing, which ends the loop.
      const std::string_view head = path.substr(0, slash);
      Transform* next = nullptr;
      for (Transform* c : cur->children())
        if (c->gameObject().name == head) {
          next = c;
          break;
        }
      // With no match this is null, which ends the walk and becomes the track's target.
      cur = next;
      path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    targets[i] = cur;
  }
}

void AnimationClip::fields(Fields& f) {
  f("length", length, {.min = 0});
  // The minimum above lets 0 through; this check refuses it.
  f.check(length > 0, "length", "a clip needs a positive length");
  f("loop", loop);
  f("tracks", tracks);
  f("events", events);
  bool inside = true;
  for (const AnimationEvent& e : events) inside = inside && e.time <= length;
  f.check(inside, "events", "an event after the clip's end would never fire");
}

}  // namespace eng
