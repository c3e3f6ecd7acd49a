/*
 * Draws a frame description through OpenGL, on the desktop, on ES or in a browser. init loads the
 * GL functions and builds the programs, meshes, buffers and font atlas. draw then renders the
 * scene either into an offscreen target that is stretched onto the window or straight to the
 * window, and lays the UI on top. Within a scene prepareShapes must run before drawShapes: it
 * sorts the shapes into batches and fills the instance buffer and batchStart_, which drawShapes
 * reads. viewportHeight_ must be set before both, since culling and mesh detail depend on it.
 * measureVisibility reuses the same shape and UI passes, with owner colours, to count pixels per
 * object.
 */
#include "platform/gl/Renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <cstdlib>
#include <string_view>
#include <utility>

#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/gl/Meshes.h"
#include "platform/gl/Png.h"
#include "platform/gl/Shaders.h"
#include "platform/gl/SkyCover.h"

namespace plat {
namespace {

// GL takes a byte offset into the bound buffer through a pointer-typed argument; the result is
// never a real address.
const void* offsetPtr(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Used when the config leaves the sample count open (negative) and the renderer is not a software
// one.
constexpr int kDefaultSamples = 4;

}  // namespace

// Matches on a substring because drivers put more text around the name. The search is case
// sensitive, hence both spellings of SwiftShader. A null name counts as hardware.
bool isSoftwareRenderer(const char* name) {
  if (!name) return false;
  for (const char* soft : {"llvmpipe", "softpipe", "SwiftShader", "swiftshader"})
    if (std::strstr(name, soft)) return true;
  return false;
}

// shutdown makes GL calls, so the context must still be current when a loaded renderer is
// destroyed.
Renderer::~Renderer() { shutdown(); }

// Every program is compiled and linked before any status is asked for: a driver (a browser's
// above all) may then build them side by side instead of one after another.
void Renderer::startProgram(const ShaderPair& pair, Program& out) {
  // Asks for no compile status: that query would wait for the driver. glShaderSource copies the
  // text, so src may go away when the lambda returns.
  auto compile = [&](GLenum type, const char* body) -> GLuint {
    std::string src = shaderSource(body, gles_, pair.defines);
    const char* text = src.c_str();
    GLuint s = gl_.CreateShader(type);
    gl_.ShaderSource(s, 1, &text, nullptr);
    gl_.CompileShader(s);
    return s;
  };
  // Both shader names stay in out, because finishProgram still needs them for the error log before
  // it deletes them.
  out.vs = compile(GL_VERTEX_SHADER, pair.vertex);
  out.fs = compile(GL_FRAGMENT_SHADER, pair.fragment);
  out.id = gl_.CreateProgram();
  gl_.AttachShader(out.id, out.vs);
  gl_.AttachShader(out.id, out.fs);
  gl_.LinkProgram(out.id);
}

// Second half of startProgram, which must have filled out first. The link status query is where
// the wait for the driver happens. On failure the program is deleted and out.id is 0, so a zero id
// means there is nothing to use.
bool Renderer::finishProgram(const ShaderPair& pair, Program& out, std::string* error) {
  const GLuint p = out.id;
  GLint ok = 0;
  gl_.GetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok && error) {
    // The first stage that did not compile, else the link's own complaint.
    char log[2048] = {};
    const char* stage = "link";
    for (auto [s, name] : {std::pair{out.vs, "vertex"}, std::pair{out.fs, "fragment"}}) {
      GLint compiled = 0;
      gl_.GetShaderiv(s, GL_COMPILE_STATUS, &compiled);
      if (compiled) continue;
      gl_.GetShaderInfoLog(s, sizeof log, nullptr, log);
      stage = name;
      break;
    }
    // Still "link" only when both stages compiled, so the fault lies between them and the program
    // log has it. The string_view compares the text, not the addresses of the literals.
    if (stage == std::string_view("link")) gl_.GetProgramInfoLog(p, sizeof log, nullptr, log);
    *error = std::string("shader ") + pair.name + " (" + stage + "): " + log;
  }
  // Still attached to the program, so GL only marks the shaders for deletion and frees them along
  // with it.
  gl_.DeleteShader(out.vs);
  gl_.DeleteShader(out.fs);
  out.vs = out.fs = 0;
  if (!ok) {
    gl_.DeleteProgram(p);
    out.id = 0;
    return false;
  }
  // A uniform the program does not use gets location -1, and glUniform calls ignore that. This
  // lets one Program struct and the same setup code serve every shader.
  auto loc = [&](const char* n) { return gl_.GetUniformLocation(p, n); };
  out.view = loc("uView");
  out.proj = loc("uProj");
  out.lightDir = loc("uLightDir");
  out.lightColor = loc("uLightColor");
  out.ambient = loc("uAmbient");
  out.fogColor = loc("uFogColor");
  out.fog = loc("uFog");
  out.bottom = loc("uBottom");
  out.top = loc("uTop");
  out.floor = loc("uFloor");
  out.screen = loc("uScreen");
  out.origin = loc("uOrigin");
  out.image = loc("uImage");
  out.atlas = loc("uAtlas");
  out.sdf = loc("uSdf");
  out.pictures = loc("uPictures");
  return true;
}

bool Renderer::init(GlProcLoader loader, bool gles, const RendererConfig& config,
                    std::string* error) {
  // Makes a second init start from nothing: whatever an earlier one created is released while the
  // old function table is still in place.
  shutdown();
  gles_ = gles;
  const char* missing = nullptr;
  if (!loader || !gl_.load(loader, &missing)) {
    if (error) *error = std::string("gl: missing function ") + (missing ? missing : "loader");
    return false;
  }
  {
    // Pairs each source with the program it fills, so the two loops below can first start all of
    // them and then finish all of them.
    std::pair<const ShaderPair*, Program*> programs[] = {
        {&kMeshShader, &mesh_},         {&kOpaqueMeshShader, &opaque_}, {&kFlatMeshShader, &flat_},     {&kSkyShader, &sky_},           {&kParticleShader, &particle_},
        {&kPresentShader, &present_},   {&kUiShaders[0], &ui_[0]},      {&kUiShaders[1], &ui_[1]},
        {&kUiShaders[2], &ui_[2]},      {&kUiShaders[3], &ui_[3]},      {&kUiShaders[4], &ui_[4]},
        {&kUiShaders[5], &ui_[5]}};
    static_assert(kUiPassCount == 6, "every UI program is built");
    for (auto [pair, program] : programs) startProgram(*pair, *program);
    bool ok = true;
    // Goes on after a failure so that the remaining programs get their shaders released too. Only
    // the first failure writes error; later ones are passed null and cannot overwrite it.
    for (auto [pair, program] : programs)
      if (!finishProgram(*pair, *program, ok ? error : nullptr)) ok = false;
    if (!ok) {
      shutdown();
      return false;
    }
  }
  const auto* name = reinterpret_cast<const char*>(gl_.GetString(GL_RENDERER));
  rendererName_ = name ? name : "";
  software_ = isSoftwareRenderer(name);
  // A zero or positive msaa is taken as asked; a negative one means choose here: none on a
  // software renderer, kDefaultSamples elsewhere.
  samples_ = config.msaa >= 0 ? config.msaa : (software_ ? 0 : kDefaultSamples);
  if (samples_ > 0) {
    // Asking for more samples than the driver supports would make the renderbuffer storage calls
    // fail. With a request of 8 and a limit of 4, samples_ becomes 4.
    GLint most = 0;
    gl_.GetIntegerv(GL_MAX_SAMPLES, &most);
    samples_ = std::min(samples_, std::max(0, int(most)));
  }
  scale_ = 1.0f;

  gl_.GenBuffers(1, &instanceVbo_);
  // The mesh index is kind + level * kShapeKindCount, the same sum prepareShapes puts into the
  // batch key. With 8 kinds, index 19 would be kind 3 at level 2. The two places must agree.
  for (int k = 0; k < kMeshCount; ++k) {
    const auto kind = ShapeKind(k % kShapeKindCount);
    const int level = k / kShapeKindCount;
    // The skipped slots keep an empty Mesh. prepareShapes leaves the level at 0 for these kinds,
    // so the slots are never drawn.
    if (level > 0 && !hasDetail(kind)) continue;  // flat kinds draw with their one mesh
    MeshData data = makeShapeMesh(kind, kDetailSegments[level]);
    Mesh& m = meshes_[k];
    m.indexCount = int(data.indices.size());
    gl_.GenVertexArrays(1, &m.vao);
    gl_.BindVertexArray(m.vao);
    gl_.GenBuffers(1, &m.vbo);
    gl_.BindBuffer(GL_ARRAY_BUFFER, m.vbo);
    gl_.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(MeshVertex)),
                   data.vertices.data(), GL_STATIC_DRAW);
    gl_.EnableVertexAttribArray(0);
    gl_.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                            offsetPtr(offsetof(MeshVertex, position)));
    gl_.EnableVertexAttribArray(1);
    gl_.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                            offsetPtr(offsetof(MeshVertex, normal)));
    gl_.GenBuffers(1, &m.ibo);
    // The element buffer binding is stored in the bound vertex array, so this has to come after
    // BindVertexArray.
    gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    // Indices are 16 bits wide, as the GL_UNSIGNED_SHORT in drawShapes expects, so one mesh can
    // address at most 65536 vertices.
    gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(uint16_t)),
                   data.indices.data(), GL_STATIC_DRAW);
    // Slots 2 to 9 hold one Instance: four matrix columns, three normal matrix columns and the
    // colour. Divisor 1 advances them once per instance. Their pointers are set in drawShapes,
    // since the offset differs for each batch.
    for (GLuint a = 2; a <= 9; ++a) {
      gl_.EnableVertexAttribArray(a);
      gl_.VertexAttribDivisor(a, 1);
    }
  }

  // Holds no attributes. A core profile draws nothing without a bound vertex array, so the passes
  // that need no vertex data bind this one.
  gl_.GenVertexArrays(1, &emptyVao_);

  // The corners run around the square in order, as the triangle fan in drawParticles needs.
  const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
  gl_.GenVertexArrays(1, &particleVao_);
  gl_.BindVertexArray(particleVao_);
  gl_.GenBuffers(1, &particleCornerVbo_);
  gl_.BindBuffer(GL_ARRAY_BUFFER, particleCornerVbo_);
  gl_.BufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  gl_.EnableVertexAttribArray(0);
  gl_.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  gl_.GenBuffers(1, &particleVbo_);
  gl_.BindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  // Each particle is two vec4: position with size, then colour. The pointers stay valid when
  // stream enlarges the buffer, because the buffer keeps its name and only its storage changes.
  for (GLuint a = 1; a <= 2; ++a) {
    gl_.EnableVertexAttribArray(a);
    gl_.VertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, 2 * sizeof(glm::vec4),
                            offsetPtr((a - 1) * sizeof(glm::vec4)));
    gl_.VertexAttribDivisor(a, 1);
  }

  gl_.GenVertexArrays(1, &uiVao_);
  gl_.BindVertexArray(uiVao_);
  gl_.GenBuffers(1, &uiVbo_);
  gl_.BindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  struct Attr {
    GLint n;
    size_t offset;
  };
  // The position in this table is the attribute slot, so reordering rows changes which shader
  // input each field reaches.
  const Attr attrs[] = {{2, offsetof(UiVertex, pos)},    {2, offsetof(UiVertex, uv)},
                        {4, offsetof(UiVertex, color)},  {4, offsetof(UiVertex, params)},
                        {4, offsetof(UiVertex, size)},   {4, offsetof(UiVertex, clip)}};
  for (GLuint a = 0; a < 6; ++a) {
    gl_.EnableVertexAttribArray(a);
    gl_.VertexAttribPointer(a, attrs[a].n, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                            offsetPtr(attrs[a].offset));
  }
  gl_.GenBuffers(1, &uiIbo_);
  gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
  // Unbinds the UI vertex array so that a later element buffer binding cannot replace the one it
  // has just recorded.
  gl_.BindVertexArray(0);

  std::string fontError;
  // A missing font is not fatal: init carries on with atlasTex_ at 0 and only the message tells of
  // it.
  if (atlas_.load(config.regularFont, config.boldFont, &fontError)) {
    gl_.GenTextures(1, &atlasTex_);
    gl_.BindTexture(GL_TEXTURE_2D, atlasTex_);
    // The atlas has one byte per texel, and GL assumes rows padded to 4 bytes by default. Any
    // width that is not a multiple of 4 would come out skewed.
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas_.width(), atlas_.height(), 0, GL_RED,
                   GL_UNSIGNED_BYTE, atlas_.pixels().data());
    // The whole atlas has just been uploaded, so drawUi need only send the rows baked after this.
    atlas_.clearDirty();
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  } else {
    std::fprintf(stderr, "%s; text is not drawn\n", fontError.c_str());
  }

  // GL keeps an error until it is read, so this one check covers the calls made since loading.
  if (GLenum e = gl_.GetError(); e != GL_NO_ERROR) {
    if (error) *error = "gl: error " + std::to_string(e) + " while setting up";
    shutdown();
    return false;
  }
  ready_ = true;
  return true;
}

