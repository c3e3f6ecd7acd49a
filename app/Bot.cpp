#include "app/Bot.h"

#include "engine/core/Engine.h"
#include "game/core/GameManager.h"
#include "game/dock/Player.h"
#include "game/ui/UIController.h"

namespace app {

namespace {

// A point of the water, away from every HUD element.
constexpr glm::vec2 HoldPoint{270.f, 420.f};

class StartingBot : public Bot {
 public:
  void drive(eng::Engine& e, long frame) override {
    GameManager* gm = GameManager::instance.get();
    UIController* ui = UIController::instance.get();
    // Press start once the home screen is up and play has not begun.
    if (gm && ui && !gm->gameRunning && gm->gameNotFinished && ui->MainGamePanel &&
        ui->MainGamePanel->activeInHierarchy() && frame >= 2 && !pressed_) {
      e.input.pressButton(StartButtonPath);
      pressed_ = true;
    }
    hold(e, frame);
  }

 protected:
  virtual void hold(eng::Engine& e, long frame) = 0;
  bool pressed_ = false;
};

class PerfectBot final : public StartingBot {
  void hold(eng::Engine& e, long) override {
    Player* p = Player::instance.get();
    GameManager* gm = GameManager::instance.get();
    const bool want = gm && gm->gameRunning && p && p->currentShipToJump && !p->activeObstacle;
    e.input.setPointer(want, HoldPoint);
  }
};

class RandomBot final : public StartingBot {
 public:
  explicit RandomBot(uint64_t seed) : rng_(seed ^ 0x5eedb07ull) {}

 private:
  void hold(eng::Engine& e, long) override {
    if (--left_ <= 0) {
      down_ = !down_;
      left_ = rng_.Range(5, down_ ? 40 : 90);
    }
    e.input.setPointer(down_, HoldPoint);
  }
  eng::Random rng_;
  bool down_ = false;
  int left_ = 0;
};

class IdleBot final : public StartingBot {
  void hold(eng::Engine& e, long) override { e.input.setPointer(false, HoldPoint); }
};

}  // namespace

std::unique_ptr<Bot> MakeBot(const std::string& name, uint64_t seed) {
  if (name == "perfect") return std::make_unique<PerfectBot>();
  if (name == "random") return std::make_unique<RandomBot>(seed);
  if (name == "idle") return std::make_unique<IdleBot>();
  return nullptr;
}

}  // namespace app
