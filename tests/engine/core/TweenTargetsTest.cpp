/*
 * Drives tweens of colours, alphas, fill amounts and rectangles through a running engine and reads
 * the results back from the components. Tweens move only as the engine steps, sixty frames to the
 * second, so the tests count frames to land before or after a tween's end.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/TweenTargets.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace eng;

TEST(TweenTargets, ColoursAlphasFillsAndRectanglesReachTheirEnds) {
  Engine e(1);
  Material& sky = e.scene.CreateTemplate("Sky").AddComponent<Material>();
  sky.SetColor("_Color1", {0, 0, 0, 1});
  GameObject& ui = e.scene.CreateObject("Panel");
  auto& rt = ui.AddComponent<RectTransform>();
  auto& img = ui.AddComponent<Image>();
  GameObject& labelObj = e.scene.CreateObject("Label");
  auto& label = labelObj.AddComponent<Text>();
  img.setFillAmount(0);
  TweenColor(e.tweens, sky, "_Color1", {1, 0.5f, 0, 1}, 0.5f).ease(Ease::Linear);
  TweenColor(e.tweens, sky, "_Color2", {0, 0, 1, 1}, 0.5f);  // a property the material lacked
  TweenAlpha(e.tweens, label, 0.f, 0.5f);
  TweenFillAmount(e.tweens, img, 0.5f, 0.5f);
  TweenSizeDelta(e.tweens, rt, {300, 40}, 0.5f);
  // This tween and the next share one vector, so each may write just its own axis; if either put
  // back a stale other half, (120, -60) would not be reached.
  TweenAnchoredPositionX(e.tweens, rt, 120.f, 0.5f).unscaled();
  TweenAnchoredPositionY(e.tweens, rt, -60.f, 0.5f);
  e.step(15);  // a quarter second: half way, linear
  // Red crosses 0 to 1 in 30 frames, about 0.033 a frame, so the tolerance of 0.04 allows for
  // being one frame off the middle.
  EXPECT_NEAR(sky.GetColor("_Color1").r, 0.5f, 0.04f);
  e.step(20);
  EXPECT_EQ(sky.GetColor("_Color1"), Color(1, 0.5f, 0, 1));
  EXPECT_EQ(sky.GetColor("_Color2"), Color(0, 0, 1, 1));
  EXPECT_FLOAT_EQ(label.color.a, 0.f);
  EXPECT_FLOAT_EQ(img.fillAmount(), 0.5f);
  EXPECT_EQ(rt.sizeDelta(), glm::vec2(300, 40));
  EXPECT_EQ(rt.anchoredPosition(), glm::vec2(120, -60));
}

TEST(TweenTargets, KilledByTheirComponentAndSilentWhenItGoes) {
  Engine e(1);
  GameObject& ui = e.scene.CreateObject("Panel");
  auto& img = ui.AddComponent<Image>();
  bool called = false;
  TweenAlpha(e.tweens, img, 0.f, 1.f);
  e.step(10);
  EXPECT_EQ(e.tweens.kill(TweenTarget(img.ref<Image>())), 1);
  const float left = img.color.a;
  e.step(60);
  EXPECT_FLOAT_EQ(img.color.a, left);  // kill leaves it where it was
  TweenFillAmount(e.tweens, img, 0.f, 1.f).onComplete([&] { called = true; });
  e.scene.Destroy(ui);
  // Ninety frames are 1.5 s, longer than the 1 s tween, so one that outlived its object would have
  // completed and set the flag.
  e.step(90);
  EXPECT_FALSE(called);
}