// Releases every GL object and returns the counters to their starting values. It may be called
// repeatedly, or after an init that stopped halfway, since each name is tested before deletion and
// zeroed afterwards.
void Renderer::shutdown() {
  if (!gl_.DeleteBuffers) return;  // never loaded
#ifndef __EMSCRIPTEN__
  if (inFlight_) gl_.DeleteSync(inFlight_);
#endif
  inFlight_ = nullptr;
  releaseTarget();
  if (idFbo_) gl_.DeleteFramebuffers(1, &idFbo_);
  for (unsigned* r : {&idColor_, &idDepth_})
    if (*r) gl_.DeleteRenderbuffers(1, r);
  idFbo_ = idColor_ = idDepth_ = 0;
  idWidth_ = idHeight_ = 0;
  for (Program* p : {&mesh_, &opaque_, &flat_, &sky_, &particle_, &present_, &ui_[0], &ui_[1], &ui_[2], &ui_[3], &ui_[4], &ui_[5],
                     &uiClip_[0], &uiClip_[1], &uiClip_[2], &uiClip_[3], &uiClip_[4], &uiClip_[5]}) {
    if (p->id) gl_.DeleteProgram(p->id);
    *p = Program{};
  }
  static_assert(kUiPassCount == 6, "every UI program is released");
  // Lets the next init try the clip programs again, as another context may accept them.
  for (bool& failed : uiClipFailed_) failed = false;
  for (Mesh& m : meshes_) {
    if (m.vao) gl_.DeleteVertexArrays(1, &m.vao);
    if (m.vbo) gl_.DeleteBuffers(1, &m.vbo);
    if (m.ibo) gl_.DeleteBuffers(1, &m.ibo);
    m = Mesh{};
  }
  for (unsigned* b : {&instanceVbo_, &particleCornerVbo_, &particleVbo_, &uiVbo_, &uiIbo_}) {
    if (*b) gl_.DeleteBuffers(1, b);
    *b = 0;
  }
  for (unsigned* v : {&emptyVao_, &particleVao_, &uiVao_}) {
    if (*v) gl_.DeleteVertexArrays(1, v);
    *v = 0;
  }
  if (atlasTex_) gl_.DeleteTextures(1, &atlasTex_);
  atlasTex_ = 0;
  if (pictureTex_) gl_.DeleteTextures(1, &pictureTex_);
  pictureTex_ = 0;
  // The revision, index count and capacities describe buffers and textures that no longer exist.
  // Left as they were, stream and drawUi would take the new, empty buffers to be large enough and
  // skip allocating them.
  pictureRevision_ = 0;
  uiIndexQuads_ = 0;
  instanceCapacity_ = particleCapacity_ = uiCapacity_ = 0;
  ready_ = false;
}

