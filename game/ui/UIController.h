#pragma once
// Owns the HUD and every screen of the level flow: home screen, counters, fever meter, win,
// lose and continue screens, store strip, tutorial hand and consent panel. One class; its
// operations live in a file per screen (UIControllerHud, ...Fever, ...EndScreens, ...Travel,
// ...Store, ...Tutorial for the hand and the consent panel), its fields and set-up in UIController.cpp.
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "game/core/Skins.h"

namespace eng {
class Animator;
class Button;
class Image;
class RectTransform;
class Text;
class Toggle;
}  // namespace eng

class StoreCharItem;

namespace eng {
class TweenSystem;
}
// A number pop: a short punch of scale that ends at rest (any running tween of o completes first).
void PopScale(eng::TweenSystem& tw, eng::GameObject& o);
// Where a rectangle of a full-screen panel sits, in screen points from the bottom-left (its
// anchors meeting at one point).
glm::vec2 ScreenPointOf(const eng::RectTransform& r, glm::vec2 screen);

class UIController : public eng::Behaviour<UIController> {
 public:
  static constexpr const char* TypeName = "UIController";
  static eng::Ref<UIController> instance;

  // Counters and labels.
  int inGameCointInt = 0;
  int inGamePassengersLeft = 0;
  int inGamePassengers = 0;
  eng::Ref<eng::GameObject> MainGamePanel;
  eng::Ref<eng::GameObject> inGamePnael;
  eng::Ref<eng::GameObject> startGameBtn;
  eng::Ref<eng::GameObject> resumeGameBtn;
  std::vector<eng::Ref<eng::Text>> totalGameCoinsText;
  eng::Ref<eng::Text> ingameCoinsText;
  std::vector<eng::Ref<eng::Text>> ingamePassengersLeftText;
  std::vector<eng::Ref<eng::Image>> passengerProgressFill;
  std::vector<eng::Ref<eng::Text>> currentLevel;
  eng::Ref<eng::Text> _ingameScore;
  float levelProgress = 0;
  float timeStarted = 0;

  // Fever meter.
  eng::Ref<eng::Text> feverText;
  eng::Ref<eng::Image> feverImageFill;
  eng::Ref<eng::RectTransform> feverRect;
  eng::Ref<eng::RectTransform> feverRectOn;
  float rectPoisitionTo = 0;
  float rectPositionDefault = 600;
  std::vector<eng::Ref<eng::GameObject>> perfectCanvasObjects;

  // Worlds and travel.
  std::vector<eng::Ref<eng::GameObject>> worldLocks;
  std::vector<eng::Ref<eng::GameObject>> travelWorldLocks;  // the same locks, on the travel offer
  eng::Ref<eng::GameObject> continueGame;
  eng::Ref<eng::GameObject> travelGame;
  eng::Ref<eng::Image> worldProgressFill;
  eng::Ref<eng::Text> travelCost;
  eng::Ref<eng::RectTransform> _boat;
  eng::Ref<eng::GameObject> world1to2;
  eng::Ref<eng::GameObject> world2to3;
  eng::Ref<eng::Button> _travelBtn;

  // Store strip: a drawer with a characters tab and an elements tab.
  eng::Ref<eng::Button> _skinsBtn;
  eng::Ref<eng::Button> _elementsBtn;
  eng::Ref<eng::RectTransform> _skinsMenu;
  eng::Ref<eng::GameObject> _scrollSkins;
  eng::Ref<eng::GameObject> _skrollElements;
  eng::Color _activeColor{1.f, 0.85f, 0.25f, 1.f};
  eng::Ref<eng::GameObject> _skinsCloseBtn;
  eng::Ref<eng::GameObject> _storeItemTemplate;
  eng::Ref<eng::GameObject> _storeCharHolder;
  std::vector<eng::Ref<StoreCharItem>> _storeCharItems;
  eng::Ref<eng::GameObject> _storeItemElementTemplate;
  eng::Ref<eng::GameObject> _storeElementHolder;
  std::vector<eng::Ref<StoreCharItem>> _storeElementItems;
  float storeItemSpacing = 110;  // the lists have no layout of their own: entries stack by this

  // Screens of the level flow.
  eng::Ref<eng::GameObject> hammerPanel;
  eng::Ref<eng::GameObject> winGamePanel;
  eng::Ref<eng::GameObject> endGamePanel;
  eng::Ref<eng::GameObject> _storePanel;
  eng::Ref<eng::GameObject> skinsPanel;

