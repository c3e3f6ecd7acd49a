#pragma once
// Draws a FrameDesc with OpenGL (3.3 core or ES 3.0): sky gradient, lit shapes with linear fog,
// camera-facing particles, then the UI in order. The 3D pass may go through an offscreen target
// (a lower resolution, or multisampled) that is then stretched over the view; the UI is always
// drawn at full resolution on top. Buffers are reused: a warm frame allocates nothing.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/gl/FontAtlas.h"
#include "platform/gl/FrameDesc.h"
#include "platform/gl/GlApi.h"
#include "platform/gl/Meshes.h"
#include "platform/gl/PlaneOccluders.h"
#include "platform/gl/Shaders.h"
#include "platform/gl/SkyCover.h"
#include "platform/gl/UiBatch.h"
#include "platform/gl/Visibility.h"

namespace plat {

struct RendererConfig {
  std::string regularFont = FontAtlas::kDefaultRegular;
  std::string boldFont = FontAtlas::kDefaultBold;
  // Samples for the 3D pass: negative picks 4, or none on a software rasteriser (where 4x
  // multisampling costs about half the frame).
  int msaa = -1;
};

// GL_RENDERER strings of the software rasterisers.
bool isSoftwareRenderer(const char* rendererName);

// Wall time of each pass of one probed frame, in milliseconds: the GPU is made to finish after
// each, so a pass's figure is its own work (a software rasteriser's above all).
struct PassTimes {
  double scene = 0;    // the 3D pass: clear, shapes and particles
  double sky = 0;      // the sky gradient
  double present = 0;  // the 3D pass stretched over the view
  double ui = 0;
  // The same passes in the process's CPU time (the rasteriser's threads included): the work
  // itself, however busy the machine is.
  double sceneCpu = 0, skyCpu = 0, presentCpu = 0, uiCpu = 0;
  double total() const { return scene + sky + present + ui; }
};

struct RenderStats {
  int drawCalls = 0;
  int shapes = 0;
  int triangles = 0;  // of the shapes
  int particles = 0;
  int uiQuads = 0;
  int hidden = 0;  // shapes left out beneath an opaque plane
};

class Renderer {
 public:
  Renderer() = default;
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Needs the context current. A missing font is reported on stderr once and text is skipped;
  // a missing GL function or a shader that does not build fails with a message.
  bool init(GlProcLoader loader, bool gles, const RendererConfig& config, std::string* error);
  void shutdown();
  bool ready() const { return ready_; }

  // width x height is the drawable; the frame fills view inside it, and whatever lies outside
  // is cleared to black (the bars of a letterboxed view).
  void draw(const FrameDesc& frame, int width, int height) { draw(frame, width, height, {}); }
  void draw(const FrameDesc& frame, int width, int height, Viewport view);

  // The previous frame is still being drawn by the GPU. A caller that draws only when this is
  // false keeps at most one frame queued (a software rasteriser otherwise queues without bound,
  // memory and all). Polls; never waits.
  bool busy();

  // The 3D pass's resolution as a share of the view's (0.25..1).
  void setRenderScale(float scale);
  float renderScale() const { return scale_; }
  int msaaSamples() const { return samples_; }
  bool software() const { return software_; }
  const std::string& rendererName() const { return rendererName_; }

  // The current framebuffer as RGBA rows top to bottom, alpha forced opaque.
  bool readPixels(int width, int height, std::vector<uint8_t>& rgba);

  // How much of each owner in frame.owners (1..objects) the frame shows at width x height,
  // the view's size: out[n - 1] for owner n. Draws offscreen at full resolution (whatever the
  // 3D scale), one pass for the whole frame, one for the UI's cover and one per owner alone;
  // the window's framebuffer is left as it was. For snapshots, not for every frame.
  bool measureVisibility(const FrameDesc& frame, int objects, int width, int height,
                         std::vector<ObjectVisibility>& out);

  // For measuring text; glyphs baked here reach the texture with the next draw.
  FontAtlas& font() { return atlas_; }
  const RenderStats& stats() const { return stats_; }
  // The next draw finishes the GPU after every pass and times each (slower: for a sample of
  // frames only). lastPassTimes() holds the latest probed frame.
  void probeNextFrame() { probe_ = true; }
  const PassTimes& lastPassTimes() const { return passTimes_; }
  void finish() { gl_.Finish(); }

