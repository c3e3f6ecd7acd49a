#include "app/Shopper.h"

#include "engine/scene/Scene.h"
#include "game/core/GamePreferences.h"
#include "game/core/LevelProgression.h"
#include "game/core/Skins.h"
#include "game/economy/SkinsPanel.h"
#include "game/ui/UIController.h"

namespace app {

namespace {

struct Buy {
  std::string path;  // the entry's buy button
  std::string tab;   // the tab that lists it (store entries)
  int price = 0;
  bool boat = false;
};

bool shown(const eng::Ref<eng::GameObject>& o) { return o && o->activeInHierarchy(); }

// A boat is owned once the save holds it, or in memory while a won boat's shuffle runs.
bool owned(const Skins& s) { return s.skinStatus != SkinSatus::locked || GamePreferences::GetPurchasedItem(s.skinName) >= 1; }

// The random boat's price now, 0 when the prices are used up or nothing is left to win.
int randomBoatPrice(const SkinsPanel& panel) {
  bool left = false;
  for (const auto& s : panel.gameSkins) left = left || (s && s->purchaseType == PurchaseType::unlockRandom && !owned(*s));
  const int n = GamePreferences::GetRandomPrices();
  if (!left || n < 0 || n >= static_cast<int>(panel.randomPrices.size())) return 0;
  return panel.randomPrices[static_cast<size_t>(n)];
}

// A random boat won but not yet stored: its shuffle is still running.
bool shuffling(const SkinsPanel& panel) {
  for (const auto& s : panel.gameSkins)
    if (s && s->purchaseType == PurchaseType::unlockRandom && s->skinStatus != SkinSatus::locked &&
        GamePreferences::GetPurchasedItem(s->skinName) == 0)
      return true;
  return false;
}

// The boats panel, read even while it has never been shown (its items are made when it first is).
const SkinsPanel* boatsPanel(UIController& ui) {
  return ui.skinsPanel ? ui.skinsPanel->GetComponent<SkinsPanel>() : nullptr;
}

Buy cheapest(UIController& ui) {
  Buy best;
  const int coins = GamePreferences::GetGameCoins();
  auto consider = [&](int price, Buy b) {
    if (price <= 0 || price > coins || (!best.path.empty() && price >= best.price)) return;
    b.price = price;
    best = std::move(b);
  };
  if (LevelProgression* lp = LevelProgression::instance.get()) {
    const int world = GamePreferences::GetCurrentWorld();
    auto store = [&](const Skins& s, int price, const char* list, const char* tab) {
      if (s.world != world) return;
      consider(price, {std::string("Canvas/StorePanel/Drawer/") + list + "/Items/" + s.skinName + "/Buy",
                       std::string("Canvas/StorePanel/Drawer/") + tab});
    };
    for (size_t i = 2; i < lp->characterSkins.size(); ++i) {
      const Skins* s = lp->characterSkins[i].get();
      if (!s) continue;
      const bool active = s->skinStatus == SkinSatus::active;
      if (active && s->upgradeLevel >= MaxUpgradeLevel) continue;
      store(*s, s->skinPrice * ((active ? s->upgradeLevel : 0) + 1), "CharacterList", "CharactersTab");
    }
    for (const auto& r : lp->elementSkins) {
      const Skins* s = r.get();
      if (s && s->skinStatus != SkinSatus::active) store(*s, s->skinPrice, "ElementList", "ElementsTab");
    }
  }
  if (const SkinsPanel* panel = boatsPanel(ui)) {
    for (const auto& r : panel->gameSkins) {
      const Skins* s = r.get();
      if (s && s->purchaseType == PurchaseType::purchase && !owned(*s))
        consider(s->skinPrice, {"Canvas/SkinsPanel/Grid/SkinItem_" + s->skinName, {}, 0, true});
    }
    consider(randomBoatPrice(*panel), {RandomBoatPath, {}, 0, true});
  }
  return best;
}

}  // namespace

// A purchase the game refuses must not keep the player from playing.
bool Shopper::tooLong() { return ++frames_ > 900; }

std::string Shopper::step(UIController& ui, bool holding) {
  if (!ui._storePanel || !ui._storePanel->activeInHierarchy() || holding) {
    frames_ = 0;
    return {};
  }
  if (tooLong()) return {};
  const Buy b = cheapest(ui);
  if (b.path.empty()) return ui.drawerOpenForTest() ? "Canvas/StorePanel/Drawer/Toggle" : std::string();
  if (b.boat) return HudHomePath;
  eng::GameObject* entry = ui.scene().Find(b.path);
  if (!entry || !entry->activeInHierarchy()) return b.tab;
  return b.path;
}

std::string Shopper::home(UIController& ui) {
  const SkinsPanel* panel = boatsPanel(ui);
  const bool open = shown(ui.skinsPanel);
  if (open && panel && shuffling(*panel)) return {};
  const Buy b = tooLong() ? Buy{} : cheapest(ui);
  if (!b.boat) return open ? BoatsClosePath : HomeResumePath;
  return open ? b.path : HomeBoatsPath;
}

}  // namespace app
