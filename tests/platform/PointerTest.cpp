/*
 * Feeds hand-built SDL events to a PointerTracker and checks the single pointer it derives from
 * mouse, fingers and the space key. handle() takes an event with the window size and returns
 * whether the event counted. current() shows the state as of the last event, while take() reads it
 * as a game frame does and first plays back taps that began and ended since the previous read. The
 * order of handle() and take() calls in a test therefore decides what is seen.
 */
#include <gtest/gtest.h>

#include "platform/sdl/Pointer.h"

using namespace plat;

namespace {

const glm::ivec2 kWindow{270, 480};  // points: half the reference size

// The default mouse id 0 differs from SDL_TOUCH_MOUSEID, so the event counts as coming from a real
// mouse.
SDL_Event mouseButton(bool down, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.which = which;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// SDL gives finger positions as fractions of the window with y growing downwards, unlike the
// mouse's window points. With a 540 by 960 reference, (0.5, 0.25) becomes (270, 720).
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event space(bool down, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = SDLK_SPACE;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

TEST(Pointer, WindowPointsBecomeReferencePointsWithOriginBottomLeft) {
  EXPECT_EQ(windowToReference(0, 0, kWindow), glm::vec2(0, 960));
  EXPECT_EQ(windowToReference(270, 480, kWindow), glm::vec2(540, 0));
  // Both axes double and y is flipped: 135 * 2 = 270 and 960 - 120 * 2 = 720.
  EXPECT_EQ(windowToReference(135, 120, kWindow), glm::vec2(270, 720));
}

TEST(Pointer, MouseButtonHoldsAndMoves) {
  PointerTracker p;
  EXPECT_TRUE(p.handle(mouseButton(true, 135, 240), kWindow));
  EXPECT_TRUE(p.current().held);
  EXPECT_EQ(p.current().position, glm::vec2(270, 480));
  p.handle(mouseMotion(27, 48), kWindow);
  EXPECT_EQ(p.current().position, glm::vec2(54, 864));
  p.handle(mouseButton(false, 27, 48), kWindow);
  EXPECT_FALSE(p.current().held);
  // The right button is refused by the return value and must leave the hold untouched as well.
  EXPECT_FALSE(p.handle(mouseButton(true, 1, 1, 0, SDL_BUTTON_RIGHT), kWindow));
  EXPECT_FALSE(p.current().held);
}

TEST(Pointer, MouseEventsMadeFromTouchAreIgnored) {
  PointerTracker p;
  // The finger sets the position to (270, 720). Had the mouse copies below been counted, they
  // would have moved it to (20, 940).
  p.handle(finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), kWindow);
  EXPECT_FALSE(p.handle(mouseButton(true, 10, 10, SDL_TOUCH_MOUSEID), kWindow));
  EXPECT_FALSE(p.handle(mouseMotion(10, 10, SDL_TOUCH_MOUSEID), kWindow));
  EXPECT_EQ(p.current().position, glm::vec2(270, 720));
  p.handle(finger(SDL_FINGERUP, 7, 0.5f, 0.25f), kWindow);
  // The synthetic mouse button stays "down" in SDL, but it was never counted.
  EXPECT_FALSE(p.current().held);
  // And touches made from the mouse.
  EXPECT_FALSE(p.handle(finger(SDL_FINGERDOWN, 0, 0.1f, 0.1f, SDL_MOUSE_TOUCHID), kWindow));
  EXPECT_FALSE(p.current().held);
}

TEST(Pointer, OnlyTheFirstFingerIsThePointer) {
  PointerTracker p;
  p.handle(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), kWindow);
  // While finger 1 is down, the down, motion and up of finger 2 are all refused, so a second touch
  // can neither move the pointer nor end its hold.
  EXPECT_FALSE(p.handle(finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f), kWindow));
  EXPECT_FALSE(p.handle(finger(SDL_FINGERMOTION, 2, 0.8f, 0.8f), kWindow));
  EXPECT_EQ(p.current().position, glm::vec2(270, 480));
  EXPECT_FALSE(p.handle(finger(SDL_FINGERUP, 2, 0.8f, 0.8f), kWindow));
  EXPECT_TRUE(p.current().held);
  p.handle(finger(SDL_FINGERMOTION, 1, 0.0f, 1.0f), kWindow);
  EXPECT_EQ(p.current().position, glm::vec2(0, 0));
  p.handle(finger(SDL_FINGERUP, 1, 0.0f, 1.0f), kWindow);
  EXPECT_FALSE(p.current().held);
  // Now a new first finger takes over.
  p.handle(finger(SDL_FINGERDOWN, 2, 1.0f, 0.0f), kWindow);
  EXPECT_TRUE(p.current().held);
  EXPECT_EQ(p.current().position, glm::vec2(540, 960));
}