 private:
  struct Program {
    unsigned id = 0, vs = 0, fs = 0;  // the shaders only while it is built
    int view = -1, proj = -1, lightDir = -1, lightColor = -1, ambient = -1, fogColor = -1,
        fog = -1, bottom = -1, top = -1, floor = -1, screen = -1, origin = -1, atlas = -1, sdf = -1,
        image = -1, pictures = -1;
  };
  struct Mesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int indexCount = 0;
  };
  struct Instance {
    glm::mat4 model;
    glm::vec3 n0, n1, n2;
    glm::vec4 color;
  };
  // Shapes grouped by blending, winding, detail and kind; one instanced draw each. Round
  // shapes take the detail their size on screen needs (software rasterisers pay for every
  // vertex and triangle), and shapes smaller than a pixel are not drawn.
  static constexpr int kMeshCount = kShapeKindCount * kDetailLevels;
  static constexpr int kBatchCount = kMeshCount * 4;
  static constexpr float kSmallestPixels = 1.0f;  // bounding diameter on screen
  static int batchKey(int mesh, bool mirrored, bool blended) {
    return ((blended ? 2 : 0) + (mirrored ? 1 : 0)) * kMeshCount + mesh;
  }

  // The offscreen 3D target: a texture (and depth) the view samples, plus multisampled buffers
  // resolved into it when samples > 0.
  struct Target {
    unsigned fbo = 0, color = 0, depth = 0;
    unsigned msFbo = 0, msColor = 0, msDepth = 0;
    int width = 0, height = 0, samples = 0;
    bool ok = false;
  };

  void startProgram(const ShaderPair& pair, Program& out);
  bool finishProgram(const ShaderPair& pair, Program& out, std::string* error);
  bool prepareTarget(int width, int height, int samples);
  void releaseTarget();
  void drawScene(const FrameDesc& frame);
  void present(Viewport view);
  // Uploads into a buffer that only grows, so a warm frame allocates no new storage.
  void stream(GLenum target, unsigned buffer, size_t& capacity, const void* data, size_t bytes);
  void drawSky(const FrameDesc& frame);
  void prepareShapes(const FrameDesc& frame);
  void drawShapes(const FrameDesc& frame, bool blendedPass, const Program& program);
  // Draws into the id target and reads it back, rows bottom to top.
  bool readIdTarget(std::vector<uint8_t>& rgba);
  void drawParticles(const FrameDesc& frame);
  void drawUi(const FrameDesc& frame, Viewport view);

  GlApi gl_;
  bool gles_ = false;
  bool ready_ = false;
  Program mesh_, opaque_, flat_, sky_, particle_, present_;
  Program ui_[kUiPassCount];
  // The clip-testing UI programs, built when first needed (few frames have a turned, clipped quad).
  Program uiClip_[kUiPassCount];
  bool uiClipFailed_[kUiPassCount] = {};
  Mesh meshes_[kMeshCount];  // every kind at the coarsest level, then the next level...
  unsigned instanceVbo_ = 0;
  unsigned emptyVao_ = 0;
  unsigned particleVao_ = 0, particleCornerVbo_ = 0, particleVbo_ = 0;
  unsigned uiVao_ = 0, uiVbo_ = 0, uiIbo_ = 0;
  size_t uiIndexQuads_ = 0;
  size_t instanceCapacity_ = 0, particleCapacity_ = 0, uiCapacity_ = 0;  // bytes
  unsigned atlasTex_ = 0;
  unsigned pictureTex_ = 0;
  uint32_t pictureRevision_ = 0;
  // Uploads the frame's pictures when they changed since the last upload.
  void uploadPictures(const PictureImage& pictures);
  // The previous frame's end, polled by busy().
  GLsync inFlight_ = nullptr;
  Target target_;
  float scale_ = 1.0f;
  int samples_ = 0;
  bool software_ = false;
  std::string rendererName_;
  FontAtlas atlas_;
  UiBatch uiBatch_;
  SkyCover skyCover_;
  PlaneOccluders occluders_;

  std::vector<Instance> instances_;
  std::vector<ShapeInstance> shapes_;
  struct SortEntry {
    int key;
    float depth;
    uint32_t index;
  };
  std::vector<SortEntry> order_;
  int batchStart_[kBatchCount + 1] = {};
  std::vector<glm::vec4> particleData_;
  std::vector<uint32_t> uiIndices_;
  // The visibility passes: a plain colour and depth target, a frame of flat colours, pixels.
  unsigned idFbo_ = 0, idColor_ = 0, idDepth_ = 0;
  int idWidth_ = 0, idHeight_ = 0;
  FrameDesc idFrame_;
  std::vector<uint8_t> idWhole_, idCover_, idAlone_;
  RenderStats stats_;
  int viewportHeight_ = 1;
  bool probe_ = false, probing_ = false;
  PassTimes passTimes_;
  int64_t probeMark_ = 0, probeCpuMark_ = 0;
  // While probing: finishes the GPU and adds the time since the last mark to the pass.
  void markPass(double PassTimes::*pass, double PassTimes::*cpu);
};

}  // namespace plat
