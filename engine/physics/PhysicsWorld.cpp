#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>

#include "engine/physics/ColliderShapes.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace eng {

namespace {

bool live(const Collider& c) { return c.alive() && c.enabled() && c.gameObject().activeInHierarchy(); }

bool keyLess(uint64_t a1, uint64_t b1, bool t1, uint64_t a2, uint64_t b2, bool t2) {
  if (a1 != a2) return a1 < a2;
  if (b1 != b2) return b1 < b2;
  return t1 && !t2;  // a trigger contact sorts before a solid one of the same colliders
}

float inverseMass(const Rigidbody* rb) {
  if (!rb || !rb->movedByPhysics()) return 0.f;
  return rb->mass > 0.f ? 1.f / rb->mass : 0.f;
}

bool isFree(const Rigidbody* rb) { return rb && !rb->isKinematic; }

bool hearsTriggers(const GameObject& o) {
  for (const auto& c : o.components())
    if (c->handlesTriggers()) return true;
  return false;
}

}  // namespace

PhysicsWorld::PhysicsWorld(Scene& scene)
    : scene_(scene), colliders_(scene.registry().track<Collider>()), bodySet_(scene.registry().track<Rigidbody>()) {}

PhysicsWorld::~PhysicsWorld() {
  for (Collider* c : known_) c->world_ = nullptr;
}

bool PhysicsWorld::Overlap(const Collider& a, const Collider& b, physics::Contact* out) {
  physics::Contact c;
  const bool hit = physics::intersect(a.worldShape(), b.worldShape(), c);
  if (hit && out) *out = c;
  return hit;
}

bool PhysicsWorld::unheardTouch(const std::pair<uint32_t, uint32_t>& u) const {
  physics::Contact c;
  return physics::intersect(*entries_[u.first].shape, *entries_[u.second].shape, c);
}

void PhysicsWorld::purgeUnheard() const {
  if (unheardGone_.empty()) return;
  std::sort(unheardGone_.begin(), unheardGone_.end(), std::less<const Collider*>());
  const auto gone = [&](uint32_t e) {
    return std::binary_search(unheardGone_.begin(), unheardGone_.end(), entries_[e].collider,
                              std::less<const Collider*>());
  };
  std::erase_if(unheard_, [&](const std::pair<uint32_t, uint32_t>& u) { return gone(u.first) || gone(u.second); });
  unheardGone_.clear();
}

size_t PhysicsWorld::contactCount() const {
  purgeUnheard();
  size_t n = static_cast<size_t>(std::count_if(pairs_.begin(), pairs_.end(), [](const Pair& p) { return !p.removed; }));
  for (const auto& u : unheard_) n += unheardTouch(u) ? 1 : 0;
  return n;
}

bool PhysicsWorld::inContact(const Collider& a, const Collider& b) const {
  purgeUnheard();
  for (const Pair& p : pairs_)
    if (!p.removed && ((p.a == &a && p.b == &b) || (p.a == &b && p.b == &a))) return true;
  for (const auto& u : unheard_) {
    const Collider* x = entries_[u.first].collider;
    const Collider* y = entries_[u.second].collider;
    if (((x == &a && y == &b) || (x == &b && y == &a)) && unheardTouch(u)) return true;
  }
  return false;
}

void PhysicsWorld::step(float dt) {
  // Contacts ended between steps (by the disable hooks) are dropped first.
  std::erase_if(pairs_, [](const Pair& p) { return p.removed; });
  collect();
  integrate(dt);
  findPairs();
  respond();
  diff();
  deliver();
}

Rigidbody* PhysicsWorld::bodyOf(const GameObject& o) const {
  for (const Transform* t = &o.transform; t; t = t->parent()) {
    const GameObject* g = &t->gameObject();
    auto it = std::lower_bound(bodies_.begin(), bodies_.end(), g,
                               [](const std::pair<const GameObject*, Rigidbody*>& e, const GameObject* k) {
                                 return std::less<const GameObject*>()(e.first, k);
                               });
    if (it != bodies_.end() && it->first == g) return it->second;
  }
  return nullptr;
}

