/*
 * Measures where chosen objects are on screen and how much of each the frame shows.
 * VisibilityState() takes its objects from VisibilityTargets(), has the extractor build a frame
 * with those objects as owners, lets the renderer measure it, and joins the results to the objects
 * by index. The order of the targets must therefore stay the same throughout, and the objects must
 * live until the last one has been read.
 */
#include "app/VisibilitySnapshot.h"

#include "engine/core/Engine.h"
#include "game/dock/PassengerAnimation.h"
#include "game/dock/PersonGenerator.h"
#include "game/dock/Player.h"
#include "game/ships/ObstacleMovement.h"
#include "game/world/SceneType.h"
#include "game/world/WorldGenerator.h"
#include "platform/gl/FrameDesc.h"
#include "platform/gl/Renderer.h"
#include "platform/gl/SceneExtract.h"

namespace app {

namespace {

// The climb starts at the parent, so an object does not count as being under itself.
bool under(const eng::GameObject& o, const eng::Transform* root) {
  for (const eng::Transform* t = o.transform.parent(); t; t = t->parent())
    if (t == root) return true;
  return false;
}

bool underTag(const eng::GameObject& o, const char* tag) {
  for (const eng::Transform* t = o.transform.parent(); t; t = t->parent())
    if (t->gameObject().tag == tag) return true;
  return false;
}

}  // namespace

std::vector<VisibilityTarget> VisibilityTargets(eng::Engine& e) {
  std::vector<VisibilityTarget> list;
  std::vector<eng::GameObject*> found;
  for (const char* tag : {"Ship", "Obstacle"}) {
    found.clear();
    e.scene.FindGameObjectsWithTag(tag, found);
    for (eng::GameObject* o : found)
      if (o->activeInHierarchy()) list.push_back({o, tag == std::string("Ship") ? "ship" : "obstacle"});
  }
  // Passengers still in the queue stand on the dock; seated ones draw as part of their ship.
  const PersonGenerator* queue = PersonGenerator::instance.get();
  // With no generator there is no dock to test against, and only the ship test below filters
  // passengers.
  const eng::Transform* dock = queue ? &queue->transform() : nullptr;
  e.scene.forEachObject([&](eng::GameObject& o) {
    if (!o.activeInHierarchy() || !o.GetComponent<PassengerAnimation>()) return;
    // Both tests climb the whole parent chain, so a passenger nested several levels deep in a ship
    // still counts as seated.
    if ((dock && under(o, dock)) || underTag(o, "Ship")) return;
    list.push_back({&o, "passenger"});
  });
  if (const WorldGenerator* w = WorldGenerator::instance.get(); w && w->currentSceneType) {
    const SceneType& t = *w->currentSceneType;
    // The pairs hold pointers to the references, so an unset one can be tested and skipped before
    // its object is read.
    for (auto [ref, kind] : {std::pair{&t.booth, "booth"}, {&t.tunnel, "tunnel"}, {&t.zipLine, "zipLine"}})
      if (*ref && (*ref)->activeInHierarchy()) list.push_back({ref->get(), kind});
  }
  return list;
}

nlohmann::json VisibilityState(eng::Engine& e, plat::Renderer& r, plat::FrameExtractor& x, int width, int height) {
  const std::vector<VisibilityTarget> targets = VisibilityTargets(e);
  std::vector<const eng::Transform*> roots;
  roots.reserve(targets.size());
  // Adds one root per target in the same order, which is what lets seen[i] below belong to
  // targets[i].
  for (const VisibilityTarget& t : targets) roots.push_back(&t.object->transform);
  plat::FrameDesc frame;
  x.setOwners(roots);
  x.extract(e, width, height, frame);
  // Takes the owners off again, so that this measurement's targets don't carry over into later
  // extracts.
  x.setOwners({});
  std::vector<plat::ObjectVisibility> seen;
  // JSON null here means that nothing was measured; an empty list means that there was nothing to
  // measure.
  if (!r.measureVisibility(frame, int(targets.size()), width, height, seen)) return nullptr;
  const Player* player = Player::instance.get();
  // View pixels to the ui list's points: the screen is 540 points wide.
  const float k = width > 0 ? 540.0f / float(width) : 1.0f;
  nlohmann::json list = nlohmann::json::array();
  for (size_t i = 0; i < targets.size(); ++i) {
    const eng::GameObject& o = *targets[i].object;
    const plat::ObjectVisibility& v = seen[i];
    nlohmann::json item = {{"path", o.path()}, {"tag", o.tag}, {"kind", targets[i].kind}};
    // With a view 1080 pixels wide k is 0.5, so a rect at x 200 and 300 wide comes out at 100 and
    // 150. The same factor serves both axes. Without a rect the value is null.
    item["screenRect"] = v.hasRect ? nlohmann::json{v.screenRect.x * k, v.screenRect.y * k, v.screenRect.w * k,
                                                    v.screenRect.h * k}
                                   : nlohmann::json();
    item["visibleShare"] = v.visibleShare();
    if (targets[i].kind == "ship") item["jumpTarget"] = player && player->currentShipToJump.get() == &o;
    // Depends on the component and not on the kind, so an object tagged Obstacle without
    // ObstacleMovement gets neither key.
    if (const auto* om = o.GetComponent<ObstacleMovement>()) {
      item["inJumpArea"] = player && player->activeObstacle.get() == &o;
      item["fish"] = om->isFishObstacle;
    }
    if (const auto* pa = o.GetComponent<PassengerAnimation>(); pa && targets[i].kind == "passenger")
      item["missed"] = pa->isDeadForTest();
    list.push_back(std::move(item));
  }
  return list;
}

}  // namespace app