// Writes data to the start of a buffer and leaves that buffer bound to target. Storage only grows,
// with half as much again to spare: 1000 bytes into an empty buffer allocate 1500, 1400 then fit,
// and 1600 allocate 2400. The caller's capacity must belong to this same buffer.
void Renderer::stream(GLenum target, unsigned buffer, size_t& capacity, const void* data,
                      size_t bytes) {
  gl_.BindBuffer(target, buffer);
  if (bytes > capacity) {
    capacity = bytes + bytes / 2;
    gl_.BufferData(target, GLsizeiptr(capacity), nullptr, GL_DYNAMIC_DRAW);
  }
  gl_.BufferSubData(target, 0, GLsizeiptr(bytes), data);
}

// Takes effect at the next draw, where a changed scene size makes prepareTarget build a new
// target.
void Renderer::setRenderScale(float scale) { scale_ = std::clamp(scale, 0.25f, 1.0f); }

// Tells whether the GPU is still working on the last drawn frame, by polling its fence without
// waiting. A signalled fence is deleted at once, so later calls answer from the null pointer. In a
// browser build no fence is made and the answer is always false.
bool Renderer::busy() {
#ifdef __EMSCRIPTEN__
  return false;
#else
  if (!inFlight_) return false;
  GLint status = GL_SIGNALED;
  gl_.GetSynciv(inFlight_, GL_SYNC_STATUS, 1, nullptr, &status);
  if (status != GL_SIGNALED) return true;
  gl_.DeleteSync(inFlight_);
  inFlight_ = nullptr;
  return false;
#endif
}

// Target's fields are zero when unused, so this also works on a half-built target or on none at
// all.
void Renderer::releaseTarget() {
  for (unsigned* f : {&target_.fbo, &target_.msFbo})
    if (*f) gl_.DeleteFramebuffers(1, f);
  for (unsigned* r : {&target_.depth, &target_.msColor, &target_.msDepth})
    if (*r) gl_.DeleteRenderbuffers(1, r);
  if (target_.color) gl_.DeleteTextures(1, &target_.color);
  target_ = Target{};
}

// Returns true when a complete target of exactly this size and sample count exists. The size is
// recorded even on failure, so a refused size is not tried again each frame; target_.ok repeats
// the answer until the size or sample count changes.
bool Renderer::prepareTarget(int width, int height, int samples) {
  if (target_.width == width && target_.height == height && target_.samples == samples)
    return target_.ok;
  releaseTarget();
  target_.width = width;
  target_.height = height;
  target_.samples = samples;
  gl_.GenTextures(1, &target_.color);
  gl_.BindTexture(GL_TEXTURE_2D, target_.color);
  gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The texture has no mipmaps, and GL's default minifying filter would treat it as incomplete.
  // Linear filtering also smooths the stretch when the render scale is below 1.
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  gl_.GenFramebuffers(1, &target_.fbo);
  gl_.BindFramebuffer(GL_FRAMEBUFFER, target_.fbo);
  gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target_.color, 0);
  bool ok = true;
  if (samples > 0) {
    // Resolved into the texture, which then needs no depth of its own.
    ok = gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl_.GenFramebuffers(1, &target_.msFbo);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, target_.msFbo);
    gl_.GenRenderbuffers(1, &target_.msColor);
    gl_.BindRenderbuffer(GL_RENDERBUFFER, target_.msColor);
    gl_.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target_.msColor);
    gl_.GenRenderbuffers(1, &target_.msDepth);
    gl_.BindRenderbuffer(GL_RENDERBUFFER, target_.msDepth);
    gl_.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target_.msDepth);
  } else {
    gl_.GenRenderbuffers(1, &target_.depth);
    gl_.BindRenderbuffer(GL_RENDERBUFFER, target_.depth);
    // A sample count of 0 gives ordinary single-sample storage.
    gl_.RenderbufferStorageMultisample(GL_RENDERBUFFER, 0, GL_DEPTH_COMPONENT24, width, height);
    gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target_.depth);
  }
  ok = ok && gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl_.BindRenderbuffer(GL_RENDERBUFFER, 0);
  if (!ok) {
    std::fprintf(stderr, "gl: no %dx%d offscreen target (%d samples); drawing straight to the window\n",
                 width, height, samples);
    // Clears the errors of the failed attempt so that a later GetError does not report them. The
    // count is bounded in case GetError never comes back clean.
    for (int i = 0; i < 16 && gl_.GetError() != GL_NO_ERROR; ++i) {
    }
  }
  target_.ok = ok;
  return ok;
}

static int64_t nowNanos() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Processor time of the whole process, all threads added up, so with a threaded software renderer
// it can exceed the time on the clock. Where no such clock exists it is plain elapsed time.
static int64_t cpuNanos() {
#if defined(CLOCK_PROCESS_CPUTIME_ID) && !defined(__EMSCRIPTEN__)
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
#else
  return nowNanos();
#endif
}

// Adds the time since the previous mark to one pass and starts the next interval. Times are added,
// not set, because the scene is marked twice when there is a sky. The nanoseconds become
// milliseconds: 2500000 adds 2.5.
void Renderer::markPass(double PassTimes::*pass, double PassTimes::*cpu) {
  if (!probing_) return;
  // Waits for the GPU, so the interval includes the work the pass queued and not just the time
  // taken to issue it.
  gl_.Finish();
  const int64_t now = nowNanos(), cpuNow = cpuNanos();
  passTimes_.*pass += double(now - probeMark_) / 1e6;
  passTimes_.*cpu += double(cpuNow - probeCpuMark_) / 1e6;
  probeMark_ = now;
  probeCpuMark_ = cpuNow;
}

