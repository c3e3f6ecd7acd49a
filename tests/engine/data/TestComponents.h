/*
 * Each component's fields() hands its members to a Fields visitor, one call per member with its
 * text key and, where needed, limits such as min, minCount or required. testTypes() puts the six
 * Behaviour types in a registry, which is what makes them known by their TypeName. Waker and
 * Journal work as a pair: wakers append to the journal they reference, so the order of lifecycle
 * calls across objects ends up in one list of strings.
 */
#pragma once
// Small components covering every kind of field the loader reads, and a lifecycle recorder.
#include <string>
#include <vector>

#include "engine/data/ComponentRegistry.h"
#include "engine/scene/Scene.h"

namespace eng::test {

enum class Mood { calm = 0, busy = 1, wild = 2 };

struct Clip : Behaviour<Clip> {
  static constexpr const char* TypeName = "Clip";
  std::string sound;
  float length = 1;
  void fields(Fields& f) override {
    f("sound", sound, {.required = true});
    f("length", length, {.min = 0.01});
  }
};

struct Seat : Behaviour<Seat> {
  static constexpr const char* TypeName = "Seat";
  int index = 0;
  void fields(Fields& f) override { f("index", index, {.min = 0}); }
};

// A plain value, not a Behaviour: it is left out of testTypes() and its fields() overrides
// nothing. Kitchen nests it directly as main and in a list as levels.
struct Tuning {
  int persons = 0;
  float speed = 0;
  std::vector<int> extras;
  void fields(Fields& f) {
    f("persons", persons, {.min = 1, .required = true});
    f("speed", speed, {.min = 0});
    f("extras", extras, {.min = 0});
  }
};

struct Kitchen : Behaviour<Kitchen> {
  static constexpr const char* TypeName = "Kitchen";
  int count = 0;
  float speed = 0;
  bool flag = false;
  std::string label;
  Mood mood = Mood::calm;
  Color tint{0.f};
  Color tint2{0.f};
  glm::vec2 size{0.f};
  glm::vec3 offset{0.f};
  std::vector<int> numbers;
  std::vector<Tuning> levels;
  Tuning main;
  std::vector<std::vector<float>> grid;
  Ref<GameObject> dock, shipTemplate, seatOfTemplate, none;
  Ref<Clip> jumpClip;
  Ref<Seat> firstSeat;
  std::vector<Ref<Seat>> seats;
  std::vector<Ref<GameObject>> boats;

  void fields(Fields& f) override {
    f("count", count);
    f("speed", speed);
    f("flag", flag);
    f("label", label);
    // The range is that of Mood's enumerators, so a fourth mood needs a higher max here.
    f("mood", mood, {.min = 0, .max = 2});
    f("tint", tint);
    f("tint2", tint2);
    f("size", size);
    f("offset", offset);
    f("numbers", numbers, {.min = 0});
    f("levels", levels, {.minCount = 2});
    f("main", main, {.required = true});
    f("grid", grid);
    f("dock", dock);
    f("shipTemplate", shipTemplate);
    f("seatOfTemplate", seatOfTemplate);
    f("none", none);
    f("jumpClip", jumpClip);
    f("firstSeat", firstSeat);
    f("seats", seats);
    f("boats", boats);
    // check() takes the condition that must hold, the key to report and the message. These rules
    // go beyond what the limits above express.
    f.check(label != "forbidden", "label", "the label \"forbidden\" is reserved");
    // Tuning itself sets no upper bound, so the cap applies to levels and not to main: 100 persons
    // pass here, 101 do not.
    for (const Tuning& t : levels) f.check(t.persons <= 100, "levels", "a level holds at most 100 persons");
  }
};

// A template whose references point inside itself and at an asset outside it.
struct Ship : Behaviour<Ship> {
  static constexpr const char* TypeName = "Ship";
  Ref<Seat> seat;
  Ref<GameObject> hull;
  Ref<Clip> horn;
  void fields(Fields& f) override {
    f("seat", seat);
    f("hull", hull);
    f("horn", horn);
  }
};

struct Journal : Behaviour<Journal> {
  static constexpr const char* TypeName = "Journal";
  std::vector<std::string> lines;
  // Uses the object's name, while wakers sign with their id field.
  void Awake() override { lines.push_back(gameObject().name + ":Awake"); }
};

// Writes its lifecycle into the journal it references, with a value read through another reference.
struct Waker : Behaviour<Waker> {
  static constexpr const char* TypeName = "Waker";
  std::string id;
  int value = 0;
  Ref<Journal> journal;
  Ref<Waker> peer;
  void say(const std::string& s) {
    // A waker without a journal runs silently.
    if (journal) journal->lines.push_back(id + ":" + s);
  }
  // Reading the peer's value this early shows whether references and fields are already filled in
  // when Awake runs: with a peer whose value is 7 the line ends in "Awake peer=7".
  void Awake() override { say(peer ? "Awake peer=" + std::to_string(peer->value) : "Awake"); }
  void OnEnable() override { say("OnEnable"); }
  void Start() override { say("Start"); }
  void fields(Fields& f) override {
    f("id", id);
    f("value", value);
    f("journal", journal);
    f("peer", peer);
  }
};

inline ComponentRegistry testTypes() {
  ComponentRegistry r;
  r.add<Clip>();
  r.add<Seat>();
  r.add<Kitchen>();
  r.add<Ship>();
  r.add<Journal>();
  r.add<Waker>();
  return r;
}

inline std::string fixture(const std::string& name) {
  return std::string(DOCKHOP_SOURCE_DIR) + "/tests/engine/data/fixtures/" + name;
}

}  // namespace eng::test