// Whether what the last collect found still holds: the same set members, parents, and every
// member it took still on (a member it passed over might come back, so then it looks again).
// A member switched off or disabled leaves its set, which moves the set's version; one marked
// for destruction stays in it until the frame's end, which moves the scene's destroy version.
bool PhysicsWorld::collectedStillHolds() const {
  return !skippedMembers_ && colliders_.version() == seenColliders_ && bodySet_.version() == seenBodies_ &&
         scene_.hierarchyVersion() == seenHierarchy_ && scene_.destroyVersion() == seenDestroyed_ &&
         scene_.registry().membersVersion() == seenMembers_;
}

void PhysicsWorld::collect() {
  if (collectedStillHolds()) return;
  seenColliders_ = colliders_.version();
  seenBodies_ = bodySet_.version();
  seenHierarchy_ = scene_.hierarchyVersion();
  seenDestroyed_ = scene_.destroyVersion();
  seenMembers_ = scene_.registry().membersVersion();
  skippedMembers_ = false;
  entriesRebuilt_ = true;
  unheard_.clear();  // its indices are into the entries made here
  unheardGone_.clear();
  entries_.clear();
  bodies_.clear();
  bodyOrder_.clear();
  // The registry's sets hold the enabled colliders and bodies on active objects, in scene order.
  colliders_.forEach([&](Component* c) {
    auto* col = static_cast<Collider*>(c);
    if (!col->isActiveAndEnabled()) {
      skippedMembers_ = true;
      return;
    }
    if (col->world_ != this) {
      assert(!col->world_ && "a collider belongs to one physics world");
      col->world_ = this;
      col->order_ = nextOrder_++;
      known_.push_back(col);
    }
    entries_.push_back({col, &col->gameObject().transform, nullptr, col->order_, {}, 0, false, &col->cache_.shape});
  });
  const GameObject* last = nullptr;
  bodySet_.forEach([&](Component* c) {
    auto* rb = static_cast<Rigidbody*>(c);
    if (!rb->isActiveAndEnabled()) {
      skippedMembers_ = true;
      return;
    }
    // One body an object: the first (the set is in scene order, so an object's are adjacent).
    if (&rb->gameObject() == last) return;
    last = &rb->gameObject();
    bodies_.emplace_back(last, rb);
    bodyOrder_.push_back(rb);
  });
  std::sort(bodies_.begin(), bodies_.end(), [](const auto& x, const auto& y) {
    return std::less<const GameObject*>()(x.first, y.first);
  });
  withBody_ = 0;
  for (Entry& e : entries_) {
    const GameObject& own = e.collider->gameObject();
    e.body = bodies_.empty() ? nullptr : bodyOf(own);
    withBody_ += e.body ? 1 : 0;
    // Trigger events go to the collider's object and its body's: a component added to either
    // moves the members version, which makes this list again.
    e.hears = hearsTriggers(own) || (e.body && &e.body->gameObject() != &own && hearsTriggers(e.body->gameObject()));
  }
}

void PhysicsWorld::integrate(float dt) {
  for (Rigidbody* rb : bodyOrder_) {
    const glm::vec3 acc = rb->pendingAcceleration_;
    rb->pendingAcceleration_ = glm::vec3(0.f);
    if (rb->isKinematic) continue;
    if (rb->freezePosition) {
      rb->velocity = glm::vec3(0.f);
      continue;
    }
    if (dt <= 0.f) continue;
    rb->velocity += ((rb->useGravity ? gravity : glm::vec3(0.f)) + acc) * dt;
    if (rb->drag > 0.f) rb->velocity /= 1.f + rb->drag * dt;
    if (rb->velocity != glm::vec3(0.f)) {
      Transform& t = rb->transform();
      t.setPosition(t.position() + rb->velocity * dt);
    }
  }
}