void Renderer::draw(const FrameDesc& frame, int width, int height, Viewport view) {
  stats_ = RenderStats{};
  if (!ready_ || width <= 0 || height <= 0) return;
  // A probe request covers one frame. A draw that returned above leaves it pending for the next.
  probing_ = probe_;
  probe_ = false;
  if (probing_) {
    gl_.Finish();  // the previous frame's work is not this one's
    passTimes_ = PassTimes{};
    probeMark_ = nowNanos();
    probeCpuMark_ = cpuNanos();
  }
  if (view.width <= 0 || view.height <= 0) view = {0, 0, width, height};
  const bool full = view == Viewport{0, 0, width, height};
  gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
  // Clears obey the scissor and the depth mask, so both are reset before the first clear.
  gl_.Disable(GL_SCISSOR_TEST);
  gl_.DepthMask(GL_TRUE);

  // Rounded to the nearest pixel, never below 1: a view 1001 wide at scale 0.5 gives 500.5 and so
  // 501. At scale 1 the size equals the view, and without multisampling no offscreen target is
  // needed.
  const int sceneW = std::max(1, int(std::lround(float(view.width) * scale_)));
  const int sceneH = std::max(1, int(std::lround(float(view.height) * scale_)));
  // If the target cannot be made this is false, and the frame is drawn at full size straight to
  // the window.
  const bool offscreen =
      (samples_ > 0 || sceneW != view.width || sceneH != view.height) && prepareTarget(sceneW, sceneH, samples_);
  const glm::vec4 clear = frame.sky.clearColor;
  // With a sky every pixel of the view is drawn (the sky down to the rows the planes cover), so
  // only depth is cleared: on a software rasteriser a clear writes every pixel too. Stencil
  // (unused) is cleared with depth: they share their words, and a depth-only clear keeps the
  // stencil bits pixel by pixel, several times slower than filling the words whole.
  const GLbitfield depthClear = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
  const GLbitfield sceneClear = frame.sky.enabled ? depthClear : GL_COLOR_BUFFER_BIT | depthClear;
  if (offscreen) {
    // Paints the bars around a letterboxed view. Colour is enough here, since present draws over
    // the window without a depth test.
    if (!full) {
      gl_.Viewport(0, 0, width, height);
      gl_.ClearColor(0, 0, 0, 1);
      gl_.Clear(GL_COLOR_BUFFER_BIT);
    }
    gl_.BindFramebuffer(GL_FRAMEBUFFER, samples_ > 0 ? target_.msFbo : target_.fbo);
    gl_.Viewport(0, 0, sceneW, sceneH);
    viewportHeight_ = sceneH;
    gl_.ClearColor(clear.r, clear.g, clear.b, clear.a);
    gl_.Clear(sceneClear);
    drawScene(frame);
    if (samples_ > 0) {
      gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, target_.msFbo);
      gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, target_.fbo);
      // Resolves the samples into the texture that present reads. A multisample resolve cannot
      // scale, so both rectangles are equal; present does the stretching.
      gl_.BlitFramebuffer(0, 0, sceneW, sceneH, 0, 0, sceneW, sceneH, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    markPass(&PassTimes::scene, &PassTimes::sceneCpu);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    present(view);
    markPass(&PassTimes::present, &PassTimes::presentCpu);
  } else {
    if (!full) {
      gl_.Viewport(0, 0, width, height);
      gl_.ClearColor(0, 0, 0, 1);
      gl_.Clear(GL_COLOR_BUFFER_BIT | depthClear);
      // A clear ignores the viewport. The scissor keeps the scene's clear colour out of the bars.
      gl_.Enable(GL_SCISSOR_TEST);
      gl_.Scissor(view.x, view.y, view.width, view.height);
    }
    gl_.Viewport(view.x, view.y, view.width, view.height);
    viewportHeight_ = view.height;
    if (full || !frame.sky.enabled) {  // a letterboxed view's depth was cleared with the bars
      gl_.ClearColor(clear.r, clear.g, clear.b, clear.a);
      gl_.Clear(sceneClear);
    }
    drawScene(frame);
    markPass(&PassTimes::scene, &PassTimes::sceneCpu);
    gl_.Disable(GL_SCISSOR_TEST);
  }
  drawUi(frame, view);
  markPass(&PassTimes::ui, &PassTimes::uiCpu);
  probing_ = false;
  gl_.BindVertexArray(0);
#ifndef __EMSCRIPTEN__
  if (inFlight_) gl_.DeleteSync(inFlight_);  // only the newest frame is tracked
  inFlight_ = gl_.FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  gl_.Flush();  // a fence that is never flushed never signals
#endif
}

// Keeps to a fixed order: opaque shapes fill the depth buffer, the sky fills what they left, then
// blended shapes and particles go over both. Blended shapes write no depth, so a sky drawn after
// them would paint over them.
void Renderer::drawScene(const FrameDesc& frame) {
  prepareShapes(frame);
  drawShapes(frame, false, opaque_);
  // The sky after the opaque shapes, at the far plane: only uncovered pixels are shaded.
  if (frame.sky.enabled) {
    // Closes the opaque part's time before the sky starts; the mark after drawScene adds the rest
    // of the scene.
    markPass(&PassTimes::scene, &PassTimes::sceneCpu);
    drawSky(frame);
    markPass(&PassTimes::sky, &PassTimes::skyCpu);
  }
  drawShapes(frame, true, mesh_);
  drawParticles(frame);
}

void Renderer::present(Viewport view) {
  gl_.Viewport(view.x, view.y, view.width, view.height);
  gl_.Disable(GL_DEPTH_TEST);
  gl_.Disable(GL_BLEND);
  gl_.Disable(GL_CULL_FACE);
  gl_.DepthMask(GL_FALSE);
  gl_.UseProgram(present_.id);
  // Sampler uniforms take the number of a texture unit, here unit 0, not the name of a texture.
  gl_.Uniform1i(present_.image, 0);
  gl_.ActiveTexture(GL_TEXTURE0);
  gl_.BindTexture(GL_TEXTURE_2D, target_.color);
  gl_.BindVertexArray(emptyVao_);
  gl_.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  ++stats_.drawCalls;
  gl_.DepthMask(GL_TRUE);
}

