// Worlds and travel: the locks of the worlds reached and the win screen's travel offer.
#include "game/ui/UIController.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/TweenTargets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GamePreferences.h"

// Hides the locks whose index is below the current world index in both lists, so world 2 hides
// locks 0 and 1. It doesn't show a lock again, and a list shorter than the world index just ends
// the loop early.
void UIController::WorldLocks() {
  const int world = GamePreferences::GetCurrentWorld();
  for (auto* locks : {&worldLocks, &travelWorldLocks})
    for (int k = 0; k < static_cast<int>(locks->size()) && k < world; ++k) show((*locks)[static_cast<size_t>(k)], false);
}

void UIController::CheckTravel() {
  WorldLocks();
  const int levelWorld = GamePreferences::GetLevelWorld();
  const int world = GamePreferences::GetCurrentWorld();
  // Eighteen wins fill the bar, so 9 wins give 0.5. The text below caps its count at 18, while its
  // world number is the zero-based index plus one.
  if (worldProgressFill) worldProgressFill->setFillAmount(static_cast<float>(levelWorld) / 18.f);
  if (worldProgressText)
    worldProgressText->SetText("WORLD " + std::to_string(world + 1) + ": " + std::to_string(std::min(levelWorld, 18)) +
                               "/18 WINS");
  if (travelCost) travelCost->SetText("$" + std::to_string(GamePreferences::GetGameCoins()) + " <sprite=0>");
  // Travel is offered only from worlds 0 and 1, and only with 18 wins or more; every other case
  // gets the plain continue button.
  if (levelWorld < 18 || world > 1) {
    show(continueGame, true);
    show(travelGame, false);
    return;
  }
  // Undoes what an earlier Travel left behind: the boat slid to -220 and the button switched off.
  if (_boat) _boat->setAnchoredPosition({_boat->anchoredPosition().x, -20.f});
  if (_travelBtn) _travelBtn->interactable = true;
  show(world1to2, world == 0);
  show(world2to3, world == 1);
  show(continueGame, false);
  show(travelGame, true);
}

void UIController::Travel() {
  // Blocks a second press while the boat slides, which would advance the world twice.
  if (_travelBtn) _travelBtn->interactable = false;
  // Keyed to another object: the controller may be gone when it ends.
  eng::Ref<UIController> self = ref<UIController>();
  if (_boat) {
    eng::TweenAnchoredPositionY(engine().tweens, *_boat, -220.f, 1.f).onComplete([self] {
      if (self) self->GoToNextLevel();
    });
  } else {
    GoToNextLevel();
  }
  // Has to come before WorldLocks, which reads the world index again. With a boat, this runs while
  // the slide is still under way, ahead of GoToNextLevel.
  GamePreferences::AddCurrentWorld();
  GamePreferences::SubtractGameCoins(GamePreferences::GetGameCoins());
  // The destination's lock opens as the boat sets off.
  WorldLocks();
  engine().requestSave();
}