void PhysicsWorld::findPairs() {
  current_.clear();
  unheard_.clear();
  unheardGone_.clear();
  // Room for two contacts a collider up front, so that a new peak of overlaps in play does not
  // grow the lists mid-game.
  if (current_.capacity() < entries_.size() * 2) {
    const size_t n = entries_.size() * 2;
    current_.reserve(n);
    pairs_.reserve(n);
    unheard_.reserve(n);
    // Exits, enters and stays of one step together: at most the old and the new contacts.
    events_.reserve(2 * n);
    enters_.reserve(n);
    stays_.reserve(n);
  }
  // Whether any static collider's bounds moved (or the entries are new): else their sorted order
  // from the last step still holds as it is.
  bool staticsMoved = entriesRebuilt_;
  // Whether a collider's cached shape still holds: most colliders have not moved or changed
  // since the last step.
  const auto holds = [](const Collider& c, const Transform& t) {
    const Collider::ShapeCache& k = c.cache_;
    return k.valid && !t.poseStale() && t.poseSerial() == k.poseSerial && c.center == k.center &&
           c.shapeParams() == k.params;
  };
  // The check reads each collider and its transform, scattered in memory: ask for those a few
  // entries ahead so that their loads overlap.
  constexpr size_t kAhead = 6;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (i + kAhead < entries_.size()) {
      const Entry& f = entries_[i + kAhead];
      __builtin_prefetch(&f.collider->cache_.poseSerial);
      // (A transform's serial and stale flag are among its last fields.)
      __builtin_prefetch(reinterpret_cast<const char*>(f.transform + 1) - 1);
    }
    Entry& e = entries_[i];
    const Collider::ShapeCache& k = holds(*e.collider, *e.transform) ? e.collider->cache_
                                                                       : e.collider->reshape(*e.transform, e.collider->shapeParams());
    // The entry already holds these bounds (made anew, an entry has not been filled yet).
    if (!entriesRebuilt_ && e.shapeVersion == k.version) continue;
    if (!e.body) staticsMoved = true;
    e.box = k.box;
    e.shapeVersion = k.version;
  }
  // The sweep runs along x or z, whichever the colliders spread wider along, so that fewer
  // bounds meet along it (a lane of ships one behind another shares its x). Chosen again when
  // the entries are made anew; the pairs found do not depend on it.
  if (entriesRebuilt_ && !entries_.empty()) {
    double spread[2];
    for (int k = 0; k < 2; ++k) {
      const int a = k == 0 ? 0 : 2;
      double sum = 0, sq = 0;
      for (const Entry& e : entries_) {
        const double c = 0.5 * (static_cast<double>(e.box.min[a]) + static_cast<double>(e.box.max[a]));
        sum += c;
        sq += c * c;
      }
      const double m = sum / static_cast<double>(entries_.size());
      spread[k] = sq / static_cast<double>(entries_.size()) - m * m;
    }
    const int axis = spread[1] > spread[0] ? 2 : 0;
    if (axis != axis_) {
      axis_ = axis;
      sweep_.clear();
      statics_.clear();
    }
  }
  entriesRebuilt_ = false;
  const int ax0 = axis_, ax1 = axis_ == 0 ? 1 : 0, ax2 = axis_ == 2 ? 1 : 2;
  // Sweep over the bounds sorted by their lower edge, colliders with a body and static ones in
  // two lists: two static colliders never meet, so no static one is walked past another.
  const auto slotBefore = [&](const Slot& x, const Slot& y) {
    const float ax = x.box.min[ax0], bx = y.box.min[ax0];
    return ax != bx ? ax < bx : x.order < y.order;
  };
  const size_t n = entries_.size();
  const size_t withBody = withBody_;
  // One kind's bounds, in order, into slots (list keeps the order by entry for the next step).
  // The order is total, so any sort gives the same result. Most colliders stand still from one
  // step to the next: an insertion sort from the last step's order is then nearly linear, with a
  // full sort when the lists changed or the old order turns out far off. Slots are filled field
  // by field: one made whole on the stack and copied in stalls on the copy.
  const auto order = [&](std::vector<uint32_t>& list, std::vector<Slot>& slots, bool bodies, size_t count) {
    const auto fill = [&](Slot& slot, uint32_t i) {
      slot.box = entries_[i].box;
      slot.order = entries_[i].order;
      slot.entry = i;
    };
    bool full = list.size() != count;
    slots.resize(count);
    // Still the same colliders by index, or made afresh (the entries were rebuilt).
    for (size_t i = 0; !full && i < count; ++i) {
      full = list[i] >= n || (entries_[list[i]].body != nullptr) != bodies;
      if (!full) fill(slots[i], list[i]);
    }
    if (!full) {
      size_t moves = 0;
      for (size_t i = 1; i < count && !full; ++i) {
        const Slot v = slots[i];
        size_t j = i;
        for (; j > 0 && slotBefore(v, slots[j - 1]); --j) {
          slots[j] = slots[j - 1];
          if (++moves > 8 * count) {
            full = true;
            --j;
            break;
          }
        }
        slots[j] = v;
      }
    }
    if (full) {
      size_t k = 0;
      for (uint32_t i = 0; i < n; ++i)
        if ((entries_[i].body != nullptr) == bodies) fill(slots[k++], i);
      std::sort(slots.begin(), slots.end(), slotBefore);
    }
    list.resize(count);
    for (size_t k = 0; k < count; ++k) list[k] = slots[k].entry;
  };
  order(sweep_, sweepSlots_, true, withBody);
  if (staticsMoved) order(statics_, staticSlots_, false, n - withBody);
  const float slop = physics::kContactSlop;
  // Across the sweep's axis; along it the walk has seen to that.
  const auto meet = [&](const physics::Aabb& x, const physics::Aabb& y) {
    return !(y.min[ax1] > x.max[ax1] + slop || x.min[ax1] > y.max[ax1] + slop || y.min[ax2] > x.max[ax2] + slop ||
             x.min[ax2] > y.max[ax2] + slop);
  };
  // Two entries whose bounds meet.
  const auto consider = [&](const Entry& ei, const Entry& ej) {
    if (ei.body && ei.body == ej.body) return;  // parts of one body do not meet
    const bool trigger = ei.collider->isTrigger || ej.collider->isTrigger;
    if (trigger ? !(ei.body || ej.body) : !(isFree(ei.body) || isFree(ej.body))) return;
    const bool iFirst = ei.order < ej.order;
    const Entry& ea = iFirst ? ei : ej;
    const Entry& eb = iFirst ? ej : ei;
    if (trigger && !ea.hears && !eb.hears) {
      unheard_.emplace_back(static_cast<uint32_t>(&ea - entries_.data()), static_cast<uint32_t>(&eb - entries_.data()));
      return;
    }
    const uint64_t ka = ea.order, kb = eb.order;
    // Neither shape changed since the last step found them touching: the same contact, exactly
    // (the test is a function of the two shapes alone).
    const auto last = std::lower_bound(pairs_.begin(), pairs_.end(), 0, [&](const Pair& q, int) {
      return keyLess(q.ka, q.kb, q.trigger, ka, kb, trigger);
    });
    physics::Contact c;
    if (last != pairs_.end() && last->ka == ka && last->kb == kb && last->trigger == trigger &&
        last->va == ea.shapeVersion && last->vb == eb.shapeVersion) {
      c = last->contact;
    } else if (!physics::intersect(*ea.shape, *eb.shape, c)) {
      return;
    }
    const glm::vec3 va = isFree(ea.body) ? ea.body->velocity : glm::vec3(0.f);
    const glm::vec3 vb = isFree(eb.body) ? eb.body->velocity : glm::vec3(0.f);
    current_.emplace_back(ea.collider, eb.collider, ka, kb, trigger,
                          ea.body ? Ref<Rigidbody>(ea.body, &scene_.slots(), ea.body->id()) : Ref<Rigidbody>(),
                          eb.body ? Ref<Rigidbody>(eb.body, &scene_.slots(), eb.body->id()) : Ref<Rigidbody>(),
                          ea.shapeVersion, eb.shapeVersion, c, va - vb);
  };
  // Each pair is met once, from whichever of the two comes first in the merged order.
  const size_t nb = sweepSlots_.size(), ns = staticSlots_.size();
  size_t si = 0;
  for (size_t bi = 0; bi < nb; ++bi) {
    const Slot& b = sweepSlots_[bi];
    // The static colliders before this body look ahead at the bodies from here on.
    for (; si < ns && slotBefore(staticSlots_[si], b); ++si) {
      const Slot& s = staticSlots_[si];
      const float reach = s.box.max[ax0] + slop;
      for (size_t k = bi; k < nb && !(sweepSlots_[k].box.min[ax0] > reach); ++k)
        if (meet(s.box, sweepSlots_[k].box)) consider(entries_[s.entry], entries_[sweepSlots_[k].entry]);
    }
    const float reach = b.box.max[ax0] + slop;
    for (size_t k = bi + 1; k < nb && !(sweepSlots_[k].box.min[ax0] > reach); ++k)
      if (meet(b.box, sweepSlots_[k].box)) consider(entries_[b.entry], entries_[sweepSlots_[k].entry]);
    for (size_t k = si; k < ns && !(staticSlots_[k].box.min[ax0] > reach); ++k)
      if (meet(b.box, staticSlots_[k].box)) consider(entries_[b.entry], entries_[staticSlots_[k].entry]);
  }
  std::sort(current_.begin(), current_.end(),
            [](const Pair& x, const Pair& y) { return keyLess(x.ka, x.kb, x.trigger, y.ka, y.kb, y.trigger); });
}

