#pragma once
// Position, rotation and scale of an object, local to its parent, with ordered children.
// Euler angles are in degrees, applied in the order Z, X, Y (roll, pitch, yaw).
// The world pose and matrix are cached: a local change (or a new parent) marks the transform
// and everything under it stale, and the next read works the chain out once. A stale
// transform's descendants are all stale, so the marking stops at one that already is.
#include <cstdint>
#include <cstring>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

namespace eng {

class GameObject;

glm::quat QuatFromEuler(const glm::vec3& degrees);
glm::vec3 EulerFromQuat(const glm::quat& q);  // each angle in [0, 360)

class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  const glm::vec3& localPosition() const { return localPosition_; }
  // A write of the very same bits changes nothing: the world pose and its serial stay.
  void setLocalPosition(const glm::vec3& p) {
    if (sameBits(localPosition_, p)) return;
    localPosition_ = p;
    invalidate();
  }
  const glm::quat& localRotation() const { return localRotation_; }
  void setLocalRotation(const glm::quat& q) {
    if (sameBits(localRotation_, q)) return;
    localRotation_ = q;
    invalidate();
  }
  const glm::vec3& localScale() const { return localScale_; }
  void setLocalScale(const glm::vec3& s) {
    if (sameBits(localScale_, s)) return;
    localScale_ = s;
    invalidate();
    if (inLayout_) layoutMoved();
  }
  // Walked by a UI layout at some time: then its activity, scale and components' enabled flags
  // move the scene's layout version.
  bool inLayout() const { return inLayout_; }
  void markInLayout() const { inLayout_ = true; }
  // Where the UI keeps what it worked out for this object in its last layout (it checks the
  // record is this object's before use).
  uint32_t layoutSlot() const { return layoutSlot_; }
  void setLayoutSlot(uint32_t s) const { layoutSlot_ = s; }

  GameObject& gameObject() const { return *owner_; }
  Transform* parent() const { return parent_; }
  // Keeps the world pose when worldPositionStays, else keeps the local values.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const { return children_[static_cast<size_t>(i)]; }
  const std::vector<Transform*>& children() const { return children_; }
  // Moves on whenever a child joins, leaves or changes place: what Find sees from here.
  uint32_t childrenVersion() const { return childrenVersion_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int i);
  // A direct child by name, or a path of names separated by '/'.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& t) const;

  const glm::vec3& position() const { return world().position; }
  void setPosition(const glm::vec3& p);
  const glm::quat& rotation() const { return world().rotation; }
  void setRotation(const glm::quat& q);
  const glm::vec3& lossyScale() const { return world().scale; }
  glm::vec3 localEulerAngles() const { return EulerFromQuat(localRotation_); }
  void setLocalEulerAngles(const glm::vec3& e) { setLocalRotation(QuatFromEuler(e)); }
  glm::vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
  void setEulerAngles(const glm::vec3& e) { setRotation(QuatFromEuler(e)); }

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

  const glm::mat4& localToWorld() const;
  // Moves on whenever the world pose may have changed: a reader that saw the same value (with
  // the transform up to date since) may keep what it worked out from the pose.
  uint32_t poseSerial() const { return poseSerial_; }
  bool poseStale() const { return stale_; }
  glm::vec3 TransformPoint(const glm::vec3& p) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
  void Rotate(const glm::vec3& eulerDegrees);  // in local space
  void Translate(const glm::vec3& d) { setPosition(position() + d); }

 private:
  friend class Scene;
  struct World {
    glm::vec3 position{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 scale{1.f};
  };
  const World& world() const {
    if (stale_) refresh();
    return world_;
  }
  void refresh() const;
  void invalidate() {
    if (!stale_) invalidateTree();
  }
  void invalidateTree();
  void detach();
  void layoutChanged();
  void layoutMoved();
  template <class T>
  static bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
  }

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  glm::vec3 localPosition_{0.f};
  glm::quat localRotation_{1.f, 0.f, 0.f, 0.f};
  glm::vec3 localScale_{1.f};
  mutable World world_;
  mutable glm::mat4 matrix_{1.f};
  uint32_t poseSerial_ = 0;
  uint32_t childrenVersion_ = 0;
  mutable bool stale_ = true;        // world_ and matrix_ are out of date
  mutable bool matrixStale_ = true;  // matrix_ alone is
  mutable bool inLayout_ = false;
  mutable uint32_t layoutSlot_ = UINT32_MAX;
};

}  // namespace eng
