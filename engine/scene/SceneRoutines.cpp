// Routines: coroutines owned by a component, resumed after Update.
#include "engine/scene/Scene.h"

namespace eng {

void Scene::scheduleRoutineWait(RoutineSlot& s) {
  const RoutineWait& w = s.routine.wait();
  s.kind = w.kind;
  s.suspendFrame = time_.frameCount;
  s.resumeAt = w.kind == RoutineWait::Scaled ? time_.time + w.seconds
               : w.kind == RoutineWait::Realtime ? time_.unscaledTime + w.seconds
                                                  : 0;
}

void Scene::startRoutine(Component& c, Routine r, const std::string& name) {
  if (r.done() || !c.alive()) return;
  routines_.push_back({c.ref(), name, std::move(r), RoutineWait::Frame, 0, 0, false});
  resumeRoutine(routines_.size() - 1);
}

// Runs the routine at index i to its next wait; it may start or stop routines meanwhile.
void Scene::resumeRoutine(size_t i) {
  Routine r = std::move(routines_[i].routine);
  r.resume();
  // The vector may have grown: find the slot again by index.
  RoutineSlot& s = routines_[i];
  s.routine = std::move(r);
  if (s.stopped) {
    s.routine = Routine();
  } else if (!s.routine.done()) {
    scheduleRoutineWait(s);
  }
}

void Scene::stopRoutines(const Component& c, const std::string* name) {
  for (auto& s : routines_)
    if (s.owner.raw() == &c && (!name || s.name == *name)) {
      s.stopped = true;
      if (!s.routine.valid()) continue;  // the running one: its frame is freed after it suspends
      s.routine = Routine();
    }
}

size_t Scene::routineCount() const {
  size_t n = 0;
  for (const auto& s : routines_)
    if (!s.stopped && !s.routine.done() && s.owner) ++n;
  return n;
}

void Scene::runRoutines() {
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineSlot* s = &routines_[i];
    if (s->stopped || s->routine.done()) continue;
    // A routine ends with its object, and stops while the object is switched off.
    if (!s->owner || !s->owner->gameObject().activeInHierarchy()) {
      s->stopped = true;
      s->routine = Routine();
      continue;
    }
    bool due = false;
    switch (s->kind) {
      case RoutineWait::Frame: due = time_.frameCount > s->suspendFrame; break;
      case RoutineWait::Scaled: due = time_.time + 1e-9 >= s->resumeAt; break;
      case RoutineWait::Realtime: due = time_.unscaledTime + 1e-9 >= s->resumeAt; break;
    }
    if (!due) continue;
    resumeRoutine(i);
  }
  std::erase_if(routines_, [](const RoutineSlot& s) { return s.stopped || s.routine.done(); });
}

}  // namespace eng
