/*
 * Flattens one frame of the scene into plain lists in draw-ready units: world matrices for shapes,
 * pixels for the UI. Each extract() starts by clearing the FrameDesc, then reads camera and
 * settings, walks the registry for labels, shapes and particles, and ends with the UI and the
 * picture atlas. The owner table filled by setOwners() stays in force across extracts until it is
 * set again. The UI is laid out on a screen 540 points wide, and a single factor takes points to
 * pixels.
 */
#include "platform/gl/SceneExtract.h"

#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SceneSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace plat {

namespace {

// Shapes without a case of their own become boxes. Composite would too, which is why extract()
// skips it before calling this.
ShapeKind kindOf(eng::MeshShape s) {
  switch (s) {
    case eng::MeshShape::Capsule: return ShapeKind::Capsule;
    case eng::MeshShape::Cylinder: return ShapeKind::Cylinder;
    case eng::MeshShape::Sphere: return ShapeKind::Sphere;
    case eng::MeshShape::Plane: return ShapeKind::Plane;
    case eng::MeshShape::Cone: return ShapeKind::Cone;
    case eng::MeshShape::Wedge: return ShapeKind::Wedge;
    case eng::MeshShape::Torus: return ShapeKind::Torus;
    default: return ShapeKind::Box;
  }
}

// The engine's plane is 1 x 1; the renderer's unit plane is 10 x 10.
const glm::mat4 kPlaneFix = glm::scale(glm::mat4(1.f), glm::vec3(0.1f, 1.f, 0.1f));

// The walk starts at the object itself, so a label placed on the canvas object counts as inside
// it.
bool underCanvas(const eng::GameObject& o) {
  for (const eng::Transform* t = &o.transform; t; t = t->parent())
    if (t->gameObject().GetComponent<eng::Canvas>()) return true;
  return false;
}

// The nearest button at or above the graphic decides alone: an enabled button inside a disabled
// one is not dimmed.
bool dimmedButton(const eng::Graphic& g) {
  for (const eng::Transform* t = &g.transform(); t; t = t->parent())
    if (const auto* b = t->gameObject().GetComponent<eng::Button>()) return !b->interactable;
  return false;
}

// Relies on TextAlign running row by row, three columns to a row: value 5 gives column 5 % 3 = 2,
// right, and in vAlign row 5 / 3 = 1, middle.
HAlign hAlign(eng::TextAlign a) {
  const int i = static_cast<int>(a) % 3;
  return i == 0 ? HAlign::Left : (i == 1 ? HAlign::Center : HAlign::Right);
}
VAlign vAlign(eng::TextAlign a) {
  const int i = static_cast<int>(a) / 3;
  return i == 0 ? VAlign::Top : (i == 1 ? VAlign::Middle : VAlign::Bottom);
}

// The engine numbers origins per fill method; the renderer names the edge.
FillOrigin fillOriginOf(eng::FillMethod m, int origin) {
  switch (m) {
    case eng::FillMethod::Vertical: return origin == 1 ? FillOrigin::Top : FillOrigin::Bottom;
    case eng::FillMethod::Radial360: {
      static constexpr FillOrigin radial[] = {FillOrigin::Bottom, FillOrigin::Right, FillOrigin::Top, FillOrigin::Left};
      // The clamp keeps the table lookup in range: an origin of 7 reads entry 3, Left.
      return radial[std::clamp(origin, 0, 3)];
    }
    default: return origin == 1 ? FillOrigin::Right : FillOrigin::Left;
  }
}

}  // namespace

// Null entries are skipped but still use up their number, so the numbers match the caller's list:
// with the second of three null, the third is still 3. An object listed twice keeps its first
// number. Later extracts only compare these pointers, so the list has to be set again when the
// objects are replaced.
void FrameExtractor::setOwners(const std::vector<const eng::Transform*>& objects) {
  owners_.clear();
  for (size_t i = 0; i < objects.size(); ++i)
    if (objects[i]) owners_.emplace(objects[i], uint32_t(i + 1));
}

