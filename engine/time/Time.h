#pragma once
// Game time. The time scale is applied once, here, where a frame's time is computed; game code
// never reads the wall clock, so the same input gives the same game on every machine.
#include <algorithm>

namespace eng {

class Time {
 public:
  float timeScale = 1.f;
  float deltaTime = 0.f;          // scaled
  float unscaledDeltaTime = 0.f;  // real
  double time = 0;                // game time since start (scaled)
  double unscaledTime = 0;        // real time since start
  double realtimeSinceStartup = 0;
  double timeSinceLevelLoad = 0;  // game time since the scene was loaded
  float fixedDeltaTime = 0.02f;   // of scaled time
  int maxFixedStepsPerFrame = 16;
  int targetFrameRate = 60;  // frames are 1 / targetFrameRate s of real time
  int frameCount = 0;
  bool inFixedStep = false;

  // Real seconds in one frame.
  double frameSeconds() const { return 1.0 / (targetFrameRate > 0 ? targetFrameRate : 60); }

  // Starts a frame of realDt seconds; returns the number of fixed steps due in it.
  int beginFrame(double realDt) {
    ++frameCount;
    if (timeScale < 0) timeScale = 0;
    unscaledDeltaTime = static_cast<float>(realDt);
    deltaTime = static_cast<float>(realDt * timeScale);
    unscaledTime += realDt;
    realtimeSinceStartup += realDt;
    time += realDt * timeScale;
    timeSinceLevelLoad += realDt * timeScale;
    fixedAccumulator_ += realDt * timeScale;
    int steps = 0;
    while (fixedAccumulator_ + 1e-9 >= fixedDeltaTime && steps < maxFixedStepsPerFrame) {
      fixedAccumulator_ -= fixedDeltaTime;
      ++steps;
    }
    // Over the cap the backlog is dropped rather than carried into a spiral.
    if (steps == maxFixedStepsPerFrame) fixedAccumulator_ = std::min(fixedAccumulator_, (double)fixedDeltaTime);
    return steps;
  }
  void levelLoaded() { timeSinceLevelLoad = 0; }

 private:
  double fixedAccumulator_ = 0;
};

}  // namespace eng
