/*
 * Checks that broken animation data is reported in words when a visitor walks its fields. The
 * tests build clips and an animator in code and pass a DataVisitor to fields(), which offers it
 * values, lists, records and checks. The visitor can replace strings on the way, as loaded data
 * would, and keeps failed checks as "name: message" for the tests to compare.
 */
#include <gtest/gtest.h>

#include <map>

#include "AnimTestUtil.h"
#include "engine/scene/GameObject.h"

using namespace eng;
using namespace eng::test;

namespace {

// Stands in for the scene loader: writes the strings it is given by field name and collects
// the components' reports.
struct DataVisitor final : Fields {
  // Keyed by the bare field name, not a path, so one entry is written into each visited string
  // field of that name, however deep.
  std::map<std::string, std::string> strings;
  std::vector<std::string> problems;
  void value(const char* name, std::string& v, const FieldLimits&) override {
    auto it = strings.find(name);
    if (it != strings.end()) v = it->second;
  }
  void list(const char*, ListAccess& l, const FieldLimits&) override {
    // Elements go through this same visitor, so reports from nested data join the one list in the
    // order they are visited.
    for (size_t i = 0; i < l.size(); ++i) l.element(i, *this);
  }
  void record(const char*, RecordAccess& r, const FieldLimits&) override { r.visit(*this); }
  void check(bool ok, const char* name, const std::string& msg) override {
    if (!ok) problems.push_back(std::string(name) + ": " + msg);
  }
};

}  // namespace

TEST(AnimData, TrackPropertyIsReadByNameAndUnknownNamesAreReported) {
  AnimWorld w;
  auto& clip = w.clip("Clip", 1);
  // Starts as LocalPosition, so finding Active afterwards shows that the name was really read.
  clip.tracks = {track("", TrackProperty::LocalPosition, {key(0, {0, 0, 0})})};

  DataVisitor good;
  good.strings["property"] = "active";
  clip.fields(good);
  EXPECT_TRUE(good.problems.empty());
  EXPECT_EQ(clip.tracks[0].property, TrackProperty::Active);

  DataVisitor bad;
  // Misspelt on purpose; the report has to quote the bad name so that it can be found in the data.
  bad.strings["property"] = "localPositon";
  clip.fields(bad);
  ASSERT_EQ(bad.problems.size(), 1u);
  EXPECT_NE(bad.problems[0].find("\"localPositon\""), std::string::npos);
  // The clip drives nothing through a track it cannot read, and does not crash.
  GameObject& o = w.scene.CreateObject("O");
  clip.apply(o.transform, 0.5f);
  EXPECT_EQ(o.transform.localPosition(), glm::vec3(0.f));
}

TEST(AnimData, BrokenClipsAndStateMachinesAreReported) {
  AnimWorld w;
  auto& clip = w.clip("Clip", 1);
  // Two faults in a clip of length 1: the key at 0.25 follows the one at 0.5, and the event at 2
  // lies past the end.
  clip.tracks = {track("", TrackProperty::LocalScale, {key(0.5f, {1, 1, 1}), key(0.25f, {2, 2, 2})})};
  clip.events = {event(2, "Late")};
  DataVisitor v;
  clip.fields(v);
  EXPECT_EQ(v.problems, (std::vector<std::string>{"keys: keyframes must be in time order",
                                                  "events: an event after the clip's end would never fire"}));

  GameObject& o = w.scene.CreateObject("O");
  auto& a = o.AddComponent<Animator>();
  a.states = {state("Idle", &clip), state("Idle", nullptr)};
  a.entryState = "Start";
  a.triggers = {"Jump"};
  // Has a target but no trigger, exit time or float condition, so nothing could set it off.
  AnimTransition bare;
  bare.to = "Idle";
  // The first transition alone earns three reports: "Leap" and "Swim" are not states, and "Jupm"
  // is not the declared trigger "Jump".
  a.transitions = {onTrigger({"Swim"}, "Leap", "Jupm"), bare};
  DataVisitor sv;
  a.fields(sv);
  // The order counts too: the report on the bare transition is expected ahead of those about state
  // names, the entry state and the other transition.
  EXPECT_EQ(sv.problems,
            (std::vector<std::string>{"to: a transition to \"Idle\" needs a trigger, an exit time or a float condition",
                                      "states: two states are named \"Idle\"", "entryState: no state \"Start\"",
                                      "transitions: no state \"Leap\" to go to",
                                      "transitions: no state \"Swim\" to come from",
                                      "transitions: no trigger \"Jupm\""}));
}
