// Renders a sample frame (sky, lit shapes, fog, particles, a HUD) offscreen, writes it as a PNG
// and times frames: a smoke test of the renderer and its benchmark on this machine.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <SDL.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/gl/FrameDesc.h"
#include "platform/gl/Png.h"
#include "platform/gl/Renderer.h"
#include "platform/sdl/Window.h"

namespace {

using Clock = std::chrono::steady_clock;

// The default size equals the HUD's reference size, so buildUi() then scales by 1.
struct Options {
  std::string out = "demo.png";
  int width = 540, height = 960;
  int frames = 1;
  int shapes = 0;  // extra scattered shapes for timing
  bool fullUi = false;
  int msaa = 4;
  bool png = true;
  bool gles = false;
};

// An option whose value is missing fails its own test and falls through to the last branch, so it
// is refused like an unknown one. On false, o may already hold some of the parsed values.
bool parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Steps i past the value, so the loop does not read it again as an option.
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    const char* v = nullptr;
    if (a == "--out" && (v = next())) {
      o.out = v;
    } else if (a == "--size" && (v = next())) {
      if (std::sscanf(v, "%dx%d", &o.width, &o.height) != 2 || o.width <= 0 || o.height <= 0)
        return false;
    } else if (a == "--frames" && (v = next())) {
      // atoi() gives 0 for text that is not a number; the clamp then leaves one frame, which the
      // loop in main() needs to draw anything.
      o.frames = std::max(1, std::atoi(v));
    } else if (a == "--shapes" && (v = next())) {
      o.shapes = std::max(0, std::atoi(v));
    } else if (a == "--msaa" && (v = next())) {
      o.msaa = std::max(0, std::atoi(v));
    } else if (a == "--full-ui") {
      o.fullUi = true;
    } else if (a == "--gles") {
      o.gles = true;
    } else if (a == "--no-png") {
      o.png = false;
    } else {
      return false;
    }
  }
  return true;
}

// A fixed mix with no state: the same seed gives the same value, so the scene is the same in each
// run.
uint32_t hash(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352d;
  x ^= x >> 15;
  x *= 0x846ca68b;
  x ^= x >> 16;
  return x;
}
// Keeps 24 bits, as many as a float holds exactly; the result runs from 0 to 1, both included.
float unit(uint32_t seed) { return float(hash(seed) & 0xFFFFFF) / float(0xFFFFFF); }

// The factors apply to a point from right to left: scale, then yaw, then move. Scaling last would
// stretch the turned shape and its position.
glm::mat4 trs(glm::vec3 p, float yawDeg, glm::vec3 s) {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), p);
  m = glm::rotate(m, glm::radians(yawDeg), glm::vec3(0, 1, 0));
  return glm::scale(m, s);
}