void PhysicsWorld::respond() {
  for (const Pair& p : current_) {
    if (p.trigger) continue;
    Rigidbody* ra = p.bodyA.get();
    Rigidbody* rb = p.bodyB.get();
    const float wa = inverseMass(ra), wb = inverseMass(rb);
    if (wa + wb <= 0.f) continue;
    const glm::vec3 n = p.contact.normal;  // from a to b
    const float mu = 0.5f * (p.a->friction + p.b->friction);
    // Out along the least separation, shared by inverse mass; then no velocity into the
    // surface, and friction takes from the sliding speed in proportion to what was removed.
    auto resolve = [&](Rigidbody& body, float share, const glm::vec3& out) {
      Transform& t = body.transform();
      t.setPosition(t.position() + out * (p.contact.depth * share));
      const float vn = glm::dot(body.velocity, out);
      if (vn >= 0.f) return;
      body.velocity -= out * vn;
      const glm::vec3 vt = body.velocity - out * glm::dot(body.velocity, out);
      const float speed = glm::length(vt);
      if (speed > 0.f) body.velocity -= vt * (std::min(speed, -vn * mu) / speed);
    };
    if (wa > 0.f) resolve(*ra, wa / (wa + wb), -n);
    if (wb > 0.f) resolve(*rb, wb / (wa + wb), n);
  }
}

