// The home screen and the HUD: start, home and resume, the coin and passenger counters.
#include "game/ui/UIController.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/TweenTargets.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/analytics/Analytics.h"
#include "game/core/GameManager.h"
#include "game/core/GamePreferences.h"
#include "game/util/AbbrevationUtility.h"
#include "game/world/ObjectPooler.h"
#include "game/world/SceneType.h"
#include "game/world/WorldGenerator.h"

// Switches between the home panel and the HUD of a running level, and keeps the HUD's displays in
// step with the counters behind them. The level's coins build up in inGameCointInt, apart from the
// saved balance. SetPassengersLeft must run first for a level, since it sets the total that
// RemovePassengersLeft then counts against; both feed the fills, the labels and the world's signs.
// Positions are converted both ways: a world point to the screen for coin pops, and a HUD slot
// back into the world for keys.
void UIController::StartGame() {
  UpdateInGameCoinGUI();
  UpdateInGameHammerGUI();
  if (GameManager* gm = GameManager::instance.get()) gm->StartGame();
  show(MainGamePanel, false);
  show(inGamePnael, true);
  showStoreWithHud(true);
  if (handWanted) ShowTuorial();
  if (Analytics* a = Analytics::instance.get()) a->LogLevelStartedEvent(GamePreferences::GetLevel());
  // The end screens subtract this from the same clock to report how long the level took.
  timeStarted = static_cast<float>(engine().time.timeSinceLevelLoad);
}

void UIController::HomeButton() {
  show(handAnimationObject, false);  // back with the HUD while a ship is still in reach
  show(inGamePnael, false);
  show(MainGamePanel, true);
  showStoreWithHud(false);
  // Resume takes the start button's place, because StartGame would log a second level start and
  // reset timeStarted partway through.
  show(resumeGameBtn, true);
  show(startGameBtn, false);
}

void UIController::ResumeButton() {
  show(MainGamePanel, false);
  show(inGamePnael, true);
  showStoreWithHud(true);
  if (handWanted) ShowTuorial();
}

// Coin sums stop at the largest int rather than wrap negative (a save's total is outside input).
static int addCoins(int a, int b) { return std::max(0, GamePreferences::SaturatingAdd(a, b)); }

// The count is kept between 0 and the largest int, so adding -5 to 3 gives 0. The saved balance is
// untouched here.
void UIController::AddInGameCoins(int coins) {
  inGameCointInt = addCoins(inGameCointInt, coins);
  UpdateInGameCoinGUI();
  if (coins > 0 && ingameCoinsText) PopScale(engine().tweens, ingameCoinsText->gameObject());
}

// Holds for a point-anchored rectangle whose parent fills the screen. On a 1000 by 2000 screen,
// anchor (1, 1) with position (-80, -70) gives (920, 1930).
glm::vec2 ScreenPointOf(const eng::RectTransform& r, glm::vec2 screen) {
  return r.anchorMin * screen + r.anchoredPosition;
}