void Renderer::drawSky(const FrameDesc& frame) {
  // A pixel's margin below the covered rows' top, for rounding.
  const float floor = std::max(-1.0f, skyCover_.floor(frame) - 2.0f / float(std::max(viewportHeight_, 1)));
  if (floor >= 1.0f) return;  // the view is all ground
  gl_.Enable(GL_DEPTH_TEST);
  // Depth is cleared to 1 and the sky lies at exactly that depth, so a strict less-than test would
  // reject all of it.
  gl_.DepthFunc(GL_LEQUAL);
  gl_.Disable(GL_BLEND);
  gl_.Disable(GL_CULL_FACE);
  gl_.DepthMask(GL_FALSE);
  gl_.UseProgram(sky_.id);
  const glm::vec4 b = frame.sky.bottom, t = frame.sky.top;
  gl_.Uniform4f(sky_.bottom, b.r, b.g, b.b, b.a);
  gl_.Uniform4f(sky_.top, t.r, t.g, t.b, t.a);
  gl_.Uniform1f(sky_.floor, floor);
  gl_.BindVertexArray(emptyVao_);
  gl_.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  ++stats_.drawCalls;
  gl_.DepthMask(GL_TRUE);
}

// Turns the frame's shapes into sorted instance data. Planes are trimmed first, then each shape is
// culled or given a batch key and a depth, the list is sorted, and the instances are uploaded in
// that order. Afterwards batch k occupies batchStart_[k] up to batchStart_[k + 1] in the buffer.
void Renderer::prepareShapes(const FrameDesc& frame) {
  // A working copy: overlapping planes are cut back in it.
  shapes_.assign(frame.shapes.begin(), frame.shapes.end());
  // The last column of the inverted view matrix is the camera's position in the world.
  trimOverlappingPlanes(shapes_, glm::vec3(glm::inverse(frame.camera.view)[3]));
  // The water under the dock failed the depth test pixel by pixel; now it is not drawn.
  cutPlanesUnderBoxes(shapes_, frame.camera);
  const size_t n = shapes_.size();
  // Done before the early return, so that after an empty frame drawShapes finds empty batches
  // instead of the previous frame's.
  for (int k = 0; k <= kBatchCount; ++k) batchStart_[k] = 0;
  instances_.clear();
  if (n == 0) return;
  int counts[kBatchCount] = {};
  order_.resize(n);
  // A mirroring view (a left-handed scene flipped into GL's frame) flips every winding.
  const bool viewMirrored = glm::determinant(glm::mat3(frame.camera.view)) < 0.0f;
  const glm::vec4 viewZ = glm::row(frame.camera.view, 2);
  // Pixels per world unit at view distance 1, for the detail choice.
  const float pixelsAtUnit = frame.camera.projection[1][1] * 0.5f * float(viewportHeight_);
  // This element feeds view depth into w: nonzero in a perspective matrix, 0 in an orthographic
  // one.
  const bool perspective = frame.camera.projection[2][3] != 0.0f;
  const glm::mat4& P = frame.camera.projection;
  // Lengths of the side planes' normals for a centred projection. The test below works with
  // unnormalised distances, so the radius has to be multiplied by them.
  const float kx = std::sqrt(P[0][0] * P[0][0] + 1.0f), ky = std::sqrt(P[1][1] * P[1][1] + 1.0f);
  occluders_.collect(frame);
  for (size_t i = 0; i < n; ++i) {
    const ShapeInstance& s = shapes_[i];
    SortEntry& e = order_[i];
    e.index = uint32_t(i);
    int kind = int(s.kind);
    if (kind < 0 || kind >= kShapeKindCount || s.color.a <= 0.0f) {
      e.key = kBatchCount;  // not drawn; sorts last
      continue;
    }
    // Pieces of a cut plane come after the frame's shapes; a plane hides nothing of itself.
    if (occluders_.count() > 0 && i < frame.shapes.size() && occluders_.hides(frame, i)) {
      e.key = kBatchCount;  // under the water or the ground
      ++stats_.hidden;
      continue;
    }
    // Two flips cancel out: a mirrored shape in a mirroring view has normal winding again.
    bool mirrored = (glm::determinant(glm::mat3(s.model)) < 0.0f) != viewMirrored;
    bool blended = s.color.a < 1.0f;
    // View-space depth of the shape's origin (larger is nearer): opaque shapes front to
    // back so hidden pixels are rejected early, blended ones back to front.
    float z = glm::dot(viewZ, s.model[3]);
    const float sx = glm::length(glm::vec3(s.model[0])), sy = glm::length(glm::vec3(s.model[1])),
                sz = glm::length(glm::vec3(s.model[2]));
    // The largest axis scale, so the sphere encloses the shape however unevenly it is stretched.
    const float extent = std::max({sx, sy, sz});
    // Shapes wholly outside the view are not drawn: a bounding sphere against the side planes
    // (unit shapes reach at most 1.12 from their centre, the 10 x 10 plane 7.1).
    const float radius = extent * (s.kind == ShapeKind::Plane ? 7.1f : 1.12f);
    if (perspective) {
      const glm::vec4 v = frame.camera.view * s.model[3];
      // Distance in front of the camera, as the view looks down negative z. With P[0][0] = 1, kx
      // is about 1.414, so a sphere of radius 1 at w = 10 is dropped once cx exceeds about 11.414.
      const float w = -v.z;
      const float cx = P[0][0] * v.x + P[2][0] * v.z, cy = P[1][1] * v.y + P[2][1] * v.z;
      if (w + radius <= 0.0f || cx > w + radius * kx || cx < -w - radius * kx || cy > w + radius * ky ||
          cy < -w - radius * ky) {
        e.key = kBatchCount;
        continue;
      }
    }
    // Distance to the shape's nearest point, for its size on screen (1 in an orthographic view).
    const float nearest = perspective ? -z - radius : 1.0f;
    // Diameter on screen, with the division by distance multiplied out. Radius 0.01 at distance 50
    // with 1000 pixels per unit compares 20 with kSmallestPixels * 50, a size of 0.4 pixels. The
    // test on nearest keeps out shapes that reach the camera, where the distance may be zero or
    // negative.
    if (nearest > 0.0f && 2.0f * radius * pixelsAtUnit < kSmallestPixels * (perspective ? -z : 1.0f)) {
      e.key = kBatchCount;  // smaller than a pixel
      continue;
    }
    // Round shapes: the detail for their round section's radius on screen, measured at their
    // nearest point. Segments run about local Y; spheres and capsule ends curve along Y too.
    int level = 0;
    if (hasDetail(s.kind)) {
      float round = 0.5f * std::max(sx, sz);
      if (s.kind == ShapeKind::Sphere || s.kind == ShapeKind::Capsule) round = std::max(round, 0.5f * sy);
      const float bound = s.kind == ShapeKind::Torus ? kMaxRingOutlineErrorPixels : kMaxOutlineErrorPixels;
      // When the camera touches or is inside the bounding sphere there is no usable distance to
      // divide by, so the last level is taken directly.
      level = nearest <= 1e-3f ? kDetailLevels - 1 : detailLevel(round * pixelsAtUnit / nearest, bound);
    }
    // The mesh index is the low part of the key, with mirrored and blended above it. drawShapes
    // takes it apart again with % and / by kMeshCount, so the layouts must match.
    e.key = batchKey(kind + level * kShapeKindCount, mirrored, blended);
    // The sort is ascending. Opaque shapes at z = -2 and -10 get 2 and 10, nearest first; blended
    // ones keep -10 and -2, farthest first. The key is compared first, so this order holds within
    // a batch.
    e.depth = blended ? z : -z;
    ++counts[e.key];
  }
  std::sort(order_.begin(), order_.end(), [](const SortEntry& a, const SortEntry& b) {
    return a.key != b.key ? a.key < b.key : a.depth < b.depth;
  });
  // Running sums: counts of 3, 0 and 2 give starts 0, 3, 3 and 5, so the empty batch has equal
  // start and end.
  for (int k = 0; k < kBatchCount; ++k) batchStart_[k + 1] = batchStart_[k] + counts[k];
  // Shapes marked kBatchCount were not counted and sort last, so this size cuts them off.
  instances_.resize(size_t(batchStart_[kBatchCount]));
  for (size_t i = 0; i < instances_.size(); ++i) {
    const ShapeInstance& s = shapes_[order_[i].index];
    // Under uneven scaling the model matrix would tilt normals off their surface; its inverse
    // transpose keeps them perpendicular.
    glm::mat3 nm = glm::inverseTranspose(glm::mat3(s.model));
    instances_[i] = {s.model, nm[0], nm[1], nm[2], s.color};
  }
  // The frame's shapes drawn: a plane cut into pieces counts once.
  stats_.shapes = int(instances_.size());
  // Indices past the frame's own shapes are pieces added by the plane cutting, and each takes one
  // off the count.
  for (size_t i = 0; i < instances_.size(); ++i) stats_.shapes -= order_[i].index >= frame.shapes.size();
  for (int k = 0; k < kBatchCount; ++k)
    stats_.triangles += (batchStart_[k + 1] - batchStart_[k]) * meshes_[k % kMeshCount].indexCount / 3;
  if (!instances_.empty())
    stream(GL_ARRAY_BUFFER, instanceVbo_, instanceCapacity_, instances_.data(),
           instances_.size() * sizeof(Instance));
}

