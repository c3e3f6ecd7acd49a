/*
 * Holds the GLSL of the renderer's passes and the text that turns each body into a complete
 * shader. Bodies carry no version line; shaderSource() puts version, precision and defines in
 * front of them. The ShaderPair constants at the end join a vertex and a fragment body under a
 * name, and their defines pick a variant of a shared body. Work is moved from fragments to
 * vertices where it can be, so the mesh and sky fragment shaders only write out an interpolated
 * colour.
 */
#include "platform/gl/Shaders.h"

namespace plat {

// The order is fixed: GLSL wants #version before anything else, and the defines must precede the
// body whose #ifdefs test them. The float precision line is required in ES fragment shaders, which
// have no default for it. A null defines adds nothing.
std::string shaderSource(const char* body, bool gles, const char* defines) {
  std::string s = gles ? "#version 300 es\n" : "#version 330 core\n";
  s += "precision highp float;\nprecision highp int;\n";
  if (defines) s += defines;
  s += body;
  return s;
}

namespace {

// The model matrix arrives as four instanced columns and the normal matrix as three. uLightDir
// points from the light towards the scene and is used at the length given, so it must be a unit
// vector or the diffuse term scales with it. Fog goes by distance from the camera, not by depth:
// with start 10 and end 50, a vertex 20 away keeps (50 - 20) / 40 = 0.75 of its own colour. The
// 1e-4 floor prevents a division by zero when start and end are equal.
const char* kMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec3 iNormal0;
layout(location = 7) in vec3 iNormal1;
layout(location = 8) in vec3 iNormal2;
layout(location = 9) in vec4 iColor;
uniform mat4 uView;
uniform mat4 uProj;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform vec3 uFog;  // start, end, enabled
// Opaque shapes pass no alpha on: a software rasteriser interpolates every component of every
// varying at every pixel, and the colour is most of what the 3D pass interpolates.
#ifdef OPAQUE
out vec3 vColor;
#else
out vec4 vColor;
#endif
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 viewPos = uView * (model * vec4(aPos, 1.0));
  gl_Position = uProj * viewPos;
#ifdef FLAT_COLOR
  // The id pass: the instance colour is an object's number, unlit and unfogged.
#ifdef OPAQUE
  vColor = iColor.rgb;
#else
  vColor = iColor;
#endif
  return;
#endif
  // Diffuse light per vertex: the shapes are flat-faced or smooth, and a software rasteriser
  // pays for every per-pixel instruction.
  vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
  float diffuse = max(dot(n, -uLightDir), 0.0);
  vec3 c = iColor.rgb * (uAmbient + uLightColor * diffuse);
  // Fog per vertex too: the plane is a grid fine enough that the blend looks the same.
  if (uFog.z > 0.5) {
    float f = clamp((uFog.y - length(viewPos.xyz)) / max(uFog.y - uFog.x, 1e-4), 0.0, 1.0);
    c = mix(uFogColor, c, f);
  }
#ifdef OPAQUE
  vColor = c;
#else
  vColor = vec4(c, iColor.a);
#endif
}
)";

// The cheapest fragment there is: everything was worked out per vertex.
const char* kMeshFs = R"(
#ifdef OPAQUE
in vec3 vColor;
#else
in vec4 vColor;
#endif
layout(location = 0) out vec4 fragColor;
void main() {
#ifdef OPAQUE
  fragColor = vec4(vColor, 1.0);
#else
  fragColor = vColor;
#endif
}
)";

// A quad over the view as a 4-vertex strip; the gradient is linear in y, so the colour is
// interpolated from the corners exactly.
// uFloor: the quad's lower edge (normalised y); the rows below it are covered anyway.
const char* kSkyVs = R"(
uniform vec4 uBottom;
uniform vec4 uTop;
uniform float uFloor;
out vec4 vColor;
void main() {
  vec2 p = vec2((gl_VertexID & 1) == 1 ? 1.0 : -1.0, gl_VertexID >= 2 ? 1.0 : uFloor);
  vColor = mix(uBottom, uTop, p.y * 0.5 + 0.5);
  gl_Position = vec4(p, 1.0, 1.0);  // the far plane
}
)";

// kSkyVs mixes the colour by each corner's own height, so raising uFloor cuts the quad without
// shifting the gradient: at a floor of 0 the lower corners already hold the half-way colour.
const char* kSkyFs = R"(
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
  fragColor = vColor;
}
)";

// The offscreen 3D pass stretched over the view.
const char* kPresentVs = R"(
out vec2 vUv;
void main() {
  vec2 p = vec2((gl_VertexID & 1) == 1 ? 1.0 : -1.0, gl_VertexID >= 2 ? 1.0 : -1.0);
  vUv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// The stored alpha is ignored and 1 written, so whatever blending left in the offscreen alpha does
// not reach the view.
const char* kPresentFs = R"(
in vec2 vUv;
uniform sampler2D uImage;
layout(location = 0) out vec4 fragColor;
void main() {
  fragColor = vec4(texture(uImage, vUv).rgb, 1.0);
}
)";

