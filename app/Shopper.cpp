#include "app/Shopper.h"

#include "engine/scene/Scene.h"
#include "game/core/GamePreferences.h"
#include "game/core/LevelProgression.h"
#include "game/core/Skins.h"
#include "game/ui/UIController.h"

namespace app {

namespace {

struct Buy {
  std::string path;  // the entry's buy button
  std::string tab;   // the tab that lists it
  int price = 0;
};

Buy cheapest() {
  Buy best;
  LevelProgression* lp = LevelProgression::instance.get();
  if (!lp) return best;
  const int coins = GamePreferences::GetGameCoins();
  const int world = GamePreferences::GetCurrentWorld();
  auto consider = [&](const Skins& s, int price, const char* list, const char* tab) {
    if (price > coins || s.world != world || (!best.path.empty() && price >= best.price)) return;
    best = {std::string("Canvas/StorePanel/Drawer/") + list + "/Items/" + s.skinName + "/Buy",
            std::string("Canvas/StorePanel/Drawer/") + tab, price};
  };
  for (size_t i = 2; i < lp->characterSkins.size(); ++i) {
    const Skins* s = lp->characterSkins[i].get();
    if (!s) continue;
    const bool active = s->skinStatus == SkinSatus::active;
    if (active && s->upgradeLevel >= MaxUpgradeLevel) continue;
    consider(*s, s->skinPrice * ((active ? s->upgradeLevel : 0) + 1), "CharacterList", "CharactersTab");
  }
  for (const auto& r : lp->elementSkins) {
    const Skins* s = r.get();
    if (s && s->skinStatus != SkinSatus::active) consider(*s, s->skinPrice, "ElementList", "ElementsTab");
  }
  return best;
}

}  // namespace

std::string Shopper::step(UIController& ui, bool holding) {
  if (!ui._storePanel || !ui._storePanel->activeInHierarchy() || holding) {
    frames_ = 0;
    return {};
  }
  // A purchase the store refuses must not keep the player from playing.
  if (++frames_ > 400) return {};
  const Buy b = cheapest();
  if (b.path.empty()) return ui.drawerOpenForTest() ? "Canvas/StorePanel/Drawer/Toggle" : std::string();
  eng::GameObject* entry = ui.scene().Find(b.path);
  if (!entry || !entry->activeInHierarchy()) return b.tab;
  return b.path;
}

}  // namespace app
