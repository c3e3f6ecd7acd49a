#include "app/HumanBot.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/BotSight.h"
#include "app/Shopper.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/random/Random.h"
#include "game/core/GameManager.h"
#include "game/dock/Player.h"
#include "engine/ui/Button.h"
#include "game/ui/UIController.h"

namespace app {

namespace {

constexpr int FrameMs = 1000 / 60;
// How far ahead a look reaches, in frames: about what a person judges at a glance.
constexpr int LookAhead = 240;
// Obstacles count from a little outside their box, as the eye rounds up.
constexpr float ObstacleMargin = 0.6f;

int msToFrames(double ms) { return static_cast<int>(std::lround(ms * 60.0 / 1000.0)); }

class HumanBot final : public ScreenBot {
 public:
  HumanBot(int noiseMs, uint64_t seed) : noiseFrames_(noiseMs * 60.0 / 1000.0), rng_(seed ^ 0x4a11b07ull) {}

 private:
  // Twelve uniforms less six: a Gaussian of deviation one, from arithmetic alone, so a browser
  // and a desktop draw the same numbers.
  double gaussian() {
    double s = 0;
    for (int i = 0; i < 12; ++i) s += rng_.value();
    return s - 6.0;
  }
  double noise() { return noiseFrames_ * gaussian(); }

  void hold(eng::Engine& e, long frame) override {
    Player* p = Player::instance.get();
    GameManager* gm = GameManager::instance.get();
    eng::GameObject* ship = p && gm && gm->gameRunning ? p->currentShipToJump.get() : nullptr;
    if (p) JumpAreaBoxes(p->gameObject(), areas_);
    const int toExit = ship ? framesToExit(*ship) : 0;
    shipLead_ = ship ? shipLeadFrames(*ship) : leadFrames();
    const int toObstacle = p ? framesToObstacle(e, *p) : LookAhead + 1;
    lastShipPos_ = ship ? ship->transform.position() : glm::vec3(0.f);
    lastShip_ = ship ? ship->ref() : eng::Ref<eng::GameObject>();
    if (down_) {
      down_ = keepHolding(ship, toExit, toObstacle, frame);
    } else {
      const bool clear = ship && !p->activeObstacle && toObstacle > 2 * leadFrames() && ship != served_.get();
      if (!clear) {
        startAt_ = -1;
      } else if (startAt_ < 0) {
        // Seen now; the hand follows a reaction time later.
        const double reaction = rng_.Range(200.f, 300.f) / FrameMs + noise();
        startAt_ = frame + std::max(msToFrames(HumanBotFastestMs), static_cast<int>(std::lround(reaction)));
      } else if (frame >= startAt_) {
        startAt_ = -1;
        if (toExit > shipLead_) {
          down_ = true;
          releaseNoise_ = noise();
          lostAt_ = -1;
        } else {
          served_ = ship->ref();  // too late for this one
        }
      }
    }
    e.input.setPointer(down_, HoldPoint);
  }

  // The release: a lead before the ship is judged to leave or an obstacle to arrive, shifted by
  // this hold's noise; a ship gone unexpectedly is let go a reaction time after it is seen gone.
  bool keepHolding(eng::GameObject* ship, int toExit, int toObstacle, long frame) {
    const double at = leadFrames() - releaseNoise_;
    const double shipAt = shipLead_ - releaseNoise_;
    if (!ship) {
      // Let go as planned (this hold's noise past the lead), or on seeing it gone, if sooner.
      if (lostAt_ < 0) {
        const double seen = std::max(msToFrames(HumanBotFastestMs), static_cast<int>(std::lround(rng_.Range(200.f, 300.f) / FrameMs)));
        lostAt_ = frame + static_cast<long>(std::lround(std::clamp(-at, 0.0, seen)));
      }
      return frame < lostAt_;
    }
    lostAt_ = -1;
    if (toObstacle <= at) return false;
    if (toExit <= shipAt) {
      served_ = ship->ref();
      return false;
    }
    return true;
  }

  static int leadFrames() { return msToFrames(HumanBotLeadMs); }

  // The eye keeps a gap to the area's edge, so a faster ship leaves less time in hand (a slow
  // one no more than the usual lead).
  int shipLeadFrames(eng::GameObject& ship) const {
    if (lastShip_.get() != &ship) return leadFrames();
    const float perFrame = glm::length(ship.transform.position() - lastShipPos_);
    if (perFrame <= 1e-4f) return leadFrames();
    return std::clamp(static_cast<int>(std::lround(HumanBotLeadDistance / perFrame)), 1, leadFrames());
  }

  int framesToExit(eng::GameObject& ship) {
    auto* box = ship.GetComponent<eng::BoxCollider>();
    if (!box || !box->enabled() || areas_.empty()) return 0;
    const glm::vec3 pos = ship.transform.position();
    const glm::vec3 step = lastShip_.get() == &ship ? pos - lastShipPos_ : glm::vec3(0.f);
    return FramesUntilClear(eng::physics::bounds(box->worldShape()), step, areas_, LookAhead);
  }

  // Frames until the nearest obstacle (fish leaping or not) meets the area, at its present
  // velocity; 0 when one is there now.
  int framesToObstacle(eng::Engine& e, Player& p) {
    if (p.activeObstacle) return 0;
    obstacles_.clear();
    e.scene.FindGameObjectsWithTag("Obstacle", obstacles_);
    std::unordered_map<const eng::GameObject*, glm::vec3> now;
    int best = LookAhead + 1;
    for (eng::GameObject* o : obstacles_) {
      auto* box = o->GetComponent<eng::BoxCollider>();
      if (!box || !box->enabled()) continue;
      const glm::vec3 pos = o->transform.position();
      now[o] = pos;
      auto seen = obstaclePos_.find(o);
      const glm::vec3 step = seen == obstaclePos_.end() ? glm::vec3(0.f) : pos - seen->second;
      eng::physics::Aabb b = eng::physics::bounds(box->worldShape());
      b.min -= glm::vec3(ObstacleMargin);
      b.max += glm::vec3(ObstacleMargin);
      best = std::min(best, FramesUntilTouch(b, step, areas_, LookAhead));
    }
    obstaclePos_.swap(now);
    return best;
  }

  std::string onLose(UIController& ui) override {
    eng::Button* b = ui.continuGameBtn.get();
    if (b && b->interactable && b->gameObject().activeInHierarchy()) return LoseContinuePath;
    return LoseSkipPath;
  }

  std::string onPlay(UIController& ui) override { return shopper_.step(ui, down_); }
  std::string onHome(UIController& ui) override { return shopper_.home(ui); }

  double noiseFrames_;
  eng::Random rng_;
  bool down_ = false;
  long startAt_ = -1;
  long lostAt_ = -1;
  double releaseNoise_ = 0;
  int shipLead_ = 0;
  Shopper shopper_;
  Boxes areas_;
  std::vector<eng::GameObject*> obstacles_;
  std::unordered_map<const eng::GameObject*, glm::vec3> obstaclePos_;
  eng::Ref<eng::GameObject> lastShip_;
  eng::Ref<eng::GameObject> served_;
  glm::vec3 lastShipPos_{0.f};
};

}  // namespace

std::unique_ptr<Bot> MakeHumanBot(int noiseMs, uint64_t seed) { return std::make_unique<HumanBot>(noiseMs, seed); }

}  // namespace app
