#pragma once
// Owns every object and template, runs the component lifecycle, calls by name and routines.
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>
#include <type_traits>

#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/time/Time.h"

namespace eng {

class Scene {
 public:
  Scene(SlotTable& slots, Time& time);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // The engine this scene belongs to; set by the Engine.
  Engine* engine = nullptr;

  // A new object; woken at once (Awake, OnEnable) unless a scene load is in progress.
  GameObject& CreateObject(const std::string& name, Transform* parent = nullptr);
  // An inactive object tree kept out of play; Instantiate copies it.
  GameObject& CreateTemplate(const std::string& name);
  GameObject* FindTemplate(const std::string& name) const;
  // Copies a template (or any object) with its children, components and fields; references
  // inside the copied tree point into the copy.
  GameObject& Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                          Transform* parent = nullptr);
  // Under a parent, keeping the original's local pose.
  GameObject& Instantiate(const GameObject& original, Transform* parent);

  // Deferred to the end of the frame; handles test false at once. Children go with their parent.
  void Destroy(GameObject& obj);
  void Destroy(GameObject& obj, double delay);  // delay in game time
  void Destroy(Component& c);
  void DontDestroyOnLoad(GameObject& obj);

  GameObject* FindWithTag(const std::string& tag) const;
  void FindGameObjectsWithTag(const std::string& tag, std::vector<GameObject*>& out) const;
  // By root name, or a path "Root/Child/Grandchild". Finds active and inactive objects.
  GameObject* Find(const std::string& path) const;
  // Components on active objects, enabled or not, in scene order; answered from the registry.
  template <class T>
  T* FindObjectOfType() const;
  template <class T>
  void FindObjectsOfType(std::vector<T*>& out) const;

  // Live objects in creation order (templates excluded).
  size_t objectCount() const;
  template <class F>
  void forEachObject(F&& f) const {
    for (const auto& o : objects_)
      if (o && o->alive()) f(*o);
  }

  // Scenes by name: a builder creates the scene's objects.
  using Builder = std::function<bool(Scene&)>;
  void registerScene(const std::string& name, Builder b);
  // Performed at the end of the frame: everything but DontDestroyOnLoad objects is destroyed,
  // then the scene is built anew.
  void LoadScene(const std::string& name);
  // Loads at once (start-up). False when the name is unknown or the builder fails.
  bool LoadSceneNow(const std::string& name);
  const std::string& activeSceneName() const { return activeScene_; }
  // While a load is in progress, created objects wait to be woken in creation order.
  void beginLoad();
  void endLoad();
  // Ends the load in progress by removing, at once and with no lifecycle calls, every object and
  // template created since its beginLoad(); none has been woken. A load that meets bad data
  // leaves nothing behind.
  void abortLoad();

  // Destroys everything, survivors and templates included, running OnDisable and OnDestroy
  // while the engine's systems still exist. The Engine calls it before it goes.
  void teardown();

  // Frame phases, called by the Engine in this order.
  void runPendingStarts();
  void fixedUpdate();
  void update();
  void runInvokes();
  void runRoutines();
  void lateUpdate();
  void endFrame();  // deferred destroys, then a requested scene load

  // Calls by name.
  const Methods& methodsOf(const Component& c);
  void invoke(Component& c, const std::string& method, double delay, double rate);
  void cancelInvoke(const Component& c, const std::string* method);
  bool isInvoking(const Component& c, const std::string& method) const;
  void startRoutine(Component& c, Routine r, const std::string& name);
  void stopRoutines(const Component& c, const std::string* name);
  size_t routineCount() const;

  SlotTable& slots() { return slots_; }
  const SlotTable& slots() const { return slots_; }
  Time& time() { return time_; }
  // What is in play, by type, phase and system.
  Registry& registry() { return registry_; }
  const Registry& registry() const { return registry_; }
  // Changes whenever an object is given a new parent (or none) or is destroyed.
  uint64_t hierarchyVersion() const { return hierarchyVersion_; }
  // Changes whenever something a UI layout reads may have changed: a rect's fields, a graphic's
  // hit flag, a canvas's order, and, for the objects a layout has walked (Transform::inLayout),
  // their activity, enabled flags, components, parents, children and their order. With the
  // canvas set (and the root canvases, found again when parents or components change) it tells
  // the UI whether its last layout still holds.
  uint64_t layoutVersion() const { return layoutVersion_; }
  // Changes whenever an object or component is marked for destruction (it stops being alive).
  uint64_t destroyVersion() const { return destroyVersion_; }
  void layoutChanged() {
    ++layoutVersion_;
    layoutMoves_.clear();  // the whole layout is redone anyway
  }
  // Only the rectangle or scale of t, an object a layout has walked, changed: the UI lays out
  // t's subtree again instead of everything. Such moves leave layoutVersion alone; the UI takes
  // (and clears) them. A destroyed object is never left in the list: destroying an object a
  // layout walked calls layoutChanged(). Past a bound (a scene without a UI) they turn into one
  // layoutChanged().
  void layoutMoved(const Transform& t) {
    if (!layoutMoves_.empty() && layoutMoves_.back() == &t) return;
    if (layoutMoves_.size() >= 64) return layoutChanged();
    layoutMoves_.push_back(&t);
  }
  std::vector<const Transform*>& layoutMoves() { return layoutMoves_; }

