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

// Levels of detail for the round shapes, coarsest first: segments around the axis.
inline constexpr int kDetailSegments[] = {8, 12, 16, 24};
inline constexpr int kDetailLevels = sizeof(kDetailSegments) / sizeof(kDetailSegments[0]);
// A level is good enough while its flat edges stray this far from the true outline at most.
// Small round shapes (the queue's passengers above all) are most of the triangles drawn, and a
// software rasteriser pays for each: 1.5 px cuts about a quarter of them at 1080x1920 with
// outlines that look the same at a phone's pixel size.
inline constexpr float kMaxOutlineErrorPixels = 1.5f;
// A ring's tube has only a few steps around it at the coarse levels, which shows as bands across
// a coiled rope: rings keep the finer bound. There are few of them.
inline constexpr float kMaxRingOutlineErrorPixels = 0.75f;

// Boxes, planes and wedges are flat: one mesh serves every size.
bool hasDetail(ShapeKind kind);
// The coarsest level whose outline error stays within the bound for a round section of this
// radius on screen; the finest when none does.
int detailLevel(float radiusPixels, float maxErrorPixels = kMaxOutlineErrorPixels);

}  // namespace plat
