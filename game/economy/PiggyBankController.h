#pragma once
// One chest of the chest panel. A press spends a key and plays the opening animation; at its end
// the chest shrinks away and shows its prize: a bonus level (one pending at most) or coins,
// which fly to the panel's coin counter and are banked 2 at a time as they arrive.
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"

namespace eng {
class Animator;
class Text;
}  // namespace eng

class PiggyBankController : public eng::Behaviour<PiggyBankController> {
 public:
  static constexpr const char* TypeName = "PiggyBankController";

  eng::Ref<eng::GameObject> piggyBankTxt;
  eng::Ref<eng::Text> piggyBankCoinsTxt;
  eng::Ref<eng::Animator> chestAnimator;
  eng::Ref<eng::GameObject> chestContainer;
  eng::Ref<eng::GameObject> coinTemplate;

  void fields(eng::Fields& f) override;
  void methods(eng::Methods& m) override;
  void OnDestroy() override { StopAllCoroutines(); }
  // The panel closed with this chest still opening or its coins in flight: the prize is paid
  // out at once, so that moving on never loses it.
  void OnDisable() override;

  void OpenPiggyBank();
  void AnimateCoins();
  eng::Routine CreateCoins(int count);
  static int RoundDown(int toRound) { return toRound / 10 * 10; }

  bool opened() const { return isOpened; }

 private:
  void revealPrize();
  void launchCoin();
  void coinArrived(eng::GameObject& coin);

  bool isOpened = false;
  bool revealed = false;
  int owed = 0;  // prize coins not yet banked
  std::vector<eng::Ref<eng::GameObject>> flying;
  eng::Ref<eng::GameObject> uireference;
  eng::Ref<eng::GameObject> uiChildreference;
};
