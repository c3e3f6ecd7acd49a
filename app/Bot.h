#pragma once
// Players for the headless runner: they press the start button and hold the pointer by a rule.
#include <memory>
#include <glm/glm.hpp>
#include <string>

#include "engine/random/Random.h"

namespace eng {
class Engine;
}
class UIController;

namespace app {

// The buttons the bots press, by object path as a replay names them.
inline constexpr const char* StartButtonPath = "Canvas/HomePanel/StartButton";
inline constexpr const char* WinContinuePath = "Canvas/WinPanel/ContinueGroup/ContinueButton";
inline constexpr const char* ChestContinuePath = "Canvas/HammerPanel/ContinueButton";
inline constexpr const char* WinTravelPath = "Canvas/WinPanel/TravelGroup/TravelButton";
inline constexpr const char* LoseSkipPath = "Canvas/LosePanel/SkipButton";
inline constexpr const char* LoseContinuePath = "Canvas/LosePanel/ContinueButton";
inline constexpr const char* ConsentBox1Path = "Canvas/ConsentPanel/Card/Box1";
inline constexpr const char* ConsentBox2Path = "Canvas/ConsentPanel/Card/Box2";
inline constexpr const char* ConsentAcceptPath = "Canvas/ConsentPanel/Card/AcceptButton";

// A point of the water, away from every HUD element.
inline constexpr glm::vec2 HoldPoint{270.f, 560.f};

class Bot {
 public:
  virtual ~Bot() = default;
  // Sets the input for the coming frame.
  virtual void drive(eng::Engine& e, long frame) = 0;
};

// Goes through the screens as a player would, a third of a second after each appears: start on
// the home screen, next (or travel) on the win screen, chests on the chest panel, and what
// onLose picks on the lose screen. During play, hold() sets the pointer; a button that
// onPlay asks for is pressed instead, and pressed again while it is still asked for. The home
// screen opened from play (RESUME shown) is onHome's, the same way, with the pointer up.
class ScreenBot : public Bot {
 public:
  void drive(eng::Engine& e, long frame) override;

 protected:
  virtual void hold(eng::Engine& e, long frame) = 0;
  virtual std::string onLose(UIController&) { return LoseSkipPath; }
  virtual std::string onPlay(UIController&) { return {}; }
  // The home screen opened during play (RESUME shown): the button to press, empty to wait.
  virtual std::string onHome(UIController&);

 private:
  std::string screen_;
  int waited_ = 0;
  bool playButton_ = false;
};

// perfect: holds exactly while a ship is in the jump area and no obstacle is active
// (perfect:shop also shops between levels as the human bot does, for the balance report's
// upper bound on earnings);
// random: holds and releases at random; idle: never holds; human (or human:MS) plays with a
// person's reaction and timing noise (HumanBot.h). All of them go through the screens. Null for
// an unknown name.
std::unique_ptr<Bot> MakeBot(const std::string& name, uint64_t seed);
// Whether the name is one MakeBot knows ("human:MS" with MS a whole number up to 1000).
bool IsBotName(const std::string& name);

}  // namespace app
