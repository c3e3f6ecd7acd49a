/*
 * Turns the object a little each frame about every flagged axis, one after another. The world
 * rotation saved in Start is put back in LateUpdate when the lock is set, overriding that frame's
 * turn.
 */
#include "game/util/Rotate.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Scene.h"
#include "engine/math/PortableMath.h"

void Rotate::fields(eng::Fields& f) {
  f("lockChildRotation", lockChildRotation);
  f("speed", speed);
  f("worldSpace", worldSpace);
  f("Rotate_X", Rotate_X);
  f("Rotate_Y", Rotate_Y);
  f("Rotate_Z", Rotate_Z);
}

void Rotate::Start() { initRot = transform().rotation(); }

void Rotate::Update() {
  // Scaling by frame time keeps the rate steady: speed 90 over 0.02 seconds turns 1.8 degrees.
  const float deg = speed * scene().time().deltaTime;
  const bool flags[3] = {Rotate_X, Rotate_Y, Rotate_Z};
  for (int axis = 0; axis < 3; ++axis) {
    if (!flags[axis]) continue;
    glm::vec3 a(0.f);
    a[axis] = 1.f;
    const glm::quat q = eng::pmath::angleAxis(glm::radians(deg), a);
    eng::Transform& t = transform();
    // Multiplying on the left turns about the world's axis, on the right about the object's own;
    // normalizing stops rounding errors from building up.
    if (worldSpace)
      t.setRotation(glm::normalize(q * t.rotation()));
    else
      t.setLocalRotation(glm::normalize(t.localRotation() * q));
  }
}

void Rotate::LateUpdate() {
  if (lockChildRotation) transform().setRotation(initRot);
}
