/*
 * Drives the consent panel through its own buttons and checks what opens, what closes and what
 * reaches the store. FirstStart reports no consent, so the panel comes up; LaterStart keeps that
 * override but seeds an earlier acceptance in the store, so the panel must stay shut. Input set on
 * the engine is followed by frames() before the results are read.
 */
#include <gtest/gtest.h>

#include "engine/services/Browser.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "game/ui/UIController.h"
#include "game/common/GameFixture.h"

using dh::test::GameFixture;

namespace {

struct FirstStart : GameFixture {
  bool Consented() override { return false; }
  UIController& ui() { return *UIController::instance; }
  bool panel() { return ui().gDPRPanel->activeInHierarchy(); }
};

struct LaterStart : FirstStart {
  void Prepare() override {
    store.SetInt("Version5", 1);
    store.SetInt("GDPR", 1);
  }
};

}  // namespace

TEST_F(FirstStart, ConsentNeedsBothBoxesAndIsStored) {
  frames(2);
  ASSERT_TRUE(panel());
  // The panel is modal: a press anywhere else reaches nothing beneath it.
  engine->input.setPointer(true, {270, 400});
  frames(1);
  EXPECT_TRUE(engine->input.pointerOverUI);
  engine->input.setPointer(false, {270, 400});
  struct Step {
    const char* press;
    bool open;
    bool ready;  // ACCEPT shown at full strength: both boxes ticked
  };
  const eng::Graphic& accept = *ui()._gdprAccept->GetComponent<eng::Image>();
  EXPECT_LT(accept.alpha(), 0.5f);
  // The rows run in order on one panel, so each builds on the ticks left by those before it.
  // ACCEPT stays at full strength after the last press, since closing does not clear the ticks.
  for (const Step& s : {Step{"Canvas/ConsentPanel/Card/AcceptButton", true, false},
                        Step{"Canvas/ConsentPanel/Card/Box1", true, false},
                        Step{"Canvas/ConsentPanel/Card/AcceptButton", true, false},  // one box ticked
                        Step{"Canvas/ConsentPanel/Card/Box2", true, true},
                        Step{"Canvas/ConsentPanel/Card/AcceptButton", false, true}}) {
    engine->input.pressButton(s.press);
    frames(1);
    EXPECT_EQ(panel(), s.open) << s.press;
    EXPECT_EQ(accept.alpha() > 0.99f, s.ready) << s.press;
    // The key must be absent, not merely zero, while the panel is open: a refused ACCEPT writes
    // nothing.
    EXPECT_EQ(store.HasKey("GDPR"), !s.open) << s.press;
  }
  EXPECT_EQ(store.GetInt("GDPR"), 1);
  // Each box shows its check mark while it is on.
  EXPECT_TRUE(ui()._gdprToggle1->graphic->enabled());
}

TEST_F(FirstStart, PrivacyLinkOpensTheGamesOwnPage) {
  eng::RecordingBrowser browser([](const std::string&) {});
  engine->browser = &browser;
  frames(2);
  engine->input.pressButton("Canvas/ConsentPanel/Card/PrivacyLink");
  frames(1);
  EXPECT_EQ(browser.opened(), std::vector<std::string>{"privacy.html"});
  EXPECT_TRUE(panel());
  // The recorder is a local that dies before the fixture is torn down, so the engine must not keep
  // its address.
  engine->browser = nullptr;
}

TEST_F(LaterStart, AnEarlierAcceptanceHidesThePanel) {
  frames(2);
  EXPECT_FALSE(panel());
}
