/*
 * Sorts components by concrete type and keeps the lists that frame phases, due starts and tracked
 * sets are walked from. A component passes through added(), then any number of enabled() and
 * disabled() calls, then removed(). Whether a type matches a query is worked out once from a
 * sample member and stored as a verdict under the type's index. Those verdicts decide which
 * tracked sets the type feeds, so enabling a component needs no casts.
 */
#include "engine/scene/Registry.h"

#include <cassert>
#include <cstdint>
#include <iterator>

#include "engine/scene/Component.h"

namespace eng {

namespace {
// Serials rise with each added(), which gives creation order. The serial stays put while the
// component is registered, so the same key finds it again on removal.
ListKey phaseKey(const Component& c) { return {c.serial(), 0}; }
}  // namespace

ComponentType& Registry::typeOf(Component& c) {
  if (c.type_) return *c.type_;
  const std::type_info& info = typeid(c);
  // Shifting drops low address bits that alignment tends to leave zero: 0x1230 becomes 0x123, or
  // 291, and 291 % 32 picks slot 3. Types that share a slot merely overwrite each other, as the
  // full address is compared before use.
  TypeHint& hint = hints_[(reinterpret_cast<uintptr_t>(&info) >> 4) % std::size(hints_)];
  if (hint.info == &info) return *(c.type_ = hint.type);
  auto it = byType_.find(std::type_index(info));
  if (it == byType_.end()) {
    auto t = std::make_unique<ComponentType>();
    // The index is both the place in types_ and the place in every query's verdicts. Types are
    // never removed, so it stays good.
    t->index = static_cast<uint32_t>(types_.size());
    // A mask worked out for a base class says nothing of a subclass that overrides more.
    const PhaseMask m = c.phases();
    // Without a mask made for exactly this class, the type joins all three phases, so no override
    // is missed.
    t->phases = m.type && *m.type == typeid(c) ? m.bits : static_cast<uint8_t>(kAllPhases);
    it = byType_.emplace(std::type_index(typeid(c)), t.get()).first;
    types_.push_back(std::move(t));
  }
  c.type_ = it->second;
  hint = {&info, it->second};
  return *c.type_;
}

void Registry::decide(Query& q, const ComponentType& t, const Component& sample) const {
  // New places start at -1, not yet judged. With 2 verdicts, 5 types and index 4, the vector grows
  // to 5 and only place 4 is judged here.
  if (q.verdicts.size() <= t.index) q.verdicts.resize(types_.size(), -1);
  if (q.verdicts[t.index] < 0) q.verdicts[t.index] = q.accepts(sample) ? 1 : 0;
}

const std::vector<int8_t>& Registry::verdictsFor(const std::type_info& ti, bool (*accepts)(const Component&)) const {
  QueryHint& hint = queryHints_[(reinterpret_cast<uintptr_t>(&ti) >> 4) % std::size(queryHints_)];
  if (hint.info != &ti) {
    auto it = queries_.find(std::type_index(ti));
    if (it == queries_.end()) {
      auto q = std::make_unique<Query>();
      q->accepts = accepts;
      it = queries_.emplace(std::type_index(ti), std::move(q)).first;
    }
    hint = {&ti, it->second.get()};
  }
  Query& q = *hint.query;
  // Every type with members was judged at the last look, and none has gained its first since.
  if (q.filledSeen == filled_ && q.verdicts.size() == types_.size()) return q.verdicts;
  q.filledSeen = filled_;
  if (q.verdicts.size() < types_.size()) q.verdicts.resize(types_.size(), -1);
  // A type is judged by one of its members; one with none has nothing to give yet.
  for (const auto& t : types_)
    if (q.verdicts[t->index] < 0 && !t->members.empty()) decide(q, *t, *t->members.front());
  return q.verdicts;
}

void Registry::refreshFeeds(ComponentType& t, const Component& sample) {
  // setsSeen is a cursor into tracked_, so a set is considered once per type and cannot enter
  // feeds twice. With 3 sets and setsSeen at 1, sets 1 and 2 are judged and the cursor ends at 3.
  for (; t.setsSeen < tracked_.size(); ++t.setsSeen) {
    Query& q = *tracked_[t.setsSeen];
    decide(q, t, sample);
    if (q.verdicts[t.index] == 1) t.feeds.push_back(q.set);
  }
}

const ComponentList& Registry::track(const std::type_info& ti, bool (*accepts)(const Component&)) {
  verdictsFor(ti, accepts);
  // verdictsFor() has just made the entry if it was new, so at() finds it.
  Query& q = *queries_.at(std::type_index(ti));
  if (q.set) return *q.set;
  sets_.push_back(std::make_unique<ComponentList>());
  // Must be filled in before the loop below, where refreshFeeds() copies this pointer into the
  // feeds.
  q.set = sets_.back().get();
  tracked_.push_back(&q);
  // Types already in play join now; the others when their next member is added.
  for (const auto& t : types_) {
    // A type with members has already seen all earlier sets, so it is exactly one behind: when the
    // third set is made, 2 + 1 == 3.
    if (t->members.empty() || t->setsSeen + 1 != tracked_.size()) continue;
    refreshFeeds(*t, *t->members.front());
    if (q.verdicts[t->index] != 1) continue;
    for (Component* c : t->members)
      if (c->enabledCalled_) q.set->add(c, c->sceneKey());
  }
  return *q.set;
}

void Registry::added(Component& c) {
  c.serial_ = nextSerial_++;
  ComponentType& t = typeOf(c);
  refreshFeeds(t, c);
  c.typeSlot_ = static_cast<uint32_t>(t.members.size());
  // Tested before the push, while the list can still be empty. The new count makes verdictsFor()
  // look at the types again.
  if (t.members.empty()) ++filled_;
  t.members.push_back(&c);
  ++membersVersion_;
}

void Registry::enabled(Component& c) {
  ComponentType& t = typeOf(c);
  const ListKey pk = phaseKey(c);
  if (!c.started_) pending_.add(&c, pk);
  // A dormant component still joins the pending starts and the tracked sets; only the phase lists
  // go without it.
  if (!c.dormant_) joinPhases(c, t);
  if (!t.feeds.empty()) {
    const ListKey sk = c.sceneKey();
    for (ComponentList* s : t.feeds) s->add(&c, sk);
  }
}

void Registry::joinPhases(Component& c, const ComponentType& t) {
  const ListKey pk = phaseKey(c);
  if (t.phases & kPhaseFixedUpdate) phase(Phase::FixedUpdate).add(&c, pk);
  if (t.phases & kPhaseUpdate) phase(Phase::Update).add(&c, pk);
  if (t.phases & kPhaseLateUpdate) phase(Phase::LateUpdate).add(&c, pk);
}

void Registry::leavePhases(Component& c, const ComponentType& t) {
  const ListKey pk = phaseKey(c);
  if (t.phases & kPhaseFixedUpdate) phase(Phase::FixedUpdate).remove(pk);
  if (t.phases & kPhaseUpdate) phase(Phase::Update).remove(pk);
  if (t.phases & kPhaseLateUpdate) phase(Phase::LateUpdate).remove(pk);
}

// dormant_ must already hold the new state when this is called.
void Registry::dormancyChanged(Component& c) {
  ComponentType& t = typeOf(c);
  if (c.dormant_)
    leavePhases(c, t);
  else
    joinPhases(c, t);
}

void Registry::disabled(Component& c) {
  ComponentType& t = typeOf(c);
  const ListKey pk = phaseKey(c);
  pending_.remove(pk);
  // A dormant component has already left these lists, so this relies on remove() accepting a key
  // that is not there.
  leavePhases(c, t);
  if (!t.feeds.empty()) {
    const ListKey sk = c.sceneKey();
    for (ComponentList* s : t.feeds) s->remove(sk);
  }
}

void Registry::removed(Component& c) {
  // No type means the component was never added or is already removed, so a repeated call does
  // nothing.
  if (!c.type_) return;
  // Only an enabled component is on the phase and type lists (OnDisable took the others off).
  if (c.enabledCalled_) disabled(c);
  auto& m = c.type_->members;
  assert(c.typeSlot_ < m.size() && m[c.typeSlot_] == &c && "component not in its type's list");
  // The last member fills the gap, as order does not matter here. Removing B from [A, B, C, D]
  // gives [A, D, C], and D's typeSlot_ becomes 1.
  m[c.typeSlot_] = m.back();
  m[c.typeSlot_]->typeSlot_ = c.typeSlot_;
  m.pop_back();
  c.type_ = nullptr;
  ++membersVersion_;
}

}  // namespace eng
