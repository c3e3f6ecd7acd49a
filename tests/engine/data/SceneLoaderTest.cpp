/*
 * Loads scene files and JSON strings into a small world and checks what comes out: the objects,
 * templates, fields and references of a good scene, or the exact error texts of a bad one. Each
 * test hands a World's scene and a registry of component types to the loader and looks at the
 * LoadResult before reading the scene. Loading is all or nothing: a result with errors leaves the
 * scene as it was. The field and object dumps turn loaded parts back into JSON, so whole
 * components and scenes can be compared at once.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "TestComponents.h"
#include "engine/data/FieldDump.h"
#include "engine/data/SceneLoader.h"
#include "../scene/SceneTestUtil.h"

using namespace eng;
using namespace eng::test;
using nlohmann::json;

namespace {

using eng::test::World;

std::string joined(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& l : v) s += l + "\n";
  return s;
}

// Every object and template of a loaded scene, for comparing two loads.
json dumpScene(const Scene& s, const std::vector<std::string>& templates) {
  json j;
  s.forEachObject([&](const GameObject& o) {
    // Only roots are dumped here, since an object's dump holds its children; dumping every object
    // would list the nested ones twice.
    if (!o.transform.parent()) j["objects"].push_back(dumpObject(o));
  });
  // A name with no template adds a null instead of being skipped, so entry i of the list still
  // belongs to templates[i].
  for (const auto& t : templates) j["templates"].push_back(s.FindTemplate(t) ? dumpObject(*s.FindTemplate(t)) : json());
  return j;
}

}  // namespace

TEST(SceneLoader, BuildsHierarchyFieldsAndReferences) {
  World w;
  const ComponentRegistry types = testTypes();
  const LoadResult r = loadScene(w.scene, types, fixture("wiring.json"));
  ASSERT_TRUE(r.ok()) << joined(r.errors);
  // Nested objects count too: Dock, Dock/JumpArea, Dock/Hidden and Kitchen make four, though only
  // two of them are roots.
  EXPECT_EQ(r.objects, 4u);
  EXPECT_EQ(r.templates, 5u);
  EXPECT_EQ(w.scene.objectCount(), 4u);

  GameObject* dock = w.scene.Find("Dock");
  ASSERT_TRUE(dock);
  EXPECT_EQ(dock->tag, "Dock");
  EXPECT_EQ(dock->layer, 5);
  EXPECT_EQ(dock->transform.localPosition(), glm::vec3(1, 2, 3));
  // The dot product of two unit quaternions is 1 when they are the same rotation with the same
  // sign; the tolerance leaves room for float rounding.
  EXPECT_NEAR(glm::dot(dock->transform.localRotation(), QuatFromEuler({0, 90, 0})), 1.f, 1e-6f);
  EXPECT_EQ(dock->transform.localScale(), glm::vec3(2));
  GameObject* area = w.scene.Find("Dock/JumpArea");
  GameObject* hidden = w.scene.Find("Dock/Hidden");
  ASSERT_TRUE(area && hidden);
  EXPECT_EQ(area->transform.parent(), &dock->transform);
  // Children keep a fixed order: Hidden is the second child, at index 1, so code may address
  // children by position.
  EXPECT_EQ(dock->transform.GetChild(1), &hidden->transform);
  EXPECT_FALSE(hidden->activeSelf());
  ASSERT_EQ(area->components().size(), 2u);
  EXPECT_TRUE(area->components()[0]->enabled());
  EXPECT_FALSE(area->components()[1]->enabled());

  GameObject* ship = w.scene.FindTemplate("Ship");
  ASSERT_TRUE(ship);
  EXPECT_TRUE(ship->isTemplate());
  EXPECT_EQ(ship->tag, "Ship");
  GameObject* shipSeat = &ship->transform.Find("Deck/Seat")->gameObject();
  // Being a template holds for the whole tree, not just its root, so the nested Seat's object must
  // say so too.
  EXPECT_TRUE(shipSeat->isTemplate());
  EXPECT_EQ(shipSeat->GetComponent<Seat>()->index, 3);

  Kitchen* k = w.scene.Find("Kitchen")->GetComponent<Kitchen>();
  ASSERT_TRUE(k);
  EXPECT_EQ(k->count, 7);
  EXPECT_FLOAT_EQ(k->speed, 0.1f);
  EXPECT_TRUE(k->flag);
  EXPECT_EQ(k->label, "hello");
  EXPECT_EQ(k->mood, Mood::wild);
  EXPECT_EQ(k->tint, Color(1, 0.5f, 0.25f, 1));
  // An alpha byte of hex 80 is 128, and 128 / 255 is about 0.502, the same value the dump test
  // expects as 0.5019608.
  EXPECT_EQ(k->tint2, Color(1, 0, 1, 128 / 255.f));
  EXPECT_EQ(k->size, glm::vec2(3, 4));
  EXPECT_EQ(k->offset, glm::vec3(-1, 0.5f, 2));
  EXPECT_EQ(k->numbers, (std::vector<int>{1, 2, 3}));
  ASSERT_EQ(k->levels.size(), 2u);
  EXPECT_EQ(k->levels[0].persons, 5);
  EXPECT_FLOAT_EQ(k->levels[0].speed, 1.5f);
  EXPECT_EQ(k->levels[0].extras, std::vector<int>{4});
  EXPECT_EQ(k->levels[1].persons, 6);
  EXPECT_EQ(k->main.persons, 1);
  // The empty middle row must survive as a row of its own; dropping it would shift {3.5} to index
  // 1.
  EXPECT_EQ(k->grid, (std::vector<std::vector<float>>{{1, 2}, {}, {3.5f}}));

  EXPECT_EQ(k->dock.get(), dock);
  EXPECT_EQ(k->shipTemplate.get(), ship);
  EXPECT_EQ(k->seatOfTemplate.get(), shipSeat);
  EXPECT_FALSE(k->none);
  EXPECT_EQ(k->jumpClip.get(), w.scene.FindTemplate("JumpClip")->GetComponent<Clip>());
  EXPECT_EQ(k->firstSeat.get(), area->components()[0].get());  // the first Seat of the object
  ASSERT_EQ(k->seats.size(), 2u);
  EXPECT_EQ(k->seats[1].get(), shipSeat->GetComponent<Seat>());
  ASSERT_EQ(k->boats.size(), 2u);
  // One list may mix both kinds of target: the first entry is a template, the second an inactive
  // scene object, which a reference reaches all the same.
  EXPECT_EQ(k->boats[0].get(), ship);
  EXPECT_EQ(k->boats[1].get(), hidden);

  // Inside the template references point into it; a copy's point into the copy.
  Ship* proto = ship->GetComponent<Ship>();
  EXPECT_EQ(proto->seat.get(), shipSeat->GetComponent<Seat>());
  EXPECT_EQ(proto->hull.get(), &ship->transform.Find("Deck")->gameObject());
  GameObject& copy = w.scene.Instantiate(*ship, glm::vec3(5, 0, 0), glm::quat(1, 0, 0, 0));
  Ship* s = copy.GetComponent<Ship>();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->seat.get(), copy.transform.Find("Deck/Seat")->gameObject().GetComponent<Seat>());
  EXPECT_EQ(s->hull.get(), &copy.transform.Find("Deck")->gameObject());
  // The horn lies outside the copied tree, so the reference is not redirected: the copy and its
  // template share the one Horn clip.
  EXPECT_EQ(s->horn.get(), w.scene.FindTemplate("Horn")->GetComponent<Clip>());
  EXPECT_EQ(copy.transform.Find("Deck/Seat")->gameObject().GetComponent<Seat>()->index, 3);
}

TEST(SceneLoader, DumpsFieldsInSceneDataShape) {
  World w;
  const ComponentRegistry types = testTypes();
  ASSERT_TRUE(loadScene(w.scene, types, fixture("wiring.json")).ok());
  // JSON numbers compare as doubles, so 0.1 matches only if the dump writes a float in its short
  // decimal form; 0.1f simply widened would be about 0.10000000149. Enums come out as their
  // number, and references as "@" for scene objects or "#" for templates, with ":Type" added when
  // the target is a component.
  const json expected = json::parse(R"({
    "count": 7, "speed": 0.1, "flag": true, "label": "hello", "mood": 2,
    "tint": [1, 0.5, 0.25, 1], "tint2": [1, 0, 1, 0.5019608], "size": [3, 4], "offset": [-1, 0.5, 2],
    "numbers": [1, 2, 3],
    "levels": [{"persons": 5, "speed": 1.5, "extras": [4]}, {"persons": 6, "speed": 0, "extras": []}],
    "main": {"persons": 1, "speed": 0, "extras": []},
    "grid": [[1, 2], [], [3.5]],
    "dock": "@Dock", "shipTemplate": "#Ship", "seatOfTemplate": "#Ship/Deck/Seat", "none": null,
    "jumpClip": "#JumpClip:Clip", "firstSeat": "@Dock/JumpArea:Seat",
    "seats": ["@Dock/JumpArea:Seat", "#Ship/Deck/Seat:Seat"], "boats": ["#Ship", "@Dock/Hidden"]
  })");
  EXPECT_EQ(dumpFields(*w.scene.Find("Kitchen")->GetComponent<Kitchen>()), expected);

  // A reference whose object is gone dumps as null.
  GameObject& copy = w.scene.Instantiate(*w.scene.FindTemplate("Ship"), nullptr);
  Ship* s = copy.GetComponent<Ship>();
  // A copy is a scene object, so its inner reference is now written with "@" and the copy's own
  // name, which carries the "(Clone)" suffix.
  EXPECT_EQ(dumpFields(*s)["hull"], "@Ship(Clone)/Deck");
  // The Seat sits under Deck, so destroying Deck takes the targets of both seat and hull. No frame
  // runs before the dump: the references must read as null at once, while horn, outside the copy,
  // keeps its target.
  w.scene.Destroy(copy.transform.Find("Deck")->gameObject());
  EXPECT_EQ(dumpFields(*s), json::parse(R"({"seat": null, "hull": null, "horn": "#Horn:Clip"})"));
}

TEST(SceneLoader, ReportsEveryProblemAndBuildsNothing) {
  World w;
  const ComponentRegistry types = testTypes();
  // What the scene held before the load stays as it was.
  GameObject& old = w.scene.CreateObject("Old");
  old.AddComponent<Seat>().index = 4;
  w.scene.CreateObject("OldChild", &old.transform);
  w.scene.CreateTemplate("OldTemplate");
  // The slot count is taken after the old objects exist, so an equal count later shows that the
  // failed load gave back each slot it took.
  const size_t slotsBefore = w.slots.size();
  const std::string file = fixture("errors.json");
  const LoadResult r = loadScene(w.scene, types, file);
  const std::string kitchenFields =
      "count, speed, flag, label, mood, tint, tint2, size, offset, numbers, levels, main, grid, dock, "
      "shipTemplate, seatOfTemplate, none, jumpClip, firstSeat, seats and boats";
  // One load reports three groups in this order: structure, then fields, then the components' own
  // checks, so a fault in one group does not hide the next. Indices are positions in the file:
  // component 1 has an unknown type and component 2 has none, yet the one after them is still
  // components/3. Changing the order in which the loader checks things changes this list.
  const std::vector<std::string> expected = {
      // structure, in file order
      "extra: unknown key; a scene file has \"templates\" and \"objects\"",
      "templates/1/name: another template is named \"Ship\"",
      "objects/0/colour: unknown key; an object has name, tag, layer, active, position, rotation, scale, "
      "components and children",
      "objects/0/layer: layer 40 is not in 0..31",
      "objects/0/components/1/type: unknown component type \"Blender\"",
      "objects/0/components/2: a component needs a \"type\"",
      "objects/1/tag: the key appears twice; only the first counts",
      "objects/2: an object needs a \"name\"",
      "objects/3/name: a name must be non-empty and without '/', not \"A/B\"",
      // fields, component by component
      "templates/0/components/0/seat: no scene object \"Ship/Seat\" (a template has that name: \"#Ship/Seat\")",
      "templates/0/components/0/horn: the key appears twice; only the first counts",
      "templates/2/components/0/sound: missing required field",
      "templates/2/components/0/length: 0 is below the minimum 0.01",
      "objects/0/components/0/count: expected a whole number, got \"three\"",
      "objects/0/components/0/flag: expected true or false, got 1",
      "objects/0/components/0/tint/2: 2 is above the maximum 1",
      "objects/0/components/0/tint2: expected a colour [r, g, b, a] or \"#RRGGBB[AA]\", got \"#GG0000\"",
      "objects/0/components/0/offset: expected [x, y, z], got a list",
      "objects/0/components/0/numbers/1: -2 is below the minimum 0",
      "objects/0/components/0/levels/0/persons: missing required field",
      "objects/0/components/0/levels/0/extra: unknown field; this record has persons, speed and extras",
      "objects/0/components/0/levels: has 1 entry, needs at least 2",
      "objects/0/components/0/main: missing required field",
      "objects/0/components/0/dock: no scene object \"Nowhere\"",
      "objects/0/components/0/shipTemplate: no template \"Dock\" (a scene object has that name: \"@Dock\")",
      "objects/0/components/0/seatOfTemplate: a reference is \"@Path\" for a scene object or \"#Template\" for a "
      "template, not \"Ship/Seat\"",
      "objects/0/components/0/jumpClip: \"@Dock\" has no Clip component",
      "objects/0/components/0/firstSeat: expected a reference \"@Path\" or \"#Template\", got 5",
      "objects/0/components/0/boats/0: \"@Pier/Post\" is ambiguous: 2 objects have that path",
      "objects/0/components/0/spead: unknown field; Kitchen has " + kitchenFields,
      // the components' own checks
      "objects/0/components/3/label: the label \"forbidden\" is reserved",
      "objects/0/components/3/levels: a level holds at most 100 persons",
  };
  // This stops the test on a length mismatch, since the loop below indexes r.errors by the
  // expected count.
  ASSERT_EQ(r.errors.size(), expected.size()) << joined(r.errors);
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(r.errors[i], file + ": " + expected[i]);

  // The two are Old and OldChild. The file itself names a Dock object and a Ship template, so
  // finding either one would mean that part of the failed load stayed behind.
  EXPECT_EQ(w.scene.objectCount(), 2u);
  EXPECT_EQ(w.scene.Find("Dock"), nullptr);
  EXPECT_EQ(w.scene.FindTemplate("Ship"), nullptr);
  EXPECT_EQ(w.slots.size(), slotsBefore);
  EXPECT_EQ(old.transform.childCount(), 1);
  EXPECT_TRUE(w.scene.FindTemplate("OldTemplate"));
  std::vector<Seat*> seats;
  // The file also holds components of its own; finding just the Seat with index 4 shows that the
  // search by type sees none left over from the load.
  w.scene.FindObjectsOfType(seats);
  ASSERT_EQ(seats.size(), 1u);
  EXPECT_EQ(seats[0]->index, 4);
  w.frames(2);  // no pointer to what was removed is left behind (the sanitizer build sees it)
}

TEST(SceneLoader, ReportsUnreadableAndMalformedFiles) {
  World w;
  const ComponentRegistry types = testTypes();
  struct Case {
    std::string text, line;
  };
  // Each text has one fault and must give one line. Lines and columns count from 1: in the first
  // case the third line is four spaces, then {"name": "A", up to column 17, so the stray brace is
  // at 18. At the end of input the column is one past the last character, 14 for a text of 13. The
  // text with a NUL passes its length explicitly, because a string built from a plain literal
  // would end there.
  const Case cases[] = {
      {"{\n  \"objects\": [\n    {\"name\": \"A\",}\n  ]\n}",
       "s.json: line 3, column 18: malformed JSON: syntax error while parsing object key - unexpected '}'; "
       "expected string literal"},
      {"{\"objects\": [",
       "s.json: line 1, column 14: malformed JSON: syntax error while parsing value - unexpected "
       "end of input; expected '[', '{', or a literal"},
      {"[1, 2]", "s.json: (top level): expected an object with \"templates\" and \"objects\", got a list"},
      // Spaces between two numbers or literals are not dropped along with the rest.
      {"{\"objects\": [1 2]}",
       "s.json: line 1, column 16: malformed JSON: syntax error while parsing array - "
       "unexpected number literal; expected ']'"},
      {"{\"objects\": [tr ue]}",
       "s.json: line 1, column 16: malformed JSON: syntax error while parsing value - "
       "invalid literal; last read: '\"objects\": [tr '"},
      {"{}", "s.json: objects: missing required field"},
      // The parser would stop at the NUL and take the rest for the end of the text.
      {std::string("{\"objects\": []}\n\0{\"objects\": 1}", 29), "s.json: line 2, column 1: a NUL byte; scene data is text"},
      // What the file holds is escaped: each problem stays one line.
      {"{\"objects\": [], \"bad\\nkey\\u001b\": 1}",
       "s.json: bad\\nkey\\x1b: unknown key; a scene file has \"templates\" and \"objects\""},
      // A float field cannot take a number that would overflow to infinity.
      {"{\"objects\": [{\"name\": \"C\", \"components\": [{\"type\": \"Clip\", \"sound\": \"s\", \"length\": 1e300}]}]}",
       "s.json: objects/0/components/0/length: expected a number in the float range, got 1e+300"},
  };
  // One World serves all the cases, which works because a failed load adds nothing; the object
  // count at the end of the test checks that.
  for (const Case& c : cases) {
    const LoadResult r = loadSceneFromString(w.scene, types, c.text, "s.json");
    ASSERT_EQ(r.errors.size(), 1u) << c.text;
    EXPECT_EQ(r.errors[0], c.line);
  }
  // A missing file and a directory get different messages. The second path needs /tmp to exist as
  // a directory, and the text in brackets is the system's own error message.
  for (const std::string file : {"/nonexistent/MainGame.json", "/tmp"}) {
    const LoadResult r = loadScene(w.scene, types, file);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0], file == "/tmp" ? "/tmp: is a directory, not a file"
                                          : "/nonexistent/MainGame.json: cannot be read (No such file or directory)");
  }
  EXPECT_EQ(w.scene.objectCount(), 0u);
}

TEST(SceneLoader, KeepsStringsAsWritten) {
  World w;
  const ComponentRegistry types = testTypes();
  // Spaces, tabs and line breaks are strewn between the tokens as well as inside the strings; only
  // those inside may reach the scene. The main record and the two levels are there because Kitchen
  // requires them, and without them the load would fail.
  const std::string text =
      "{\"objects\": [ {\n \"name\" : \"Two  words\", \"components\": [{\"type\": \"Kitchen\",\n"
      "  \"label\": \" a \\\"quoted\\\"  \\\\\", \"count\": -12 ,\t\"main\": {\"persons\": 1},"
      " \"levels\": [{\"persons\": 1}, {\"persons\": 2}]}]}\r\n]}";
  const LoadResult r = loadSceneFromString(w.scene, types, text, "s.json");
  ASSERT_TRUE(r.ok()) << joined(r.errors);
  // The lookup itself is a check: the name is found only with both of its spaces.
  Kitchen* k = w.scene.Find("Two  words")->GetComponent<Kitchen>();
  EXPECT_EQ(k->label, " a \"quoted\"  \\");
  EXPECT_EQ(k->count, -12);
}

TEST(SceneLoader, WakesInFileOrderAfterEverythingIsWired) {
  World w;
  const ComponentRegistry types = testTypes();
  // The journal comes last, and A's peer after A: both are set before the first Awake.
  const std::string text = R"({
    "templates": [{"name": "Proto", "components": [{"type": "Waker", "id": "P", "journal": "@Journal"}]}],
    "objects": [
      {"name": "A", "components": [{"type": "Waker", "id": "A", "journal": "@Journal", "peer": "@C"}]},
      {"name": "B", "components": [{"type": "Waker", "id": "B", "journal": "@Journal"}], "children": [
        {"name": "B1", "components": [{"type": "Waker", "id": "B1", "journal": "@Journal"}]},
        {"name": "B2", "active": false, "components": [{"type": "Waker", "id": "B2", "journal": "@Journal"}]}
      ]},
      {"name": "C", "components": [
        {"type": "Waker", "id": "C1", "value": 7, "journal": "@Journal"},
        {"type": "Waker", "id": "C2", "journal": "@Journal", "enabled": false}
      ]},
      {"name": "Journal", "components": [{"type": "Journal"}]}
    ]
  })";
  const LoadResult r = loadSceneFromString(w.scene, types, text, "wake.json");
  ASSERT_TRUE(r.ok()) << joined(r.errors);
  Journal* j = w.scene.Find("Journal")->GetComponent<Journal>();
  // Awake and OnEnable have already run inside the load; Start waits for the frame, so this begins
  // one and runs the pending starts.
  w.time.beginFrame(w.time.frameSeconds());
  w.scene.runPendingStarts();
  // A reads 7 from its peer C1, which comes later in the file, so fields and references are set
  // before any Awake. Each component gets Awake and then OnEnable before the next one wakes, and
  // all the Starts follow. B2 logs nothing because its object is inactive; C2 is only disabled
  // itself, so it wakes but gets neither OnEnable nor Start.
  EXPECT_EQ(j->lines, (std::vector<std::string>{"A:Awake peer=7", "A:OnEnable", "B:Awake", "B:OnEnable", "B1:Awake",
                                                "B1:OnEnable", "C1:Awake", "C1:OnEnable", "C2:Awake", "Journal:Awake",
                                                "A:Start", "B:Start", "B1:Start", "C1:Start"}));
  // The template was not woken; its copy is, at once.
  j->lines.clear();
  // No frame follows, so the journal shows what Instantiate does by itself: Awake and OnEnable,
  // with Start still pending.
  w.scene.Instantiate(*w.scene.FindTemplate("Proto"), nullptr);
  EXPECT_EQ(j->lines, (std::vector<std::string>{"P:Awake", "P:OnEnable"}));
}

TEST(SceneLoader, SameFileGivesSameScene) {
  const ComponentRegistry types = testTypes();
  const std::vector<std::string> templates = {"Ship", "Horn", "JumpClip"};
  // Two separate worlds keep the loads apart, so equal dumps cannot come from objects they share.
  World a, b;
  ASSERT_TRUE(loadScene(a.scene, types, fixture("wiring.json")).ok());
  ASSERT_TRUE(loadScene(b.scene, types, fixture("wiring.json")).ok());
  const json da = dumpScene(a.scene, templates);
  // These two checks keep the comparison from passing on empty dumps: Dock and Kitchen are the two
  // roots, and Ship's child Deck shows that the dump goes down into the tree.
  EXPECT_EQ(da["objects"].size(), 2u);
  EXPECT_EQ(da["templates"][0]["children"][0]["name"], "Deck");
  EXPECT_EQ(da, dumpScene(b.scene, templates));
}
