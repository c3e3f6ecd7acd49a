// Calls by name: the operation tables, and Invoke / InvokeRepeating in game time.
#include <cassert>

#include "engine/scene/Scene.h"

namespace eng {

const Methods& Scene::methodsOf(const Component& c) {
  auto key = std::type_index(typeid(c));
  auto it = methodTables_.find(key);
  if (it != methodTables_.end()) return it->second;
  Methods m;
  const_cast<Component&>(c).methods(m);
  return methodTables_.emplace(key, std::move(m)).first->second;
}

void Scene::invoke(Component& c, const std::string& method, double delay, double rate) {
  assert(methodsOf(c).find(method) && "Invoke of an operation the component does not list");
  invokes_.push_back({c.ref(), method, time_.time + std::max(0.0, delay), rate, invokeSeq_++});
}

void Scene::cancelInvoke(const Component& c, const std::string* method) {
  for (auto& p : invokes_)
    if (p.target.raw() == &c && p.target && (!method || p.method == *method)) {
      p.target.reset();
      invokesDropped_ = true;
    }
}

bool Scene::isInvoking(const Component& c, const std::string& method) const {
  for (const auto& p : invokes_)
    if (p.target.raw() == &c && p.target && p.method == method) return true;
  return false;
}

void Scene::runInvokes() {
  // Due calls in the order of their due time, then of scheduling. Calls scheduled during this
  // pass (a repeat's next turn included) wait for the next frame, so a method that invokes
  // itself with no delay cannot hold the frame forever.
  const uint64_t passSeq = invokeSeq_;
  const double dueBy = time_.time + 1e-9;
  for (;;) {
    PendingInvoke* next = nullptr;
    // The time test first: it needs no look at the target.
    for (auto& p : invokes_)
      if (p.due <= dueBy && p.seq < passSeq && p.target &&
          (!next || p.due < next->due || (p.due == next->due && p.seq < next->seq)))
        next = &p;
    if (!next) break;
    Ref<Component> target = next->target;
    const std::string method = next->method;
    if (next->rate >= 0) {
      next->due += std::max(next->rate, 1e-6);
      next->seq = invokeSeq_++;
      // A repeat that has fallen behind runs once per frame, not in a burst.
      if (next->due <= time_.time) next->due = time_.time + std::max(next->rate, 1e-6);
    } else {
      next->target.reset();
      invokesDropped_ = true;
    }
    if (target) {
      const MethodEntry* e = methodsOf(*target).find(method);
      if (e && e->call) e->call(*target, MethodArg{});
    }
  }
  // Entries whose target died are skipped like dropped ones, so the list is swept only when
  // something was dropped or it has doubled since the last sweep.
  if (!invokesDropped_ && invokes_.size() < sweepInvokesAt_) return;
  std::erase_if(invokes_, [](const PendingInvoke& p) { return !p.target; });
  invokesDropped_ = false;
  sweepInvokesAt_ = 2 * invokes_.size() + 16;
}

}  // namespace eng
