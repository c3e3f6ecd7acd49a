#include <gtest/gtest.h>

#include "app/Options.h"
#include "app/Replay.h"
#include "engine/core/Engine.h"

TEST(Replay, ScriptedHoldReachesTheInputOnItsFrames) {
  std::string err;
  auto r = app::ParseReplay("seed 9\n# a hold\n10 down 270 420\n20 up\n25 press Canvas/HomePanel/StartButton\n",
                            "hold.txt", err);
  ASSERT_TRUE(r) << err;
  EXPECT_EQ(r->seed, 9u);
  eng::Engine e(r->seed);
  app::ReplayPlayer player(*r);
  std::vector<long> downs, ups, held, presses;
  for (long f = 1; f <= 30; ++f) {
    player.feed(f, e.input);
    e.step();
    if (e.input.GetMouseButtonDown()) downs.push_back(f);
    if (e.input.GetMouseButtonUp()) ups.push_back(f);
    if (e.input.GetMouseButton()) held.push_back(f);
    if (!e.input.buttonPresses().empty()) presses.push_back(f);
  }
  EXPECT_EQ(downs, std::vector<long>{10});
  EXPECT_EQ(ups, std::vector<long>{20});
  EXPECT_EQ(held.size(), 10u);
  EXPECT_EQ(presses, std::vector<long>{25});
  EXPECT_EQ(e.input.mousePosition(), glm::vec2(270, 420));
  EXPECT_TRUE(player.finished());
}

TEST(Replay, RecordingReadsBackTheSame) {
  app::ReplayRecorder rec;
  rec.start(4);
  rec.down(3, 100.5f, 200);
  rec.up(9);
  rec.press(12, "Canvas/HomePanel/StartButton");
  std::string err;
  auto r = app::ParseReplay(rec.text(), "rec.txt", err);
  ASSERT_TRUE(r) << err;
  ASSERT_EQ(r->events.size(), 3u);
  EXPECT_EQ(r->events[0].frame, 3);
  EXPECT_FLOAT_EQ(r->events[0].x, 100.5f);
  EXPECT_EQ(r->events[2].path, "Canvas/HomePanel/StartButton");
}

TEST(Replay, MalformedLinesNameTheLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"10 down 1 2\n", "r.txt:1: expected \"seed S\" as the first line"},
      {"seed 1\n10 down 1\n", "r.txt:2: expected \"F down X Y\""},
      {"seed 1\n\n10 hop\n", "r.txt:3: unknown event \"hop\" (down, up or press)"},
      {"seed 1\n20 up\n10 up\n", "r.txt:3: frame 10 comes before frame 20"},
      {"seed 1\nx up\n", "r.txt:2: expected a frame number, got \"x\""},
      {"", "r.txt:1: expected \"seed S\" as the first line"},
  };
  for (const Case& c : cases) {
    std::string err;
    EXPECT_FALSE(app::ParseReplay(c.text, "r.txt", err)) << c.text;
    EXPECT_EQ(err, c.error);
  }
}

TEST(Options, BadFlagsAreOneLine) {
  struct Case {
    std::vector<const char*> args;
    const char* error;
  };
  const Case cases[] = {
      {{"x", "--bogus"}, "unknown option --bogus (see --help)"},
      {{"x", "--frames"}, "option --frames needs a value"},
      {{"x", "--frames", "-3"}, "option --frames needs a whole number >= 0, not \"-3\""},
      {{"x", "--bot", "lazy"}, "option --bot takes perfect, random or idle, not \"lazy\""},
      {{"x", "--size", "540"}, "option --size takes WxH, 64 to 8192 each (540x960), not \"540\""},
      {{"x", "--size", "540x"}, "option --size takes WxH, 64 to 8192 each (540x960), not \"540x\""},
      {{"x", "--size", "10x960"}, "option --size takes WxH, 64 to 8192 each (540x960), not \"10x960\""},
      {{"x", "--size", "540x960x2"}, "option --size takes WxH, 64 to 8192 each (540x960), not \"540x960x2\""},
      {{"x", "--dump-state-at", "5"}, "option --dump-state-at needs --dump-state FILE"},
  };
  for (const Case& c : cases) {
    std::string err;
    std::vector<char*> argv;
    for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
    EXPECT_FALSE(app::ParseOptions(static_cast<int>(argv.size()), argv.data(), false, err));
    EXPECT_EQ(err, c.error);
  }
  std::string err;
  const char* ok[] = {"x", "--seed", "5", "--frames", "100", "--bot", "perfect", "--report", "json",
                      "--size", "540x1170", "--dump-state", "s.json", "--dump-state-at", "30"};
  auto o = app::ParseOptions(15, const_cast<char**>(ok), false, err);
  ASSERT_TRUE(o) << err;
  EXPECT_EQ(o->seed, 5u);
  EXPECT_EQ(o->frames, 100);
  EXPECT_EQ(o->width, 540);
  EXPECT_EQ(o->height, 1170);
  EXPECT_EQ(o->dumpStateAt, 30);
}