// The corner is added after the view transform, along the camera's own axes, which keeps the quad
// facing the screen however the camera turns. Corners at ±0.5 make iPosSize.w the full edge length
// and bring vUv to ±1, the range the fragment shader's disc expects. Fog tints the colour only;
// alpha passes through unchanged.
const char* kParticleVs = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPosSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uView;
uniform mat4 uProj;
out vec2 vUv;
uniform vec3 uFogColor;
uniform vec3 uFog;
out vec4 vColor;
void main() {
  vec4 viewPos = uView * vec4(iPosSize.xyz, 1.0);
  viewPos.xy += aCorner * iPosSize.w;
  gl_Position = uProj * viewPos;
  vUv = aCorner * 2.0;
  vColor = iColor;
  if (uFog.z > 0.5) {
    float f = clamp((uFog.y - length(viewPos.xyz)) / max(uFog.y - uFog.x, 1e-4), 0.0, 1.0);
    vColor.rgb = mix(uFogColor, iColor.rgb, f);
  }
}
)";

// Cuts a round dot from the quad, fading over the outer quarter of its radius: alpha is full up to
// r = 0.75, 0.4 of it at r = 0.9, and gone at 1. Discarding the empty corners spares them the
// blend and any depth write.
const char* kParticleFs = R"(
in vec2 vUv;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
  float r = length(vUv);
  float a = vColor.a * clamp((1.0 - r) * 4.0, 0.0, 1.0);
  if (a <= 0.0) discard;
  fragColor = vec4(vColor.rgb, a);
}
)";

// Positions are view pixels counted from the bottom left: at a width of 1080, x = 270 lands at
// -0.5. Every quad has z = 0, so depth cannot sort them and draw order decides. The flat outputs
// take one vertex's value for the whole triangle, so all corners of a quad must carry the same
// parameters, size and clip.
const char* kUiVs = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aParams;
layout(location = 4) in vec4 aSize;
layout(location = 5) in vec4 aClip;
uniform vec2 uScreen;  // the view's size in pixels
out vec2 vUv;
out vec4 vColor;
flat out vec4 vParams;
flat out vec4 vSize;
flat out vec4 vClip;
void main() {
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
  vUv = aUv;
  vColor = aColor;
  vParams = aParams;
  vSize = aSize;
  vClip = aClip;
}
)";

// Edges are softened over one pixel by turning a distance in pixels into coverage. A bar filled to
// 0.25 of 200 pixels is solid up to 49.5 and gone at 50.5. The radial fill multiplies the angle
// left by the distance from the centre, giving an arc length, so its edge stays equally soft at
// every radius. vParams.w packs the start edge (0 left, 1 right, 2 bottom, 3 top) plus 4 for
// clockwise: 6 is clockwise from the bottom. The corner radius is capped at half the shorter side,
// and pictures with zero alpha skip the division.
const char* kUiFs = R"(
in vec2 vUv;
in vec4 vColor;
flat in vec4 vParams;
flat in vec4 vSize;
flat in vec4 vClip;
uniform sampler2D uAtlas;
uniform sampler2D uPictures;
uniform vec2 uOrigin;  // the view's corner in the drawable: clip rectangles are view pixels
uniform vec2 uSdf;  // on-edge value, distance scale (0..255 units per atlas pixel)
layout(location = 0) out vec4 fragColor;

const float kTau = 6.2831853;

// A gold coin with a rim, an engraved ring and a highlight; alpha is its disc.
vec4 coin(vec2 uv, vec2 size) {
  float half_ = 0.5 * min(size.x, size.y);
  vec2 p = (uv * size - 0.5 * size) / half_;
  float px = 1.0 / half_;
  float r = length(p);
  vec3 rim = vec3(0.80, 0.50, 0.06);
  vec3 face = vec3(1.00, 0.80, 0.20);
  vec3 engraved = vec3(0.86, 0.60, 0.10);
  vec3 col = mix(rim, face, clamp((0.80 - r) / px + 0.5, 0.0, 1.0));
  float ring = clamp(1.5 - abs(r - 0.60) / px, 0.0, 1.0) * step(r, 0.8);
  col = mix(col, engraved, ring);
  float shine = clamp(1.0 - length(p - vec2(-0.30, 0.32)) / 0.42, 0.0, 1.0);
  col += vec3(0.30) * shine * shine;
  col *= 1.0 - 0.18 * clamp(p.x * 0.5 - p.y * 0.5, 0.0, 1.0) * step(0.8, r);
  return vec4(col, clamp((1.0 - r) / px + 0.5, 0.0, 1.0));
}