// Appends to f's lists, so the caller clears the frame first. t turns only the scattered timing
// shapes; the rest stands still.
void buildScene(plat::FrameDesc& f, const Options& o, float t) {
  using plat::ShapeKind;
  const float aspect = float(o.width) / float(o.height);
  // The eye looks along +z, so larger z is farther away and +x lies on the left of the picture.
  f.camera.view = glm::lookAt(glm::vec3(0, 9, -13), glm::vec3(0, 0, 7), glm::vec3(0, 1, 0));
  f.camera.projection = glm::perspective(glm::radians(60.0f), aspect, 0.3f, 300.0f);
  f.light = {{0.35f, -1.0f, 0.45f}, {1.0f, 0.96f, 0.88f}, {0.45f, 0.5f, 0.6f}};
  f.fog = {true, {0.78f, 0.88f, 0.98f}, 18.0f, 70.0f};
  f.sky.enabled = true;
  f.sky.bottom = {0.80f, 0.92f, 1.0f, 1};
  f.sky.top = {0.25f, 0.50f, 0.92f, 1};

  // The unit plane is 10 x 10, so the water's scale of 12 makes it 120 across: x from -60 to 60
  // and z from -30 to 90 around its centre.
  auto add = [&](ShapeKind k, glm::mat4 m, glm::vec4 c) { f.shapes.push_back({k, m, c}); };
  // Water, dock and posts.
  add(ShapeKind::Plane, trs({0, 0, 30}, 0, {12, 1, 12}), {0.1f, 0.42f, 0.7f, 1});
  add(ShapeKind::Box, trs({3.5f, 0.4f, 0}, 0, {4, 0.4f, 9}), {0.62f, 0.42f, 0.24f, 1});
  for (int i = 0; i < 4; ++i)
    add(ShapeKind::Cylinder, trs({1.6f, -0.2f, -3.5f + 2.3f * float(i)}, 0, {0.35f, 0.6f, 0.35f}),
        {0.45f, 0.3f, 0.18f, 1});
  // A queue of passengers.
  const glm::vec4 shirts[] = {{0.95f, 0.3f, 0.3f, 1}, {0.3f, 0.8f, 0.4f, 1},
                              {0.95f, 0.8f, 0.2f, 1}, {0.6f, 0.4f, 0.9f, 1}};
  // There are four shirts for six passengers, so the last two repeat the first two. The head is
  // placed relative to p and follows the body if the queue moves.
  for (int i = 0; i < 6; ++i) {
    glm::vec3 p(3.2f, 1.3f, -3.0f + 1.2f * float(i));
    add(ShapeKind::Capsule, trs(p, 0, {0.55f, 0.5f, 0.55f}), shirts[i % 4]);
    add(ShapeKind::Sphere, trs(p + glm::vec3(0, 0.75f, 0), 0, glm::vec3(0.42f)),
        {1.0f, 0.82f, 0.68f, 1});
  }
  // A ship: hull, cabin, funnel; and one far away in the fog.
  for (int s = 0; s < 2; ++s) {
    // Cabin and funnel are offsets from base, so both ships share one shape list. The offsets are
    // not turned by the hull's 10 degrees.
    glm::vec3 base = s == 0 ? glm::vec3(-1.6f, 0.5f, 4.0f) : glm::vec3(-4.0f, 0.5f, 45.0f);
    add(ShapeKind::Box, trs(base, 10, {2.4f, 1.0f, 6.0f}), {0.95f, 0.95f, 0.97f, 1});
    add(ShapeKind::Box, trs(base + glm::vec3(0, 0.9f, 0.5f), 10, {1.8f, 0.8f, 2.5f}),
        {0.9f, 0.25f, 0.2f, 1});
    add(ShapeKind::Cylinder, trs(base + glm::vec3(0, 1.9f, 1.2f), 0, {0.5f, 0.5f, 0.5f}),
        {0.2f, 0.2f, 0.25f, 1});
  }
  // A translucent jump-area marker.
  add(ShapeKind::Box, trs({0.2f, 0.05f, 1.0f}, 0, {1.8f, 0.1f, 1.8f}), {1.0f, 1.0f, 0.3f, 0.45f});
  // Timing load: shapes scattered over the water.
  for (int i = 0; i < o.shapes; ++i) {
    auto u = [&](int k) { return unit(uint32_t(i * 7 + k)); };
    // x runs from -12 to 12, y from 0.3 to 1.8 and z from 4 to 64, all in front of the camera.
    glm::vec3 p(-12.0f + 24.0f * u(0), 0.3f + 1.5f * u(1), 4.0f + 60.0f * u(2));
    add(ShapeKind(i % 4),  // no planes: they would cover the view
        trs(p, 360.0f * u(3) + t * 30.0f, glm::vec3(0.4f + 0.8f * u(4))),
        {u(5), u(6), u(7), 1});
  }
  // A burst of sparkles above the ship.
  for (int i = 0; i < 60; ++i) {
    // Each step turns about 137.5 degrees, so neighbours do not line up in spokes. Seeds start
    // 1000 apart, more than the 60 particles, so no two properties share a seed.
    float a = float(i) * 2.39996f, r = 0.4f + 1.6f * unit(uint32_t(1000 + i));
    glm::vec3 p(-1.6f + r * std::cos(a), 3.4f + 1.8f * unit(uint32_t(2000 + i)),
                4.0f + r * std::sin(a));
    // One value drives green and blue together, so the colour goes from orange (1, 0.6, 0.2) to
    // pale yellow (1, 1, 0.7) and never strays to another hue.
    float warm = unit(uint32_t(3000 + i));
    f.particles.push_back({p, 0.25f + 0.2f * unit(uint32_t(4000 + i)),
                           {1.0f, 0.6f + 0.4f * warm, 0.2f + 0.5f * warm, 0.9f}});
  }
}

