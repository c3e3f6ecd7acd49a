#pragma once
// One offscreen window with a GL context and a renderer for the tests that draw; the tests
// skip when this machine cannot give one.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/gl/Renderer.h"
#include "platform/sdl/Window.h"

struct GlTestContext {
  plat::Window window;
  plat::Renderer renderer;
  std::string error;

  bool open(int w, int h, bool gles) {
    plat::WindowConfig c;
    c.width = w;
    c.height = h;
    c.offscreen = true;
    c.vsync = false;
    c.highDpi = false;
    c.resizable = false;
    c.msaaSamples = 0;
    c.preferGles = gles;
    if (!window.open(c, &error)) return false;
    return renderer.init(&plat::Window::glProc, window.gles(), {}, &error);
  }
};

// A suite sharing one W x H context: opened once for the suite, each test skipped when it failed.
template <int W, int H>
class GlSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ctx = std::make_unique<GlTestContext>();
    if (!ctx->open(W, H, false)) {
      reason = ctx->error;
      ctx.reset();
    }
  }
  static void TearDownTestSuite() { ctx.reset(); }
  void SetUp() override {
    if (!ctx) GTEST_SKIP() << "no GL context here: " << reason;
  }

  static inline std::unique_ptr<GlTestContext> ctx;
  static inline std::string reason;
};
