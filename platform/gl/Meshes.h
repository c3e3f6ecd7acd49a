#pragma once
// The unit shape meshes (sizes in FrameDesc.h), built in code: position and normal per vertex,
// counter-clockwise front faces.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/gl/FrameDesc.h"

namespace plat {

struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint16_t> indices;  // triangles
};

MeshData makeShapeMesh(ShapeKind kind, int segments = 24);

}  // namespace plat
