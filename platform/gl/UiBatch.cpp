#include "platform/gl/UiBatch.h"

#include <algorithm>
#include <cmath>

namespace plat {

void UiBatch::pushQuad(const UiItem& item, glm::vec4 color, float x0, float y0, float x1,
                       float y1, glm::vec2 uv0, glm::vec2 uv1, glm::vec4 params, glm::vec4 size) {
  const auto mode = UiMode(int(params.x + 0.5f));
  UiPass pass = UiPass::Solid;
  switch (mode) {
    case UiMode::Glyph: pass = UiPass::Glyph; break;
    case UiMode::Coin: pass = UiPass::Coin; break;
    case UiMode::Picture: pass = UiPass::Picture; break;
    case UiMode::Solid:
      // A radial fill that is not full needs the angle; everything else is the plain panel.
      pass = int(params.y + 0.5f) == int(FillMethod::Radial360) && params.z < 1.0f ? UiPass::Radial : UiPass::Solid;
      break;
  }
  pushQuad(item, color, x0, y0, x1, y1, uv0, uv1, params, size, pass);
}

void UiBatch::pushQuad(const UiItem& item, glm::vec4 color, float x0, float y0, float x1,
                       float y1, glm::vec2 uv0, glm::vec2 uv1, glm::vec4 params, glm::vec4 size,
                       UiPass pass) {
  glm::vec4 clip = item.clipped ? glm::vec4(item.clipRect.x, item.clipRect.y,
                                            item.clipRect.x + item.clipRect.w,
                                            item.clipRect.y + item.clipRect.h)
                                : glm::vec4(-1e9f, -1e9f, 1e9f, 1e9f);
  bool clipTest = false;
  if (item.clipped && item.rotation == 0.0f) {
    // Cut to the clip rectangle, with the coordinates across it kept: a test in the shader
    // would cost every pixel of every quad a software rasteriser draws.
    const float cx0 = std::max(x0, clip.x), cy0 = std::max(y0, clip.y);
    const float cx1 = std::min(x1, clip.z), cy1 = std::min(y1, clip.w);
    if (cx0 >= cx1 || cy0 >= cy1) return;  // wholly outside
    const glm::vec2 span = uv1 - uv0;
    const glm::vec2 a((cx0 - x0) / (x1 - x0), (cy0 - y0) / (y1 - y0));
    const glm::vec2 b((cx1 - x0) / (x1 - x0), (cy1 - y0) / (y1 - y0));
    const glm::vec2 cut0 = uv0 + span * a, cut1 = uv0 + span * b;
    uv0 = cut0;
    uv1 = cut1;
    x0 = cx0;
    y0 = cy0;
    x1 = cx1;
    y1 = cy1;
  }
  glm::vec2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  glm::vec2 uvs[4] = {uv0, {uv1.x, uv0.y}, uv1, {uv0.x, uv1.y}};
  if (item.rotation != 0.0f) {
    glm::vec2 pivot(item.rect.x + item.pivot.x * item.rect.w,
                    item.rect.y + item.pivot.y * item.rect.h);
    float c = std::cos(item.rotation), s = std::sin(item.rotation);
    for (glm::vec2& p : corners) {
      glm::vec2 d = p - pivot;
      p = pivot + glm::vec2(c * d.x - s * d.y, s * d.x + c * d.y);
    }
    if (item.clipped) {
      // A turned quad is tested pixel by pixel, unless it lies wholly inside or outside.
      glm::vec2 lo = corners[0], hi = corners[0];
      for (const glm::vec2& p : corners) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
      }
      if (hi.x <= clip.x || hi.y <= clip.y || lo.x >= clip.z || lo.y >= clip.w) return;
      clipTest = lo.x < clip.x || lo.y < clip.y || hi.x > clip.z || hi.y > clip.w;
    }
  }
  const auto quad = uint32_t(vertices_.size() / 4);
  const bool opaque = pass == UiPass::Flat && color.a >= 1.0f;
  if (!runs_.empty() && runs_.back().pass == pass && runs_.back().clipTest == clipTest &&
      runs_.back().opaque == opaque) {
    ++runs_.back().quadCount;
  } else {
    runs_.push_back({pass, quad, 1, clipTest, opaque});
  }
  for (int k = 0; k < 4; ++k) vertices_.push_back({corners[k], uvs[k], color, params, size, clip});
}