  // Keys, and the win and lose screens.
  int inGameHammers = 0;
  eng::Ref<eng::Text> hammerCountText;
  eng::Ref<eng::GameObject> unlockedPanel;
  std::vector<eng::Ref<eng::GameObject>> inGamePanelKeys;
  std::vector<eng::Ref<eng::GameObject>> winGameKeys;
  std::vector<eng::Ref<eng::GameObject>> keyPanelKeys;
  eng::Ref<eng::GameObject> inGameKeyPositions;
  eng::Ref<eng::Image> continuGameAdWatch;
  eng::Ref<eng::Button> continuGameBtn;
  eng::Ref<eng::GameObject> restartGameBtnContinue;
  eng::Ref<eng::Text> winCoinsText;  // the win screen's count of the level's coins
  // The win screen's reward: its stars pop in one by one, then coins fly from the level's count
  // into the balance, which counts up to the new total.
  std::vector<eng::Ref<eng::GameObject>> winStars;
  eng::Ref<eng::Text> winBalanceText;
  eng::Ref<eng::RectTransform> winBalanceIcon;
  eng::Ref<eng::GameObject> winCoinTemplate;
  eng::Ref<eng::Text> worldProgressText;  // names the world-progress bar and its count
  // A boarding pops "+N" at the ship, which flies to the level's coin counter.
  eng::Ref<eng::GameObject> coinPopTemplate;
  eng::Ref<eng::RectTransform> coinPopTarget;
  float popRise = 120.f;  // a pop's start above the seat's screen point, canvas units
  float praiseSeconds = 1.2f;  // how long a praise word stays up

  // Continuing for coins: once a level from the lose screen, and three more keys on the chest
  // panel. Prices per world (the last one for any later world); a countdown of real seconds.
  std::vector<int> continuePrices{50};
  std::vector<int> addKeysPrices{250};
  float continueSeconds = 5;
  eng::Ref<eng::Text> continuePriceText;
  eng::Ref<eng::Text> addKeysPriceText;
  eng::Ref<eng::Image> unlockedImage;
  eng::Ref<eng::Text> unlockedName;
  float unlockedSeconds = 3;  // the unlocked panel closes itself after this (real time)

  // The chest panel.
  int maxCoinChance = 100;
  int minCoinChance = 10;
  eng::Ref<eng::GameObject> restartButtonHammerPanel;
  eng::Ref<eng::GameObject> addHammersHammerPanel;
  eng::Ref<eng::GameObject> piggyBank;
  eng::Ref<eng::GameObject> chestHolder;
  eng::Ref<eng::GameObject> coinAnimatedPositionRef;
  glm::vec2 chestSpacing{160.f, 170.f};  // the holder has no layout: chests stand in a 3x3 grid

  // Tutorial hand and consent panel.
  eng::Ref<eng::GameObject> handAnimationObject;
  eng::Ref<eng::Animator> handAnimator;
  eng::Ref<eng::GameObject> tutorialCollider;
  eng::Ref<eng::GameObject> gDPRPanel;
  eng::Ref<eng::Toggle> _gdprToggle1;
  eng::Ref<eng::Toggle> _gdprToggle2;
  eng::Ref<eng::GameObject> _gdprAccept;  // dimmed until both boxes are ticked
  eng::Ref<eng::Text> handCaption;        // "HOLD" while a ship is in reach, "RELEASE" as it leaves
  eng::Ref<eng::GameObject> _storeBackdrop;  // behind the open drawer: a touch there closes it
  std::string privacyPolicyUrl;

  void Awake() override { instance = ref<UIController>(); }
  void Start() override;
  void LateUpdate() override {
    coverWorldSigns();
    placeKeySlot();
  }
  void OnDestroy() override {
    if (instance.raw() == this) instance.reset();
  }
  void fields(eng::Fields& f) override;
  void methods(eng::Methods& m) override;

