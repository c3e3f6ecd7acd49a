/*
 * Folds the left mouse button, one finger and the space bar into a single pointer that is read
 * once per frame. handle() turns an event's place into a share of the window, maps it through the
 * view to screen points and updates that source's flag. press() and released() work out whether a
 * whole press fell between two take() calls, in which case its end point goes into a queue. take()
 * hands out that queue before it reports the live state.
 */
#include "platform/sdl/Pointer.h"

namespace plat {

namespace {

// A window side of zero counts as 1, so a missing size never divides by zero.
glm::vec2 share(float x, float y, glm::ivec2 size) {
  const float w = size.x > 0 ? float(size.x) : 1.0f;
  const float h = size.y > 0 ? float(size.y) : 1.0f;
  return {x / w, y / h};
}

}  // namespace

glm::vec2 windowToReference(float x, float y, glm::ivec2 size, glm::vec2 screen) {
  return shareToReference(share(x, y, size), kWholeWindow, screen);
}

// With a view of {0.25, 0, 0.5, 1} and a 540x960 screen, share (0.5, 0.25) gives x = 0.25 / 0.5 *
// 540 = 270 and y = 0.75 * 960 = 720. Share x 0.1 gives -162, left of the screen.
glm::vec2 shareToReference(glm::vec2 share, const ViewShare& view, glm::vec2 screen) {
  const float w = view.z > 0.0f ? view.z : 1.0f, h = view.w > 0.0f ? view.w : 1.0f;
  return {(share.x - view.x) / w * screen.x, (1.0f - (share.y - view.y) / h) * screen.y};
}

void PointerTracker::press(bool& source) {
  // Must run before the flag is set, or held() would already be true. A second source joining a
  // held pointer starts no new press.
  if (!held()) pressedSinceTake_ = true;
  source = true;
}

// After a source let go: a press no frame has seen yet becomes a tap of its own.
void PointerTracker::released() {
  // Another source still down keeps the press going, and a press that take() has already reported
  // needs no tap.
  if (held() || !pressedSinceTake_) return;
  pressedSinceTake_ = false;
  // With eight taps waiting, a further one is dropped.
  if (taps_.size() < kMaxTaps) taps_.push_back(position_);
}

bool PointerTracker::handle(const SDL_Event& e, glm::ivec2 windowSize) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Mouse events SDL makes up from touches would count the finger twice.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
      position_ = shareToReference(share(float(e.button.x), float(e.button.y), windowSize), view_, screen_);
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        press(mouse_);
      } else if (mouse_) {
        mouse_ = false;
        released();
      }
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
      position_ = shareToReference(share(float(e.motion.x), float(e.motion.y), windowSize), view_, screen_);
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Likewise touches made up from the mouse.
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
      // finger_ is part of the test because releaseAll() leaves the old ids in place.
      const bool ours = finger_ && e.tfinger.touchId == touch_ && e.tfinger.fingerId == fingerId_;
      if (e.type == SDL_FINGERDOWN) {
        if (finger_) return false;  // only the first finger is the pointer
        touch_ = e.tfinger.touchId;
        fingerId_ = e.tfinger.fingerId;
        press(finger_);
      } else if (!ours) {
        return false;
      }
      // Set before released(), which queues position_ as the place of the tap.
      position_ = shareToReference({e.tfinger.x, e.tfinger.y}, view_, screen_);
      if (e.type == SDL_FINGERUP) {
        finger_ = false;
        released();
      }
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (e.key.keysym.sym != SDLK_SPACE) return false;
      if (e.type == SDL_KEYDOWN) {
        // Repeats are ignored, so a key still down after releaseAll() does not press again.
        if (!e.key.repeat) press(space_);
      } else if (space_) {
        space_ = false;
        released();
      }
      return true;
    default:
      return false;
  }
}

PointerState PointerTracker::take() {
  // Two queued taps A and B take four calls: held at A, released at A, held at B, released at B.
  // The tap stays in the queue until its release so that both calls report the same place.
  if (tapGiven_) {
    tapGiven_ = false;
    const glm::vec2 at = taps_.front();
    taps_.pop_front();
    return {false, at};
  }
  if (!taps_.empty()) {
    tapGiven_ = true;
    return {true, taps_.front()};
  }
  PointerState s{held() || pressedSinceTake_, position_};
  // This frame has now seen the press, so its release queues no tap. The returns above leave the
  // flag set, so a press made while taps drain can still become one.
  pressedSinceTake_ = false;
  return s;
}

void PointerTracker::releaseAll() {
  mouse_ = space_ = finger_ = false;
  pressedSinceTake_ = false;
  taps_.clear();
  tapGiven_ = false;
}

}  // namespace plat
