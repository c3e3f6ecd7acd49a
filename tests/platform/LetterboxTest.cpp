#include <gtest/gtest.h>

#include "platform/gl/Renderer.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/Pointer.h"

using namespace plat;

namespace {

struct Case {
  glm::ivec2 drawable;
  Viewport view;
};

TEST(Letterbox, PortraitViewsAtEveryWindowShape) {
  const Case cases[] = {
      {{540, 960}, {0, 0, 540, 960}},      // 9:16 fills
      {{540, 1170}, {0, 0, 540, 1170}},    // 9:19.5 fills
      {{540, 1260}, {0, 0, 540, 1260}},    // 9:21 fills
      {{1280, 720}, {437, 0, 405, 720}},   // landscape: bars at the sides
      {{1000, 1000}, {218, 0, 563, 1000}}, // square
      {{300, 1000}, {0, 150, 300, 700}},   // taller than 9:21: bars top and bottom
      {{1, 1}, {0, 0, 1, 1}},
      {{0, 0}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const Viewport v = portraitView(c.drawable);
    EXPECT_EQ(v, c.view) << c.drawable.x << "x" << c.drawable.y << " gave " << v.x << "," << v.y << " "
                         << v.width << "x" << v.height;
  }
  EXPECT_EQ(referenceScreen({0, 0, 540, 960}), glm::vec2(540, 960));
  EXPECT_EQ(referenceScreen({437, 0, 405, 720}), glm::vec2(540, 960));
  EXPECT_EQ(referenceScreen({0, 0, 300, 700}), glm::vec2(540, 1260));
}

SDL_Event mouseDown(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

TEST(Letterbox, PointerMapsThroughTheViewIntoTheReferenceScreen) {
  // A 1280x720 window: the view is 405 wide from x = 437, the screen 540x960.
  const glm::ivec2 window{1280, 720};
  const Viewport view = portraitView(window);
  PointerTracker p;
  p.setView(viewShare(view, window));
  p.setScreen(referenceScreen(view));
  struct Hit {
    int x, y;
    glm::vec2 want;
  };
  const Hit hits[] = {
      {437, 0, {0, 960}},            // the view's top-left corner
      {842, 720, {540, 0}},          // its bottom-right corner
      {640, 360, {270.6667f, 480}},  // the middle of the window
      {100, 360, {-449.3333f, 480}},     // in a bar: outside the screen, so it hits no button
  };
  for (const Hit& h : hits) {
    p.handle(mouseDown(h.x, h.y), window);
    EXPECT_NEAR(p.current().position.x, h.want.x, 0.01f) << h.x << "," << h.y;
    EXPECT_NEAR(p.current().position.y, h.want.y, 0.01f) << h.x << "," << h.y;
  }
  // Touches come as shares of the window and take the same way.
  EXPECT_NEAR(shareToReference({0.5f, 0.5f}, {437.f / 1280.f, 0.f, 405.f / 1280.f, 1.f}, {540, 960}).x, 270.67f,
              0.01f);
}

TEST(Letterbox, ViewSharesFromDrawablePixels) {
  // Bars top and bottom on a high-DPI drawable: shares are the same in points and pixels.
  const ViewShare share = viewShare({0, 150, 300, 700}, {300, 1000});
  EXPECT_FLOAT_EQ(share.x, 0.f);
  EXPECT_FLOAT_EQ(share.y, 0.15f);
  EXPECT_FLOAT_EQ(share.z, 1.f);
  EXPECT_FLOAT_EQ(share.w, 0.7f);
  // The view's top-left corner is the reference screen's top-left (y up).
  const glm::vec2 corner = shareToReference({0.f, 0.15f}, share, {540, 1260});
  EXPECT_NEAR(corner.x, 0.f, 1e-3f);
  EXPECT_NEAR(corner.y, 1260.f, 1e-3f);
  // A view that is not there maps over the whole window, as before.
  EXPECT_EQ(viewShare({}, {300, 1000}), kWholeWindow);
  EXPECT_EQ(viewShare({0, 0, 10, 10}, {0, 0}), kWholeWindow);
}

}  // namespace