// UI_PASS picks the work: 0 panel (rounded corners, bar fills), 1 panel with a radial fill,
// 2 glyph, 3 coin, 4 picture, 5 flat colour.
void main() {
#ifdef UI_CLIP
  // Only turned quads that cross their clip rectangle; the others were cut to it.
  vec2 fc = gl_FragCoord.xy - uOrigin;
  if (fc.x < vClip.x || fc.y < vClip.y || fc.x > vClip.z || fc.y > vClip.w) discard;
#endif
  vec4 c = vColor;
#if UI_PASS == 5
  fragColor = c;
  return;
#elif UI_PASS == 2
  float d = (texture(uAtlas, vUv).r * 255.0 - uSdf.x) / uSdf.y * vSize.w;
  c.a *= clamp(d + 0.5, 0.0, 1.0);
#elif UI_PASS == 3
  c *= coin(vUv, vSize.xy);
#elif UI_PASS == 4
  // Premultiplied in the texture, so filtered edges carry no dark fringe.
  vec4 t = texture(uPictures, vUv);
  c.rgb *= t.a > 0.0 ? t.rgb / t.a : vec3(0.0);
  c.a *= t.a;
#else
  vec2 size = vSize.xy;
  vec2 p = vUv * size;
  float radius = min(vSize.z, 0.5 * min(size.x, size.y));
  if (radius > 0.0) {
    vec2 q = abs(p - 0.5 * size) - (0.5 * size - radius);
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
    c.a *= clamp(0.5 - d, 0.0, 1.0);
  }
  int method = int(vParams.y + 0.5);
  float amount = clamp(vParams.z, 0.0, 1.0);
  int origin = int(vParams.w + 0.5);
  bool clockwise = origin >= 4;
  origin -= clockwise ? 4 : 0;
#if UI_PASS == 1
  vec2 d = p - 0.5 * size;
  vec2 s = origin == 0 ? vec2(-1.0, 0.0)
         : origin == 1 ? vec2(1.0, 0.0)
         : origin == 2 ? vec2(0.0, -1.0) : vec2(0.0, 1.0);
  float a = atan(s.x * d.y - s.y * d.x, dot(s, d));  // counter-clockwise from s
  if (clockwise) a = -a;
  if (a < 0.0) a += kTau;
  c.a *= clamp((amount * kTau - a) * length(d) + 0.5, 0.0, 1.0);
#else
  if (method == 1) {
    float t = origin == 1 ? size.x - p.x : p.x;
    c.a *= clamp(amount * size.x - t + 0.5, 0.0, 1.0);
  } else if (method == 2) {
    float t = origin == 3 ? size.y - p.y : p.y;
    c.a *= clamp(amount * size.y - t + 0.5, 0.0, 1.0);
  }
#endif
#endif
  if (c.a <= 0.002) discard;
  fragColor = c;
}
)";

}  // namespace

// Without defines the instance's alpha reaches the fragment, as blended shapes need.
const ShaderPair kMeshShader{"mesh", kMeshVs, kMeshFs};
// Both stages must be built with the define: vColor is a vec3 with it and a vec4 without, and a
// mismatch would not link.
const ShaderPair kOpaqueMeshShader{"opaque mesh", kMeshVs, kMeshFs, "#define OPAQUE 1\n"};
// All vertices of an instance hold the same colour, so interpolation leaves the object's number
// intact, and the alpha written is 1.
const ShaderPair kFlatMeshShader{"flat mesh", kMeshVs, kMeshFs, "#define FLAT_COLOR 1\n#define OPAQUE 1\n"};
const ShaderPair kSkyShader{"sky", kSkyVs, kSkyFs};
const ShaderPair kParticleShader{"particle", kParticleVs, kParticleFs};
// The position in the list equals UI_PASS, so entry 2 is the glyph program. A new pass needs the
// same place here, in kUiClipShaders and in the #if chain of kUiFs.
const ShaderPair kUiShaders[] = {
    {"ui panel", kUiVs, kUiFs, "#define UI_PASS 0\n"}, {"ui radial", kUiVs, kUiFs, "#define UI_PASS 1\n"},
    {"ui glyph", kUiVs, kUiFs, "#define UI_PASS 2\n"},  {"ui coin", kUiVs, kUiFs, "#define UI_PASS 3\n"},
    {"ui picture", kUiVs, kUiFs, "#define UI_PASS 4\n"}, {"ui flat", kUiVs, kUiFs, "#define UI_PASS 5\n"}};
// Same order as kUiShaders, so one pass index serves both lists. These add a test and possible
// discard at every fragment, a cost the plain programs avoid.
const ShaderPair kUiClipShaders[] = {
    {"ui panel clipped", kUiVs, kUiFs, "#define UI_PASS 0\n#define UI_CLIP 1\n"},
    {"ui radial clipped", kUiVs, kUiFs, "#define UI_PASS 1\n#define UI_CLIP 1\n"},
    {"ui glyph clipped", kUiVs, kUiFs, "#define UI_PASS 2\n#define UI_CLIP 1\n"},
    {"ui coin clipped", kUiVs, kUiFs, "#define UI_PASS 3\n#define UI_CLIP 1\n"},
    {"ui picture clipped", kUiVs, kUiFs, "#define UI_PASS 4\n#define UI_CLIP 1\n"},
    {"ui flat clipped", kUiVs, kUiFs, "#define UI_PASS 5\n#define UI_CLIP 1\n"}};
// Reads no vertex attributes, like the sky: gl_VertexID 0 to 3 gives lower left, lower right,
// upper left and upper right, so it must be drawn as a strip of four vertices.
const ShaderPair kPresentShader{"present", kPresentVs, kPresentFs};

}  // namespace plat
