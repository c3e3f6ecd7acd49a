#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/ui/UIController.h"
#include "game/common/GameFixture.h"

using dh::test::GameFixture;

namespace {
struct Fever : GameFixture {
  UIController& ui() { return *UIController::instance; }
  float meterX() { return ui().feverRect->anchoredPosition().x; }
  float bannerX() { return ui().feverRectOn->anchoredPosition().x; }
  float fill() { return ui().feverImageFill->fillAmount(); }
  bool praise(int i) { return ui().perfectCanvasObjects[static_cast<size_t>(i)]->activeSelf(); }
};
}  // namespace

TEST_F(Fever, StepsFillInThirdsThenTheBannerThrobsUntilClosed) {
  frames(2);
  GameManager::instance->SlowGame();
  UIController& u = ui();
  EXPECT_FLOAT_EQ(meterX(), u.rectPositionDefault);
  u.StartFever(1);
  EXPECT_EQ(u.feverText->text, "X1");
  EXPECT_TRUE(praise(0));
  frames(50);  // the slide (0.5 s, real time), then the fill (0.25 s)
  EXPECT_NEAR(meterX(), u.rectPoisitionTo, 1e-3);
  EXPECT_NEAR(fill(), 1.f / 3.f, 1e-4);
  u.StartFever(2);
  EXPECT_FALSE(praise(0));
  EXPECT_TRUE(praise(1));
  frames(20);
  EXPECT_EQ(u.feverText->text, "X2");
  EXPECT_NEAR(fill(), 2.f / 3.f, 1e-4);
  EXPECT_EQ(u.feverRect->transform().localScale(), glm::vec3(1.f));  // the punch ends at rest
  u.StartFever(3);
  EXPECT_TRUE(praise(2));
  frames(16);  // the fill ends and opens the banner
  EXPECT_TRUE(u.IsInvoking("InvokeFeverVibrate"));
  frames(40);
  EXPECT_NEAR(bannerX(), u.rectPoisitionTo, 1e-3);
  EXPECT_NEAR(meterX(), u.rectPositionDefault, 1e-3);
  EXPECT_NEAR(fill(), 0.f, 1e-4);
  u.CloseFeverRect();
  EXPECT_FALSE(u.IsInvoking("InvokeFeverVibrate"));
  frames(40);
  EXPECT_NEAR(bannerX(), u.rectPositionDefault, 1e-3);
  EXPECT_EQ(u.feverRectOn->transform().localScale(), glm::vec3(1.f));
}

// A praise word springs up and is gone again soon, so it never covers the play for long.
TEST_F(Fever, PraiseWordsGoAfterTheirTime) {
  frames(2);
  UIController& u = ui();
  u.StartFever(1);
  const int up = static_cast<int>(u.praiseSeconds * 60.f);
  frames(up - 6);
  EXPECT_TRUE(praise(0));
  EXPECT_EQ(u.perfectCanvasObjects[0]->transform.localScale(), glm::vec3(1.f));  // sprung to full size
  frames(12);
  EXPECT_FALSE(praise(0));
}

TEST_F(Fever, ALevelEndingAtStepTwoSlidesTheMeterOutAndEmptiesIt) {
  frames(2);
  UIController& u = ui();
  u.StartFever(1);
  u.StartFever(2);
  frames(60);
  u.EndFever();
  frames(90);  // the first ship reaching the slow-down zone may start the slide again meanwhile
  EXPECT_NEAR(meterX(), u.rectPositionDefault, 1e-3);
  EXPECT_NEAR(fill(), 0.f, 1e-4);
}
