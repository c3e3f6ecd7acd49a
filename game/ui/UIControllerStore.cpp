// The store strip: the drawer, its characters and elements tabs and their lists, and the boats panel.
#include "game/ui/UIController.h"

#include "engine/core/Engine.h"
#include "engine/core/TweenTargets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GamePreferences.h"
#include "game/core/LevelProgression.h"
#include "game/economy/StoreCharItem.h"

void UIController::HideStorePanel() {
  storeWanted = false;
  show(_storePanel, false);
}

// Under the home screen the strip waits: it hangs where the home screen's top row unfolds, and
// comes back with the HUD (showStoreWithHud).
void UIController::ShowStorePanel() {
  storeWanted = true;
  show(_storePanel, !(MainGamePanel && MainGamePanel->activeSelf()));
}

void UIController::showStoreWithHud(bool hud) { show(_storePanel, hud && storeWanted); }

void UIController::SkinPanelOpen() { show(skinsPanel, true); }

void UIController::SkinPanelClose() { show(skinsPanel, false); }

void UIController::setTabColor(const eng::Ref<eng::Button>& b, const eng::Color& c) {
  if (b && b->targetGraphic) b->targetGraphic->color = c;
}

bool UIController::charactersTabActive() const {
  return _skinsBtn && _skinsBtn->targetGraphic && _skinsBtn->targetGraphic->color == _activeColor;
}

void UIController::showDrawerIcon(bool open) {
  if (!_skinsCloseBtn) return;
  eng::Transform& t = _skinsCloseBtn->transform;
  if (t.childCount() > 0) t.GetChild(0)->gameObject().SetActive(open);
  if (t.childCount() > 1) t.GetChild(1)->gameObject().SetActive(!open);
}

void UIController::drawerBackdrop(bool open) {
  // Closed, the drawer is its tab row: a hold on the rest of the lower screen plays.
  if (eng::Image* back = _skinsMenu ? _skinsMenu->GetComponent<eng::Image>() : nullptr) back->setEnabled(open);
  // Open, a touch anywhere off the drawer closes it (on release) and sends nobody: the touch is
  // on this backdrop, not on the water.
  show(_storeBackdrop, open);
}

void UIController::InitiateSkins() {
  setTabColor(_skinsBtn, _activeColor);
  toggleSkinsBool = false;
  if (_skinsMenu) _skinsMenu->setSizeDelta({0.f, 300.f});
  drawerBackdrop(false);
  showDrawerIcon(false);
  show(_scrollSkins, false);
  show(_skrollElements, false);
}

void UIController::buildList(int firstIndex, const std::vector<eng::Ref<Skins>>& skins,
                             const eng::Ref<eng::GameObject>& tmpl, const eng::Ref<eng::GameObject>& holder,
                             std::vector<eng::Ref<StoreCharItem>>& items) {
  if (!holder) return;
  for (eng::Transform* c : holder->transform.children()) scene().Destroy(c->gameObject());
  items.clear();
  if (!tmpl) return;
  const int world = GamePreferences::GetCurrentWorld();
  for (size_t i = static_cast<size_t>(firstIndex); i < skins.size(); ++i) {
    if (!skins[i] || skins[i]->world != world) continue;
    eng::GameObject& o = scene().Instantiate(*tmpl, &holder->transform);
    o.name = skins[i]->skinName;  // distinct, so that a replay can press each entry
    if (auto* rt = o.GetComponent<eng::RectTransform>())
      rt->setAnchoredPosition({rt->anchoredPosition().x, -storeItemSpacing * static_cast<float>(items.size())});
    StoreCharItem* item = o.GetComponent<StoreCharItem>();
    if (!item) continue;
    item->_skin = skins[i];
    item->UpdateItem();
    items.push_back(item->ref<StoreCharItem>());
  }
}

void UIController::GenerateStoreItems() {
  if (LevelProgression* lp = LevelProgression::instance.get())
    buildList(2, lp->characterSkins, _storeItemTemplate, _storeCharHolder, _storeCharItems);
}

void UIController::GenerateElemntStoreItems() {
  if (LevelProgression* lp = LevelProgression::instance.get())
    buildList(0, lp->elementSkins, _storeItemElementTemplate, _storeElementHolder, _storeElementItems);
}

void UIController::slideDrawer(float height) {
  if (!_skinsMenu) return;
  eng::TweenSystem& tw = engine().tweens;
  tw.kill(eng::TweenTarget(_skinsMenu));
  // Keyed to another object: the controller may be gone when it ends.
  eng::Ref<UIController> self = ref<UIController>();
  auto h = eng::TweenSizeDelta(tw, *_skinsMenu, {0.f, height}, 0.25f);
  drawerBackdrop(height > 300.f);
  if (height > 300.f) h.onComplete([self] {
    if (!self) return;
    const bool chars = self->charactersTabActive();
    self->show(self->_scrollSkins, chars);
    self->show(self->_skrollElements, !chars);
  });
}

void UIController::ToggleSkinsSlide() {
  if (_skinsMenu) engine().tweens.kill(eng::TweenTarget(_skinsMenu));
  if (toggleSkinsBool) {
    toggleSkinsBool = false;
    show(_scrollSkins, false);
    show(_skrollElements, false);
    slideDrawer(300.f);
    showDrawerIcon(false);
  } else {
    toggleSkinsBool = true;
    GenerateStoreItems();
    GenerateElemntStoreItems();
    slideDrawer(800.f);
    showDrawerIcon(true);
  }
}

void UIController::OpenSkinsPanel() {
  setTabColor(_skinsBtn, _activeColor);
  setTabColor(_elementsBtn, eng::Color(1.f));
  GenerateStoreItems();
  if (toggleSkinsBool) {
    show(_scrollSkins, true);
    show(_skrollElements, false);
  } else {
    ToggleSkinsSlide();
  }
}

void UIController::OpeneElementsPanel() {
  setTabColor(_elementsBtn, _activeColor);
  setTabColor(_skinsBtn, eng::Color(1.f));
  GenerateElemntStoreItems();
  if (toggleSkinsBool) {
    show(_skrollElements, true);
    show(_scrollSkins, false);
  } else {
    ToggleSkinsSlide();
  }
}

void UIController::CloseSkinPanel() {
  if (_skinsMenu) engine().tweens.kill(eng::TweenTarget(_skinsMenu));
  toggleSkinsBool = false;
  show(_scrollSkins, false);
  show(_skrollElements, false);
  slideDrawer(300.f);
  showDrawerIcon(false);
}
