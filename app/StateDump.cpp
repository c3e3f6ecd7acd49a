/*
 * Gathers the state of a running game into one JSON object, and writes JSON to a file. GameState()
 * starts from EngineState(), adds a section for each game singleton that exists, then ships,
 * obstacles, sounds and haptics, and ends with UiState(), the screen size and the camera. A
 * section whose source is absent is left out, while the lists are written even when empty, so a
 * reader must test for a section before using it. Values are read at the moment of the call and
 * nothing is kept between calls.
 */
#include "app/StateDump.h"

#include <fstream>
#include <map>

#include "app/GameSession.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/data/FieldDump.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameManager.h"
#include "game/core/LevelProgression.h"
#include "game/dock/PersonGenerator.h"
#include "game/dock/Player.h"
#include "game/ships/ObstacleMovement.h"
#include "game/ships/ShipMovement.h"
#include "game/world/SceneType.h"
#include "game/world/WorldGenerator.h"

namespace app {

// Tags are counted in the same walk as the objects. Only tags in use get an entry, and untagged
// objects show up in "objects" alone: three objects, two of them tagged Ship, give "objects" 3 and
// a single tag entry, Ship, at 2.
nlohmann::json EngineState(const eng::Engine& e) {
  nlohmann::json j;
  j["frame"] = e.time.frameCount;
  j["time"] = e.time.time;
  j["unscaledTime"] = e.time.unscaledTime;
  j["timeSinceLevelLoad"] = e.time.timeSinceLevelLoad;
  j["timeScale"] = e.time.timeScale;
  j["scene"] = e.scene.activeSceneName();
  std::map<std::string, int> tags;
  int objects = 0;
  e.scene.forEachObject([&](const eng::GameObject& o) {
    ++objects;
    if (o.tag != "Untagged") ++tags[o.tag];
  });
  j["objects"] = objects;
  j["tags"] = tags;
  j["routines"] = e.scene.routineCount();
  return j;
}

namespace {

nlohmann::json levelJson(const Level& l) {
  return {{"personsInLevel", l.personsInLevel}, {"levelSpeed", l.levelSpeed},   {"allowZipLine", l.allowZipLine},
          {"allowSmallBoats", l.allowSmallBoats}, {"allowLog", l.allowLog},     {"allowFish", l.allowFish},
          {"allowBridges", l.allowBridges},       {"allowEmptying", l.allowEmptying}};
}

// An empty reference becomes JSON null, which a reader can tell from an object whose name is
// empty.
nlohmann::json nameOf(const eng::Ref<eng::GameObject>& r) { return r ? nlohmann::json(r->name) : nlohmann::json(); }

const char* hapticName(eng::HapticKind k) { return eng::hapticKindName(k); }

nlohmann::json vec(const glm::vec3& v) { return {v.x, v.y, v.z}; }

// Whether a press on g does something: the nearest button or toggle on it or above it (which
// catches the pointer) is clickable.
bool pressable(const eng::Graphic& g) {
  // A graphic that is no raycast target can't be pressed itself, whatever its parents hold.
  if (!g.raycastTarget()) return false;
  for (const eng::Transform* t = &g.transform(); t; t = t->parent()) {
    const eng::GameObject& o = t->gameObject();
    // The nearest enabled control decides, even when it can't be clicked: an enabled but
    // unclickable button inside a clickable toggle gives false. A disabled control is passed over
    // and the search goes on upwards. On one object the button is asked before the toggle.
    if (const auto* b = o.GetComponent<eng::Button>(); b && b->enabled()) return b->isClickable();
    if (const auto* tg = o.GetComponent<eng::Toggle>(); tg && tg->enabled()) return tg->isClickable();
  }
  return false;
}

}  // namespace

// Every UI element drawn, back to front, in screen points of the reference-width screen
// (origin bottom-left, as replay points). Invisible ones (off screen, no size; no alpha or an
// empty text unless they take presses) are left out.
nlohmann::json UiState(eng::Engine& e) {
  nlohmann::json list = nlohmann::json::array();
  for (const eng::UIDrawItem& d : e.ui.drawList()) {
    const eng::Graphic& g = *d.graphic;
    const auto* text = dynamic_cast<const eng::Text*>(&g);
    const bool press = pressable(g);
    // An empty text, or an alpha of 0.01 or less, shows nothing. Such an element still stays in
    // the list when it is pressable, for example a fully transparent button.
    const bool drawn = g.alpha() > 0.01f && (!text || !text->text.empty());
    const glm::vec2 screen = e.ui.screenSize();
    // Any overlap with the screen is enough, and the rect is not clipped to it: one from x -20 to
    // 10 is listed with x -20 and width 30, while one that ends at exactly 0 is left out.
    const bool onScreen = d.rect.max.x > 0 && d.rect.max.y > 0 && d.rect.min.x < screen.x && d.rect.min.y < screen.y;
    // Size and position rule out pressable elements too: a button 0.4 points wide is dropped.
    if (d.rect.width() < 0.5f || d.rect.height() < 0.5f || !onScreen || (!drawn && !press)) continue;
    nlohmann::json item = {{"path", g.gameObject().path()},
                           {"rect", {d.rect.min.x, d.rect.min.y, d.rect.width(), d.rect.height()}}};
    if (text) item["text"] = text->text;
    item["pressable"] = press;
    list.push_back(std::move(item));
  }
  return list;
}

// The session must have an engine, which is used unchecked; the store may be missing, and then
// there is no "prefs" key.
nlohmann::json GameState(const GameSession& s) {
  nlohmann::json j = EngineState(*s.engine);
  if (s.store) {
    // Made an object from the start, so that an empty store is written as an empty object and not
    // as null.
    nlohmann::json prefs = nlohmann::json::object();
    for (const auto& [k, v] : s.store->entries()) prefs[k] = v;
    j["prefs"] = prefs;
  }
  if (GameManager* gm = GameManager::instance.get()) {
    // The dumped fields go in first, so an assignment below replaces a dumped value of the same
    // name.
    nlohmann::json g = eng::dumpFields(*gm);
    g["gameRunning"] = gm->gameRunning;
    g["gameNotFinished"] = gm->gameNotFinished;
    g["personToWinLevel"] = gm->personToWinLevel;
    g["isBonusLevel"] = gm->isBonusLevel;
    g["SpeedUpShips"] = gm->SpeedUpShips;
    g["allowJump"] = gm->allowJump;
    g["keyGenerated"] = gm->keyGenerated;
    g["keyCaptured"] = gm->keyCaptured;
    g["bonusWon"] = gm->bonusWon;
    // Written as null when no progression is set, so the key is there whenever the section is.
    g["CurrentLevelProgression"] = gm->CurrentLevelProgression ? levelJson(*gm->CurrentLevelProgression) : nlohmann::json();
    j["GameManager"] = g;
  }
  if (LevelProgression* lp = LevelProgression::instance.get()) {
    j["LevelProgression"] = {{"showZipAfterLevel", lp->showZipAfterLevel},
                             {"showSmallBoatsfterLevel", lp->showSmallBoatsfterLevel},
                             {"showLogAfterLevel", lp->showLogAfterLevel},
                             {"showFishAfterLevel", lp->showFishAfterLevel},
                             {"ShowBridgesAfter", lp->ShowBridgesAfter},
                             {"ShowEmptyingAfter", lp->ShowEmptyingAfter},
                             {"authoredLevels", lp->Levels.size()}};
  }
  if (PersonGenerator* pg = PersonGenerator::instance.get()) {
    nlohmann::json p = eng::dumpFields(*pg);
    p["personsInLevel"] = pg->personsInLevel;
    p["timerJumpReseter"] = pg->timerJumpReseter;
    // Counts the generator's children, so a passenger leaves the queue length as soon as it gets
    // another parent.
    p["queueLength"] = pg->transform().childCount();
    j["PersonGenerator"] = p;
  }
  if (Player* pl = Player::instance.get()) {
    j["Player"] = {{"currentShipToJump", nameOf(pl->currentShipToJump)},
                   {"activeObstacle", nameOf(pl->activeObstacle)},
                   {"feverShipCount", pl->feverShipCount},
                   {"buttonPressed", pl->buttonPressed},
                   {"firstPlay", pl->firstPlayForTest()},
                   {"tutorialOn", pl->tutorialOnForTest()}};
  }
  if (WorldGenerator* w = WorldGenerator::instance.get()) {
    // Without a current scene type "scene" is an empty string, not null as nameOf() would give.
    j["WorldGenerator"] = {{"usingZipLine", w->usingZipLine}, {"usingLog", w->usingLog},
                           {"usingFish", w->usingFish},       {"usingTunnel", w->usingTunnel},
                           {"usingSmallBoat", w->usingSmallBoat}, {"isEmptying", w->isEmptying},
                           {"scene", w->currentSceneType ? w->currentSceneType->gameObject().name : ""}};
  }
  nlohmann::json ships = nlohmann::json::array();
  std::vector<eng::GameObject*> found;
  s.engine->scene.FindGameObjectsWithTag("Ship", found);
  for (eng::GameObject* o : found) {
    ShipMovement* sm = o->GetComponent<ShipMovement>();
    // The values come from ShipMovement, so a tagged object without one is skipped; the list can
    // be shorter than the count under "tags".
    if (!sm) continue;
    const glm::vec3 p = o->transform.position();
    ships.push_back({{"name", o->name},
                     {"filledPostion", sm->filledPostion},
                     {"maxReached", sm->maxReached},
                     {"feverShip", sm->feverShip},
                     {"isPlane", sm->isPlane},
                     {"key", static_cast<bool>(sm->keyShipObject)},
                     {"position", {p.x, p.y, p.z}}});
  }
  j["ships"] = ships;
  nlohmann::json obstacles = nlohmann::json::array();
  // One vector serves both lookups, so the ships are cleared out before the obstacles are fetched.
  found.clear();
  s.engine->scene.FindGameObjectsWithTag("Obstacle", found);
  for (eng::GameObject* o : found) {
    ObstacleMovement* om = o->GetComponent<ObstacleMovement>();
    if (!om) continue;
    const glm::vec3 p = o->transform.position();
    obstacles.push_back({{"name", o->name}, {"isFishObstacle", om->isFishObstacle}, {"isFishUp", om->isFishUp},
                         {"position", {p.x, p.y, p.z}}});
  }
  j["obstacles"] = obstacles;
  nlohmann::json sounds = nlohmann::json::array();
  for (const auto& r : s.audio.log.recent()) sounds.push_back({{"name", r.name}, {"pitch", r.pitch}, {"frame", r.frame}});
  j["sounds"] = sounds;
  j["soundCounts"] = s.audio.log.counts();
  if (SoundManager* sm = SoundManager::instance.get(); sm && sm->mixer) {
    float db = 0;
    // Written only when the mixer reports a value. Otherwise the starting 0 would read as a real
    // level of 0 dB.
    if (sm->mixer->GetFloat("MasterVol", db)) j["MasterVol"] = db;
  }
  nlohmann::json haptics = nlohmann::json::array();
  for (eng::HapticKind k : s.haptics.log.recent()) haptics.push_back(hapticName(k));
  j["haptics"] = haptics;
  j["hapticCounts"] = s.haptics.log.counts();
  // UiState() takes a non-const engine. The session's constness covers its pointer to the engine,
  // not the engine itself, so this reference needs no cast.
  eng::Engine& e = *s.engine;
  j["ui"] = UiState(e);
  // UiState() tests its rects against this same size, so a reader can place them on the screen
  // with it.
  j["screen"] = {e.ui.screenSize().x, e.ui.screenSize().y};
  // A scene without a main camera gets no "camera" key.
  if (const eng::Camera* cam = eng::Camera::main(e.scene))
    j["camera"] = {{"position", vec(cam->transform().position())},
                   {"rotation", vec(cam->transform().eulerAngles())},
                   {"fov", cam->fieldOfView}};
  return j;
}

// Replaces whatever the file held. Binary mode keeps the line ends the same on every platform, and
// error is touched only when false is returned.
bool WriteJsonFile(const std::string& file, const nlohmann::json& j, std::string& error) {
  std::ofstream f(file, std::ios::binary | std::ios::trunc);
  if (!f || !(f << j.dump(2) << "\n")) {
    error = file + ": cannot write the state snapshot";
    return false;
  }
  return true;
}

}  // namespace app
