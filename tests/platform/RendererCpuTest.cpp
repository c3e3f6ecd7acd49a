// The renderer's own work per frame (sorting, batching, text layout), on a GL that does
// nothing: a driver's allocations (a software rasteriser compiling shaders) are not ours.
#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "AllocCounter.h"
#include "platform/gl/Meshes.h"
#include "platform/gl/Renderer.h"

using namespace plat;

namespace {

template <class F>
struct Stub;
template <class R, class... A>
struct Stub<R (*)(A...)> {
  static R call(A...) {
    if constexpr (!std::is_void_v<R>) return R{};
  }
};

void GetivOk(GLuint, GLenum, GLint* v) { *v = 1; }
GLuint CreateOne() { return 1; }
GLuint CreateShaderOne(GLenum) { return 1; }
void GenOnes(GLsizei n, GLuint* ids) {
  for (GLsizei i = 0; i < n; ++i) ids[i] = GLuint(i + 1);
}

int drawCalls = 0;
void countDraw(GLenum, GLsizei, GLenum, const void*, GLsizei) { ++drawCalls; }

void* stubLoader(const char* name) {
  struct Entry {
    const char* name;
    void* fn;
  };
  static const Entry special[] = {
      {"glGetShaderiv", reinterpret_cast<void*>(&GetivOk)},
      {"glGetProgramiv", reinterpret_cast<void*>(&GetivOk)},
      {"glCreateProgram", reinterpret_cast<void*>(&CreateOne)},
      {"glCreateShader", reinterpret_cast<void*>(&CreateShaderOne)},
      {"glGenBuffers", reinterpret_cast<void*>(&GenOnes)},
      {"glGenVertexArrays", reinterpret_cast<void*>(&GenOnes)},
      {"glGenTextures", reinterpret_cast<void*>(&GenOnes)},
      {"glDrawElementsInstanced", reinterpret_cast<void*>(&countDraw)},
  };
  for (const Entry& e : special)
    if (std::strcmp(e.name, name) == 0) return e.fn;
#define STUB(type, fn) \
  if (std::strcmp(name, "gl" #fn) == 0) return reinterpret_cast<void*>(&Stub<type>::call);
  PLAT_GL_FUNCTIONS(STUB)
#undef STUB
  return nullptr;
}

void fill(FrameDesc& f, int shapes) {
  f.clear();
  f.camera.view = glm::lookAt(glm::vec3(0, 5, -10), glm::vec3(0), glm::vec3(0, 1, 0));
  // Wide enough that every shape is in view.
  f.camera.projection = glm::perspective(2.6f, 0.5625f, 0.3f, 200.0f);
  for (int i = 0; i < shapes; ++i) {
    glm::mat4 m = glm::translate(glm::mat4(1), glm::vec3(i % 20 - 10, 0, i / 20 * 3));
    if (i % 9 == 0) m = glm::scale(m, glm::vec3(-1, 1, 1));
    f.shapes.push_back({ShapeKind(i % kShapeKindCount), m, {1, 1, 1, i % 5 ? 1.0f : 0.5f}});
  }
  for (int i = 0; i < 80; ++i) f.particles.push_back({{0, 1, float(i)}, 0.2f, {1, 1, 1, 1}});
  for (int i = 0; i < 40; ++i) {
    UiItem it;
    it.kind = i % 4 ? UiKind::Panel : UiKind::Icon;
    it.rect = {float(i * 10), 20, 50, 50};
    f.ui.push_back(it);
    UiItem label;
    label.rect = {0, 0, 300, 40};
    label.wrap = i % 2;
    f.addText(label, i % 3 ? "LEVEL 12" : "12.5K <sprite=0> to spend in the store");
  }
}

TEST(RendererCpu, WarmFramesAllocateNothing) {
  Renderer r;
  std::string error;
  ASSERT_TRUE(r.init(&stubLoader, false, {}, &error)) << error;
  FrameDesc frame;
  fill(frame, 300);
  r.draw(frame, 720, 1280);  // grows buffers, bakes glyphs
  for (int i = 0; i < 3; ++i) {
    drawCalls = 0;
    alloc_counter::start();
    fill(frame, 300);
    r.draw(frame, 720, 1280);
    EXPECT_EQ(alloc_counter::stop(), 0) << "frame " << i;
    EXPECT_EQ(r.stats().shapes, 300);
    EXPECT_EQ(r.stats().particles, 80);
    EXPECT_GT(r.stats().uiQuads, 400);
    // One instanced draw per kind, winding, blending and mesh detail in use; never per shape.
    EXPECT_GE(drawCalls, kShapeKindCount);
    EXPECT_LE(drawCalls, 4 * 2 * kShapeKindCount);
  }
}

TEST(RendererCpu, ShapesOutsideTheViewAreNotDrawn) {
  Renderer r;
  std::string error;
  ASSERT_TRUE(r.init(&stubLoader, false, {}, &error)) << error;
  FrameDesc f;
  f.camera.view = glm::lookAt(glm::vec3(0, 0, 10), glm::vec3(0), glm::vec3(0, 1, 0));
  f.camera.projection = glm::perspective(1.0f, 0.5625f, 0.3f, 200.0f);
  auto at = [](glm::vec3 p, float s = 1) { return glm::scale(glm::translate(glm::mat4(1), p), glm::vec3(s)); };
  f.shapes.push_back({ShapeKind::Sphere, at({0, 0, 0}), {1, 1, 1, 1}});       // ahead
  f.shapes.push_back({ShapeKind::Box, at({0, 0, 20}), {1, 1, 1, 1}});         // behind the camera
  f.shapes.push_back({ShapeKind::Capsule, at({40, 0, 0}), {1, 1, 1, 1}});     // far to the side
  f.shapes.push_back({ShapeKind::Box, at({5.5f, 0, 0}, 4), {1, 1, 1, 1}});    // centre out, edge in
  f.shapes.push_back({ShapeKind::Plane, at({0, -3, 0}, 1), {1, 1, 1, 1}});    // a large plane below
  r.draw(f, 720, 1280);
  EXPECT_EQ(r.stats().shapes, 3);
}

// Round shapes lose segments as they shrink on screen; flat ones keep their one mesh; shapes
// under a pixel are left out.
TEST(RendererCpu, DetailFollowsTheSizeOnScreen) {
  Renderer r;
  std::string error;
  ASSERT_TRUE(r.init(&stubLoader, false, {}, &error)) << error;
  FrameDesc f;
  f.camera.projection = glm::perspective(1.0f, 0.5625f, 0.3f, 500.0f);
  auto trianglesAt = [&](ShapeKind kind, float distance, glm::vec3 scale = glm::vec3(1)) {
    f.shapes.clear();
    f.shapes.push_back({kind, glm::scale(glm::translate(glm::mat4(1), {0, 0, -distance}), scale), {1, 1, 1, 1}});
    r.draw(f, 720, 1280);
    return r.stats().triangles;
  };
  for (ShapeKind kind : {ShapeKind::Sphere, ShapeKind::Capsule, ShapeKind::Cylinder, ShapeKind::Cone,
                         ShapeKind::Torus}) {
    int previous = trianglesAt(kind, 2.5f);
    EXPECT_EQ(previous, int(makeShapeMesh(kind, kDetailSegments[kDetailLevels - 1]).indices.size() / 3));
    // Rings keep a finer bound: each level lasts to a farther distance.
    const std::vector<float> distances =
        kind == ShapeKind::Torus ? std::vector<float>{20, 50, 120} : std::vector<float>{12, 20, 50};
    for (float distance : distances) {
      const int t = trianglesAt(kind, distance);
      EXPECT_LT(t, previous) << "kind " << int(kind) << " at " << distance;
      EXPECT_GT(t, 0);
      previous = t;
    }
  }
  // A thin rod keeps the detail its long axis does not need: the same as a narrow one.
  EXPECT_EQ(trianglesAt(ShapeKind::Cylinder, 40.0f, {0.1f, 5.0f, 0.1f}),
            trianglesAt(ShapeKind::Cylinder, 40.0f, {0.1f, 0.1f, 0.1f}));
  EXPECT_EQ(trianglesAt(ShapeKind::Box, 2.5f), trianglesAt(ShapeKind::Box, 120.0f));
  EXPECT_EQ(trianglesAt(ShapeKind::Sphere, 450.0f, glm::vec3(0.1f)), 0);
  EXPECT_EQ(r.stats().shapes, 0);
  EXPECT_GT(trianglesAt(ShapeKind::Box, 450.0f, {0.1f, 0.1f, 20.0f}), 0);  // long, if thin
}

TEST(RendererCpu, NothingToDrawAndBadInputAreHarmless) {
  Renderer r;
  std::string error;
  FrameDesc frame;
  r.draw(frame, 100, 100);  // before init
  ASSERT_TRUE(r.init(&stubLoader, true, {}, &error)) << error;
  r.draw(frame, 0, 0);
  r.draw(frame, 100, 100);
  EXPECT_EQ(r.stats().shapes, 0);
  frame.shapes.push_back({ShapeKind(200), glm::mat4(1), {1, 1, 1, 1}});  // not a kind
  frame.shapes.push_back({ShapeKind::Box, glm::mat4(1), {1, 1, 1, 0}});  // invisible
  UiItem text;
  text.textOffset = 1000;  // outside the arena
  text.textLength = 5;
  text.kind = UiKind::Text;
  frame.ui.push_back(text);
  r.draw(frame, 100, 100);
  EXPECT_EQ(r.stats().shapes, 0);
  EXPECT_EQ(r.stats().uiQuads, 0);
}

void GetivFail(GLuint, GLenum, GLint* v) { *v = 0; }

// Programs are built together and their statuses read after: a failure still names the
// shader and the stage that failed, and leaves the renderer unready.
TEST(RendererCpu, AShaderThatDoesNotBuildIsNamed) {
  // A shader that does not compile makes its program's link fail too.
  struct Case {
    bool compiles;
    const char* stage;
  };
  for (const Case& c : {Case{true, "(link)"}, Case{false, "(vertex)"}}) {
    static bool compiles = true;
    compiles = c.compiles;
    Renderer r;
    std::string error;
    EXPECT_FALSE(r.init([](const char* n) -> void* {
      if (std::strcmp(n, "glGetProgramiv") == 0 || (!compiles && std::strcmp(n, "glGetShaderiv") == 0))
        return reinterpret_cast<void*>(&GetivFail);
      return stubLoader(n);
    }, false, {}, &error));
    EXPECT_NE(error.find("shader mesh"), std::string::npos) << error;
    EXPECT_NE(error.find(c.stage), std::string::npos) << error;
    EXPECT_FALSE(r.ready());
  }
}

TEST(RendererCpu, AMissingFunctionIsNamed) {
  Renderer r;
  std::string error;
  EXPECT_FALSE(r.init([](const char* n) -> void* {
    return std::strcmp(n, "glDrawArraysInstanced") == 0 ? nullptr : stubLoader(n);
  }, false, {}, &error));
  EXPECT_NE(error.find("glDrawArraysInstanced"), std::string::npos);
  EXPECT_FALSE(r.ready());
}

}  // namespace