// Draws either the opaque or the blended half of the batches made by prepareShapes, one instanced
// call per batch that is not empty. It can run several times on one preparation, with a different
// program each time.
void Renderer::drawShapes(const FrameDesc& frame, bool blendedPass, const Program& program) {
  // Keys below 2 * kMeshCount are opaque, plain winding first and then mirrored; the blended ones
  // follow in the same layout.
  const int firstKey = blendedPass ? 2 * kMeshCount : 0;
  const int lastKey = blendedPass ? kBatchCount : 2 * kMeshCount;
  if (batchStart_[lastKey] == batchStart_[firstKey]) return;

  gl_.UseProgram(program.id);
  gl_.UniformMatrix4fv(program.view, 1, GL_FALSE, glm::value_ptr(frame.camera.view));
  gl_.UniformMatrix4fv(program.proj, 1, GL_FALSE, glm::value_ptr(frame.camera.projection));
  glm::vec3 dir = frame.light.direction;
  // Normalising a zero vector would divide by zero, so a light without direction shines straight
  // down.
  dir = glm::length(dir) > 0.0f ? glm::normalize(dir) : glm::vec3(0, -1, 0);
  gl_.Uniform3f(program.lightDir, dir.x, dir.y, dir.z);
  const glm::vec3 lc = frame.light.color, am = frame.light.ambient, fc = frame.fog.color;
  gl_.Uniform3f(program.lightColor, lc.r, lc.g, lc.b);
  gl_.Uniform3f(program.ambient, am.r, am.g, am.b);
  gl_.Uniform3f(program.fogColor, fc.r, fc.g, fc.b);
  gl_.Uniform3f(program.fog, frame.fog.start, frame.fog.end, frame.fog.enabled ? 1.0f : 0.0f);

  gl_.Enable(GL_DEPTH_TEST);
  gl_.DepthFunc(GL_LEQUAL);
  gl_.Enable(GL_CULL_FACE);
  gl_.CullFace(GL_BACK);
  if (blendedPass) {
    gl_.Enable(GL_BLEND);
    gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl_.DepthMask(GL_FALSE);
  } else {
    gl_.Disable(GL_BLEND);
    gl_.DepthMask(GL_TRUE);
  }
  // VertexAttribPointer records the buffer bound at that moment. Binding a vertex array does not
  // change this one, so a single bind serves all batches.
  gl_.BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  // Opaque planes (the water, the ground) last: they cover most of the view, and where the
  // nearer shapes drawn before them stand (the dock above all) their pixels fail the depth test
  // early. On llvmpipe that is about 5% fewer instructions a frame than drawing them first and
  // shading over them. Blended shapes keep their order.
  const auto plane = [](int key) { return key % kShapeKindCount == int(ShapeKind::Plane); };
  const int keys = lastKey - firstKey;
  // Opaque keys are walked twice: the first round skips planes, the second skips everything else.
  // Blended keys are walked once, in order.
  for (int k = 0; k < (blendedPass ? keys : 2 * keys); ++k) {
    const bool firstRound = k < keys;
    const int key = firstKey + k % keys;
    if (!blendedPass && plane(key) == firstRound) continue;
    const int start = batchStart_[key], count = batchStart_[key + 1] - start;
    if (count == 0) continue;
    const bool mirrored = (key / kMeshCount) % 2 == 1;
    // Mirroring reverses the winding on screen. Without the switch, back-face culling would remove
    // the visible side.
    gl_.FrontFace(mirrored ? GL_CW : GL_CCW);
    const Mesh& m = meshes_[key % kMeshCount];
    gl_.BindVertexArray(m.vao);
    // The batch's start is put into the attribute offsets, since this draw call has no parameter
    // for a first instance.
    const size_t base = size_t(start) * sizeof(Instance);
    for (GLuint c = 0; c < 4; ++c)
      gl_.VertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              offsetPtr(base + offsetof(Instance, model) + c * sizeof(glm::vec4)));
    gl_.VertexAttribPointer(6, 3, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            offsetPtr(base + offsetof(Instance, n0)));
    gl_.VertexAttribPointer(7, 3, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            offsetPtr(base + offsetof(Instance, n1)));
    gl_.VertexAttribPointer(8, 3, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            offsetPtr(base + offsetof(Instance, n2)));
    gl_.VertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            offsetPtr(base + offsetof(Instance, color)));
    gl_.DrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr, count);
    ++stats_.drawCalls;
  }
  gl_.FrontFace(GL_CCW);
  gl_.DepthMask(GL_TRUE);
}