void FrameExtractor::extract(eng::Engine& e, int width, int height, FrameDesc& out) {
  out.clear();
  // A zero height, as a minimised window may report, would divide by zero; it counts as square.
  const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.f;
  if (eng::Camera* cam = eng::Camera::main(e.scene)) {
    out.camera.view = cam->viewMatrix();
    out.camera.projection = cam->projection(aspect);
    out.sky.clearColor = cam->clearColor;
  }
  if (eng::SceneSettings* ss = eng::SceneSettings::find(e.scene)) {
    out.light.direction = ss->lightDirection;
    out.light.color = glm::vec3(ss->lightColor);
    out.light.ambient = glm::vec3(ss->ambientLight);
    out.fog.enabled = ss->fog;
    out.fog.color = glm::vec3(ss->fogColor);
    out.fog.start = ss->fogStart;
    out.fog.end = ss->fogEnd;
    out.sky.enabled = true;
    out.sky.bottom = ss->skyBottom();
    out.sky.top = ss->skyTop();
  } else {
    out.sky.enabled = false;
  }
  eng::Camera* cam = eng::Camera::main(e.scene);
  // Labels outside any canvas stand in the world (floating coin texts, signs): drawn over the
  // scene at their projected place, after the canvas items.
  labels3d_.clear();
  // The registry's sets hold the enabled components on active objects, in scene order: the
  // walk visits only what draws, however many other objects the scene holds.
  eng::Registry& reg = e.scene.registry();
  if (cam)
    reg.track<eng::Text>().forEach([&](eng::Component* c) {
      auto* t = static_cast<eng::Text*>(c);
      if (!underCanvas(t->gameObject())) labels3d_.push_back(t);
    });
  reg.track<eng::MeshRenderer>().forEach([&](eng::Component* c) {
    auto* r = static_cast<eng::MeshRenderer*>(c);
    // Skipped before the emplace below, so no empty shape is left in the list.
    if (r->shape == eng::MeshShape::Composite || !r->isDrawn()) return;
    ShapeInstance& s = out.shapes.emplace_back();
    s.kind = kindOf(r->shape);
    s.model = r->transform().localToWorld();
    // Multiplied on the right, so the plane shrinks before its own transform applies: 10 x 0.1 = 1
    // unit at scale 1.
    if (r->shape == eng::MeshShape::Plane) s.model = s.model * kPlaneFix;
    s.color = r->drawColor();
    // One owner is pushed for each shape, keeping owners and shapes index for index. The climb
    // stops at the nearest listed ancestor, and 0 marks a shape that has none.
    if (!owners_.empty()) {
      uint32_t owner = 0;
      for (const eng::Transform* t = &r->transform(); t && !owner; t = t->parent())
        if (auto it = owners_.find(t); it != owners_.end()) owner = it->second;
      out.owners.push_back(owner);
    }
  });
  reg.track<eng::ParticleSystem>().forEach([&](eng::Component* c) {
    for (const eng::Particle& p : static_cast<eng::ParticleSystem*>(c)->particles())
      out.particles.push_back({p.position, p.size, p.color});
  });
  // The UI in points of a screen 540 wide, the canvas's reference width, scaled to the pixels.
  const glm::vec2 points(540.f, 540.f / aspect);
  e.ui.setScreenSize(points);
  const float px = static_cast<float>(width) / points.x;
  if (cam) {
    const glm::vec2 screen(static_cast<float>(width), static_cast<float>(height));
    for (eng::Text* t : labels3d_) {
      const glm::vec3 p = cam->WorldToScreenPoint(t->transform().position(), screen);
      if (p.z <= 0.f) continue;  // behind the camera
      UiItem it;
      // The box is centred on the projected point. At px = 2, a label of size 20 gets 800 x 64
      // pixels.
      const float w = 400.f * px, h = t->fontSize * 1.6f * px;
      it.rect = {p.x - w * 0.5f, p.y - h * 0.5f, w, h};
      it.color = t->color;
      it.fontSize = t->fontSize * px;
      it.bold = t->bold;
      out.addText(it, t->text);
    }
  }
  for (const eng::UIDrawItem& d : e.ui.drawList()) {
    UiItem it;
    it.rect = {d.rect.min.x * px, d.rect.min.y * px, d.rect.width() * px, d.rect.height() * px};
    it.color = d.graphic->color;
    it.dimmed = dimmedButton(*d.graphic);
    if (auto* t = dynamic_cast<eng::Text*>(d.graphic)) {
      // The item's own scale goes into the font size too, so text grows with its element.
      it.fontSize = t->fontSize * d.scale.y * px;
      it.halign = hAlign(t->alignment);
      it.valign = vAlign(t->alignment);
      it.bold = t->bold;
      it.shrinkToFit = true;
      out.addText(it, t->text);
      continue;
    }
    auto* img = dynamic_cast<eng::Image*>(d.graphic);
    if (!img) continue;
    it.kind = UiKind::Image;
    const eng::Sprite* sp = img->sprite.get();
    // If the atlas cannot supply the picture, the code falls through to the plain shape below. A
    // picture takes its rectangle from drawRect() and skips the sprite's colour, corner radius and
    // fill.
    if (sp && !sp->layers.empty() && pictures_.find(sp->layers, sp->nativeSize, it.pictureUv)) {
      const eng::Rect r = img->drawRect(d.rect);
      it.rect = {r.min.x * px, r.min.y * px, r.width() * px, r.height() * px};
      it.picture = true;
      out.ui.push_back(it);
      continue;
    }
    const float shorter = std::min(it.rect.w, it.rect.h);
    if (sp) {
      it.color *= sp->color;
      switch (sp->shape) {
        case eng::SpriteShape::Rect: it.cornerRadius = 0; break;
        case eng::SpriteShape::Coin:
          it.kind = UiKind::Icon;
          it.icon = IconKind::Coin;
          break;
        case eng::SpriteShape::Circle:
        case eng::SpriteShape::Ring:
        case eng::SpriteShape::Star:
        // Half the shorter side rounds a square into a full disc; a 40 x 40 item gets a radius of
        // 20.
        case eng::SpriteShape::Hand: it.cornerRadius = shorter * 0.5f; break;
        // Here the sprite's radius is a share of the shorter side: 0.25 on a 200 x 80 panel gives
        // 20 pixels.
        default: it.cornerRadius = sp->cornerRadius * shorter; break;
      }
    }
    // The cast needs both FillMethod enums to keep the same values in the same order.
    it.fill = static_cast<FillMethod>(img->fillMethod);
    it.fillAmount = img->fillAmount();
    it.fillClockwise = img->fillClockwise;
    it.fillOrigin = fillOriginOf(img->fillMethod, img->fillOrigin);
    out.ui.push_back(it);
  }
  // Filled in last, after the lookups above, which may add pictures to the atlas. The frame gets a
  // pointer to the atlas's own pixels, so this extractor must outlive its use.
  out.pictures = {pictures_.pixels().data(), PictureAtlas::kSize, pictures_.revision()};
}

}  // namespace plat
