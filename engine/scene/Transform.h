#pragma once
// Position, rotation and scale of an object, local to its parent, with ordered children.
// Euler angles are in degrees, applied in the order Z, X, Y (roll, pitch, yaw).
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

  glm::vec3 localPosition{0.f};
  glm::quat localRotation{1.f, 0.f, 0.f, 0.f};
  glm::vec3 localScale{1.f};

  GameObject& gameObject() const { return *owner_; }
  Transform* parent() const { return parent_; }
  // Keeps the world pose when worldPositionStays, else keeps the local values.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const { return children_[static_cast<size_t>(i)]; }
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int i);
  // A direct child by name, or a path of names separated by '/'.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& t) const;

  glm::vec3 position() const;
  void setPosition(const glm::vec3& p);
  glm::quat rotation() const;
  void setRotation(const glm::quat& q);
  glm::vec3 lossyScale() const;
  glm::vec3 localEulerAngles() const { return EulerFromQuat(localRotation); }
  void setLocalEulerAngles(const glm::vec3& e) { localRotation = QuatFromEuler(e); }
  glm::vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
  void setEulerAngles(const glm::vec3& e) { setRotation(QuatFromEuler(e)); }

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

  glm::mat4 localToWorld() const;
  glm::vec3 TransformPoint(const glm::vec3& p) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
  void Rotate(const glm::vec3& eulerDegrees);  // in local space
  void Translate(const glm::vec3& d) { setPosition(position() + d); }

 private:
  friend class Scene;
  void detach();
  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace eng
