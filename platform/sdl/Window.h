#pragma once
// The game window with its OpenGL context: GL 3.3 core where the driver has it, else OpenGL
// ES 3.0. High DPI: draw at drawableSize(), which may exceed size() in points.
#include <string>

#include <glm/glm.hpp>

#include "platform/gl/FrameDesc.h"
#include "platform/sdl/Pointer.h"

struct SDL_Window;

namespace plat {

struct WindowConfig {
  std::string title = "Dock Hop";
  int width = 540;  // points
  int height = 960;
  bool resizable = true;
  bool highDpi = true;
  bool vsync = true;
  // No screen: SDL's offscreen video driver (EGL) unless SDL_VIDEODRIVER says otherwise.
  bool offscreen = false;
  int msaaSamples = 4;  // 0 for none; dropped when the driver refuses it
  bool preferGles = false;  // try OpenGL ES 3.0 before GL 3.3 core
};

// What poll() reports. Pause comes once on focus loss, minimising or going to the background;
// resume once when all of those are over.
struct WindowEvents {
  virtual ~WindowEvents() = default;
  virtual void onQuit() {}
  virtual void onPause() {}
  virtual void onResume() {}
  virtual void onResize(int /*drawableWidth*/, int /*drawableHeight*/) {}
};

class Window {
 public:
  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  bool open(const WindowConfig& config, std::string* error);
  void close();
  bool isOpen() const { return window_ != nullptr; }

  void poll(WindowEvents& events);
  void swap();

  glm::ivec2 drawableSize() const;  // pixels
  glm::ivec2 size() const;          // points
  bool gles() const { return gles_; }
  bool vsync() const { return vsync_; }
  int msaaSamples() const { return msaa_; }
  bool paused() const { return focusLost_ || minimized_ || background_; }
  // E.g. "OpenGL 3.3 core" or "OpenGL ES 3.0", with the driver's version string.
  const std::string& contextInfo() const { return info_; }

  // For Renderer::init.
  static void* glProc(const char* name);

  // The primary pointer for the next game frame (see PointerTracker::take).
  PointerState takePointer() { return pointer_.take(); }
  PointerState pointer() const { return pointer_.current(); }
  void setPointerScreen(glm::vec2 screen) { pointer_.setScreen(screen); }
  // The letterboxed view in drawable pixels (origin bottom-left): the pointer maps through it
  // into the reference screen the game sees (540 wide, as tall as the view's shape).
  void setPointerView(const Viewport& view, glm::ivec2 drawable);

 private:
  void updatePause(WindowEvents& events, bool wasPaused);

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool gles_ = false;
  bool vsync_ = false;
  int msaa_ = 0;
  bool videoInit_ = false;
  bool focusLost_ = false, minimized_ = false, background_ = false;
  std::string info_;
  PointerTracker pointer_;
};

}  // namespace plat
