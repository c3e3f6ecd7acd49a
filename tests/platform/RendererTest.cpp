/*
 * Renders small scenes through a real GL context and compares pixels read back with colours worked
 * out by hand. A test fills the fixture's frame, calls draw() to render it and copy the image into
 * pixels, then looks at more points of that same image with at(). Changes to the frame show up
 * only after another draw. Expected values rest on the light, camera and black background set in
 * SetUp(), so altering those changes the numbers in many tests.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "AllocCounter.h"
#include "GlTestContext.h"

using namespace plat;

namespace {

// The pixel positions in the tests are derived from this size, and the width being half the height
// gives the camera an aspect of 0.5.
constexpr int W = 64, H = 128;

class RendererTest : public GlSuite<W, H> {
 protected:
  void SetUp() override {
    GlSuite::SetUp();
    // A skip in the base SetUp() does not end this function by itself, so it has to return here.
    if (IsSkipped()) return;
    frame.clear();
    frame.sky.enabled = false;
    frame.sky.clearColor = {0, 0, 0, 1};
    frame.camera.view = glm::mat4(1.0f);  // at the origin, looking down -Z
    // With a 60 degree vertical field, something of size s at distance d covers about 111 * s / d
    // pixels. A unit box centred at z = -3 has its front face at 2.5 and so spans about 44 of the
    // 64 columns.
    frame.camera.projection = glm::perspective(glm::radians(60.0f), float(W) / H, 0.1f, 100.0f);
    // Direction, light colour, ambient. A white face met head-on gets 0.5 + 0.25 = 0.75, which is
    // the 191 expected in many tests.
    frame.light = {{0, 0, -1}, {0.5f, 0.5f, 0.5f}, {0.25f, 0.25f, 0.25f}};
    frame.fog.enabled = false;
  }
  // Draws the frame and returns the pixel at (x, y), origin top-left.
  glm::ivec4 draw(int x, int y) {
    ctx->renderer.draw(frame, W, H);
    EXPECT_TRUE(ctx->renderer.readPixels(W, H, pixels));
    return at(x, y);
  }
  // Reads the image of the last readback, so a draw must come first. Rows are stored top down with
  // four bytes per pixel; x and y must lie inside W by H, as nothing checks them.
  glm::ivec4 at(int x, int y) const {
    const uint8_t* p = &pixels[(size_t(y) * W + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  void addBox(glm::vec3 pos, glm::vec4 color, glm::vec3 scale = glm::vec3(1)) {
    frame.shapes.push_back(
        {ShapeKind::Box, glm::scale(glm::translate(glm::mat4(1), pos), scale), color});
  }
  // Compares red, green and blue but not alpha. The tolerance, in steps of 255, absorbs rounding
  // differences between drivers.
  static void expectNear(glm::ivec4 got, glm::ivec3 want, int tol = 3) {
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], want[c], tol) << "channel " << c;
  }

  FrameDesc frame;
  std::vector<uint8_t> pixels;
};

TEST_F(RendererTest, SkyRunsFromBottomColourToTopColourAndRowsComeTopDown) {
  frame.sky = {true, {1, 0, 0, 1}, {0, 0, 1, 1}, {0, 0, 0, 1}};
  glm::ivec4 top = draw(W / 2, 0);
  glm::ivec4 bottom = at(W / 2, H - 1);
  EXPECT_GT(top.b, 250);
  EXPECT_LT(top.r, 5);
  EXPECT_GT(bottom.r, 250);
  EXPECT_LT(bottom.b, 5);
  // Halfway down, the two colours mix evenly: 255 / 2 is about 128 in both red and blue.
  expectNear(at(W / 2, H / 2), {128, 0, 128}, 3);
  EXPECT_EQ(top.a, 255);
}

TEST_F(RendererTest, DiffuseLightPlusAmbient) {
  addBox({0, 0, -3}, {1, 1, 1, 1});
  // Light travelling away from the camera falls on the face the camera sees.
  expectNear(draw(W / 2, H / 2), {191, 191, 191});
  // The light now comes from behind the box, so the visible face keeps just the ambient part: 0.25
  // * 255 = 64.
  frame.light.direction = {0, 0, 1};
  expectNear(draw(W / 2, H / 2), {64, 64, 64});
  frame.light.direction = {0, -1, -1};  // 45 degrees
  // cos 45 degrees * 0.5 + 0.25 = 0.604, and times 255 that is 154.
  expectNear(draw(W / 2, H / 2), {154, 154, 154});
  frame.shapes[0].color = {1, 0, 0, 1};
  expectNear(draw(W / 2, H / 2), {154, 0, 0});
}

TEST_F(RendererTest, MirroredShapesAndMirroredViewsStayVisible) {
  // A negative scale on one axis reverses the winding of the triangles. If culling did not allow
  // for that, the front face would vanish.
  addBox({0, 0, -3}, {1, 1, 1, 1}, {-1, 1, 1});
  expectNear(draw(W / 2, H / 2), {191, 191, 191});
  // A view that flips Z (a left-handed scene) looking at a box at +3.
  frame.shapes.clear();
  addBox({0, 0, 3}, {1, 1, 1, 1});
  frame.camera.view = glm::scale(glm::mat4(1), {1, 1, -1});
  // The flipped view looks down +Z, so the light is turned too and again falls on the face the
  // camera sees.
  frame.light.direction = {0, 0, 1};
  expectNear(draw(W / 2, H / 2), {191, 191, 191});
}

TEST_F(RendererTest, NearerShapesHideFartherOnes) {
  addBox({0, 0, -6}, {1, 0, 0, 1}, glm::vec3(2));
  addBox({0, 0, -3}, {0, 1, 0, 1}, glm::vec3(0.5f));
  glm::ivec4 c = draw(W / 2, H / 2);
  EXPECT_EQ(c.r, 0);
  EXPECT_GT(c.g, 150);
  // The near box reaches about 10 pixels from the centre and the far one about 22, so 14 pixels
  // down lies on the far box alone.
  EXPECT_GT(at(W / 2, H / 2 + 14).r, 150);  // the far box around the near one
}

TEST_F(RendererTest, LinearFogByDistance) {
  frame.fog = {true, {0, 1, 0}, 5.0f, 15.0f};
  addBox({0, 0, -3}, {1, 1, 1, 1});
  expectNear(draw(W / 2, H / 2), {191, 191, 191}, 4);  // before the fog starts
  frame.shapes.clear();
  addBox({0, 0, -40}, {1, 1, 1, 1}, glm::vec3(10));
  expectNear(draw(W / 2, H / 2), {0, 255, 0});  // past its end
  frame.shapes.clear();
  addBox({0, 0, -10.5f}, {1, 1, 1, 1});  // the front face is 10 away: halfway
  // Fog from 5 to 15 is half strength at 10: red is 191 / 2 = 96 and green (191 + 255) / 2 = 223.
  expectNear(draw(W / 2, H / 2), {96, 223, 96}, 6);
}

TEST_F(RendererTest, TranslucentShapesBlendOverWhatIsBehind) {
  frame.sky.clearColor = {0, 0, 1, 1};
  addBox({0, 0, -3}, {1, 1, 1, 0.5f});
  // Full ambient and no directional light make the box plain white, so the result shows the
  // blending alone. One layer at 0.5 over blue gives 128 in red; a second blended face would raise
  // it to 191.
  frame.light = {{0, 0, -1}, {0, 0, 0}, {1, 1, 1}};
  expectNear(draw(W / 2, H / 2), {128, 128, 255});
}

TEST_F(RendererTest, ParticlesAreRoundCameraFacingQuads) {
  frame.particles.push_back({{0, 0, -2}, 1.0f, {1, 0, 0, 1}});
  glm::ivec4 c = draw(W / 2, H / 2);
  EXPECT_GT(c.r, 250);
  // The corner of the quad is outside the disc.
  const float halfPixels = 0.5f / 2.0f * frame.camera.projection[1][1] * H / 2;
  const int d = int(halfPixels * 0.9f);
  EXPECT_LT(at(W / 2 + d, H / 2 + d).r, 10);
  EXPECT_GT(at(W / 2 + int(halfPixels * 0.6f), H / 2).r, 240);
}

TEST_F(RendererTest, UiFillsAndDrawsOverTheScene) {
  addBox({0, 0, -5}, {1, 1, 1, 1}, glm::vec3(5));  // fills the view
  UiItem bar;
  bar.kind = UiKind::Image;
  bar.rect = {0, 0, W, H};
  bar.color = {1, 0, 0, 1};
  bar.fill = FillMethod::Horizontal;
  bar.fillAmount = 0.5f;
  frame.ui.push_back(bar);
  glm::ivec4 left = draw(W / 4, H / 2);
  expectNear(left, {255, 0, 0});
  expectNear(at(3 * W / 4, H / 2), {191, 191, 191});  // the lit box shows through

  // A quarter of a radial fill from the top, clockwise: the top-right quadrant.
  frame.ui[0].fill = FillMethod::Radial360;
  frame.ui[0].fillOrigin = FillOrigin::Top;
  frame.ui[0].fillAmount = 0.25f;
  // The returned pixel is of no interest; the call refreshes the image for the at() checks.
  draw(0, 0);
  expectNear(at(3 * W / 4, H / 4), {255, 0, 0});
  expectNear(at(W / 4, H / 4), {191, 191, 191});
  expectNear(at(3 * W / 4, 3 * H / 4), {191, 191, 191});
  frame.ui[0].fillClockwise = false;  // now the top-left one
  draw(0, 0);
  expectNear(at(W / 4, H / 4), {255, 0, 0});
  expectNear(at(3 * W / 4, H / 4), {191, 191, 191});
}

TEST_F(RendererTest, TextAndCoinIcons) {
  UiItem label;
  label.rect = {0, 0, W, H};
  label.color = {0, 1, 0, 1};
  label.fontSize = 60;
  frame.addText(label, "I");
  draw(0, 0);
  EXPECT_GT(at(W / 2, H / 2).g, 200);  // the stem of the I
  EXPECT_EQ(at(4, H / 2).g, 0);
  // A coin: gold in the middle, nothing in the corners.
  frame.ui.clear();
  UiItem coin;
  coin.kind = UiKind::Icon;
  coin.rect = {0, 0, W, W};
  frame.ui.push_back(coin);
  // UI rectangles start at the bottom left while pixel rows count from the top, so the coin's
  // centre is in row 128 - 32 = 96.
  glm::ivec4 mid = draw(W / 2, H - W / 2);
  EXPECT_GT(mid.r, 200);
  EXPECT_GT(mid.r, mid.g);
  EXPECT_GT(mid.g, mid.b + 60);
  expectNear(at(1, H - 2), {0, 0, 0});
}

TEST_F(RendererTest, ALetterboxedViewHasBlackBarsAndItsUiInsideIt) {
  // Top and bottom colours are the same, so any uncovered point inside the view is plain red.
  frame.sky = {true, {1, 0, 0, 1}, {1, 0, 0, 1}, {0, 0, 0, 1}};
  UiItem panel;
  panel.rect = {0, 0, 8, 8};  // the view's bottom-left corner
  panel.color = {0, 1, 0, 1};
  panel.clipped = true;
  panel.clipRect = {0, 0, 4, 8};  // in view pixels too: the left half only
  frame.ui.push_back(panel);
  const Viewport view{16, 0, 32, H};
  // The bars, the panel and its clipping must land on the same pixels when the 3D pass is rendered
  // at half size.
  for (float scale : {1.0f, 0.5f}) {
    ctx->renderer.setRenderScale(scale);
    ctx->renderer.draw(frame, W, H, view);
    ASSERT_TRUE(ctx->renderer.readPixels(W, H, pixels));
    expectNear(at(4, H / 2), {0, 0, 0});
    expectNear(at(W - 4, H / 2), {0, 0, 0});
    expectNear(at(W / 2, H / 2), {255, 0, 0});
    expectNear(at(17, H - 2), {0, 255, 0});
    // Column 22 is 6 pixels into the view: within the 8 pixel panel, but past the clip edge at 4,
    // so the sky shows.
    expectNear(at(22, H - 2), {255, 0, 0});
  }
  // The scale belongs to the renderer and not to the frame, so refilling the frame would not
  // restore it.
  ctx->renderer.setRenderScale(1.0f);
}

TEST_F(RendererTest, ACoarser3dPassLooksTheSameAndTheUiStaysSharp) {
  addBox({0, 0, -3}, {1, 1, 1, 1});
  UiItem bar;
  bar.rect = {0, 0, 1, H};  // one pixel wide: blurred if it went through the scaled pass
  bar.color = {0, 0, 1, 1};
  frame.ui.push_back(bar);
  ctx->renderer.setRenderScale(0.5f);
  expectNear(draw(W / 2, H / 2), {191, 191, 191});
  expectNear(at(0, H / 2), {0, 0, 255});
  expectNear(at(1, H / 2), {0, 0, 0});
  EXPECT_EQ(ctx->renderer.renderScale(), 0.5f);
  ctx->renderer.setRenderScale(0.01f);
  // Requests below a quarter are raised to 0.25.
  EXPECT_EQ(ctx->renderer.renderScale(), 0.25f);
  ctx->renderer.setRenderScale(1.0f);
}

TEST_F(RendererTest, MultisamplingIsAskedForOrLeftToTheRasteriser) {
  addBox({0, 0, -3}, {1, 1, 1, 1});
  RendererConfig many;
  many.msaa = 4;
  // A second renderer on the same context, because the sample count is passed to init(). The
  // draw() helper uses the fixture's renderer, so this one is drawn and read back directly.
  Renderer msaa;
  std::string error;
  ASSERT_TRUE(msaa.init(&Window::glProc, ctx->window.gles(), many, &error)) << error;
  EXPECT_EQ(msaa.msaaSamples() > 0, true) << msaa.rendererName();
  msaa.draw(frame, W, H);
  ASSERT_TRUE(msaa.readPixels(W, H, pixels));
  expectNear(at(W / 2, H / 2), {191, 191, 191});
  // Left to itself the renderer multisamples only real GPUs.
  EXPECT_EQ(ctx->renderer.msaaSamples(), ctx->renderer.software() ? 0 : 4);
}

TEST_F(RendererTest, TheFrameFenceIsPolledAndClears) {
  addBox({0, 0, -3}, {1, 1, 1, 1});
  ctx->renderer.draw(frame, W, H);
  bool done = false;
  // busy() is polled, with a pause of 1 ms between tries, so a slow driver gets about two seconds
  // or more before the test fails.
  for (int i = 0; i < 2000 && !done; ++i) {
    done = !ctx->renderer.busy();
    if (!done) SDL_Delay(1);
  }
  EXPECT_TRUE(done);
  EXPECT_FALSE(ctx->renderer.busy());
}

TEST(RendererNames, SoftwareRasterisersAreKnownByName) {
  EXPECT_TRUE(isSoftwareRenderer("llvmpipe (LLVM 15.0.6, 256 bits)"));
  EXPECT_TRUE(isSoftwareRenderer("softpipe"));
  EXPECT_TRUE(isSoftwareRenderer("ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero)), SwiftShader driver)"));
  EXPECT_FALSE(isSoftwareRenderer("AMD Radeon RX 6600 (radeonsi, navi23)"));
  // glGetString can return null, so a missing name must be accepted and counts as not software.
  EXPECT_FALSE(isSoftwareRenderer(nullptr));
}

TEST(RendererEs, DrawsWithAnEsContext) {
  // Opens its own context, since the fixture's is not asked to be ES. The second skip covers a
  // driver that opens a context of another type.
  GlTestContext es;
  if (!es.open(W, H, true)) GTEST_SKIP() << "no GL context here: " << es.error;
  if (!es.window.gles()) GTEST_SKIP() << "the driver gave no ES context";
  FrameDesc f;
  f.sky = {true, {1, 0, 0, 1}, {0, 0, 1, 1}, {0, 0, 0, 1}};
  UiItem coin;
  coin.kind = UiKind::Icon;
  coin.rect = {0, 0, W, W};
  f.ui.push_back(coin);
  es.renderer.draw(f, W, H);
  std::vector<uint8_t> px;
  ASSERT_TRUE(es.renderer.readPixels(W, H, px));
  EXPECT_GT(px[2], 250);                       // top row: the top colour
  // The first byte of the pixel at column 32, row 96, the coin's centre.
  const uint8_t* mid = &px[(size_t(H - W / 2) * W + W / 2) * 4];
  EXPECT_GT(mid[0], 200);                      // the coin
  EXPECT_GT(mid[1], mid[2] + 60);
}

}  // namespace
