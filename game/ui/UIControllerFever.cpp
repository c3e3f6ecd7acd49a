// The fever meter: three steps, the banner while the fever lasts, and the praise words.
#include "game/ui/UIController.h"

#include "engine/core/Engine.h"
#include "engine/core/TweenTargets.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

void UIController::hidePraise() {
  for (auto& o : perfectCanvasObjects)
    if (o) {
      engine().tweens.kill(eng::TweenTarget(o));
      o->transform.setLocalScale(glm::vec3(1.f));
      o->SetActive(false);
    }
}

void PopScale(eng::TweenSystem& tw, eng::GameObject& o) {
  eng::Ref<eng::GameObject> r = o.ref();
  tw.complete(eng::TweenTarget(r));
  tw.punchScale(r, glm::vec3(0.1f), 0.25f, 10, 1.f).onComplete([r] {
    if (r) r->transform.setLocalScale(glm::vec3(1.f));
  });
}

void UIController::fillFever(float to) {
  if (feverImageFill) eng::TweenFillAmount(engine().tweens, *feverImageFill, to, 0.25f).ease(eng::Ease::OutBack);
}

void UIController::StartFever(int number) {
  hidePraise();
  eng::TweenSystem& tw = engine().tweens;
  if (number == 1) {
    if (feverRect) {
      // Keyed to another object: the controller may be gone when it ends.
      eng::Ref<UIController> self = ref<UIController>();
      eng::TweenAnchoredPositionX(tw, *feverRect, rectPoisitionTo, 0.5f)
          .unscaled()
          .ease(eng::Ease::OutBack)
          .onComplete([self] {
            if (self) self->fillFever(1.f / 3.f);
          });
    }
    if (feverText) feverText->SetText("X1");
  } else if (number == 2) {
    if (feverText) feverText->SetText("X2");
    if (feverRect) PopScale(tw, feverRect->gameObject());
    fillFever(2.f / 3.f);
  } else if (number == 3) {
    if (feverText) {
      feverText->SetText("X3");
      PopScale(tw, feverText->gameObject());
    }
    if (feverImageFill) {
      // Keyed to another object: the controller may be gone when it ends.
      eng::Ref<UIController> self = ref<UIController>();
      eng::TweenFillAmount(tw, *feverImageFill, 1.f, 0.25f).ease(eng::Ease::OutBack).onComplete([self] {
        if (self) self->OpenFeverRect();
      });
    }
  }
  if (number >= 1 && number <= static_cast<int>(perfectCanvasObjects.size()))
    if (eng::Ref<eng::GameObject> word = perfectCanvasObjects[static_cast<size_t>(number - 1)]) {
      // The word springs up and goes again soon, so it does not cover the play.
      word->SetActive(true);
      tw.kill(eng::TweenTarget(word));
      word->transform.setLocalScale(glm::vec3(0.4f));
      tw.scale(word, glm::vec3(1.f), 0.25f).unscaled().ease(eng::Ease::OutBack);
      tw.value(eng::TweenTarget(word), [] { return 0.f; }, [](float) {}, 1.f, praiseSeconds).unscaled().onComplete([word] {
        if (word) word->SetActive(false);
      });
    }
}

void UIController::OpenFeverRect() {
  eng::TweenSystem& tw = engine().tweens;
  if (feverRect) eng::TweenAnchoredPositionX(tw, *feverRect, rectPositionDefault, 0.5f).unscaled().ease(eng::Ease::InBack);
  fillFever(0.f);
  if (feverRectOn) eng::TweenAnchoredPositionX(tw, *feverRectOn, rectPoisitionTo, 0.5f).unscaled().ease(eng::Ease::OutBack);
  InvokeRepeating("InvokeFeverVibrate", 0.2, 0.27);
  feverBannerUp = true;
}

void UIController::InvokeFeverVibrate() {
  if (!feverRectOn) return;
  eng::TweenSystem& tw = engine().tweens;
  // Its slides are keyed by its rectangle, its wobble by its object (PopScale finishes that one).
  tw.complete(eng::TweenTarget(feverRectOn));
  PopScale(tw, feverRectOn->gameObject());
}

void UIController::CloseFeverRect() {
  // A hidden banner stays where it is: sliding it would flash it across the screen.
  if (feverRectOn && feverBannerUp) {
    eng::TweenSystem& tw = engine().tweens;
    tw.complete(eng::TweenTarget(feverRectOn));
    tw.complete(eng::TweenTarget(feverRectOn->gameObject().ref()));
    feverRectOn->transform().setLocalScale(glm::vec3(1.f));
    eng::TweenAnchoredPositionX(tw, *feverRectOn, rectPoisitionTo, 0.01f);
    eng::TweenAnchoredPositionX(tw, *feverRectOn, rectPositionDefault, 0.5f)
        .delay(0.01f)
        .unscaled()
        .ease(eng::Ease::InBack);
  }
  CancelInvoke("InvokeFeverVibrate");
  feverBannerUp = false;
}

void UIController::EndFever() {
  if (feverRect)
    eng::TweenAnchoredPositionX(engine().tweens, *feverRect, rectPositionDefault, 0.5f).unscaled().ease(eng::Ease::InBack);
  fillFever(0.f);
}
