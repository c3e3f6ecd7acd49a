/*
 * Links transforms into a tree and derives world poses from local ones on demand. A node caches
 * its world position, rotation and scale, and separately a matrix; invalidateTree marks both stale
 * down the subtree, and a later read rebuilds them from the parent's. World setters convert to
 * local values through the current parent, so reparenting links first and restores the pose after.
 * The scene hears of a new parent last and settles activity.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/math/PortableMath.h"

namespace eng {

// Takes degrees. A vector is turned about z first, then x, then y; EulerFromQuat relies on this
// order.
glm::quat QuatFromEuler(const glm::vec3& d) {
  const glm::vec3 r = glm::radians(d);
  const glm::quat qx = pmath::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = pmath::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = pmath::angleAxis(r.z, glm::vec3(0, 0, 1));
  return qy * qx * qz;
}

static float wrap360(float a) {
  // fmod keeps the sign, so -90 becomes 270. A hair below zero would give almost 360 and is
  // snapped to 0.
  a = std::fmod(a, 360.f);
  if (a < 0) a += 360.f;
  if (a >= 359.9995f) a = 0.f;
  return a;
}

glm::vec3 EulerFromQuat(const glm::quat& qIn) {
  // Inverse of QuatFromEuler: R = Ry * Rx * Rz.
  const glm::quat q = glm::normalize(qIn);
  const glm::mat3 m = glm::mat3_cast(q);
  // m[col][row]
  const float sx = -m[2][1];
  float x, y, z;
  if (std::fabs(sx) < 0.99999f) {
    x = pmath::asin(std::clamp(sx, -1.f, 1.f));
    // With this order m[2] is (sin y cos x, -sin x, cos y cos x); cos x is positive here and
    // cancels in atan2.
    y = pmath::atan2(m[2][0], m[2][2]);
    z = pmath::atan2(m[0][1], m[1][1]);
  } else {  // gimbal lock: put everything in y
    // Beyond about 89.74 degrees y and z turn about nearly the same axis, so only their
    // combination is left: (90, 50, 20) comes back as (90, 30, 0).
    x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    y = pmath::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {wrap360(glm::degrees(x)), wrap360(glm::degrees(y)), wrap360(glm::degrees(z))};
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
  if (p == parent_ || p == this) return;
  if (p && p->IsChildOf(*this)) return;  // would make a cycle
  if (p && !owner_->scene().acceptsParent(*owner_, *p)) return;
  const bool wasActive = owner_->activeInHierarchy();
  // A tree a UI layout walks gains or loses an object: the layout is done again.
  const bool laidOut = inLayout_ || (parent_ && parent_->inLayout_) || (p && p->inLayout_);
  glm::vec3 wp{}, ws{};
  glm::quat wr{};
  // Read before detach, while the old parent still defines the world pose.
  if (worldPositionStays) {
    wp = position();
    wr = rotation();
    ws = lossyScale();
  }
  detach();
  parent_ = p;
  if (p) {
    p->children_.push_back(this);
    ++p->childrenVersion_;
  }
  invalidate();
  if (worldPositionStays) {
    setPosition(wp);
    setRotation(wr);
    const glm::vec3 ps = p ? p->lossyScale() : glm::vec3(1);
    // A world scale of 2 under a parent scale of 4 needs a local 0.5. A zero parent scale gives 0
    // instead of a division by zero.
    setLocalScale(glm::vec3(ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0));
  }
  if (laidOut) layoutChanged();
  // Last, because it may run OnEnable or OnDisable, which should find the links and pose finished.
  owner_->scene().parentChanged(*owner_, wasActive);
}

void Transform::detach() {
  if (!parent_) return;
  auto& c = parent_->children_;
  ++parent_->childrenVersion_;
  // From the back: a parent being destroyed lets go of its children last first.
  c.erase(std::prev(std::find(c.rbegin(), c.rend(), this).base()));
  parent_ = nullptr;
  invalidate();
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  const auto& c = parent_->children_;
  return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
}

// The index counts after removal: in A B C D, moving A to 2 gives B C A D. Values out of range go
// to the nearest end.
void Transform::SetSiblingIndex(int i) {
  if (!parent_) return;
  auto& c = parent_->children_;
  ++parent_->childrenVersion_;
  c.erase(std::find(c.begin(), c.end(), this));
  i = std::clamp(i, 0, static_cast<int>(c.size()));
  c.insert(c.begin() + i, this);
  if (parent_->inLayout_) layoutChanged();  // the draw order of a laid-out tree changed
}

// Each segment takes the first direct child of that name and never backtracks to a namesake. An
// empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->owner_->name == head) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

// A transform counts as its own child, which SetParent's cycle test accepts.
bool Transform::IsChildOf(const Transform& t) const {
  for (const Transform* p = this; p; p = p->parent_)
    if (p == &t) return true;
  return false;
}

void Transform::layoutChanged() { owner_->scene().layoutChanged(); }
void Transform::layoutMoved() { owner_->scene().layoutMoved(*this); }

void Transform::invalidateTree() {
  stale_ = true;
  ++poseSerial_;
  matrixStale_ = true;
  // A stale child is skipped because refresh reads the parent's world first, so nothing below a
  // stale node is fresh.
  for (Transform* c : children_)
    if (!c->stale_) c->invalidateTree();
}

// The same arithmetic, in the same order, as walking the chain on every read did.
void Transform::refresh() const {
  if (!parent_) {
    world_ = {localPosition_, localRotation_, localScale_};
  } else {
    const World& p = parent_->world();
    world_.position = p.position + p.rotation * (p.scale * localPosition_);
    world_.rotation = p.rotation * localRotation_;
    world_.scale = p.scale * localScale_;
  }
  stale_ = false;
}

void Transform::setPosition(const glm::vec3& p) {
  if (!parent_) {
    setLocalPosition(p);
    return;
  }
  const World& w = parent_->world();
  const glm::vec3 s = w.scale;
  // Undoes refresh: with an unrotated parent at x 10 and scale 2, world 12 becomes local 1.
  const glm::vec3 d = glm::inverse(w.rotation) * (p - w.position);
  setLocalPosition(glm::vec3(s.x != 0 ? d.x / s.x : 0, s.y != 0 ? d.y / s.y : 0, s.z != 0 ? d.z / s.z : 0));
}

void Transform::setRotation(const glm::quat& q) {
  setLocalRotation(parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : q);
}

const glm::mat4& Transform::localToWorld() const {
  // Needed though the matrix does not use world_: a node left stale would be skipped by the next
  // invalidateTree and keep an old matrix.
  if (stale_) refresh();
  if (matrixStale_) {
    const glm::mat4 m = glm::translate(glm::mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                        glm::scale(glm::mat4(1), localScale_);
    matrix_ = parent_ ? parent_->localToWorld() * m : m;
    matrixStale_ = false;
  }
  return matrix_;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const { return glm::vec3(localToWorld() * glm::vec4(p, 1)); }

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
  return glm::vec3(glm::inverse(localToWorld()) * glm::vec4(p, 1));
}

// Multiplied on the right, so the turn is about the transform's own axes; normalizing keeps
// rounding from building up.
void Transform::Rotate(const glm::vec3& e) { setLocalRotation(glm::normalize(localRotation_ * QuatFromEuler(e))); }

}  // namespace eng
