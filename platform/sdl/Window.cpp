/*
 * Creates an SDL window with an OpenGL context by trying a short list of settings, then turns SDL
 * events into WindowEvents calls. In poll() the pointer gets the first look at an event; what it
 * does not take may change a pause flag or be reported as a quit or resize. paused() joins the
 * three flags, and updatePause() reports only a change in that joined state. open() starts with
 * close(), which tears down just what exists and so also serves failed opens and the destructor.
 */
#include "platform/sdl/Window.h"

#include <SDL.h>

#include "platform/sdl/Letterbox.h"

namespace plat {

Window::~Window() { close(); }

bool Window::open(const WindowConfig& config, std::string* error) {
  close();
  // SDL chooses its video driver while the subsystem starts, so the hints have to come before
  // SDL_InitSubSystem.
  if (config.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
#ifdef SDL_HINT_WINDOWS_DPI_AWARENESS
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
#endif
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    if (error) *error = std::string("video: ") + SDL_GetError();
    return false;
  }
  // Noted at once, so that close() after a later failure still pairs this init with a quit.
  videoInit_ = true;

  Uint32 flags = SDL_WINDOW_OPENGL;
  if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (config.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;

  struct Attempt {
    bool es;
    int samples;
  };
  const int ms = config.msaaSamples > 0 ? config.msaaSamples : 0;
  const bool es = config.preferGles;
  // Samples matter more than the preferred API: with 4 samples and preferGles off, the order is
  // core 4x, ES 4x, core without, ES without. With no samples asked for, the last two would repeat
  // the first two, so only two are tried.
  const Attempt attempts[] = {{es, ms}, {!es, ms}, {es, 0}, {!es, 0}};
  const int attemptCount = ms > 0 ? 4 : 2;
  std::string lastError = "no attempt made";
  for (int i = 0; i < attemptCount; ++i) {
    const Attempt& a = attempts[i];
    // Attributes outlive a failed attempt, so each one starts again from the defaults.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        a.es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, a.samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, a.samples);
    // The window's pixel format follows the attributes set above, so a failed context discards its
    // window too and the next attempt makes a new one.
    window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, config.width, config.height, flags);
    if (!window_) {
      lastError = SDL_GetError();
      continue;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (context_) {
      gles_ = a.es;
      msaa_ = a.samples;
      break;
    }
    lastError = SDL_GetError();
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  if (!context_) {
    if (error) *error = "video: no OpenGL 3.3 or ES 3.0 context: " + lastError;
    close();
    return false;
  }
  // The swap interval and glGetString below both act on the current context.
  SDL_GL_MakeCurrent(window_, context_);

  vsync_ = false;
  if (config.vsync) {
    // Adaptive first: a late frame tears instead of waiting a whole refresh.
    vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
  } else {
    SDL_GL_SetSwapInterval(0);
  }

  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned kGlVersion = 0x1F02;
  const char* version = getString ? reinterpret_cast<const char*>(getString(kGlVersion)) : nullptr;
  // The leading name is the version asked for; the driver's own string in the brackets may name a
  // later one, or is "?" when it cannot be read.
  info_ = std::string(gles_ ? "OpenGL ES 3.0" : "OpenGL 3.3 core") + " (" +
          (version ? version : "?") + ", " + SDL_GetCurrentVideoDriver() + ")";
  // A reopened window must not inherit a pause from the one before.
  focusLost_ = minimized_ = background_ = false;
  return true;
}

// The context goes before its window, and both before the video subsystem they depend on. Cleared
// members make a second call do nothing.
void Window::close() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  context_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  videoInit_ = false;
}

void* Window::glProc(const char* name) { return SDL_GL_GetProcAddress(name); }

// Gives {0, 0} while no window is open.
glm::ivec2 Window::drawableSize() const {
  int w = 0, h = 0;
  if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

glm::ivec2 Window::size() const {
  int w = 0, h = 0;
  if (window_) SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

// View and screen change together, because the pointer scales its place within the one by the size
// of the other.
void Window::setPointerView(const Viewport& view, glm::ivec2 drawable) {
  pointer_.setView(viewShare(view, drawable));
  pointer_.setScreen(referenceScreen(view));
}

void Window::swap() {
  if (window_) SDL_GL_SwapWindow(window_);
}

// Losing focus and then being minimised gives one onPause(). Being restored while focus is still
// away gives nothing; onResume() waits for the last flag to clear.
void Window::updatePause(WindowEvents& events, bool wasPaused) {
  const bool now = paused();
  if (now == wasPaused) return;
  if (now) {
    // Released first, so onPause() already finds the pointer let go.
    pointer_.releaseAll();
    events.onPause();
  } else {
    events.onResume();
  }
}

void Window::poll(WindowEvents& events) {
  SDL_Event e;
  const glm::ivec2 points = size();
  while (SDL_PollEvent(&e)) {
    if (pointer_.handle(e, points)) continue;
    // Read before the switch below can change a flag.
    const bool wasPaused = paused();
    switch (e.type) {
      case SDL_QUIT:
      case SDL_APP_TERMINATING:
        events.onQuit();
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        background_ = true;
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        background_ = false;
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE:
            events.onQuit();
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            focusLost_ = true;
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            focusLost_ = false;
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
            minimized_ = true;
            break;
          case SDL_WINDOWEVENT_RESTORED:
          // A minimised window may come back maximised, so either event ends the minimised state.
          case SDL_WINDOWEVENT_MAXIMIZED:
            minimized_ = false;
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED: {
            // The event carries the size in points, while onResize() reports pixels.
            glm::ivec2 d = drawableSize();
            events.onResize(d.x, d.y);
            break;
          }
          default:
            break;
        }
        break;
      default:
        break;
    }
    updatePause(events, wasPaused);
  }
}

}  // namespace plat
