#include "engine/physics/Geometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace eng::physics {

namespace {

float dot(const glm::vec3& a, const glm::vec3& b) { return glm::dot(a, b); }

// Signed distance from p to a box (negative inside), the outward normal there and the nearest
// surface point.
struct BoxQuery {
  float sd;
  glm::vec3 normal;
  glm::vec3 surface;
};

BoxQuery queryBox(const Shape& box, const glm::vec3& p) {
  const glm::vec3 d = p - box.center;
  const glm::vec3 q(dot(d, box.axis[0]), dot(d, box.axis[1]), dot(d, box.axis[2]));
  const glm::vec3 e = glm::abs(q) - box.half;
  glm::vec3 nLocal(0.f), sLocal;
  float sd;
  if (e.x > 0.f || e.y > 0.f || e.z > 0.f) {
    sLocal = glm::clamp(q, -box.half, box.half);
    const glm::vec3 diff = q - sLocal;
    sd = glm::length(diff);
    nLocal = diff / sd;
  } else {
    // Inside: the nearest face is the one of the largest (least negative) excess.
    int k = 0;
    if (e.y > e[k]) k = 1;
    if (e.z > e[k]) k = 2;
    sd = e[k];
    const float sign = q[k] < 0.f ? -1.f : 1.f;
    nLocal[k] = sign;
    sLocal = q;
    sLocal[k] = sign * box.half[k];
  }
  const glm::vec3 n = box.axis[0] * nLocal.x + box.axis[1] * nLocal.y + box.axis[2] * nLocal.z;
  const glm::vec3 s = box.center + box.axis[0] * sLocal.x + box.axis[1] * sLocal.y + box.axis[2] * sLocal.z;
  return {sd, n, s};
}

glm::vec3 closestOnBox(const Shape& box, const glm::vec3& p) {
  const glm::vec3 d = p - box.center;
  glm::vec3 r = box.center;
  for (int i = 0; i < 3; ++i) r += box.axis[i] * std::clamp(dot(d, box.axis[i]), -box.half[i], box.half[i]);
  return r;
}

// Closest points between segments p1q1 and p2q2.
void closestSegments(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2, const glm::vec3& q2,
                     glm::vec3& c1, glm::vec3& c2) {
  const glm::vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  const float a = dot(d1, d1), e = dot(d2, d2), f = dot(d2, r);
  constexpr float eps = 1e-12f;
  float s = 0.f, t = 0.f;
  if (a <= eps && e <= eps) {
  } else if (a <= eps) {
    t = std::clamp(f / e, 0.f, 1.f);
  } else {
    const float c = dot(d1, r);
    if (e <= eps) {
      s = std::clamp(-c / a, 0.f, 1.f);
    } else {
      const float b = dot(d1, d2);
      const float denom = a * e - b * b;
      s = denom > eps ? std::clamp((b * f - c * e) / denom, 0.f, 1.f) : 0.f;
      t = (b * s + f) / e;
      if (t < 0.f) {
        t = 0.f;
        s = std::clamp(-c / a, 0.f, 1.f);
      } else if (t > 1.f) {
        t = 1.f;
        s = std::clamp((b - c) / a, 0.f, 1.f);
      }
    }
  }
  c1 = p1 + d1 * s;
  c2 = p2 + d2 * t;
}

glm::vec3 closestOnSegment(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p) {
  const glm::vec3 ab = b - a;
  const float len2 = dot(ab, ab);
  if (len2 <= 1e-12f) return a;
  return a + ab * std::clamp(dot(p - a, ab) / len2, 0.f, 1.f);
}

// Two rounded points: core points pa, pb with radii ra, rb.
bool roundPoints(const glm::vec3& pa, float ra, const glm::vec3& pb, float rb, Contact& c) {
  const glm::vec3 d = pb - pa;
  const float dist = glm::length(d);
  const float depth = ra + rb - dist;
  if (depth < -kContactSlop) return false;
  c.normal = dist > 1e-6f ? d / dist : glm::vec3(0, 1, 0);
  c.depth = std::max(0.f, depth);
  c.point = pa + c.normal * (ra - c.depth * 0.5f);
  return true;
}

// A rounded point (centre p, radius r) against a box; the normal runs from the point to the box.
bool roundPointBox(const glm::vec3& p, float r, const Shape& box, Contact& c) {
  const BoxQuery q = queryBox(box, p);
  const float depth = r - q.sd;
  if (depth < -kContactSlop) return false;
  c.normal = -q.normal;
  c.depth = std::max(0.f, depth);
  c.point = q.surface;
  return true;
}

// The point of segment ab (as a parameter in [0, 1]) nearest a box, or deepest inside it when the
// segment reaches in. Worked in the box's frame, in closed form: outside, the squared distance is a
// convex quadratic between the points where the segment crosses a face plane; inside, the depth
// max(|q_i| - h_i) is convex and piecewise linear, so its least value lies where two of its six
// lines meet or at an end.
float segmentBoxParameter(const glm::vec3& a, const glm::vec3& b, const Shape& box) {
  const glm::vec3 da = a - box.center, db = b - box.center;
  const glm::vec3 qa(dot(da, box.axis[0]), dot(da, box.axis[1]), dot(da, box.axis[2]));
  const glm::vec3 d = glm::vec3(dot(db, box.axis[0]), dot(db, box.axis[1]), dot(db, box.axis[2])) - qa;
  const glm::vec3& h = box.half;
  float cuts[8];
  int n = 0;
  cuts[n++] = 0.f;
  for (int i = 0; i < 3; ++i) {
    if (d[i] == 0.f) continue;
    for (float side : {-h[i], h[i]}) {
      const float t = (side - qa[i]) / d[i];
      if (t > 0.f && t < 1.f) cuts[n++] = t;
    }
  }
  cuts[n++] = 1.f;
  // At most eight cuts: an insertion sort (std::sort's unrolled path trips gcc's bounds check).
  for (int i = 1; i < n; ++i)
    for (int j = i; j > 0 && cuts[j] < cuts[j - 1]; --j) std::swap(cuts[j], cuts[j - 1]);
  float bestT = 0.f, best = 1e30f;
  for (int k = 0; k + 1 < n; ++k) {
    const float t0 = cuts[k], t1 = cuts[k + 1];
    const float tm = 0.5f * (t0 + t1);
    float cd = 0.f, dd = 0.f;
    glm::vec3 c(0.f), dk(0.f);  // the outside terms of this piece: (c_i + d_i t)^2
    for (int i = 0; i < 3; ++i) {
      const float q = qa[i] + d[i] * tm;
      if (q > h[i]) c[i] = qa[i] - h[i];
      else if (q < -h[i]) c[i] = qa[i] + h[i];
      else continue;
      dk[i] = d[i];
      cd += c[i] * d[i];
      dd += d[i] * d[i];
    }
    const float t = dd > 0.f ? std::clamp(-cd / dd, t0, t1) : tm;
    const glm::vec3 r = c + dk * t;
    const float f = dot(r, r);
    if (f < best) {
      best = f;
      bestT = t;
    }
  }
  if (best > 0.f) return bestT;
  // Touching or inside: the deepest point. Candidates: the ends and where two lines s*q_i - h_i meet.
  auto depth = [&](float t) {
    const glm::vec3 q = qa + d * t;
    return std::max({std::fabs(q.x) - h.x, std::fabs(q.y) - h.y, std::fabs(q.z) - h.z});
  };
  float ts[2 + 15];
  int m = 0;
  ts[m++] = 0.f;
  ts[m++] = 1.f;
  for (int l1 = 0; l1 < 6; ++l1)
    for (int l2 = l1 + 1; l2 < 6; ++l2) {
      const int i = l1 / 2, j = l2 / 2;
      const float si = l1 % 2 ? -1.f : 1.f, sj = l2 % 2 ? -1.f : 1.f;
      // si*(qa_i + d_i t) - h_i = sj*(qa_j + d_j t) - h_j
      const float slope = si * d[i] - sj * d[j];
      if (slope == 0.f) continue;
      const float t = (sj * qa[j] - h[j] - si * qa[i] + h[i]) / slope;
      if (t > 0.f && t < 1.f) ts[m++] = t;
    }
  float lo = 2.f, hi = -1.f, deepest = 1e30f;
  for (int k = 0; k < m; ++k) deepest = std::min(deepest, depth(ts[k]));
  // The least depth may hold along a stretch (a segment parallel to a face): take its middle.
  for (int k = 0; k < m; ++k)
    if (depth(ts[k]) <= deepest + 1e-6f) {
      lo = std::min(lo, ts[k]);
      hi = std::max(hi, ts[k]);
    }
  return 0.5f * (lo + hi);
}

bool capsuleBox(const Shape& cap, const Shape& box, Contact& c) {
  const glm::vec3 ab = cap.b - cap.a;
  const float t = dot(ab, ab) > 1e-12f ? segmentBoxParameter(cap.a, cap.b, box) : 0.f;
  return roundPointBox(cap.a + ab * t, cap.radius, box, c);
}

// Separating-axis test of two oriented boxes, worked in A's frame (15 axes: 3 + 3 faces, 9 edge
// pairs); the normal is the axis of least overlap.
bool boxBox(const Shape& A, const Shape& B, Contact& c) {
  const glm::vec3 T = B.center - A.center;
  float R[3][3], AbsR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      R[i][j] = dot(A.axis[i], B.axis[j]);
      AbsR[i][j] = std::fabs(R[i][j]) + 1e-6f;  // keeps near-parallel edge axes from misleading
    }
  const glm::vec3 t(dot(T, A.axis[0]), dot(T, A.axis[1]), dot(T, A.axis[2]));
  const glm::vec3& a = A.half;
  const glm::vec3& b = B.half;
  float best = 1e30f;
  int bestKind = 0, bestI = 0, bestJ = 0;  // kind 0: A's face, 1: B's face, 2: edge pair
  float bestSign = 1.f;
  // overlap and axis length; false when this axis separates them.
  auto consider = [&](float ra, float rb, float dist, float len, int kind, int i, int j) {
    const float overlap = ra + rb - std::fabs(dist);
    if (overlap < -kContactSlop * len) return false;
    const float o = overlap / len;
    // Face axes win near-ties: they give steadier normals for resting boxes.
    if (kind == 2 ? o < best * 0.95f - 1e-4f : o < best) {
      best = o;
      bestKind = kind;
      bestI = i;
      bestJ = j;
      bestSign = dist < 0.f ? -1.f : 1.f;
    }
    return true;
  };
  for (int i = 0; i < 3; ++i)
    if (!consider(a[i], b[0] * AbsR[i][0] + b[1] * AbsR[i][1] + b[2] * AbsR[i][2], t[i], 1.f, 0, i, 0))
      return false;
  for (int j = 0; j < 3; ++j)
    if (!consider(a[0] * AbsR[0][j] + a[1] * AbsR[1][j] + a[2] * AbsR[2][j], b[j],
                  t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j], 1.f, 1, j, 0))
      return false;
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const float len = std::sqrt(std::max(0.f, 1.f - R[i][j] * R[i][j]));
      if (len < 1e-3f) continue;  // parallel edges: the face axes cover them
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const float ra = a[i1] * AbsR[i2][j] + a[i2] * AbsR[i1][j];
      const float rb = b[j1] * AbsR[i][j2] + b[j2] * AbsR[i][j1];
      const float dist = t[i2] * R[i1][j] - t[i1] * R[i2][j];
      if (!consider(ra, rb, dist, len, 2, i, j)) return false;
    }
  }
  glm::vec3 axis = bestKind == 0 ? A.axis[bestI]
                   : bestKind == 1 ? B.axis[bestI]
                                   : glm::normalize(glm::cross(A.axis[bestI], B.axis[bestJ]));
  c.normal = axis * bestSign;
  c.depth = std::max(0.f, best);
  c.point = 0.5f * (closestOnBox(A, B.center) + closestOnBox(B, A.center));
  return true;
}