void UiBatch::pushPanel(const UiItem& item, glm::vec4 color, glm::vec4 params) {
  const UiRect& r = item.rect;
  const glm::vec4 size(r.w, r.h, item.cornerRadius, 0);
  const float x0 = r.x, y0 = r.y, x1 = r.x + r.w, y1 = r.y + r.h;
  // A fill that is not whole, or a turned panel, keeps the one quad and its shader.
  const bool partFill = item.fill != FillMethod::None && item.fillAmount < 1.0f;
  if (partFill || item.rotation != 0.0f) {
    pushQuad(item, color, x0, y0, x1, y1, {0, 0}, {1, 1}, params, size);
    return;
  }
  // Square corners: the shader does nothing to the quad's pixels.
  const float radius = std::min(item.cornerRadius, 0.5f * std::min(r.w, r.h));
  if (radius <= 0.0f) {
    pushQuad(item, color, x0, y0, x1, y1, {0, 0}, {1, 1}, params, size, UiPass::Flat);
    return;
  }
  // The inside: a pixel in from the straight edges and the radius in from the rounded ends,
  // where the shader's coverage is whole. The middle column is cut into top edge, inside and
  // bottom edge; the columns at either end keep the shader.
  const float m = std::max(radius, 1.0f);
  if (r.w <= 2.0f * m || r.h <= 2.0f) {
    pushQuad(item, color, x0, y0, x1, y1, {0, 0}, {1, 1}, params, size);
    return;
  }
  const float ax = x0 + m, bx = x1 - m, ay = y0 + 1.0f, by = y1 - 1.0f;
  auto uv = [&](float x, float y) { return glm::vec2((x - x0) / r.w, (y - y0) / r.h); };
  auto part = [&](float qx0, float qy0, float qx1, float qy1, UiPass pass) {
    pushQuad(item, color, qx0, qy0, qx1, qy1, uv(qx0, qy0), uv(qx1, qy1), params, size, pass);
  };
  part(x0, y0, ax, y1, UiPass::Solid);
  part(ax, y0, bx, ay, UiPass::Solid);
  part(ax, ay, bx, by, UiPass::Flat);
  part(ax, by, bx, y1, UiPass::Solid);
  part(bx, y0, x1, y1, UiPass::Solid);
}

void UiBatch::build(const FrameDesc& frame, FontAtlas& atlas) {
  vertices_.clear();
  runs_.clear();
  for (const UiItem& item : frame.ui) {
    glm::vec4 color = item.dimmed ? dimmedColor(item.color) : item.color;
    if (color.a <= 0.0f) continue;
    const UiRect& r = item.rect;
    switch (item.kind) {
      case UiKind::Panel:
      case UiKind::Image: {
        if (r.w <= 0 || r.h <= 0) break;
        if (item.fill != FillMethod::None && item.fillAmount <= 0.0f) break;
        if (item.picture) {
          const glm::vec4 t = item.pictureUv;
          pushQuad(item, color, r.x, r.y, r.x + r.w, r.y + r.h, {t.x, t.y}, {t.z, t.w},
                   {float(UiMode::Picture), 0, 1, 0}, {r.w, r.h, 0, 0});
          break;
        }
        float origin = float(item.fillOrigin) + (item.fillClockwise ? 4.0f : 0.0f);
        pushPanel(item, color, {float(UiMode::Solid), float(item.fill), item.fillAmount, origin});
        break;
      }
      case UiKind::Icon:
        if (r.w <= 0 || r.h <= 0) break;
        pushQuad(item, color, r.x, r.y, r.x + r.w, r.y + r.h, {0, 0}, {1, 1},
                 {float(UiMode::Coin), 0, 1, 0}, {r.w, r.h, 0, 0});
        break;
      case UiKind::Text: {
        quads_.clear();
        TextStyle style{item.fontSize, item.halign, item.valign, item.bold, item.wrap,
                        item.shrinkToFit};
        TextResult res = layout_.layout(atlas, frame.text(item), r, style, quads_);
        const float pxPerAtlas = res.fontSize / FontAtlas::kBakeSize;
        // Inline icons keep their own colours; the label's alpha and dimming still apply.
        glm::vec4 iconColor(1, 1, 1, item.color.a);
        if (item.dimmed) iconColor = dimmedColor(iconColor);
        for (const TextQuad& q : quads_) {
          float w = q.x1 - q.x0, h = q.y1 - q.y0;
          if (q.icon) {
            pushQuad(item, iconColor, q.x0, q.y0, q.x1, q.y1, {0, 0}, {1, 1},
                     {float(UiMode::Coin), 0, 1, 0}, {w, h, 0, 0});
          } else {
            // The atlas pads a glyph with its distance range, and a pixel past half a pixel
            // outside the outline shows nothing: the quad stops a pixel out, since a software
            // rasteriser shades every pixel a quad covers.
            const float inset = std::min(std::max(0.0f, float(FontAtlas::kPadding) * pxPerAtlas - 1.0f),
                                         0.25f * std::min(std::abs(w), std::abs(h)));
            const float ix = w > 0 ? inset : -inset, iy = h > 0 ? inset : -inset;
            const float du = ix != 0 ? (q.u1 - q.u0) / w : 0, dv = iy != 0 ? (q.v1 - q.v0) / h : 0;
            pushQuad(item, color, q.x0 + ix, q.y0 + iy, q.x1 - ix, q.y1 - iy,
                     {q.u0 + du * ix, q.v0 + dv * iy}, {q.u1 - du * ix, q.v1 - dv * iy},
                     {float(UiMode::Glyph), 0, 1, 0}, {w - 2 * ix, h - 2 * iy, 0, pxPerAtlas});
          }
        }
        break;
      }
    }
  }
}

}  // namespace plat
