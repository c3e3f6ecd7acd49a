// What the camera frames, from the geometry alone: the ship being boarded, an obstacle in the
// jump area, the tunnel, the zip line and a passenger who misses stay inside the screen at both
// portrait shapes, in every world and on every kind of level the perfect bot plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include <unistd.h>

#include "app/GameSession.h"
#include "app/Runner.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Geometry.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/store/SqliteStore.h"
#include "game/core/GameManager.h"
#include "game/dock/JumpAreaMarker.h"
#include "game/dock/PassengerAnimation.h"
#include "game/dock/Player.h"
#include "game/ui/UIController.h"
#include "game/world/SceneType.h"
#include "game/world/WorldGenerator.h"
#include "common/GameOptions.h"

namespace {

const glm::vec2 kShapes[] = {{540.f, 960.f}, {540.f, 1170.f}};

std::filesystem::path freshDir(const std::string& name) {
  const auto p = std::filesystem::temp_directory_path() / ("dockhop-view-" + name + "-" + std::to_string(getpid()));
  std::filesystem::remove_all(p);
  return p;
}

void writeSave(const std::filesystem::path& dir, int level, int world) {
  auto opened = eng::SqliteStore::open(dir.string());
  ASSERT_TRUE(opened) << opened.error;
  for (const auto& [k, v] : {std::pair<const char*, int>{"Version5", 1}, {"ship1", 2}, {"GDPR", 1}, {"level", level},
                             {"world", world}})
    opened.store->SetInt(k, v);
  opened.store->flush();
}

app::Options options(const std::filesystem::path& dir) { return GameOptions(dir); }

// The corners of a box collider, turned with its object.
std::vector<glm::vec3> corners(const eng::BoxCollider& box) {
  std::vector<glm::vec3> out;
  const glm::mat4 m = box.transform().localToWorld();
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 k(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
    out.emplace_back(m * glm::vec4(box.center + k * box.size, 1.f));
  }
  return out;
}

// The corners of every drawn part under an object (unit shapes: a box of half size 0.5, capsules
// and cylinders twice as tall).
std::vector<glm::vec3> drawnCorners(eng::GameObject& root) {
  std::vector<glm::vec3> out;
  std::vector<eng::Transform*> todo{&root.transform};
  while (!todo.empty()) {
    eng::Transform* t = todo.back();
    todo.pop_back();
    for (eng::Transform* c : t->children())
      if (c->gameObject().activeSelf()) todo.push_back(c);
    auto* r = t->gameObject().GetComponent<eng::MeshRenderer>();
    if (!r || r->shape == eng::MeshShape::Composite) continue;
    const float hy = r->shape == eng::MeshShape::Capsule || r->shape == eng::MeshShape::Cylinder ? 1.f : 0.5f;
    const glm::mat4 m = t->localToWorld();
    for (int i = 0; i < 8; ++i)
      out.emplace_back(m * glm::vec4(i & 1 ? 0.5f : -0.5f, i & 2 ? hy : -hy, i & 4 ? 0.5f : -0.5f, 1.f));
  }
  return out;
}

// How far the points reach outside the screen, in points (0 when all are inside).
float outside(const eng::Camera& cam, const std::vector<glm::vec3>& pts, glm::vec2 screen) {
  float worst = 0.f;
  for (const glm::vec3& p : pts) {
    const glm::vec3 s = cam.WorldToScreenPoint(p, screen);
    if (s.z <= 0.f) return 1e6f;
    worst = std::max({worst, -s.x, s.x - screen.x, -s.y, s.y - screen.y});
  }
  return worst;
}

struct Case {
  const char* name;
  int level, world;
  uint64_t seed = 3;
};

}  // namespace