// The HUD in reference points (540x960, y up), scaled to the drawable.
void buildUi(plat::FrameDesc& f, const Options& o) {
  using namespace plat;
  // Rectangles stretch with each axis, but font sizes and radii take the smaller scale so they do
  // not outgrow their boxes. At 1080x960, sx is 2, sy is 1 and s is 1.
  const float sx = float(o.width) / 540.0f, sy = float(o.height) / 960.0f, s = std::min(sx, sy);
  auto R = [&](float x, float y, float w, float h) { return UiRect{x * sx, y * sy, w * sx, h * sy}; };
  // Returns a reference into f.ui, which may move when the list grows: finish changing an item
  // before adding the next, as the callers below do.
  auto panel = [&](UiRect r, glm::vec4 c, float radius) -> UiItem& {
    UiItem it;
    it.kind = UiKind::Panel;
    it.rect = r;
    it.color = c;
    it.cornerRadius = radius * s;
    return f.ui.emplace_back(it);
  };
  auto text = [&](UiRect r, const char* str, float size, glm::vec4 c, HAlign h = HAlign::Center,
                  bool bold = true) -> UiItem& {
    UiItem it;
    it.rect = r;
    it.color = c;
    it.fontSize = size * s;
    it.halign = h;
    it.bold = bold;
    return f.addText(it, str);
  };
  const glm::vec4 white(1), dark(0.1f, 0.12f, 0.2f, 1);
  // Top bar: level, coins.
  panel(R(20, 880, 500, 64), {0.05f, 0.1f, 0.2f, 0.55f}, 20);
  text(R(36, 880, 200, 64), "LEVEL 12", 30, white, HAlign::Left);
  text(R(280, 880, 220, 64), "12.5K <sprite=0>", 30, {1, 0.92f, 0.5f, 1}, HAlign::Right);
  // Progress bar: background and a half-filled image.
  panel(R(70, 830, 400, 28), {0.1f, 0.1f, 0.15f, 0.6f}, 14);
  // Inset by 4 on each side of the 400 x 28 background; radius 10 is half the height, which makes
  // the ends round.
  UiItem& bar = panel(R(74, 834, 392, 20), {0.35f, 0.9f, 0.35f, 1}, 10);
  bar.kind = UiKind::Image;
  bar.fill = FillMethod::Horizontal;
  bar.fillAmount = 0.5f;
  // Fever meter: a radial fill.
  panel(R(440, 730, 80, 80), {0, 0, 0, 0.35f}, 40);
  // The radius is half the side, so the panel is a disc and the radial fill sweeps it like a pie.
  UiItem& fever = panel(R(446, 736, 68, 68), {1, 0.45f, 0.15f, 1}, 34);
  fever.kind = UiKind::Image;
  fever.fill = FillMethod::Radial360;
  fever.fillOrigin = FillOrigin::Top;
  fever.fillAmount = 0.66f;
  // A big coin icon.
  UiItem coin;
  coin.kind = UiKind::Icon;
  // Dividing by sx and sy undoes the scaling in R() and keeps the coin square: at 1080x960 the
  // sides are 30 * 2 and 60 * 1, both 60 pixels.
  coin.rect = R(30, 740, 60 * s / sx, 60 * s / sy);
  f.ui.push_back(coin);
  // Win panel with wrapped text and buttons, one not interactable.
  panel(R(60, 60, 420, 300), {1, 1, 1, 0.92f}, 28);
  text(R(60, 290, 420, 60), "LEVEL COMPLETE!", 38, dark);
  UiItem& body = text(R(90, 210, 360, 90),
                      "Every passenger made it aboard. Collect your reward and sail on to the next "
                      "dock.",
                      22, {0.25f, 0.28f, 0.35f, 1}, HAlign::Center, false);
  body.wrap = true;
  text(R(60, 155, 420, 60), "+250 <sprite=0>", 40, {0.85f, 0.55f, 0.05f, 1});
  panel(R(100, 80, 160, 66), {0.2f, 0.75f, 0.35f, 1}, 18);
  text(R(100, 80, 160, 66), "CLAIM", 28, white);
  UiItem& x3 = panel(R(280, 80, 160, 66), {0.95f, 0.6f, 0.1f, 1}, 18);
  // Dimming belongs to a single item, so the button's label needs the flag as well.
  x3.dimmed = true;
  UiItem& x3t = text(R(280, 80, 160, 66), "x3 <sprite=0>", 28, white);
  x3t.dimmed = true;
  if (!o.fullUi) return;
  // Timing load: a store strip of item cards with prices, to about 40 items.
  for (int i = 0; i < 6; ++i) {
    // Cards are 80 wide and 86 apart. The sixth spans x 450 to 530 while the clip rectangle ends
    // at 520, so it loses 10 points on the right and exercises the clipping. Only the card is
    // clipped; its disc and texts are not.
    float x = 20 + float(i) * 86;
    UiItem& card = panel(R(x, 600, 80, 110), {0.15f, 0.2f, 0.35f, 0.85f}, 12);
    card.clipped = true;
    card.clipRect = R(20, 590, 500, 130);
    const glm::vec4 tint(0.4f + 0.1f * float(i), 0.9f - 0.12f * float(i), 0.5f, 1);
    panel(R(x + 15, 645, 50, 50), tint, 25);
    char price[32];
    std::snprintf(price, sizeof price, "%d<sprite=0>", 100 * (i + 1));
    text(R(x, 605, 80, 34), price, 18, white);
    text(R(x, 685, 80, 24), i % 2 ? "BOAT" : "HERO", 14, {0.8f, 0.85f, 1, 1});
  }
}

