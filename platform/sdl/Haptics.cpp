/*
 * Finds one device that can rumble and keeps it open for later calls, trying controllers and
 * joysticks in index order before a haptic device. play() and available() both go through
 * findDevice(), which first drops a pad or joystick that was unplugged. init() has to run before
 * anything can be found.
 */
#include "platform/sdl/Haptics.h"

#include <SDL.h>

namespace plat {

RumbleSpec rumbleFor(HapticKind kind) {
  switch (kind) {
    case HapticKind::Medium:
      return {0.35f, 0.55f, 35};
    case HapticKind::Heavy:
      return {0.8f, 0.9f, 60};
    case HapticKind::Failure:
      return {1.0f, 0.4f, 180};
  }
  // Reached only by a value outside the enum; it asks for no vibration.
  return {0, 0, 0};
}

Haptics::~Haptics() { shutdown(); }

void Haptics::init() {
  if (init_) return;
  init_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK) == 0;
  // Tracked apart from the pads, so either kind can work when the other fails to start.
  hapticInit_ = SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0;
}

void Haptics::shutdown() {
  // Handles are closed while their subsystems still run.
  closeDevice();
  if (init_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK);
  if (hapticInit_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
  init_ = hapticInit_ = false;
}

void Haptics::closeDevice() {
  // With the counts back at -1, the next findDevice() searches afresh.
  searchedJoysticks_ = searchedHaptics_ = -1;
  if (pad_) SDL_GameControllerClose(pad_);
  if (joystick_) SDL_JoystickClose(joystick_);
  if (haptic_) SDL_HapticClose(haptic_);
  pad_ = nullptr;
  joystick_ = nullptr;
  haptic_ = nullptr;
}

bool Haptics::findDevice() {
  if (pad_ && !SDL_GameControllerGetAttached(pad_)) closeDevice();
  if (joystick_ && !SDL_JoystickGetAttached(joystick_)) closeDevice();
  if (pad_ || joystick_ || haptic_) return true;
  // Search again only when devices come or go: opening each one costs.
  const int joysticks = init_ ? SDL_NumJoysticks() : 0;
  const int haptics = hapticInit_ ? SDL_NumHaptics() : 0;
  if (joysticks == searchedJoysticks_ && haptics == searchedHaptics_) return false;
  searchedJoysticks_ = joysticks;
  searchedHaptics_ = haptics;
  if (init_) {
    for (int i = 0; i < joysticks; ++i) {
      // A controller is also listed as a joystick, so each index is opened through one interface
      // only.
      if (SDL_IsGameController(i)) {
        SDL_GameController* pad = SDL_GameControllerOpen(i);
        if (pad && SDL_GameControllerHasRumble(pad)) {
          pad_ = pad;
          return true;
        }
        if (pad) SDL_GameControllerClose(pad);
      } else {
        SDL_Joystick* joy = SDL_JoystickOpen(i);
        if (joy && SDL_JoystickHasRumble(joy)) {
          joystick_ = joy;
          return true;
        }
        if (joy) SDL_JoystickClose(joy);
      }
    }
  }
  if (haptics > 0) {
    SDL_Haptic* h = SDL_HapticOpen(0);
    // SDL needs this set-up before SDL_HapticRumblePlay() will work.
    if (h && SDL_HapticRumbleInit(h) == 0) {
      haptic_ = h;
      return true;
    }
    if (h) SDL_HapticClose(h);
  }
  return false;
}

bool Haptics::available() { return findDevice(); }

bool Haptics::play(HapticKind kind) {
  if (!findDevice()) return false;
  const RumbleSpec r = rumbleFor(kind);
  // Scales 0..1 to SDL's 16-bit strength: 0.35 becomes 22937.
  auto motor = [](float v) { return Uint16(v * 65535.0f); };
  if (pad_) return SDL_GameControllerRumble(pad_, motor(r.low), motor(r.high), r.milliseconds) == 0;
  if (joystick_) return SDL_JoystickRumble(joystick_, motor(r.low), motor(r.high), r.milliseconds) == 0;
  // A haptic device takes one strength, so the two motors are averaged: Medium gives 0.45.
  return SDL_HapticRumblePlay(haptic_, (r.low + r.high) * 0.5f, r.milliseconds) == 0;
}

}  // namespace plat
