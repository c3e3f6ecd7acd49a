#pragma once
// The social platform SDK: initialise once, then report that the app was activated.
#include <functional>

namespace eng {

class SocialSdk {
 public:
  virtual ~SocialSdk() = default;
  virtual bool isInitialised() const = 0;
  // onDone runs once initialisation has finished (whether or not it succeeded).
  virtual void initialise(std::function<void()> onDone) = 0;
  virtual void reportActivation() = 0;
};

// No platform behind it: initialisation succeeds at once and onDone runs before initialise returns.
class LocalSocialSdk final : public SocialSdk {
 public:
  bool isInitialised() const override { return initialised_; }
  void initialise(std::function<void()> onDone) override {
    initialised_ = true;
    if (onDone) onDone();
  }
  void reportActivation() override { ++activations_; }
  int activations() const { return activations_; }

 private:
  bool initialised_ = false;
  int activations_ = 0;
};

// For tests: initialisation stays pending until finishInitialisation, so both orders can be tried.
class RecordingSocialSdk final : public SocialSdk {
 public:
  bool isInitialised() const override { return initialised_; }
  void initialise(std::function<void()> onDone) override {
    ++initialiseCalls_;
    pending_ = std::move(onDone);
  }
  void reportActivation() override { ++activations_; }

  // Completes a pending initialise: sets the state, then runs its callback.
  void finishInitialisation(bool success = true) {
    initialised_ = success;
    auto done = std::move(pending_);
    pending_ = nullptr;
    if (done) done();
  }
  void setInitialised(bool on) { initialised_ = on; }
  bool pending() const { return static_cast<bool>(pending_); }
  int initialiseCalls() const { return initialiseCalls_; }
  int activations() const { return activations_; }

 private:
  bool initialised_ = false;
  std::function<void()> pending_;
  int initialiseCalls_ = 0;
  int activations_ = 0;
};

}  // namespace eng