void PhysicsWorld::diff() {
  events_.clear();
  enters_.clear();
  stays_.clear();
  size_t i = 0, j = 0;
  while (i < pairs_.size() || j < current_.size()) {
    if (j >= current_.size() ||
        (i < pairs_.size() && keyLess(pairs_[i].ka, pairs_[i].kb, pairs_[i].trigger, current_[j].ka,
                                      current_[j].kb, current_[j].trigger))) {
      const Pair& p = pairs_[i++];
      // Made in place, as below: an event built on the stack and copied in cost more than the rest.
      if (p.trigger && (p.enteredA || p.enteredB))
        events_.emplace_back(EventType::Exit, p.trigger, size_t{0}, p.a, p.b, p.bodyA, p.bodyB, p.enteredA, p.enteredB);
      continue;
    }
    Pair& c = current_[j];
    const bool continuing = i < pairs_.size() && pairs_[i].ka == c.ka && pairs_[i].kb == c.kb &&
                            pairs_[i].trigger == c.trigger;
    if (continuing) {
      c.enteredA = pairs_[i].enteredA;
      c.enteredB = pairs_[i].enteredB;
      ++i;
    }
    const EventType type = continuing && (c.enteredA || c.enteredB) ? EventType::Stay : EventType::Enter;
    if (type == EventType::Enter)
      enters_.emplace_back(type, c.trigger, j, c.a, c.b, c.bodyA, c.bodyB, false, false);
    else if (c.trigger)
      stays_.emplace_back(type, c.trigger, j, c.a, c.b, c.bodyA, c.bodyB, false, false);
    ++j;
  }
  pairs_.swap(current_);
  events_.insert(events_.end(), enters_.begin(), enters_.end());
  events_.insert(events_.end(), stays_.begin(), stays_.end());
}