// The coins are counted before any early return, so a pop that cannot be shown costs the player
// nothing.
void UIController::AddBoardingCoins(int coins, const glm::vec3& at) {
  AddInGameCoins(coins);
  eng::Camera* cam = eng::Camera::main(scene());
  if (!coinPopTemplate || !inGamePnael || !inGamePnael->activeInHierarchy() || !cam) return;
  const glm::vec2 screen = engine().ui.screenSize();
  const glm::vec3 p = cam->WorldToScreenPoint(at, screen);
  if (p.z <= 0.f) return;  // behind the camera
  eng::GameObject& pop = ObjectPooler::Spawn(scene(), *coinPopTemplate, &inGamePnael->transform);
  auto* rt = pop.GetComponent<eng::RectTransform>();
  if (!rt) return;
  // Anchored to the corner, the pop takes the projected screen point as its position directly.
  rt->anchorMin = rt->anchorMax = glm::vec2(0.f);
  // Over the ship's masts, not its hull and riders, which the player watches while boarding.
  rt->anchoredPosition = glm::vec2(p.x, p.y) + glm::vec2(0.f, popRise);
  if (auto* t = pop.GetComponentInChildren<eng::Text>(true)) t->SetText("+" + std::to_string(coins) + " <sprite=0>");
  // It springs up there, then flies at once to the counter (up and away from the ship) and is
  // gone; real time, so the tutorial's slow motion does not hold it up.
  eng::TweenSystem& tw = engine().tweens;
  eng::Ref<eng::GameObject> r = pop.ref();
  // A pooled pop may still have the small scale its last flight ended with.
  pop.transform.setLocalScale(glm::vec3(0.5f));
  tw.scale(r, glm::vec3(0.85f), 0.15f).unscaled().ease(eng::Ease::OutBack);
  const glm::vec2 to = coinPopTarget ? ScreenPointOf(*coinPopTarget, screen) : glm::vec2(screen.x - 80.f, screen.y - 70.f);
  // The delay lets the spring finish first. This flight and the shrink below both end at 0.6 s,
  // when the pop returns to the pool.
  eng::TweenAnchoredPosition(tw, *rt, to, 0.45f).delay(0.15f).unscaled().ease(eng::Ease::InQuad).onComplete([r] {
    if (r) ObjectPooler::Despawn(r->scene(), *r);
  });
  tw.scale(r, glm::vec3(0.45f), 0.45f).delay(0.15f).unscaled().ease(eng::Ease::InQuad);
}

// Finds the world point that appears over the next key slot at the same depth as from, or returns
// from unchanged when it cannot.
glm::vec3 UIController::KeyFlightPoint(const glm::vec3& from) {
  const eng::Camera* cam = eng::Camera::main(scene());
  if (!cam || inGamePanelKeys.empty()) return from;
  // With three slots, one key held picks index 1, while three or more stay on index 2.
  const size_t next = static_cast<size_t>(std::clamp(inGameHammers, 0, static_cast<int>(inGamePanelKeys.size()) - 1));
  const eng::GameObject* slot = inGamePanelKeys[next].get();
  const eng::RectTransform* rt = slot ? slot->GetComponent<eng::RectTransform>() : nullptr;
  const glm::vec2 screen = engine().ui.screenSize();
  if (!rt || screen.x <= 0.f || screen.y <= 0.f) return from;
  const eng::Rect r = rt->screenRect();
  if (r.width() <= 0.f) return from;
  // The camera's view through that point, at from's depth: the inverse of its projection.
  const eng::Transform& t = cam->transform();
  // Depth is measured along the view direction, not as straight distance, because the projection
  // scales by it.
  const float depth = glm::dot(from - t.position(), t.forward());
  if (depth <= cam->nearClip) return from;
  const float aspect = screen.x / screen.y;
  const glm::vec2 v = cam->verticalExtent(aspect);
  const float halfWidth = 0.5f * (v.y - v.x) * aspect;
  const glm::vec2 at = r.center() / screen;
  // The extents are for depth 1, so they grow with depth. With v (-0.5, 0.5), aspect 0.5, at
  // (0.75, 0.9) and depth 10, halfWidth is 0.25 and local is (1.25, 4, 10).
  const glm::vec3 local((2.f * at.x - 1.f) * halfWidth * depth, (v.x + at.y * (v.y - v.x)) * depth, depth);
  return t.position() + t.rotation() * local;
}

void UIController::placeKeySlot() {
  if (!inGameKeyPositions || !inGamePnael || !inGamePnael->activeInHierarchy()) return;
  eng::Transform& t = inGameKeyPositions->transform;
  t.setPosition(KeyFlightPoint(t.position()));
}

