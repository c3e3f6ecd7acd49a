#include "engine/scene/Component.h"

#include <cassert>

#include "engine/scene/Scene.h"

namespace eng {

Transform& Component::transform() const { return object_->transform; }
Engine& Component::engine() const { return object_->engine(); }
Scene& Component::scene() const { return object_->scene(); }
void Component::setEnabled(bool e) {
  if (object_)
    object_->scene().setComponentEnabled(*this, e);
  else
    enabled_ = e;
}
void Component::layoutChanged() const {
  if (object_) object_->scene().layoutChanged();
}
void Component::setDormant(bool d) {
  if (object_)
    object_->scene().setDormant(*this, d);
  else
    dormant_ = d;
}
void Component::layoutMoved() const {
  if (!object_) return;
  // An object no layout has walked yet may be anywhere: it takes the whole layout.
  if (object_->transform.inLayout())
    object_->scene().layoutMoved(object_->transform);
  else
    object_->scene().layoutChanged();
}
void Component::Invoke(const std::string& m, double delay) { scene().invoke(*this, m, delay, -1); }
void Component::InvokeRepeating(const std::string& m, double first, double rate) {
  scene().invoke(*this, m, first, rate);
}
void Component::CancelInvoke(const std::string& m) { scene().cancelInvoke(*this, &m); }
void Component::CancelInvoke() { scene().cancelInvoke(*this, nullptr); }
bool Component::IsInvoking(const std::string& m) const { return scene().isInvoking(*this, m); }
bool Component::Call(const std::string& m, const MethodArg& arg) {
  const MethodEntry* e = scene().methodsOf(*this).find(m);
  if (!e) return false;
  if (e->call)
    e->call(*this, arg);
  else
    scene().startRoutine(*this, e->routine(*this), m);
  return true;
}
void Component::StartCoroutine(const std::string& name) {
  const MethodEntry* e = scene().methodsOf(*this).find(name);
  assert(e && e->routine && "no routine of that name");
  if (e && e->routine) scene().startRoutine(*this, e->routine(*this), name);
}
void Component::StartCoroutine(Routine r, const std::string& name) { scene().startRoutine(*this, std::move(r), name); }
void Component::StopCoroutine(const std::string& name) { scene().stopRoutines(*this, &name); }
void Component::StopAllCoroutines() { scene().stopRoutines(*this, nullptr); }

}  // namespace eng
