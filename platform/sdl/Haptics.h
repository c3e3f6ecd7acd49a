#pragma once
// Short vibrations on a game controller or joystick with rumble, else on a haptic device (a
// phone's vibrator); with neither, nothing happens.
#include <cstdint>

struct _SDL_GameController;
struct _SDL_Joystick;
struct _SDL_Haptic;

namespace plat {

enum class HapticKind : uint8_t { Medium, Heavy, Failure };

struct RumbleSpec {
  float low;   // 0..1, the low-frequency motor
  float high;  // 0..1, the high-frequency motor
  uint32_t milliseconds;
};
RumbleSpec rumbleFor(HapticKind kind);

class Haptics {
 public:
  Haptics() = default;
  ~Haptics();
  Haptics(const Haptics&) = delete;
  Haptics& operator=(const Haptics&) = delete;

  void init();
  void shutdown();
  // True if a device took it. Devices plugged in later are found on the next call.
  bool play(HapticKind kind);
  bool available();

 private:
  bool findDevice();
  void closeDevice();

  bool init_ = false;
  bool hapticInit_ = false;
  _SDL_GameController* pad_ = nullptr;
  _SDL_Joystick* joystick_ = nullptr;
  _SDL_Haptic* haptic_ = nullptr;
  int searchedJoysticks_ = -1, searchedHaptics_ = -1;
};

}  // namespace plat