void PhysicsWorld::deliverTrigger(EventType type, Collider& to, const Ref<Rigidbody>& body, Collider& other) {
  auto send = [&](GameObject& o) {
    const auto& cs = o.components();
    for (size_t k = 0; k < cs.size(); ++k) {
      Component& c = *cs[k];
      // The base's handlers do nothing: a type without its own is passed over.
      if (!c.handlesTriggers() || !c.alive()) continue;
      switch (type) {
        case EventType::Enter: c.OnTriggerEnter(other); break;
        case EventType::Stay: c.OnTriggerStay(other); break;
        case EventType::Exit: c.OnTriggerExit(other); break;
      }
    }
  };
  GameObject& own = to.gameObject();
  if (!own.alive() || !own.activeInHierarchy()) return;
  send(own);
  if (Rigidbody* rb = body.get(); rb && &rb->gameObject() != &own && rb->gameObject().activeInHierarchy())
    send(rb->gameObject());
}

void PhysicsWorld::deliverCollision(Collider& to, const Ref<Rigidbody>& body, const Collision& col) {
  auto send = [&](GameObject& o) {
    const auto& cs = o.components();
    for (size_t k = 0; k < cs.size(); ++k)
      if (cs[k]->handlesCollisions() && cs[k]->alive()) cs[k]->OnCollisionEnter(col);
  };
  GameObject& own = to.gameObject();
  if (!own.alive() || !own.activeInHierarchy()) return;
  send(own);
  if (Rigidbody* rb = body.get(); rb && &rb->gameObject() != &own && rb->gameObject().activeInHierarchy())
    send(rb->gameObject());
}

void PhysicsWorld::deliver() {
  if (delivering_) return;
  delivering_ = true;
  // Handlers may end contacts (their exits are appended here) but never free a collider
  // before this loop is done: destroys wait for the end of the frame.
  for (size_t i = 0; i < events_.size(); ++i) {
    const Event e = events_[i];
    if (e.type == EventType::Exit) {
      if (!e.trigger) continue;
      if (e.toA) deliverTrigger(EventType::Exit, *e.a, e.bodyA, *e.b);
      if (e.toB) deliverTrigger(EventType::Exit, *e.b, e.bodyB, *e.a);
      continue;
    }
    auto valid = [&] { return !pairs_[e.pair].removed && live(*e.a) && live(*e.b); };
    for (int side = 0; side < 2; ++side) {
      // Re-checked before each side: the other side's handler may have ended the contact.
      if (!valid()) break;
      Pair& p = pairs_[e.pair];
      Collider& to = side == 0 ? *e.a : *e.b;
      Collider& other = side == 0 ? *e.b : *e.a;
      const Ref<Rigidbody>& body = side == 0 ? e.bodyA : e.bodyB;
      if (e.type == EventType::Stay) {
        if (side == 0 ? p.enteredA : p.enteredB) deliverTrigger(EventType::Stay, to, body, other);
        continue;
      }
      (side == 0 ? p.enteredA : p.enteredB) = true;
      if (e.trigger) {
        deliverTrigger(EventType::Enter, to, body, other);
      } else {
        Collision c;
        c.collider = &other;
        c.gameObject = &other.gameObject();
        c.rigidbody = (side == 0 ? e.bodyB : e.bodyA).get();
        c.point = p.contact.point;
        c.normal = side == 0 ? -p.contact.normal : p.contact.normal;
        c.relativeVelocity = side == 0 ? p.relativeVelocity : -p.relativeVelocity;
        deliverCollision(to, body, c);
      }
    }
  }
  events_.clear();
  delivering_ = false;
}

void PhysicsWorld::colliderDisabled(Collider& c) {
  if (!unheard_.empty()) unheardGone_.push_back(&c);
  for (size_t i = 0; i < pairs_.size(); ++i) {
    Pair& p = pairs_[i];
    if (p.removed || (p.a != &c && p.b != &c)) continue;
    p.removed = true;
    if (p.trigger && (p.enteredA || p.enteredB))
      events_.push_back({EventType::Exit, true, i, p.a, p.b, p.bodyA, p.bodyB, p.enteredA, p.enteredB});
  }
  // Outside a step the exits go at once, while the collider is still whole.
  deliver();
}

void PhysicsWorld::colliderDestroyed(Collider& c) {
  colliderDisabled(c);
  c.world_ = nullptr;
  auto it = std::find(known_.begin(), known_.end(), &c);
  if (it != known_.end()) {
    *it = known_.back();
    known_.pop_back();
  }
}

}  // namespace eng