void flip(Contact& c) { c.normal = -c.normal; }

}  // namespace

Aabb bounds(const Shape& s) {
  switch (s.type) {
    case ShapeType::Sphere: return {s.center - glm::vec3(s.radius), s.center + glm::vec3(s.radius)};
    case ShapeType::Capsule:
      return {glm::min(s.a, s.b) - glm::vec3(s.radius), glm::max(s.a, s.b) + glm::vec3(s.radius)};
    case ShapeType::Box: {
      const glm::vec3 e = glm::abs(s.axis[0]) * s.half.x + glm::abs(s.axis[1]) * s.half.y + glm::abs(s.axis[2]) * s.half.z;
      return {s.center - e, s.center + e};
    }
  }
  return {};
}

bool intersect(const Shape& s1, const Shape& s2, Contact& c) {
  // Ordered so that the first shape's type is the smaller; the normal is flipped back after.
  if (s1.type > s2.type) {
    const bool hit = intersect(s2, s1, c);
    if (hit) flip(c);
    return hit;
  }
  switch (s1.type) {
    case ShapeType::Sphere:
      switch (s2.type) {
        case ShapeType::Sphere: return roundPoints(s1.center, s1.radius, s2.center, s2.radius, c);
        case ShapeType::Capsule:
          return roundPoints(s1.center, s1.radius, closestOnSegment(s2.a, s2.b, s1.center), s2.radius, c);
        case ShapeType::Box: return roundPointBox(s1.center, s1.radius, s2, c);
      }
      break;
    case ShapeType::Capsule:
      if (s2.type == ShapeType::Capsule) {
        glm::vec3 p1, p2;
        closestSegments(s1.a, s1.b, s2.a, s2.b, p1, p2);
        return roundPoints(p1, s1.radius, p2, s2.radius, c);
      }
      return capsuleBox(s1, s2, c);
    case ShapeType::Box: return boxBox(s1, s2, c);
  }
  return false;
}

}  // namespace eng::physics
