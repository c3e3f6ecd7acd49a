// The visibility passes on small scenes whose shares can be worked out by hand: an orthographic
// camera 4 x 8 units over a 64 x 128 view, 16 pixels a unit.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "GlTestContext.h"
#include "platform/gl/Visibility.h"

using namespace plat;

namespace {

constexpr int W = 64, H = 128;

class VisibilityTest : public GlSuite<W, H> {
 protected:
  void SetUp() override {
    GlSuite::SetUp();
    if (IsSkipped()) return;
    frame.camera.view = glm::mat4(1.0f);
    frame.camera.projection = glm::ortho(-2.0f, 2.0f, -4.0f, 4.0f, 0.1f, 100.0f);
  }
  // A 2 x 2 x 2 box centred at (x, y, z), owned by owner.
  void box(float x, float y, float z, uint32_t owner, float alpha = 1.0f) {
    frame.shapes.push_back({ShapeKind::Box, glm::scale(glm::translate(glm::mat4(1), {x, y, z}), glm::vec3(2)),
                            {0.5f, 0.5f, 0.5f, alpha}});
    frame.owners.push_back(owner);
  }
  std::vector<ObjectVisibility> measure(int objects) {
    std::vector<ObjectVisibility> out;
    EXPECT_TRUE(ctx->renderer.measureVisibility(frame, objects, W, H, out));
    return out;
  }

  FrameDesc frame;
};

TEST_F(VisibilityTest, NearerShapesOtherOwnersAndTheUiHideWhatIsBehind) {
  box(0, 0, -5, 1);  // 32 x 32 pixels, x 16..48, y 48..80
  box(1, 0, -3, 2);  // nearer, over its right half: x 32..64
  // Owner 1's, owner 2's and nobody's shapes as seen alone and in the whole frame.
  auto v = measure(2);
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0].drawnPixels, 32 * 32);
  EXPECT_NEAR(v[0].visibleShare(), 0.5f, 0.01f);
  EXPECT_NEAR(v[1].visibleShare(), 1.0f, 0.01f);
  ASSERT_TRUE(v[0].hasRect);
  EXPECT_NEAR(v[0].screenRect.x, 16, 0.5f);
  EXPECT_NEAR(v[0].screenRect.y, 48, 0.5f);
  EXPECT_NEAR(v[0].screenRect.w, 32, 0.5f);
  EXPECT_NEAR(v[0].screenRect.h, 32, 0.5f);
  // A shape of no listed object hides too; a see-through one does not.
  box(-1.5f, 0, -1.5f, 0);  // x -8..24: the left quarter of owner 1
  box(0, 0, -2, 0, 0.3f);   // over everything, nearly clear
  v = measure(2);
  EXPECT_NEAR(v[0].visibleShare(), 0.25f, 0.01f);
  box(-1, 0, -1.5f, 0);      // x 0..32: owner 1's left half
  v = measure(2);
  EXPECT_NEAR(v[0].visibleShare(), 0.0f, 0.01f);
  EXPECT_EQ(v[0].drawnPixels, 32 * 32);  // alone it still draws whole
  frame.shapes.pop_back();
  frame.owners.pop_back();
  // An opaque panel over the top half of the view; a clear one over all of it.
  UiItem panel;
  panel.rect = {0, 64, float(W), 64};
  panel.color = {1, 1, 1, 1};
  frame.ui.push_back(panel);
  panel.rect = {0, 0, float(W), float(H)};
  panel.color = {1, 1, 1, 0.1f};
  frame.ui.push_back(panel);
  v = measure(2);
  EXPECT_NEAR(v[0].visibleShare(), 0.125f, 0.02f);
  EXPECT_NEAR(v[1].visibleShare(), 0.5f, 0.02f);
}

TEST_F(VisibilityTest, AnObjectPastTheEdgeCountsItsPixelsInsideAndItsRectReachesOut) {
  box(2, 0, -5, 1);   // x 48..80: 16 of its 32 pixel columns inside the view
  box(0, 20, -5, 2);  // above the view
  auto v = measure(3);
  EXPECT_EQ(v[0].drawnPixels, 16 * 32);
  EXPECT_NEAR(v[0].visibleShare(), 1.0f, 0.01f);
  EXPECT_NEAR(v[0].screenRect.x + v[0].screenRect.w, 80, 0.5f);
  EXPECT_EQ(v[1].drawnPixels, 0);
  EXPECT_EQ(v[1].visibleShare(), 0.0f);
  ASSERT_TRUE(v[1].hasRect);
  EXPECT_GT(v[1].screenRect.y, float(H));
  EXPECT_FALSE(v[2].hasRect);  // owns no shape
  box(-1, 0, -5, 1);  // a second shape of owner 1: x 0..32
  v = measure(1);
  EXPECT_NEAR(v[0].screenRect.x, 0, 0.5f);
  EXPECT_NEAR(v[0].screenRect.w, 80, 0.5f);
  EXPECT_EQ(v[0].drawnPixels, 16 * 32 + 32 * 32);
}

TEST(VisibilityIds, OwnersSurviveAnEightBitTargetExactly) {
  for (uint32_t n : {1u, 255u, 256u, 65535u, 70000u, 0xffffffu}) {
    const glm::vec4 c = ownerColor(n);
    const uint8_t px[4] = {uint8_t(std::lround(c.r * 255)), uint8_t(std::lround(c.g * 255)),
                           uint8_t(std::lround(c.b * 255)), 255};
    EXPECT_EQ(ownerOfPixel(px), n);
  }
}

}  // namespace