TEST(ViewLayout, BoardingsObstaclesAndSetPiecesStayInTheFrame) {
  const Case cases[] = {{"first", 0, 0},     {"small boats", 4, 0}, {"zip line", 6, 0}, {"logs", 9, 0},
                        {"tunnel", 11, 0},   {"fish", 14, 0, 6},       {"emptying", 17, 0}, {"fever", 19, 0},
                        {"world 2", 11, 1},  {"world 3", 11, 2},    {"world 3 zip", 6, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto dir = freshDir("frame");
    writeSave(dir, c.level, c.world);
    app::Options o = options(dir);
    o.bot = "perfect";
    o.levels = 1;
    o.frames = 20000;
    {
      app::GameSession s;
      std::string err;
      ASSERT_EQ(app::OpenSession(o, c.seed, {}, s, err), 0) << err;
      app::Runner r(s, o, nullptr, c.seed);
      int targets = 0, blocked = 0, pieces = 0, markedReady = 0, markedBlocked = 0;
      eng::GameObject* markObj = s.engine->scene.Find("DockPlay/JumpAreaMarker");
      ASSERT_NE(markObj, nullptr);
      const JumpAreaMarker* mark = markObj->GetComponent<JumpAreaMarker>();
      ASSERT_NE(mark, nullptr);
      std::ostringstream faults;
      while (r.frame()) {
        GameManager* gm = GameManager::instance.get();
        Player* p = Player::instance.get();
        const eng::Camera* cam = eng::Camera::main(s.engine->scene);
        // The camera glides between levels; the view is judged while a level is played.
        if (!gm || !p || !cam || !gm->gameRunning) continue;
        auto check = [&](const char* what, const std::vector<glm::vec3>& pts) {
          for (const glm::vec2 shape : kShapes)
            if (const float out = outside(*cam, pts, shape); out > 2.f && faults.tellp() < 600)
              faults << c.name << ": " << what << " at " << pts[0].x << "," << pts[0].z << " " << out << " pt outside at " << shape.y << " tall, frame "
                     << s.engine->time.frameCount << "\n";
        };
        // The mark on the water says what a hold does now (as of the last frame's targets).
        markedReady += mark->state() == JumpAreaMarker::State::Ready;
        markedBlocked += mark->state() == JumpAreaMarker::State::Blocked;
        if (mark->state() == JumpAreaMarker::State::Ready) {
          EXPECT_EQ(mark->ring->color, mark->readyColor);
        }
        if (eng::GameObject* ship = p->currentShipToJump.get())
          if (auto* box = ship->GetComponent<eng::BoxCollider>(); box && box->enabled()) {
            ++targets;
            check("target ship", corners(*box));
          }
        if (eng::GameObject* ob = p->activeObstacle.get())
          if (auto* box = ob->GetComponent<eng::BoxCollider>()) {
            ++blocked;
            check("obstacle", corners(*box));
          }
        if (SceneType* type = WorldGenerator::instance ? WorldGenerator::instance->currentSceneType.get() : nullptr) {
          for (eng::GameObject* piece : {type->tunnel.get(), type->zipLine.get()})
            if (piece && piece->activeInHierarchy()) {
              ++pieces;
              check(piece->name.c_str(), drawnCorners(*piece));
            }
        }
      }
      EXPECT_EQ(r.stats().levelsWon, 1);
      EXPECT_GT(targets, 0);
      EXPECT_EQ(faults.str(), "");
      if (c.level == 11 || c.level == 6) {
        EXPECT_GT(pieces, 0) << "the set piece was shown";
      }
      EXPECT_GT(markedReady, 0);
      if (c.level == 9 || c.level == 14) {
        EXPECT_GT(blocked, 0) << "an obstacle came into the jump area";
        EXPECT_GT(markedBlocked, 0);
      }
    }
    std::filesystem::remove_all(dir);
  }
}

// A new player holds from the start and never lets go: the passenger who misses lands in the
// open water inside the frame, at both shapes.
TEST(ViewLayout, AMissFallsIntoTheWaterInView) {
  const auto dir = freshDir("miss");
  writeSave(dir, 1, 0);
  {
    app::GameSession s;
    std::string err;
    ASSERT_EQ(app::OpenSession(options(dir), 5, {}, s, err), 0) << err;
    eng::Engine& e = *s.engine;
    e.step(10);
    e.input.pressButton("Canvas/HomePanel/StartButton");
    e.step(20);
    e.input.setPointer(true, {270, 600});
    bool seen = false;
    for (int f = 0; f < 3000 && !seen; ++f) {
      e.step(1);
      e.scene.forEachObject([&](eng::GameObject& o) {
        auto* pa = o.GetComponent<PassengerAnimation>();
        if (seen || !pa || !pa->isDeadForTest() || o.transform.parent() || o.transform.position().y > 0.f) return;
        seen = true;
        const eng::Camera* cam = eng::Camera::main(e.scene);
        ASSERT_NE(cam, nullptr);
        const glm::vec3 at = o.transform.position();
        for (const glm::vec2 shape : kShapes) {
          // Its feet in the water and its head above it, well inside the screen.
          EXPECT_EQ(outside(*cam, {at, at + glm::vec3(0, 1.3f, 0)}, shape), 0.f) << shape.y;
          const glm::vec3 sp = cam->WorldToScreenPoint(at, shape);
          EXPECT_GT(sp.y, 0.2f * shape.y) << "above the dock's part of the screen";
        }
        // In open water: past the dock's front edge.
        eng::GameObject* floor = e.scene.Find("DockPlay/DockFloor");
        ASSERT_NE(floor, nullptr);
        EXPECT_LT(at.z, eng::physics::bounds(floor->GetComponent<eng::BoxCollider>()->worldShape()).min.z - 1.f);
      });
    }
    EXPECT_TRUE(seen) << "no passenger fell in";
  }
  std::filesystem::remove_all(dir);
}

// A taken key flies to the point the camera shows on the HUD's next empty key slot, at the
// shortest and the tallest shape (the HUD hangs from the top edge; the camera's view widens).
TEST(ViewLayout, ATakenKeyFliesOntoTheHudKeyRowAtEveryShape) {
  for (const glm::vec2 shape : kShapes) {
    SCOPED_TRACE(shape.y);
    const auto dir = freshDir("key");
    writeSave(dir, 2, 0);
    {
      app::Options o = options(dir);
      o.width = int(shape.x);
      o.height = int(shape.y);
      app::GameSession s;
      std::string err;
      ASSERT_EQ(app::OpenSession(o, 5, {}, s, err), 0) << err;
      eng::Engine& e = *s.engine;
      e.step(10);
      e.input.pressButton("Canvas/HomePanel/StartButton");
      e.step(30);
      UIController* ui = UIController::instance.get();
      ASSERT_NE(ui, nullptr);
      ASSERT_TRUE(ui->inGameKeyPositions);
      const eng::Camera* cam = eng::Camera::main(e.scene);
      ASSERT_NE(cam, nullptr);
      ASSERT_FALSE(ui->inGamePanelKeys.empty());
      for (int had : {0, 2}) {
        ui->inGameHammers = had;
        e.step(1);
        const auto* slot = ui->inGamePanelKeys[size_t(had)]->GetComponent<eng::RectTransform>();
        ASSERT_NE(slot, nullptr);
        const eng::Rect r = slot->screenRect();
        const glm::vec3 at = cam->WorldToScreenPoint(ui->inGameKeyPositions->transform.position(), shape);
        EXPECT_GT(at.z, cam->nearClip);
        EXPECT_NEAR(at.x, r.center().x, 2.f) << "slot " << had;
        EXPECT_NEAR(at.y, r.center().y, 2.f) << "slot " << had;
      }
      ui->inGameHammers = 0;
    }
    std::filesystem::remove_all(dir);
  }
}
