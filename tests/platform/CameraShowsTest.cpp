// What the camera shows of the play, read from the snapshot's visibility list on the real scene:
// the ship being boarded, an obstacle in the jump area, a passenger who misses and the set
// pieces, in every early world and level type, at the shortest and the tallest portrait shape.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include <unistd.h>

#include "GlTestContext.h"
#include "app/GameSession.h"
#include "app/Runner.h"
#include "app/VisibilitySnapshot.h"
#include "engine/store/SqliteStore.h"
#include "game/core/GameManager.h"
#include "game/dock/PassengerAnimation.h"
#include "game/dock/Player.h"
#include "game/ships/ShipGenerator.h"
#include "game/world/SceneType.h"
#include "game/world/WorldGenerator.h"
#include "platform/gl/SceneExtract.h"
#include "common/GameOptions.h"

namespace {

// One saved game and the kind of level it must lead to. Play writes the save before the session
// opens, and check() confirms the kind afterwards, so a case cannot pass on the wrong level.
struct Case {
  const char* name;
  std::map<std::string, int> save;
  const char* expect;  // the level type the save must give: "", log, fish, smallBoat, tunnel, zip
  uint64_t seed = 7;   // one that brings an obstacle to the dock before the level is won
};

// Saved levels that bring each type on: a new feature shows on the level of its threshold.
const Case kCases[] = {
    {"world 0", {{"level", 1}}, ""},
    {"world 1", {{"level", 2}, {"world", 1}}, ""},
    {"world 2", {{"level", 3}, {"world", 2}}, ""},
    {"log level", {{"level", 9}}, "log"},
    {"fish level", {{"level", 14}}, "fish", 1},
    {"small-boat level", {{"level", 5}}, "smallBoat"},
    {"tunnel level", {{"level", 11}}, "tunnel"},
    {"zip-line level", {{"level", 6}}, "zip"},
};

// A rectangle on screen as corner and size, in the 540-wide units that check() works in.
struct Box {
  float x, y, w, h;
};

// An item without a rectangle becomes an empty box far off screen, so inside() rejects it. The key
// itself must be present, since operator[] on a const json cannot add it.
Box rectOf(const nlohmann::json& item) {
  const auto& r = item["screenRect"];
  if (!r.is_array()) return {-1e9f, -1e9f, 0, 0};
  return {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
}

// The whole box must be on screen, with half a unit of slack per edge for rounding: a left edge at
// -0.4 passes, one at -0.6 does not.
bool inside(const Box& b, float W, float H) {
  constexpr float slack = 0.5f;
  return b.x >= -slack && b.y >= -slack && b.x + b.w <= W + slack && b.y + b.h <= H + slack;
}

// Coordinates are cut to whole numbers for the message, so a box rejected for an edge at -0.6 is
// printed with 0.
std::string describe(const nlohmann::json& item) {
  const Box b = rectOf(item);
  return item["path"].get<std::string>() + " share " + std::to_string(item["visibleShare"].get<float>()) + " rect [" +
         std::to_string(int(b.x)) + ", " + std::to_string(int(b.y)) + ", " + std::to_string(int(b.w)) + ", " +
         std::to_string(int(b.h)) + "]";
}

// Owns one game session with a save directory of its own and a bot that plays it. The constructor
// writes the save, closes the store and only then opens the session; the destructor undoes this in
// reverse. look() draws the current state without stepping the game.
class Play {
 public:
  Play(const Case& c, int width, int height) : width_(width), height_(height) {
    // The process id and this counter keep directories apart between parallel runs and between
    // cases. Whatever an earlier process with the same id left behind is cleared first.
    static int count = 0;
    dir_ = std::filesystem::temp_directory_path() /
           ("dockhop-camera-" + std::to_string(::getpid()) + "-" + std::to_string(count++));
    std::filesystem::remove_all(dir_);
    {
      // Lives in a scope of its own, so that the store is flushed and closed before OpenSession is
      // given the same directory.
      auto opened = eng::SqliteStore::open(dir_.string());
      EXPECT_TRUE(opened) << opened.error;
      opened.store->SetInt("Version5", 1);
      opened.store->SetInt("ship1", 2);
      opened.store->SetInt("GDPR", 1);
      // Written after the common keys, so a case may override them.
      for (const auto& [k, v] : c.save) opened.store->SetInt(k, v);
      opened.store->flush();
    }
    opts_ = GameOptions(dir_, "perfect");
    opts_.width = width;
    opts_.height = height;
    std::string err;
    opened_ = app::OpenSession(opts_, c.seed, {}, *s_, err) == 0;
    EXPECT_TRUE(opened_) << err;
    if (opened_) runner_ = std::make_unique<app::Runner>(*s_, opts_, nullptr, c.seed);
  }
  ~Play() {
    // The runner was built on the session and has to go first. The directory goes last, once the
    // session no longer uses it.
    runner_.reset();
    s_.reset();
    std::filesystem::remove_all(dir_);
  }
  // Check this before calling anything else here: when opening failed there is no runner for
  // botFrame() to use.
  bool opened() const { return opened_; }
  eng::Engine& engine() { return *s_->engine; }
  app::GameSession& session() { return *s_; }
  bool botFrame() { return runner_->frame(); }
  nlohmann::json look(plat::Renderer& r) {
    return app::VisibilityState(*s_->engine, r, extractor_, width_, height_);
  }

 private:
  int width_, height_;
  std::filesystem::path dir_;
  app::Options opts_;
  std::unique_ptr<app::GameSession> s_ = std::make_unique<app::GameSession>();
  bool opened_ = false;
  std::unique_ptr<app::Runner> runner_;
  plat::FrameExtractor extractor_;
};

// Tells a small boat by its template, the last but one in the generator's list: index 3 of 5.
// Ships are clones whose names begin with the template's name, so a prefix match is enough. With
// no generator or fewer than three templates nothing matches.
bool smallBoat(const eng::GameObject& ship) {
  const ShipGenerator* g = ShipGenerator::instance.get();
  if (!g || g->shipsToGenarate.size() < 3) return false;
  const auto& t = g->shipsToGenarate[g->shipsToGenarate.size() - 2];
  return t && ship.name.rfind(t->name, 0) == 0;
}

// Returns the first item whose flag is set; a missing flag counts as not set. The pointer leads
// into the list, so the list must outlive it.
const nlohmann::json* find(const nlohmann::json& list, const char* key) {
  for (const auto& item : list)
    if (item.value(key, false)) return &item;
  return nullptr;
}

// Plays one case and returns what the camera failed to show, one line each.
std::vector<std::string> check(const Case& c, int width, int height, GlTestContext& gl) {
  std::vector<std::string> faults;
  Play p(c, width, height);
  if (!p.opened()) return {"no session"};
  eng::Engine& e = p.engine();
  // Rectangles are judged on a screen 540 units wide with the window's proportions, which gives a
  // height of 960 or 1170 for the two shapes tested.
  const float W = 540.0f, H = 540.0f * float(height) / float(width);
  auto fault = [&](const std::string& what) { faults.push_back(what); };
  // Read only after Play has opened its session, as these objects belong to the game it starts.
  const WorldGenerator* wg = WorldGenerator::instance.get();
  Player* player = Player::instance.get();
  GameManager* gm = GameManager::instance.get();
  if (!wg || !player || !gm) return {"no game"};

  // The bot plays while the first ship to board (a small boat on that level) is the jump
  // target, looked at every fifth of a second, and on obstacle levels until an obstacle is in
  // the jump area too.
  const std::string type = c.expect;
  const bool obstacles = type == "log" || type == "fish";
  // On levels without obstacles this starts out true, so the loop waits for the ship alone.
  bool shipDone = false, obstacleSeen = !obstacles, piecesSeen = false;
  const eng::GameObject* watched = nullptr;  // compared, never read: it may be gone
  long watchedFor = 0;
  std::string worstShip;
  // Starts above the 0.7 limit, so if no look is ever taken the share check stays quiet and only
  // the missing target is reported.
  float worstShare = 2.0f;
  // Gives up after 7200 frames, two minutes at 60 frames per second.
  for (long f = 0; f < 60 * 120 && !(shipDone && obstacleSeen); ++f) {
    if (!p.botFrame()) break;
    const eng::GameObject* target = player->currentShipToJump.get();
    bool wantShip = false;
    // Only one ship is watched per case. On the small-boat level larger ships are let through
    // until a small boat becomes the target.
    if (!shipDone && !watched && target && (type != "smallBoat" || smallBoat(*target))) watched = target;
    if (!shipDone && watched) {
      // Any change of target, including to none, ends the watch. Until then looks fall on frames
      // 0, 12, 24 and so on, so the first frame as the target is covered too.
      if (target != watched)
        shipDone = true;
      else
        wantShip = watchedFor++ % 12 == 0;
    }
    const bool wantObstacle = !obstacleSeen && player->activeObstacle;
    // Looking means drawing the scene, so frames with nothing to judge are skipped.
    if (!wantShip && !wantObstacle) continue;
    const nlohmann::json list = p.look(gl.renderer);
    if (!list.is_array()) return {"visibility could not be drawn"};
    if (wantShip) {
      const nlohmann::json* ship = find(list, "jumpTarget");
      if (!ship) {
        fault("the jump target is not listed");
      } else {
        // A ship cut off by the screen edge scores -1, below any real share, so it becomes the
        // worst look and fails the limit however much of it is visible.
        const float share = inside(rectOf(*ship), W, H) ? ship->at("visibleShare").get<float>() : -1.0f;
        if (share < worstShare) {
          worstShare = share;
          // watchedFor was already raised when this look was chosen, hence the 1 taken off.
          worstShip = describe(*ship) + " after " + std::to_string(watchedFor - 1) + " frames as the target";
        }
      }
    }
    if (wantObstacle) {
      // Set before the search, so only the first obstacle is judged and a missing entry is
      // reported once.
      obstacleSeen = true;
      const nlohmann::json* o = find(list, "inJumpArea");
      if (!o)
        fault("the obstacle in the jump area is not listed");
      else if (o->at("visibleShare").get<float>() < 0.6f)
        fault("obstacle in the jump area: " + describe(*o));
    }
    // Set pieces are judged on the first look only, whichever reason led to it. They must lie
    // fully on screen; their visible share is not tested.
    if (!piecesSeen) {
      piecesSeen = true;
      for (const auto& item : list) {
        const std::string kind = item["kind"];
        if ((kind == "tunnel" || kind == "zipLine") && !inside(rectOf(item), W, H)) fault(kind + ": " + describe(item));
      }
    }
  }
  if (worstShare < 0.7f) fault("jump target: " + worstShip);
  if (c.save.count("world")) {
    // Scene names look like "Scene_World2(Clone)", so the world number is found inside the name.
    const std::string want = "World" + std::to_string(c.save.at("world"));
    if (!wg->currentSceneType || wg->currentSceneType->gameObject().name.find(want) == std::string::npos)
      fault("not in world " + std::to_string(c.save.at("world")));
  }
  if (type == "log" && !wg->usingLog) fault("not a log level");
  if (type == "fish" && !wg->usingFish) fault("not a fish level");
  if (type == "tunnel" && !wg->usingTunnel) fault("not a tunnel level");
  if (type == "zip" && !wg->usingZipLine) fault("not a zip-line level");
  if (type == "smallBoat" && !wg->usingSmallBoat) fault("not a small-boat level");
  if (!watched) fault("no ship became the jump target");
  if (!obstacleSeen) fault("no obstacle reached the jump area");
  if (type == "zip") return faults;  // passengers ride the cable: no jump falls short

  // A hold over empty water: the front passenger misses. Looked at when it reaches the water.
  long guard = 0;
  while ((player->currentShipToJump || player->activeObstacle || !gm->allowJump || !gm->gameRunning) && guard++ < 6000) {
    // From here the bot no longer plays. The engine is stepped directly with the pointer up, so
    // nobody jumps until there is no target and no obstacle, and jumping is allowed.
    e.input.setPointer(false, {270, 480});
    e.step();
  }
  const PassengerAnimation* missed = nullptr;
  for (; !missed && guard++ < 7000;) {
    // Pressed again on every step, which makes one long hold until a passenger counts as dead.
    e.input.setPointer(true, {270, 480});
    e.step();
    e.scene.forEachObject([&](eng::GameObject& o) {
      if (const auto* pa = o.GetComponent<PassengerAnimation>(); pa && pa->isDeadForTest() && !missed) missed = pa;
    });
  }
  e.input.setPointer(false, {270, 480});
  if (!missed) {
    fault("no passenger missed");
    return faults;
  }
  // The log has no entry for a sound that has not been played yet, which counts as zero.
  auto splashes = [&] {
    const auto& counts = p.session().audio.log.counts();
    const auto it = counts.find("Splash");
    return it == counts.end() ? 0 : int(it->second);
  };
  // The bot's play may already have caused splashes, so the wait is for the count to rise, for up
  // to 600 steps.
  const int before = splashes();
  for (int f = 0; f < 600 && splashes() == before; ++f) e.step();
  if (splashes() == before) {
    fault("the miss made no splash");
    return faults;
  }
  // Taken without another step after the splash, so the passenger is seen at the moment of
  // reaching the water.
  const nlohmann::json list = p.look(gl.renderer);
  const nlohmann::json* fallen = find(list, "missed");
  if (!fallen)
    fault("the passenger who missed is not listed");
  else if (fallen->at("visibleShare").get<float>() < 0.5f || !inside(rectOf(*fallen), W, H))
    fault("passenger who missed, at the water: " + describe(*fallen));
  return faults;
}

}  // namespace

// Runs each case at both portrait shapes, with a new GL context per shape because the size is
// fixed when it is opened. Where no context can be had the test is skipped, not failed, and the
// skip leaves the whole test at once.
TEST(CameraShows, TheBoardingTheObstaclesTheMissAndTheSetPiecesAtEveryShape) {
  for (const auto& [width, height] : {std::pair{540, 960}, std::pair{540, 1170}}) {
    GlTestContext gl;
    if (!gl.open(width, height, false)) GTEST_SKIP() << "no GL context here: " << gl.error;
    for (const Case& c : kCases) {
      const std::vector<std::string> faults = check(c, width, height, gl);
      // Faults are added as non-fatal failures, so one bad case does not hide the results of those
      // after it.
      for (const std::string& f : faults)
        ADD_FAILURE() << c.name << " at " << width << "x" << height << ": " << f;
    }
  }
}