  // Home screen and HUD.
  void StartGame();
  void HomeButton();
  void ResumeButton();
  void AddInGameCoins(int coins);
  // A passenger boarded at this world point: the coins, with a pop there flying to the counter.
  void AddBoardingCoins(int coins, const glm::vec3& at);
  // The world point, as deep in front of the camera as `from`, that the camera shows on the HUD's
  // next empty key slot, at any screen shape; `from` itself when there is no camera or slot.
  glm::vec3 KeyFlightPoint(const glm::vec3& from);
  // Keeps inGameKeyPositions (where a taken key flies) on that point.
  void placeKeySlot();
  void UpdateInGameCoinGUI();
  void UpdateTotalCoinGUI();
  void SetPassengersLeft(int passengersNumber);
  void RemovePassengersLeft(int passengerCount);
  void UpdateInGamePassengersLeftGUI();
  void SetProgressIcon(bool IsBonus);

  // Fever meter: steps 1 to 3 of the meter, the banner, and its end.
  void StartFever(int number);
  void OpenFeverRect();
  void InvokeFeverVibrate();
  void CloseFeverRect();
  void EndFever();

  // Win, lose and continue screens; keys.
  void CalculateEndGameCoins();
  void LooseGame();
  void ContinuGame();
  void RestartScene();
  void GoToNextLevel();
  void HideSkipBtn();
  void ShowSkipBtn();
  void AddHammerCount(int hammersCount);
  void UpdateHammerGUI();
  void UpdateInGameHammerGUI();
  void OpenHammerPanel();
  void OpenChecst();
  void CheckCountInHammerPanel();
  void AddKeysForCoins();
  int ContinuePrice() const;
  int AddKeysPrice() const;
  bool continueOffered() const { return continueOffered_; }
  bool continueUsed() const { return continueUsed_; }
  // A newly unlocked character, presented over the screen until closed.
  void ShowUnlocked(const Skins& skin);
  void CloseUnlockedPanel();

  // Store strip and skins.
  void HideStorePanel();
  void ShowStorePanel();
  void CloseSkinPanel();
  void ToggleSkinsSlide();
  void OpenSkinsPanel();
  void OpeneElementsPanel();
  void SkinPanelOpen();
  void SkinPanelClose();
  bool drawerOpenForTest() const { return toggleSkinsBool; }
  void InitiateSkins();
  void GenerateStoreItems();
  void GenerateElemntStoreItems();
  void WorldLocks();
  void CheckTravel();
  void Travel();

  // Tutorial hand and consent panel.
  void EnableTutorial();
  void RemoveColliderTuorial();
  void ShowTuorial();
  void RemoveTutorial();
  void HandRemoveFromScreen();
  void HandRelease();  // the tutorial's ship leaves the jump area
  void HideHand();
  void OpenGDPR();
  void AcceptGdpr();
  void OpenPrivacyPolicy();

 private:
  void show(const eng::Ref<eng::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
  }
  void refreshPassengers();
  void writeSigns(int count);
  void countUpWinCoins(int coins);
  void celebrateWin(int coins);
  void dimAccept();
  void hidePraise();
  void fillFever(float to);
  static void setOpacity(eng::GameObject& o, float a);
  bool addKeysContinue = false;
  bool continueOffered_ = false;  // the lose screen's countdown runs and the player could pay
  bool continueUsed_ = false;     // continued once on this level
  void endContinueOffer();
  void refreshPriceButtons();
  static void dim(eng::GameObject& button, const eng::Ref<eng::Text>& price, bool on);
  bool feverBannerUp = false;  // from OpenFeverRect to CloseFeverRect
  int chestCount = 0;
  bool toggleSkinsBool = false;
  void buildList(int firstIndex, const std::vector<eng::Ref<Skins>>& skins, const eng::Ref<eng::GameObject>& tmpl,
                 const eng::Ref<eng::GameObject>& holder, std::vector<eng::Ref<StoreCharItem>>& items);
  bool charactersTabActive() const;
  void setTabColor(const eng::Ref<eng::Button>& b, const eng::Color& c);
  void slideDrawer(float height);
  void showDrawerIcon(bool open);
  void drawerBackdrop(bool open);
  // The HUD is up with no other screen over it: where the tutorial hand may show.
  bool playScreenShown() const;
  bool handWanted = false;   // a ship is in reach on the tutorial level: the hand shows with the HUD
  bool storeWanted = false;  // the strip is due (level start to first hold), whether or not the HUD is up
  void showStoreWithHud(bool hud);
  // The world's 3D signs read through the shade of a full-screen panel (chests, boats, consent,
  // the win and lose screens):
  // they are switched off while one is up, and exactly those are switched on again after.
  void coverWorldSigns();
  std::vector<eng::Ref<eng::Text>> coveredSigns;
  bool signsCovered = false;
};
