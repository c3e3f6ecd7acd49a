#pragma once
// What one drawn frame holds, as plain data: the front end fills it from the scene after each
// frame and the renderer draws it. Reuse one FrameDesc across frames (clear() keeps capacity),
// so a warm frame allocates nothing.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace plat {

// Unit meshes, centred on the origin, Y up:
//   Box      1 x 1 x 1
//   Sphere   diameter 1
//   Cylinder diameter 1, height 2 (y -1..1)
//   Capsule  diameter 1, height 2 including the end caps
//   Plane    10 x 10 in XZ, facing +Y
//   Cone     base diameter 1 at y -1, apex at y 1
//   Wedge    1 x 1 x 1 triangular prism: base across x at y -0.5, ridge at y 0.5, along Z
//   Torus    ring about Y, outer diameter 1, tube diameter 0.25
enum class ShapeKind : uint8_t { Box, Capsule, Cylinder, Sphere, Plane, Cone, Wedge, Torus };
inline constexpr int kShapeKindCount = 8;

struct ShapeInstance {
  ShapeKind kind = ShapeKind::Box;
  glm::mat4 model{1.0f};
  glm::vec4 color{1.0f};  // alpha below 1 draws blended after the opaque shapes
};

// A camera-facing soft round quad; size is its world-space diameter.
struct Particle {
  glm::vec3 position{0.0f};
  float size = 0.1f;
  glm::vec4 color{1.0f};
};

// GL conventions: view maps world space to eye space looking down -Z, projection to clip space
// with depth -1..1. A left-handed scene (Z forward) folds glm::scale({1, 1, -1}) into its view;
// the renderer sees the mirrored view and keeps the faces the right way out.
struct CameraDesc {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
};

struct LightDesc {
  glm::vec3 direction{0.3f, -1.0f, 0.4f};  // the way the light travels, world space
  glm::vec3 color{1.0f};
  glm::vec3 ambient{0.4f};
};

// Linear fog on view distance: none before start, full fog colour from end on.
struct FogDesc {
  bool enabled = false;
  glm::vec3 color{0.7f, 0.8f, 0.9f};
  float start = 20.0f;
  float end = 120.0f;
};

// A full-screen vertical gradient behind everything; disabled means clearColor.
struct SkyDesc {
  bool enabled = true;
  glm::vec4 bottom{0.75f, 0.9f, 1.0f, 1.0f};  // "_Color1"
  glm::vec4 top{0.3f, 0.55f, 0.95f, 1.0f};    // "_Color2"
  glm::vec4 clearColor{0.0f, 0.0f, 0.0f, 1.0f};
};

// UI rectangles are in framebuffer pixels, origin bottom-left, y up (the same frame as the
// reference pointer, scaled to the drawable).
struct UiRect {
  float x = 0, y = 0, w = 0, h = 0;
};

enum class UiKind : uint8_t { Panel, Image, Text, Icon };
enum class FillMethod : uint8_t { None, Horizontal, Vertical, Radial360 };
// Horizontal: Left/Right. Vertical: Bottom/Top. Radial360: where the sweep starts.
enum class FillOrigin : uint8_t { Left, Right, Bottom, Top };
enum class HAlign : uint8_t { Left, Center, Right };
enum class VAlign : uint8_t { Top, Middle, Bottom };
enum class IconKind : uint8_t { Coin };

struct UiItem {
  UiKind kind = UiKind::Panel;
  UiRect rect;
  glm::vec4 color{1.0f};
  // Rotation in radians, counter-clockwise about the pivot (0..1 inside rect).
  float rotation = 0.0f;
  glm::vec2 pivot{0.5f, 0.5f};
  // Panels and images: rounded corners (pixels) and fill.
  float cornerRadius = 0.0f;
  FillMethod fill = FillMethod::None;
  FillOrigin fillOrigin = FillOrigin::Left;
  bool fillClockwise = true;
  float fillAmount = 1.0f;
  // Icons.
  IconKind icon = IconKind::Coin;
  // Images: drawn from the picture texture at pictureUv (u0, v0 bottom-left; u1, v1 top-right).
  bool picture = false;
  glm::vec4 pictureUv{0.0f, 1.0f, 1.0f, 0.0f};
  // Text: the string lives in FrameDesc::textArena; "<sprite=0>" draws the coin icon inline.
  uint32_t textOffset = 0;
  uint32_t textLength = 0;
  float fontSize = 32.0f;  // pixels per em
  HAlign halign = HAlign::Center;
  VAlign valign = VAlign::Middle;
  bool bold = false;
  bool wrap = false;        // break lines at spaces to fit rect.w
  bool shrinkToFit = false;  // scale the font down until the text fits rect
  // A button that is not interactable draws dimmed.
  bool dimmed = false;
  // Pixels outside clipRect are not drawn (masks, scroll views).
  bool clipped = false;
  UiRect clipRect;
};

// The sprites' pictures: a square RGBA image (premultiplied alpha) owned by the extractor; the
// renderer uploads it again when its revision changes.
struct PictureImage {
  const uint8_t* rgba = nullptr;
  int size = 0;
  uint32_t revision = 0;
};

// Where a frame goes in the drawable, in pixels from the bottom-left corner. Empty: all of it.
struct Viewport {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Viewport&) const = default;
};

struct FrameDesc {
  CameraDesc camera;
  LightDesc light;
  FogDesc fog;
  SkyDesc sky;
  std::vector<ShapeInstance> shapes;
  // Empty, or one per shape: the listed object it belongs to (1..), 0 for none. Only the
  // visibility passes read it.
  std::vector<uint32_t> owners;
  std::vector<Particle> particles;
  std::vector<UiItem> ui;  // drawn in order, later on top
  PictureImage pictures;
  std::string textArena;

  void clear() {
    shapes.clear();
    owners.clear();
    particles.clear();
    ui.clear();
    textArena.clear();
  }

  UiItem& addText(const UiItem& base, std::string_view text) {
    UiItem& it = ui.emplace_back(base);
    it.kind = UiKind::Text;
    it.textOffset = static_cast<uint32_t>(textArena.size());
    it.textLength = static_cast<uint32_t>(text.size());
    textArena.append(text);
    return it;
  }

  std::string_view text(const UiItem& it) const {
    if (size_t(it.textOffset) + it.textLength > textArena.size()) return {};
    return std::string_view(textArena).substr(it.textOffset, it.textLength);
  }
};

}  // namespace plat