void Renderer::drawParticles(const FrameDesc& frame) {
  // Invisible and empty particles are left out. The rest keep the frame's order; they are not
  // sorted by depth.
  particleData_.clear();
  for (const Particle& p : frame.particles) {
    if (p.color.a <= 0.0f || p.size <= 0.0f) continue;
    particleData_.emplace_back(p.position, p.size);
    particleData_.push_back(p.color);
  }
  if (particleData_.empty()) return;
  const int count = int(particleData_.size() / 2);
  stats_.particles = count;
  stream(GL_ARRAY_BUFFER, particleVbo_, particleCapacity_, particleData_.data(),
         particleData_.size() * sizeof(glm::vec4));
  gl_.UseProgram(particle_.id);
  gl_.UniformMatrix4fv(particle_.view, 1, GL_FALSE, glm::value_ptr(frame.camera.view));
  gl_.UniformMatrix4fv(particle_.proj, 1, GL_FALSE, glm::value_ptr(frame.camera.projection));
  const glm::vec3 fc = frame.fog.color;
  gl_.Uniform3f(particle_.fogColor, fc.r, fc.g, fc.b);
  gl_.Uniform3f(particle_.fog, frame.fog.start, frame.fog.end, frame.fog.enabled ? 1.0f : 0.0f);
  gl_.Enable(GL_DEPTH_TEST);
  // Particles are hidden by nearer opaque shapes but write no depth, so they do not cut holes in
  // one another.
  gl_.DepthMask(GL_FALSE);
  gl_.Disable(GL_CULL_FACE);
  gl_.Enable(GL_BLEND);
  gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  gl_.BindVertexArray(particleVao_);
  // Quads as a 4-vertex fan, instanced; no index buffer needed.
  gl_.DrawArraysInstanced(GL_TRIANGLE_FAN, 0, 4, count);
  ++stats_.drawCalls;
  gl_.DepthMask(GL_TRUE);
}

// Lays out the UI, uploads what changed, then draws the batch run by run. It draws into whichever
// framebuffer is bound, which is how measureVisibility captures the UI's cover.
void Renderer::drawUi(const FrameDesc& frame, Viewport view) {
  if (frame.ui.empty()) return;
  uiBatch_.build(frame, atlas_);
  const size_t quads = uiBatch_.quadCount();
  if (quads == 0) return;
  stats_.uiQuads = int(quads);
  // Has to be bound before the index buffer below, because that binding belongs to the vertex
  // array.
  gl_.BindVertexArray(uiVao_);
  // The index pattern is the same for every quad, so the buffer is rebuilt only when more quads
  // are needed than ever before. It doubles from 256: 600 quads make room for 1024.
  if (quads > uiIndexQuads_) {
    size_t cap = uiIndexQuads_ ? uiIndexQuads_ : 256;
    while (cap < quads) cap *= 2;
    uiIndices_.clear();
    for (uint32_t q = 0; q < cap; ++q) {
      const uint32_t b = q * 4;
      uiIndices_.insert(uiIndices_.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
    gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(uiIndices_.size() * sizeof(uint32_t)),
                   uiIndices_.data(), GL_STATIC_DRAW);
    uiIndexQuads_ = cap;
  }
  const auto& verts = uiBatch_.vertices();
  stream(GL_ARRAY_BUFFER, uiVbo_, uiCapacity_, verts.data(), verts.size() * sizeof(UiVertex));
  gl_.Viewport(view.x, view.y, view.width, view.height);
  // Runs before unit 0 is selected, because it leaves texture unit 1 active.
  uploadPictures(frame.pictures);
  gl_.ActiveTexture(GL_TEXTURE0);
  gl_.BindTexture(GL_TEXTURE_2D, atlasTex_);
  // build above may have baked new glyphs, so this check must follow it and precede the draw
  // calls.
  if (atlas_.dirtyFirst() < atlas_.dirtyLast()) {
    // Glyphs baked while laying out this frame: upload just their rows.
    const int first = atlas_.dirtyFirst(), rows = atlas_.dirtyLast() - first;
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl_.TexSubImage2D(GL_TEXTURE_2D, 0, 0, first, atlas_.width(), rows, GL_RED, GL_UNSIGNED_BYTE,
                      atlas_.pixels().data() + size_t(first) * size_t(atlas_.width()));
    atlas_.clearDirty();
  }
  gl_.Disable(GL_DEPTH_TEST);
  gl_.Disable(GL_CULL_FACE);
  gl_.DepthMask(GL_FALSE);
  gl_.Enable(GL_BLEND);
  // Alpha is blended by its own rule so that it adds up as coverage: 0.5 over nothing gives 0.5,
  // and another 0.5 on top gives 0.75. measureVisibility reads that value.
  gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  bool blending = true;
  // One bit per program: 0 to 5 for the plain ones, 6 to 11 for the clipping ones.
  unsigned ready = 0;  // programs whose uniforms are set this frame
  int current = -1;
  for (const UiRun& run : uiBatch_.runs()) {
    int k = int(run.pass);
    if (run.clipTest) {
      // Clip programs are built when a run first needs one. A failure is remembered, so the build
      // is not repeated every frame, and the plain program stands in.
      if (!uiClip_[k].id && !uiClipFailed_[k]) {
        std::string error;
        startProgram(kUiClipShaders[k], uiClip_[k]);
        if (!finishProgram(kUiClipShaders[k], uiClip_[k], &error)) {
          std::fprintf(stderr, "%s; clipped quads are drawn whole\n", error.c_str());
          uiClipFailed_[k] = true;
        }
      }
      if (uiClip_[k].id) k += kUiPassCount;
    }
    const Program& p = k < kUiPassCount ? ui_[k] : uiClip_[k - kUiPassCount];
    if (k != current) {
      gl_.UseProgram(p.id);
      current = k;
    }
    if (!(ready & (1u << k))) {
      ready |= 1u << k;
      gl_.Uniform2f(p.screen, float(view.width), float(view.height));
      gl_.Uniform2f(p.origin, float(view.x), float(view.y));
      gl_.Uniform1i(p.atlas, 0);
      gl_.Uniform2f(p.sdf, float(FontAtlas::kOnEdge), FontAtlas::kDistScale);
      gl_.Uniform1i(p.pictures, 1);
    }
    // True when the run's need differs from the current state, so blending is switched only on a
    // change.
    if (run.opaque != !blending) {
      blending = !run.opaque;
      if (blending) gl_.Enable(GL_BLEND);
      else gl_.Disable(GL_BLEND);
    }
    // Six indices of 4 bytes per quad: a run starting at quad 10 begins at byte 240.
    gl_.DrawElements(GL_TRIANGLES, GLsizei(run.quadCount * 6), GL_UNSIGNED_INT,
                     offsetPtr(size_t(run.firstQuad) * 6 * sizeof(uint32_t)));
    ++stats_.drawCalls;
  }
  gl_.DepthMask(GL_TRUE);
}

// Keeps the square picture sheet on texture unit 1 and uploads it again only when its revision
// changes. New pixels under an old revision number are therefore not seen.
void Renderer::uploadPictures(const PictureImage& pictures) {
  if (!pictures.rgba || pictures.size <= 0) return;
  gl_.ActiveTexture(GL_TEXTURE1);
  if (!pictureTex_) {
    gl_.GenTextures(1, &pictureTex_);
    gl_.BindTexture(GL_TEXTURE_2D, pictureTex_);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Pictures are padded by a few pixels: deeper levels would mix neighbours.
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 3);
    // Any value other than the current revision would do: it makes the comparison below upload the
    // first time.
    pictureRevision_ = pictures.revision - 1;
  }
  gl_.BindTexture(GL_TEXTURE_2D, pictureTex_);
  if (pictures.revision != pictureRevision_) {
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pictures.size, pictures.size, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   pictures.rgba);
    gl_.GenerateMipmap(GL_TEXTURE_2D);
    pictureRevision_ = pictures.revision;
  }
}

