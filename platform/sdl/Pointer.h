#pragma once
// The primary pointer from SDL events: the left mouse button, the first finger down, or the
// space bar, counted as one pointer. Positions are points of a reference screen (540x960 unless
// set), origin bottom-left, stretched over the view: the whole window unless a letterboxed view
// is set, and then a press in a bar lies outside the screen.
#include <SDL.h>

#include <glm/glm.hpp>
#include <deque>

namespace plat {

inline constexpr glm::vec2 kReferenceScreen{540.0f, 960.0f};

struct PointerState {
  bool held = false;
  glm::vec2 position{270.0f, 480.0f};
};

// Window points (y down) to reference points (y up).
glm::vec2 windowToReference(float x, float y, glm::ivec2 windowSize,
                            glm::vec2 screen = kReferenceScreen);

// The view as shares of the window: left, top, width, height (y down, like window points).
using ViewShare = glm::vec4;
inline constexpr ViewShare kWholeWindow{0.0f, 0.0f, 1.0f, 1.0f};

// A place given as shares of the window (0..1, y down) to reference points through the view.
glm::vec2 shareToReference(glm::vec2 share, const ViewShare& view, glm::vec2 screen);

class PointerTracker {
 public:
  // Feeds one event; windowSize is in points (SDL_GetWindowSize). True if it was a pointer event.
  bool handle(const SDL_Event& e, glm::ivec2 windowSize);

  PointerState current() const { return {held(), position_}; }
  // The state for the next game frame. A press that was already released since the last call
  // still reads as held once, so a quick click is never lost between frames; several such taps
  // (a slow frame) are handed out one by one, each held for a frame and released the next.
  PointerState take();
  // Lets go of every source (focus lost: the release may never arrive).
  void releaseAll();
  // The size of the screen positions are reported in, e.g. {540, 540 / aspect} for a UI laid
  // out 540 points wide whatever the window's shape.
  void setScreen(glm::vec2 screen) { screen_ = screen; }
  // Where the game's view lies in the window (a letterboxed view leaves bars around it).
  void setView(const ViewShare& view) { view_ = view; }

 private:
  bool held() const { return mouse_ || finger_ || space_; }
  void press(bool& source);
  void released();

  // Taps pressed and released before a frame saw them, where they ended; a few at most.
  static constexpr size_t kMaxTaps = 8;
  std::deque<glm::vec2> taps_;
  bool tapGiven_ = false;  // the last frame held a queued tap: this one lets it go

  bool mouse_ = false;
  bool space_ = false;
  bool finger_ = false;
  SDL_TouchID touch_ = 0;
  SDL_FingerID fingerId_ = 0;
  bool pressedSinceTake_ = false;
  glm::vec2 position_{270.0f, 480.0f};
  glm::vec2 screen_ = kReferenceScreen;
  ViewShare view_ = kWholeWindow;
};

}  // namespace plat