  // Templates and live objects never parent across each other: false (with one line) when
  // child may not go under parent.
  bool acceptsParent(const GameObject& child, const Transform& parent) const;
  // The hierarchy's invariants (templates hold templates, live objects hang from live ones, the
  // lists and indices agree): "" when they hold, else the first fault. Tests run it every frame.
  std::string checkHierarchy() const;

  // Lifecycle hooks the engine's systems use (physics drops contacts of disabled colliders).
  void wake(GameObject& obj);
  void setComponentEnabled(Component& c, bool e);
  void setActive(GameObject& obj, bool active);
  void setDormant(Component& c, bool dormant);

 private:
  struct PendingInvoke {
    Ref<Component> target;
    std::string method;
    double due;
    double rate;  // < 0: once
    uint64_t seq;
  };
  struct RoutineSlot {
    Ref<Component> owner;
    std::string name;
    Routine routine;
    RoutineWait::Kind kind;
    double resumeAt;
    int suspendFrame;
    bool stopped;
  };
  struct DelayedDestroy {
    Ref<GameObject> obj;
    double due;
  };
  // Queued for removal; the id tells whether it is still there (it may have gone with a parent).
  struct QueuedObject {
    GameObject* obj;
    ObjectId id;
  };
  struct QueuedComponent {
    Component* c;
    ObjectId id;
  };

  friend class GameObject;
  friend class Transform;
  // Named name + suffix; takes a spare object's memory when there is one.
  GameObject& newObject(std::string_view name, bool isTemplate, std::string_view suffix = {});
  // A finalized object's memory (its name's, children's and components' buffers too) is kept for
  // the next new object, up to a bound.
  void retireObject(std::unique_ptr<GameObject> o);
  void registerComponent(GameObject& o, Component& c);
  void markDestroyed(GameObject& obj);
  void propagateActive(GameObject& obj, bool wasActive);
  void callEnable(Component& c);
  void callDisable(Component& c);
  void parentChanged(GameObject& obj, bool wasActive);
  void finalizeDestroy(GameObject& obj);
  void finalizeChildren(GameObject& obj);
  void finalizeQueue(std::vector<QueuedObject>& q);
  void destroyComponents();
  void drainDestroys();
  void compactObjects();
  void reindex(std::vector<std::unique_ptr<GameObject>>& list, size_t from);
  void runPhase(Phase p, void (Component::*fn)());
  void clearTemplates();
  void copyTree(const GameObject& src, GameObject& dst, std::vector<std::pair<const GameObject*, GameObject*>>& map);
  void wakeTree(GameObject& obj);
  void scheduleRoutineWait(RoutineSlot& s);
  void resumeRoutine(size_t i);

  SlotTable& slots_;
  Time& time_;
  // Before the objects: their components give their memory back to it as they go.
  ComponentPool componentPool_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<std::unique_ptr<GameObject>> spareObjects_;  // reset, holding no slots nor components
  std::vector<std::unique_ptr<GameObject>> templates_;
  Registry registry_;
  uint64_t nextObjectSerial_ = 1;
  uint64_t hierarchyVersion_ = 0;
  uint64_t layoutVersion_ = 0;
  std::vector<const Transform*> layoutMoves_;
  uint64_t destroyVersion_ = 0;
  bool objectHoles_ = false;  // objects_ holds nulls left by destroyed objects
  std::vector<QueuedObject> destroyQueue_;
  std::vector<QueuedObject> drainScratch_;
  std::vector<QueuedComponent> componentDestroyQueue_;
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<PendingInvoke> invokes_;
  bool invokesDropped_ = false;  // an entry was reset since the last sweep
  size_t sweepInvokesAt_ = 16;
  std::vector<RoutineSlot> routines_;
  std::unordered_map<std::type_index, Methods> methodTables_;
  std::map<std::string, Builder> builders_;
  std::string activeScene_;
  std::string pendingLoad_;
  bool hasPendingLoad_ = false;
  int loading_ = 0;
  std::vector<GameObject*> loadBatch_;
  std::vector<std::pair<const GameObject*, GameObject*>> copyMap_;  // Instantiate's, kept for its capacity
  std::vector<std::pair<const GameObject*, GameObject*>> copyIndex_;  // copyMap_ sorted, for large trees
  struct LoadMark {
    size_t objects, templates;
  };
  std::vector<LoadMark> loadMarks_;  // sizes of objects_ and templates_ at each beginLoad()
  uint64_t invokeSeq_ = 0;
};

template <class T>
bool IsA(const Component& c) {
  if constexpr (std::is_same_v<T, Component>)
    return true;
  else
    return dynamic_cast<const T*>(&c) != nullptr;
}

template <class T>
T* Scene::FindObjectOfType() const {
  T* best = nullptr;
  ListKey bestKey;
  registry_.forEachOfType(typeid(T), &IsA<T>, [&](Component* c) {
    if (!c->alive() || !c->gameObject().activeInHierarchy()) return;
    const ListKey k = c->sceneKey();
    if (!best || k < bestKey) {
      best = dynamic_cast<T*>(c);
      bestKey = k;
    }
  });
  return best;
}

template <class T>
void Scene::FindObjectsOfType(std::vector<T*>& out) const {
  const size_t first = out.size();
  registry_.forEachOfType(typeid(T), &IsA<T>, [&](Component* c) {
    if (c->alive() && c->gameObject().activeInHierarchy()) out.push_back(dynamic_cast<T*>(c));
  });
  std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(), [](const T* a, const T* b) {
    return static_cast<const Component*>(a)->sceneKey() < static_cast<const Component*>(b)->sceneKey();
  });
}

}  // namespace eng