// Reads the bound framebuffer, which must be the id target. An error left by an earlier GL call
// also makes it return false.
bool Renderer::readIdTarget(std::vector<uint8_t>& rgba) {
  rgba.resize(size_t(idWidth_) * size_t(idHeight_) * 4);
  gl_.PixelStorei(GL_PACK_ALIGNMENT, 4);
  gl_.ReadPixels(0, 0, idWidth_, idHeight_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  return gl_.GetError() == GL_NO_ERROR;
}

// Counts, for owners 1 to objects, the pixels each shows in the whole frame and the pixels it
// would show alone. It draws all shapes in owner colours, then the UI's alpha, then each owner by
// itself, so it costs a draw and a blocking read per owner. out has one entry per object even when
// the call fails.
bool Renderer::measureVisibility(const FrameDesc& frame, int objects, int width, int height,
                                 std::vector<ObjectVisibility>& out) {
  out.assign(size_t(std::max(objects, 0)), ObjectVisibility{});
  if (!ready_ || width <= 0 || height <= 0 || objects <= 0) return false;
  if (idWidth_ != width || idHeight_ != height || !idFbo_) {
    if (idFbo_) gl_.DeleteFramebuffers(1, &idFbo_);
    for (unsigned* r : {&idColor_, &idDepth_})
      if (*r) gl_.DeleteRenderbuffers(1, r);
    gl_.GenFramebuffers(1, &idFbo_);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, idFbo_);
    gl_.GenRenderbuffers(1, &idColor_);
    gl_.BindRenderbuffer(GL_RENDERBUFFER, idColor_);
    // Single-sampled on purpose: averaging samples at an edge would mix two owner colours into a
    // third.
    gl_.RenderbufferStorageMultisample(GL_RENDERBUFFER, 0, GL_RGBA8, width, height);
    gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, idColor_);
    gl_.GenRenderbuffers(1, &idDepth_);
    gl_.BindRenderbuffer(GL_RENDERBUFFER, idDepth_);
    gl_.RenderbufferStorageMultisample(GL_RENDERBUFFER, 0, GL_DEPTH_COMPONENT24, width, height);
    gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, idDepth_);
    gl_.BindRenderbuffer(GL_RENDERBUFFER, 0);
    idWidth_ = width;
    idHeight_ = height;
    if (gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
      // Forgets the size so that the next call builds the target again instead of using an
      // incomplete one.
      idWidth_ = idHeight_ = 0;
      return false;
    }
  }
  // The passes below count into stats_ as draw does. The copy is put back at the end, so the last
  // drawn frame's figures survive.
  const RenderStats kept = stats_;
  gl_.BindFramebuffer(GL_FRAMEBUFFER, idFbo_);
  gl_.Disable(GL_SCISSOR_TEST);
  gl_.Viewport(0, 0, width, height);
  viewportHeight_ = height;

  // Every shape opaque in its owner's colour (0 for none); see-through ones left out.
  idFrame_.clear();
  idFrame_.camera = frame.camera;
  idFrame_.shapes = frame.shapes;
  for (size_t i = 0; i < idFrame_.shapes.size(); ++i) {
    ShapeInstance& s = idFrame_.shapes[i];
    // The owner list may be shorter than the shape list; the remaining shapes belong to nobody.
    const uint32_t owner = i < frame.owners.size() ? frame.owners[i] : 0;
    const bool drawn = s.color.a >= kSeeThroughAlpha;
    s.color = ownerColor(owner);
    // prepareShapes drops a shape with alpha 0, so it neither shows nor hides others in this
    // count.
    if (!drawn) s.color.a = 0.0f;
    // Measured from the original shape, so see-through ones widen their owner's rectangle too.
    if (owner > 0 && owner <= uint32_t(objects))
      addShapeBounds(frame.camera, frame.shapes[i], width, height, out[owner - 1].screenRect,
                     out[owner - 1].hasRect);
  }
  auto drawIds = [&] {
    gl_.ClearColor(0, 0, 0, 1);
    gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    prepareShapes(idFrame_);
    drawShapes(idFrame_, false, flat_);
  };
  drawIds();
  bool ok = readIdTarget(idWhole_);

  // The UI's cover: what it draws over the scene, as alpha over nothing.
  gl_.ClearColor(0, 0, 0, 0);
  gl_.Clear(GL_COLOR_BUFFER_BIT);
  drawUi(frame, {0, 0, width, height});
  gl_.BindFramebuffer(GL_FRAMEBUFFER, idFbo_);
  ok = readIdTarget(idCover_) && ok;

  const size_t pixels = size_t(width) * size_t(height);
  for (size_t p = 0; p < pixels; ++p) {
    const uint32_t owner = ownerOfPixel(&idWhole_[p * 4]);
    // A pixel is lost to the UI from alpha 128, about half covered. Background and owners beyond
    // objects are skipped, which also keeps the index below in range.
    if (owner == 0 || owner > uint32_t(objects) || idCover_[p * 4 + 3] >= 128) continue;
    ++out[owner - 1].visiblePixels;
  }
  // Each owner alone, with the others' shapes hidden.
  const std::vector<ShapeInstance>& all = idFrame_.shapes;
  std::vector<float> alpha(all.size());
  // all refers to the very list whose alphas the loop overwrites, so the originals must be copied
  // first.
  for (size_t i = 0; i < all.size(); ++i) alpha[i] = all[i].color.a;
  for (int n = 1; n <= objects && ok; ++n) {
    bool any = false;
    for (size_t i = 0; i < all.size(); ++i) {
      const bool mine = i < frame.owners.size() && frame.owners[i] == uint32_t(n);
      idFrame_.shapes[i].color.a = mine ? alpha[i] : 0.0f;
      any = any || (mine && alpha[i] > 0.0f);
    }
    // An owner with nothing to draw keeps its starting count, without a draw and a read.
    if (!any) continue;
    drawIds();
    ok = readIdTarget(idAlone_);
    long count = 0;
    for (size_t p = 0; p < pixels; ++p) count += ownerOfPixel(&idAlone_[p * 4]) == uint32_t(n);
    out[size_t(n - 1)].drawnPixels = count;
    // The same shapes at the same depths: what shows in the whole frame is drawn alone too.
    out[size_t(n - 1)].visiblePixels = std::min(out[size_t(n - 1)].visiblePixels, count);
  }
  gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl_.BindVertexArray(0);
  stats_ = kept;
  return ok;
}

// Reads the bound framebuffer, which is the window's after draw. Returns false if GL reports an
// error, including one left by an earlier call.
bool Renderer::readPixels(int width, int height, std::vector<uint8_t>& rgba) {
  if (!ready_ || width <= 0 || height <= 0) return false;
  rgba.resize(size_t(width) * size_t(height) * 4);
  gl_.PixelStorei(GL_PACK_ALIGNMENT, 4);
  gl_.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  if (gl_.GetError() != GL_NO_ERROR) return false;
  // GL delivers the bottom row first, so the rows are turned over.
  flipRows(rgba, width, height);
  // Blending leaves arbitrary alpha in the window, so the image is made fully opaque.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return true;
}

}  // namespace plat
