#pragma once
// Players for the headless runner: they press the start button and hold the pointer by a rule.
#include <memory>
#include <string>

#include "engine/random/Random.h"

namespace eng {
class Engine;
}

namespace app {

// The buttons the bots press, by object path as a replay names them.
inline constexpr const char* StartButtonPath = "Canvas/HomePanel/StartButton";
inline constexpr const char* WinContinuePath = "Canvas/WinPanel/ContinueGroup/ContinueButton";
inline constexpr const char* ChestContinuePath = "Canvas/HammerPanel/ContinueButton";
inline constexpr const char* WinTravelPath = "Canvas/WinPanel/TravelGroup/TravelButton";
inline constexpr const char* LoseSkipPath = "Canvas/LosePanel/SkipButton";
inline constexpr const char* ConsentBox1Path = "Canvas/ConsentPanel/Card/Box1";
inline constexpr const char* ConsentBox2Path = "Canvas/ConsentPanel/Card/Box2";
inline constexpr const char* ConsentAcceptPath = "Canvas/ConsentPanel/Card/AcceptButton";

class Bot {
 public:
  virtual ~Bot() = default;
  // Sets the input for the coming frame.
  virtual void drive(eng::Engine& e, long frame) = 0;
};

// perfect: holds exactly while a ship is in the jump area and no obstacle is active;
// random: holds and releases at random; idle: never holds. All of them go through the screens.
std::unique_ptr<Bot> MakeBot(const std::string& name, uint64_t seed);

}  // namespace app
