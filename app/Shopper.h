#pragma once
// Shopping as a player does it at a level's start, while the store strip shows: the cheapest
// thing it can afford, again and again, then the drawer closed. What it weighs: this world's
// store (characters and their upgrades, elements) and the boats (a boat sold for coins, or the
// random boat at the button's present price while one is left to win). On equal prices
// characters come first, then elements, then boats in the panel's order, then the random boat.
// A boat is bought through the home screen: home, BOATS, the boat (or RANDOM BOAT, waiting for
// its shuffle to end), close, RESUME.
#include <string>

class UIController;

namespace app {

inline constexpr const char* HudHomePath = "Canvas/HudPanel/HomeButton";
inline constexpr const char* HomeBoatsPath = "Canvas/HomePanel/BoatsButton";
inline constexpr const char* HomeResumePath = "Canvas/HomePanel/ResumeButton";
inline constexpr const char* BoatsClosePath = "Canvas/SkinsPanel/Close";
inline constexpr const char* RandomBoatPath = "Canvas/SkinsPanel/RandomButton";

class Shopper {
 public:
  // During play: the button to press next, or empty to play. Holding (a hold hides the strip)
  // ends the round.
  std::string step(UIController& ui, bool holding);
  // On the home screen opened from play: the next button of a boat purchase, RESUME when done,
  // or empty to wait (a random boat's shuffle).
  std::string home(UIController& ui);

 private:
  bool tooLong();
  int frames_ = 0;
};

}  // namespace app