TEST(Pointer, SourcesTogetherCountAsOnePointer) {
  PointerTracker p;
  p.handle(space(true), kWindow);
  EXPECT_TRUE(p.take().held);
  // A repeat must not count as a second press, or the one key-up below would leave the space key
  // holding the pointer.
  p.handle(space(true, true), kWindow);  // key repeat
  p.handle(mouseButton(true, 10, 10), kWindow);
  p.handle(space(false), kWindow);
  EXPECT_TRUE(p.take().held);  // the mouse still holds it
  p.handle(mouseButton(false, 10, 10), kWindow);
  EXPECT_FALSE(p.take().held);
}

TEST(Pointer, AClickBetweenTwoFramesIsSeenOnce) {
  PointerTracker p;
  p.handle(mouseButton(true, 10, 10), kWindow);
  p.handle(mouseButton(false, 10, 10), kWindow);
  EXPECT_FALSE(p.current().held);
  // The release came before any take(), so the press is kept for one read although current()
  // already says released.
  EXPECT_TRUE(p.take().held);
  EXPECT_FALSE(p.take().held);
}

// A slow frame: the consent's two boxes and its ACCEPT tapped before the game sees any of them.
// Each tap gets a frame held and a frame released, where it was, in order; a hold begun after
// them follows.
TEST(Pointer, TapsBetweenTwoFramesAreEachSeenInTurn) {
  PointerTracker p;
  p.handle(finger(SDL_FINGERDOWN, 1, 0.1f, 0.5f), kWindow);
  p.handle(finger(SDL_FINGERUP, 1, 0.1f, 0.5f), kWindow);
  p.handle(mouseButton(true, 135, 120), kWindow);
  p.handle(mouseButton(false, 135, 120), kWindow);
  // The space key has no position of its own, so its tap appears where the mouse was last, at
  // (270, 720).
  p.handle(space(true), kWindow);
  p.handle(space(false), kWindow);
  p.handle(finger(SDL_FINGERDOWN, 2, 0.9f, 0.25f), kWindow);
  // Three taps give three held and released pairs. The last two entries are the finger still down
  // at (0.9 * 540, 0.75 * 960) = (486, 720), which stays held on repeated reads.
  const PointerState want[] = {{true, {54, 480}},   {false, {54, 480}},   {true, {270, 720}},
                               {false, {270, 720}}, {true, {270, 720}},   {false, {270, 720}},
                               {true, {486, 720}},  {true, {486, 720}}};
  for (size_t i = 0; i < std::size(want); ++i) {
    const PointerState got = p.take();
    EXPECT_EQ(got.held, want[i].held) << "frame " << i;
    EXPECT_EQ(got.position, want[i].position) << "frame " << i;
  }
  p.handle(finger(SDL_FINGERUP, 2, 0.9f, 0.25f), kWindow);
  EXPECT_FALSE(p.take().held);
}

// A stall can pile taps up without end: a few are kept, and focus lost drops them.
TEST(Pointer, PiledUpTapsAreCappedAndDroppedWithFocus) {
  PointerTracker p;
  const auto tapMany = [&] {
    for (int i = 0; i < 100; ++i) {
      p.handle(space(true), kWindow);
      p.handle(space(false), kWindow);
    }
  };
  const auto heldFrames = [&] {
    int n = 0;
    // Playing back all 100 taps would take 200 reads, so 300 are enough to empty any queue and
    // show that the cap is what limits the count.
    for (int i = 0; i < 300; ++i) n += p.take().held;
    return n;
  };
  tapMany();
  EXPECT_EQ(heldFrames(), 8);
  tapMany();
  // Dropping the hold alone would not be enough here: the space key is already up, and only the
  // queued taps could still produce held frames.
  p.releaseAll();
  EXPECT_EQ(heldFrames(), 0);
}

TEST(Pointer, PositionsInAnotherScreenSize) {
  PointerTracker p;
  p.setScreen({540, 720});  // a 3:4 window with a UI 540 points wide
  p.handle(mouseButton(true, 135, 120), kWindow);
  // Positions scale to the given screen: y is 720 - 120 / 480 * 720 = 540, while x is still 135 *
  // 2 = 270.
  EXPECT_EQ(p.current().position, glm::vec2(270, 540));
  p.handle(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), kWindow);
  // The mouse button is still down here, yet the position follows the finger, the source that
  // moved last.
  p.handle(finger(SDL_FINGERMOTION, 1, 1.0f, 0.0f), kWindow);
  EXPECT_EQ(p.current().position, glm::vec2(540, 720));
}

TEST(Pointer, ReleaseAllLetsGo) {
  PointerTracker p;
  p.handle(space(true), kWindow);
  p.handle(finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f), kWindow);
  // Reads the press first, so that the check after releaseAll() concerns the lasting hold of key
  // and finger.
  p.take();
  p.releaseAll();
  EXPECT_FALSE(p.take().held);
  // The lost finger-up of the old finger does not matter; a new finger counts.
  p.handle(finger(SDL_FINGERDOWN, 4, 0.5f, 0.5f), kWindow);
  EXPECT_TRUE(p.current().held);
}

}  // namespace
