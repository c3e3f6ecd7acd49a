#include "app/Bot.h"

#include "app/HumanBot.h"
#include "app/Shopper.h"
#include "engine/text/ParseWhole.h"

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Geometry.h"
#include "game/core/GameManager.h"
#include "game/dock/Player.h"
#include "game/economy/PiggyBankController.h"
#include "game/ships/ObstacleMovement.h"
#include "engine/ui/Toggle.h"
#include "game/ui/UIController.h"

namespace app {

namespace {

bool shown(const eng::Ref<eng::GameObject>& o) { return o && o->activeInHierarchy(); }

// Ticks both consent boxes, then accepts.
std::string consentStep(UIController& ui) {
  if (ui._gdprToggle1 && !ui._gdprToggle1->isOn()) return ConsentBox1Path;
  if (ui._gdprToggle2 && !ui._gdprToggle2->isOn()) return ConsentBox2Path;
  return ConsentAcceptPath;
}

// The first chest still closed, by path; the panel's buttons show once the keys are spent.
std::string closedChest(UIController& ui) {
  if (!ui.chestHolder) return {};
  for (int i = 0; i < ui.chestHolder->transform.childCount(); ++i) {
    eng::GameObject& c = ui.chestHolder->transform.GetChild(i)->gameObject();
    auto* chest = c.GetComponent<PiggyBankController>();
    if (chest && !chest->opened() && c.alive()) return c.path();
  }
  return {};
}

// Holds while a ship is in the jump area and will still be there next frame: the ship moves
// before the hold acts, so a bot that let go only once the ship had left would send one
// passenger into the water.
class PerfectBot final : public ScreenBot {
 public:
  explicit PerfectBot(bool shops) : shops_(shops) {}

 private:
  std::string onPlay(UIController& ui) override { return shops_ ? shopper_.step(ui, held_) : std::string(); }
  std::string onHome(UIController& ui) override { return shops_ ? shopper_.home(ui) : ScreenBot::onHome(ui); }

  void hold(eng::Engine& e, long) override {
    Player* p = Player::instance.get();
    GameManager* gm = GameManager::instance.get();
    bool want = gm && gm->gameRunning && p && p->currentShipToJump && !p->activeObstacle;
    if (want)
      want = staysInside(*p->currentShipToJump, p->gameObject()) && !obstacleNear(e, p->gameObject());
    if (p && p->currentShipToJump) {
      lastShip_ = p->currentShipToJump;
      lastPos_ = p->currentShipToJump->transform.position();
    }
    e.input.setPointer(want, HoldPoint);
    held_ = want;
  }

  bool staysInside(eng::GameObject& ship, eng::GameObject& area) {
    auto* sb = ship.GetComponent<eng::BoxCollider>();
    areas_.clear();
    area.GetComponentsInChildren<eng::BoxCollider>(areas_);  // the jump area switched on
    if (!sb || areas_.empty()) return true;
    const glm::vec3 pos = ship.transform.position();
    // Two frames ahead at the ship's present velocity, for margin.
    const glm::vec3 step = lastShip_.get() == &ship ? 2.f * (pos - lastPos_) : glm::vec3(0.f);
    eng::physics::Aabb s = eng::physics::bounds(sb->worldShape());
    s.min += step;
    s.max += step;
    return touchesArea(s);
  }

  // Whether a box meets any switched-on collider of the jump area gathered in areas_.
  bool touchesArea(const eng::physics::Aabb& b) const {
    for (eng::BoxCollider* ab : areas_) {
      if (!ab->enabled()) continue;
      const eng::physics::Aabb a = eng::physics::bounds(ab->worldShape());
      bool overlap = true;
      for (int k = 0; k < 3; ++k)
        if (b.max[k] < a.min[k] || b.min[k] > a.max[k]) overlap = false;
      if (overlap) return true;
    }
    return false;
  }

  // Any obstacle in or about to enter the jump area, fish leaping or not: a fish can leap
  // between the bot's look and the hold.
  bool obstacleNear(eng::Engine& e, eng::GameObject& area) {
    // The obstacles from the registry, not by a tag compare over the whole scene.
    obstacles_.clear();
    e.scene.FindObjectsOfType(obstacles_);
    areas_.clear();
    area.GetComponentsInChildren<eng::BoxCollider>(areas_);
    for (ObstacleMovement* o : obstacles_) {
      auto* ob = o->GetComponent<eng::BoxCollider>();
      if (!ob || !ob->enabled()) continue;
      eng::physics::Aabb b = eng::physics::bounds(ob->worldShape());
      b.min -= glm::vec3(0.6f);
      b.max += glm::vec3(0.6f);
      if (touchesArea(b)) return true;
    }
    return false;
  }

  std::vector<eng::BoxCollider*> areas_;
  std::vector<ObstacleMovement*> obstacles_;
  eng::Ref<eng::GameObject> lastShip_;
  glm::vec3 lastPos_{0.f};
  bool shops_;
  bool held_ = false;
  Shopper shopper_;
};

class RandomBot final : public ScreenBot {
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

class IdleBot final : public ScreenBot {
  void hold(eng::Engine& e, long) override { e.input.setPointer(false, HoldPoint); }
};

}  // namespace

std::string ScreenBot::onHome(UIController&) { return HomeResumePath; }

void ScreenBot::drive(eng::Engine& e, long frame) {
  std::string button;
  bool play = false;
  if (UIController* ui = UIController::instance.get()) {
    if (shown(ui->gDPRPanel))
      button = consentStep(*ui);
    else if (shown(ui->hammerPanel))
      button = shown(ui->restartButtonHammerPanel) ? ChestContinuePath : closedChest(*ui);
    else if (shown(ui->winGamePanel))
      button = shown(ui->travelGame) ? WinTravelPath : WinContinuePath;
    else if (shown(ui->endGamePanel))
      button = onLose(*ui);
    else if (shown(ui->MainGamePanel) && shown(ui->startGameBtn))
      button = StartButtonPath;
    else if (shown(ui->MainGamePanel) && shown(ui->resumeGameBtn)) {
      button = onHome(*ui);
      play = true;
    }
    else if (shown(ui->inGamePnael))
      play = !(button = onPlay(*ui)).empty();
  }
  if (button != screen_) {
    screen_ = button;
    waited_ = 0;
  }
  // On the chest panel the bot stays until the last prize has been shown and banked.
  const int wait = button == ChestContinuePath ? 150 : 20;
  if (!button.empty() && ++waited_ == wait) e.input.pressButton(button);
  // A button asked for during play may be wanted twice in a row (a purchase, then its upgrade).
  if (play && waited_ >= wait) waited_ = 0;
  if (play) {
    e.input.setPointer(false, HoldPoint);
    return;
  }
  hold(e, frame);
}

std::unique_ptr<Bot> MakeBot(const std::string& name, uint64_t seed) {
  if (name == "perfect") return std::make_unique<PerfectBot>(false);
  if (name == "perfect:shop") return std::make_unique<PerfectBot>(true);
  if (name == "random") return std::make_unique<RandomBot>(seed);
  if (name == "idle") return std::make_unique<IdleBot>();
  if (name == "human") return MakeHumanBot(HumanBotDefaultNoiseMs, seed);
  if (name.rfind("human:", 0) == 0) {
    long ms = 0;
    if (eng::parseWhole(name.substr(6), ms) && ms <= 1000) return MakeHumanBot(static_cast<int>(ms), seed);
  }
  return nullptr;
}

bool IsBotName(const std::string& name) { return MakeBot(name, 1) != nullptr; }

}  // namespace app
