#pragma once
// The primary pointer (mouse button, first finger, space bar), fed by the platform, a bot or a replay.
// Positions are in points of the 540x960 reference screen, origin bottom-left.
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace eng {

class Input {
 public:
  // Set by the feeder before a frame; edges are computed when the frame begins.
  void setPointer(bool down) { wantDown_ = down; }
  void setPointer(bool down, glm::vec2 pos) {
    wantDown_ = down;
    position_ = pos;
  }
  // A click on the UI button at this object path, delivered through its bound operations.
  void pressButton(const std::string& path) { presses_.push_back(path); }

  void beginFrame() {
    down_ = wantDown_ && !held_;
    up_ = !wantDown_ && held_;
    held_ = wantDown_;
    framePresses_.clear();
    framePresses_.swap(presses_);
  }

  bool GetMouseButtonDown() const { return down_; }
  bool GetMouseButton() const { return held_; }
  bool GetMouseButtonUp() const { return up_; }
  int touchCount() const { return held_ ? 1 : 0; }
  glm::vec2 mousePosition() const { return position_; }
  // Answered by the UI at the start of the frame.
  bool pointerOverUI = false;
  const std::vector<std::string>& buttonPresses() const { return framePresses_; }

 private:
  bool wantDown_ = false;
  bool held_ = false;
  bool down_ = false;
  bool up_ = false;
  glm::vec2 position_{270, 480};
  std::vector<std::string> presses_;
  std::vector<std::string> framePresses_;
};

}  // namespace eng