// Collects the quit event during poll(); the loop in main() sees it only before starting another
// frame, so the current one is finished.
struct Quit : plat::WindowEvents {
  bool quit = false;
  void onQuit() override { quit = true; }
};

}  // namespace

int main(int argc, char** argv) {
  // Taken before anything else, so the first-frame figure includes parsing, opening the window and
  // setting up the renderer.
  const auto start = Clock::now();
  Options o;
  if (!parse(argc, argv, o)) {
    std::fprintf(stderr,
                 "usage: dockhop-render-demo [--out FILE.png] [--size WxH] [--frames N] "
                 "[--shapes N] [--full-ui] [--msaa N] [--gles] [--no-png]\n");
    // Exit code 2 means bad arguments; failures at run time return 1.
    return 2;
  }
  plat::WindowConfig wc;
  wc.width = o.width;
  wc.height = o.height;
  wc.offscreen = true;
  // Waiting for the display would cap the frame rate and hide the renderer's real speed.
  wc.vsync = false;
  wc.highDpi = false;
  wc.msaaSamples = o.msaa;
  wc.preferGles = o.gles;
  plat::Window window;
  std::string error;
  if (!window.open(wc, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  // Declared after the window, so it is destroyed first, while the window still exists.
  plat::Renderer renderer;
  if (!renderer.init(&plat::Window::glProc, window.gles(), {}, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const glm::ivec2 size = window.drawableSize();
  std::printf("context: %s, %dx%d, msaa %d\n", window.contextInfo().c_str(), size.x, size.y,
              window.msaaSamples());

  plat::FrameDesc frame;
  Quit events;
  double firstFrameMs = 0;
  auto timedStart = Clock::now();
  std::vector<uint8_t> pixels;
  for (int i = 0; i < o.frames && !events.quit; ++i) {
    window.poll(events);
    frame.clear();
    // Time comes from the frame number, not the clock, so a given frame shows the same scene
    // however fast the machine is.
    buildScene(frame, o, float(i) / 60.0f);
    buildUi(frame, o);
    renderer.draw(frame, size.x, size.y);
    // Read before swap(), after which the back buffer's content is undefined. The read falls
    // inside the measured time, so --no-png gives a figure for drawing alone.
    if (i == o.frames - 1 && o.png) {
      if (!renderer.readPixels(size.x, size.y, pixels)) {
        std::fprintf(stderr, "could not read the framebuffer\n");
        return 1;
      }
    }
    window.swap();
    if (i == 0) {
      // Waits for the GPU, so the figure covers the drawing and not just the submission. The clock
      // then restarts, keeping start-up costs out of the average.
      renderer.finish();
      firstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      timedStart = Clock::now();
    }
  }
  // Without this wait, frames still queued on the GPU would be left out of the time.
  renderer.finish();
  const double seconds = std::chrono::duration<double>(Clock::now() - timedStart).count();
  const auto& st = renderer.stats();
  std::printf("first frame presented %.1f ms after main; shapes %d, particles %d, ui quads %d, "
              "draw calls %d\n",
              firstFrameMs, st.shapes, st.particles, st.uiQuads, st.drawCalls);
  // The first frame is not in the measured span, hence the minus one: 61 frames with 1.5 seconds
  // after the first give 60 / 1.5 = 40 fps, 25 ms each.
  if (o.frames > 1)
    std::printf("%d frames after the first: %.1f fps (%.2f ms a frame)\n", o.frames - 1,
                double(o.frames - 1) / seconds, 1000.0 * seconds / double(o.frames - 1));
  // Encoding and writing come after the clock has stopped, so they do not count.
  if (o.png) {
    if (!plat::writePng(o.out, size.x, size.y, pixels, &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    std::printf("wrote %s\n", o.out.c_str());
  }
  return 0;
}
