#pragma once
// Short haptic pulses. The game decides whether vibration is on; a back end only plays.
#include <functional>
#include <vector>

namespace eng {

enum class HapticKind { MediumImpact, HeavyImpact, Failure };

const char* hapticKindName(HapticKind kind);

class Haptics {
 public:
  virtual ~Haptics() = default;
  virtual void play(HapticKind kind) = 0;
};

// Hands each pulse to the device through the front end's callback; with none, plays nothing.
class LocalHaptics final : public Haptics {
 public:
  using Device = std::function<void(HapticKind)>;
  explicit LocalHaptics(Device device = {}) : device_(std::move(device)) {}
  void play(HapticKind kind) override {
    if (device_) device_(kind);
  }

 private:
  Device device_;
};

class RecordingHaptics final : public Haptics {
 public:
  void play(HapticKind kind) override { played_.push_back(kind); }
  const std::vector<HapticKind>& played() const { return played_; }
  void clear() { played_.clear(); }

 private:
  std::vector<HapticKind> played_;
};

}  // namespace eng
