#pragma once
// Shopping as a player does it at a level's start, while the store strip shows: the cheapest
// affordable entry of this world's store (characters and their upgrades, elements; characters
// first on equal prices, then the store's order), again and again, then the drawer closed.
#include <string>

class UIController;

namespace app {

class Shopper {
 public:
  // The button to press next, or empty to play. Holding (a hold hides the strip) ends it.
  std::string step(UIController& ui, bool holding);

 private:
  int frames_ = 0;
};

}  // namespace app