void UIController::UpdateInGameCoinGUI() {
  if (ingameCoinsText)
    ingameCoinsText->SetText(AbbrevationUtility::AbbreviateNumber(static_cast<float>(inGameCointInt)) + " <sprite=0>");
  // Adds the level's coins to the balance, which excludes them until CalculateEndGameCoins banks
  // them and zeroes the counter.
  if (_ingameScore)
    _ingameScore->SetText(
        AbbrevationUtility::AbbreviateNumber(static_cast<float>(addCoins(GamePreferences::GetGameCoins(), inGameCointInt))));
}

void UIController::UpdateTotalCoinGUI() {
  const std::string t = AbbrevationUtility::AbbreviateNumber(static_cast<float>(GamePreferences::GetGameCoins()));
  for (auto& label : totalGameCoinsText)
    if (label) label->SetText(t);
  // A changed balance can make a priced button affordable or not.
  refreshPriceButtons();
}

// Despite its name, inGamePassengersLeft counts up from 0, so 5 of 20 gives a share of 0.25. A
// total of 0 gives 0 instead of a division by zero.
void UIController::refreshPassengers() {
  const float share = inGamePassengers != 0 ? static_cast<float>(inGamePassengersLeft) / static_cast<float>(inGamePassengers) : 0.f;
  for (auto& img : passengerProgressFill)
    if (img) img->setFillAmount(share);
  levelProgress = share;
}

// The current world scene's 3D signs (booth and zip line), where it has them.
void UIController::writeSigns(int count) {
  const WorldGenerator* wg = WorldGenerator::instance.get();
  SceneType* type = wg ? wg->currentSceneType.get() : nullptr;
  if (!type) return;
  const std::string t = std::to_string(count);
  for (eng::Text* sign : {type->sign.get(), type->sign_zip.get()})
    if (sign) sign->SetText(t);
}

// Hides the world's signs while one of these panels is up. signsCovered makes it act only on a
// change, so repeated calls do not collect the same signs again.
void UIController::coverWorldSigns() {
  auto up = [](const eng::Ref<eng::GameObject>& o) { return o && o->activeInHierarchy(); };
  const bool cover =
      up(hammerPanel) || up(skinsPanel) || up(gDPRPanel) || up(winGamePanel) || up(endGamePanel);
  if (cover == signsCovered) return;
  signsCovered = cover;
  if (!cover) {
    for (auto& t : coveredSigns)
      if (t) t->setEnabled(true);
    coveredSigns.clear();
    return;
  }
  const WorldGenerator* wg = WorldGenerator::instance.get();
  SceneType* type = wg ? wg->currentSceneType.get() : nullptr;
  if (!type) return;
  // Only signs enabled now are remembered, so one that was already off stays off when the panels
  // close.
  for (const eng::Ref<eng::Text>& sign : {type->sign, type->sign_zip})
    if (sign && sign->enabled()) {
      sign->setEnabled(false);
      coveredSigns.push_back(sign);
    }
}

void UIController::SetPassengersLeft(int passengersNumber) {
  inGamePassengers = passengersNumber;
  inGamePassengersLeft = 0;
  refreshPassengers();
  // The stored level counts from 0, so level 0 is shown as "LEVEL 1".
  const std::string label = "LEVEL " + std::to_string(GamePreferences::GetLevel() + 1);
  for (auto& t : currentLevel)
    if (t) t->SetText(label);
  writeSigns(inGamePassengers);
  UpdateInGamePassengersLeftGUI();
}

void UIController::RemovePassengersLeft(int passengerCount) {
  inGamePassengersLeft += passengerCount;
  refreshPassengers();
  // The signs count down while the label counts up: after 5 of 20, they show 15 and "5/20".
  writeSigns(inGamePassengers - inGamePassengersLeft);
  UpdateInGamePassengersLeftGUI();
}

void UIController::UpdateInGamePassengersLeftGUI() {
  const std::string t = std::to_string(inGamePassengersLeft) + "/" + std::to_string(inGamePassengers);
  for (auto& label : ingamePassengersLeftText)
    if (label) label->SetText(t);
}

void UIController::SetProgressIcon(bool) {}
