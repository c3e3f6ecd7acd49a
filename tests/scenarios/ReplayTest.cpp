/*
 * Checks replay text and command line flags from input to result, including the exact wording of
 * most errors. Replay text is parsed into a seed and a list of events, which a player feeds to the
 * engine's input frame by frame; a recorder produces the same text, so its output is parsed back
 * as a check. Failures come back as an empty result or false, with one line in err. The option
 * tests build argument arrays by hand and also cover the point where both halves meet, the
 * --record flag, which tries its file while parsing.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "app/Options.h"
#include "app/Replay.h"
#include "engine/core/Engine.h"

// Follows a script from text through the player into the input, noting on which of 30 frames each
// state is seen.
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
    // Fed before the step, so an event written for frame 10 is visible in the input once frame 10
    // has run.
    player.feed(f, e.input);
    e.step();
    if (e.input.GetMouseButtonDown()) downs.push_back(f);
    if (e.input.GetMouseButtonUp()) ups.push_back(f);
    if (e.input.GetMouseButton()) held.push_back(f);
    if (!e.input.buttonPresses().empty()) presses.push_back(f);
  }
  // With braces this is a list holding the single value 10, not ten zeros: the press edge shows on
  // one frame only.
  EXPECT_EQ(downs, std::vector<long>{10});
  EXPECT_EQ(ups, std::vector<long>{20});
  // Held on frames 10 to 19; on frame 20 the release has already taken effect.
  EXPECT_EQ(held.size(), 10u);
  EXPECT_EQ(presses, std::vector<long>{25});
  // An up event carries no coordinates, so the pointer stays where the down put it.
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
  // Numbers at the edges of their ranges read back too.
  r = app::ParseReplay("seed 18446744073709551615\n0 down -1.5e-3 1E3\n", "edge.txt", err);
  ASSERT_TRUE(r) << err;
  // The largest 64-bit unsigned value, 2^64 - 1; one more is refused in the malformed table below.
  EXPECT_EQ(r->seed, 18446744073709551615u);
  EXPECT_FLOAT_EQ(r->events[0].x, -0.0015f);
  EXPECT_FLOAT_EQ(r->events[0].y, 1000.f);
}

TEST(Replay, UnreadableFilesAreOneLine) {
  std::string err;
  // A folder gets its own message, apart from the system's reason used for a missing file.
  EXPECT_FALSE(app::LoadReplay("/tmp", err));
  EXPECT_EQ(err, "/tmp: is a directory, not a file");
  EXPECT_FALSE(app::LoadReplay("/nonexistent/r.txt", err));
  EXPECT_EQ(err, "/nonexistent/r.txt: cannot be read (No such file or directory)");
}

TEST(Replay, MalformedLinesNameTheLine) {
  struct Case {
    // A std::string rather than a char pointer, because the NUL row must keep its 13 bytes: 7 for
    // the seed line, 4 for "1 up", the NUL and the newline. A pointer would end the text at the
    // NUL.
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {"10 down 1 2\n", "r.txt:1: expected \"seed S\" as the first line"},
      {"seed 1\n10 down 1\n", "r.txt:2: expected \"F down X Y\""},
      {"seed 1\n\n10 hop\n", "r.txt:3: unknown event \"hop\" (down, up or press)"},
      {"seed 1\n20 up\n10 up\n", "r.txt:3: frame 10 comes before frame 20"},
      {"seed 1\nx up\n", "r.txt:2: expected a frame number, got \"x\""},
      {"", "r.txt:1: expected \"seed S\" as the first line"},
      {"seed 18446744073709551616\n", "r.txt:1: expected \"seed S\" as the first line"},
      {"seed 1\n99999999999999999999 up\n", "r.txt:2: expected a frame number, got \"99999999999999999999\""},
      {"seed 1\n+5 up\n", "r.txt:2: expected a frame number, got \"+5\""},
      // Coordinates are finite decimals: no overflow, no nan, inf or hex.
      {"seed 1\n1 down 1e50 2\n", "r.txt:2: expected \"F down X Y\""},
      {"seed 1\n1 down nan 2\n", "r.txt:2: expected \"F down X Y\""},
      {"seed 1\n1 down 1 -inf\n", "r.txt:2: expected \"F down X Y\""},
      {"seed 1\n1 down 0x10 2\n", "r.txt:2: expected \"F down X Y\""},
      {"seed 1\n1 down 2.5x 2\n", "r.txt:2: expected \"F down X Y\""},
      {std::string("seed 1\n1 up\0\n", 13), "r.txt:2: a NUL byte; a replay is text"},
      {"seed 1\n1 \x1b[2Jboom\n", "r.txt:2: unknown event \"\\x1b[2Jboom\" (down, up or press)"},
  };
  for (const Case& c : cases) {
    std::string err;
    EXPECT_FALSE(app::ParseReplay(c.text, "r.txt", err)) << c.text;
    EXPECT_EQ(err, c.error);
  }
}

// The first argument stands for the program name, as in main. Control characters in a bad value
// must come back escaped, which keeps the error on one line.
TEST(Options, BadFlagsAreOneLine) {
  struct Case {
    std::vector<const char*> args;
    const char* error;
  };
  const Case cases[] = {
      {{"x", "--bogus"}, "unknown option --bogus (see --help)"},
      {{"x", "--frames"}, "option --frames needs a value"},
      {{"x", "--frames", "-3"}, "option --frames needs a whole number >= 0, not \"-3\""},
      {{"x", "--bot", "lazy"}, "option --bot takes perfect[:shop], random, idle or human[:MS] (MS up to 1000), not \"lazy\""},
      {{"x", "--bot", "human:"}, "option --bot takes perfect[:shop], random, idle or human[:MS] (MS up to 1000), not \"human:\""},
      {{"x", "--bot", "human:1001"}, "option --bot takes perfect[:shop], random, idle or human[:MS] (MS up to 1000), not \"human:1001\""},
      {{"x", "--bot", "human:-5"}, "option --bot takes perfect[:shop], random, idle or human[:MS] (MS up to 1000), not \"human:-5\""},
      {{"x", "--until-level", "x"}, "option --until-level needs a whole number >= 0, not \"x\""},
      {{"x", "--size", "540"}, "option --size takes WxH, 64 to 8192 each (540x960), not \"540\""},
      {{"x", "--size", "540x"}, "option --size takes WxH, 64 to 8192 each (540x960), not \"540x\""},
      {{"x", "--size", "10x960"}, "option --size takes WxH, 64 to 8192 each (540x960), not \"10x960\""},
      {{"x", "--size", "540x960x2"}, "option --size takes WxH, 64 to 8192 each (540x960), not \"540x960x2\""},
      {{"x", "--dump-state-at", "5"}, "option --dump-state-at needs --dump-state FILE"},
      {{"x", "--bot", "la\nzy\r"}, "option --bot takes perfect[:shop], random, idle or human[:MS] (MS up to 1000), not \"la\\nzy\\r\""},
      {{"x", "--\x1b[2J"}, "unknown option --\\x1b[2J (see --help)"},
      {{"x", "--seed", "18446744073709551616"}, "option --seed needs a whole number >= 0, not \"18446744073709551616\""},
      {{"x", "--frames", "+5"}, "option --frames needs a whole number >= 0, not \"+5\""},
      {{"x", "--levels", "1e3"}, "option --levels needs a whole number >= 0, not \"1e3\""},
      {{"x", "--max-frames", "0"}, "option --max-frames needs a whole number >= 1, not \"0\""},
      {{"x", "--data-dir", ""}, "option --data-dir needs a folder, not \"\""},
      // A recording that could not be kept is refused before the play, not lost after it.
      {{"x", "--record", "/nonexistent/r.txt"},
       "option --record: /nonexistent/r.txt: cannot be written (No such file or directory)"},
      {{"x", "--record", "/tmp"}, "option --record: /tmp: is not a plain file"},
  };
  for (const Case& c : cases) {
    std::string err;
    std::vector<char*> argv;
    // The parser takes main's argument type, so the const is cast away; these are literals and
    // must not be written to.
    for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
    EXPECT_FALSE(app::ParseOptions(static_cast<int>(argv.size()), argv.data(), false, err));
    EXPECT_EQ(err, c.error);
  }
  std::string err;
  const char* ok[] = {"x", "--seed", "18446744073709551615", "--frames", "100", "--bot", "perfect",
                      "--report", "json", "--size", "540x1170", "--dump-state", "s.json",
                      "--dump-state-at", "30", "--max-frames", "7"};
  // The count is given by hand and must match the 17 entries of the array above.
  auto o = app::ParseOptions(17, const_cast<char**>(ok), false, err);
  ASSERT_TRUE(o) << err;
  EXPECT_EQ(o->seed, 18446744073709551615u);
  EXPECT_EQ(o->frames, 100);
  EXPECT_EQ(o->width, 540);
  EXPECT_EQ(o->height, 1170);
  // Accepted here because --dump-state is given too; alone it is refused in the table above.
  EXPECT_EQ(o->dumpStateAt, 30);
  EXPECT_EQ(o->maxFrames, 7);
}

TEST(Replay, LargerThanTheLimitsIsRefusedEarly) {
  std::string err;
  std::string big = "seed 1\n";
  // The <= adds one event more than the limit. They all share frame 1, which is allowed: only a
  // frame lower than the one before is an error.
  for (size_t i = 0; i <= app::kMaxReplayEvents; ++i) big += "1 up\n";
  EXPECT_FALSE(app::ParseReplay(big, "r.txt", err));
  EXPECT_EQ(err, "r.txt:" + std::to_string(app::kMaxReplayEvents + 2) + ": more than 1000000 events, more than any recording");
  // Grows the same text to one byte over the size limit. It still holds too many events, so the
  // error expected next also shows that size is checked first.
  big.resize(app::kMaxReplayBytes + 1, '#');
  EXPECT_FALSE(app::ParseReplay(big, "r.txt", err));
  EXPECT_EQ(err, "r.txt: is larger than 32 MiB, more than any recording");
}

TEST(Replay, ARecordingThatCannotBeWrittenAtTheEndIsAnError) {
  app::ReplayRecorder r;
  r.start(1);
  std::string err;
  EXPECT_FALSE(r.save("/proc/version", err));
  EXPECT_EQ(err, "/proc/version: cannot write the replay file");
  // A pseudo file takes the open and refuses the bytes (as root, too).
  EXPECT_FALSE(app::CanWriteReplay("/proc/version", err));
  // Only the start is compared, since the system's reason in the brackets can differ with the user
  // running the test.
  EXPECT_EQ(err.rfind("/proc/version: cannot be written (", 0), 0u) << err;
  const char* args[] = {"x", "--record", "/proc/version"};
  // The flag runs into the same refusal while options are parsed, before any session exists.
  EXPECT_FALSE(app::ParseOptions(3, const_cast<char**>(args), false, err));
  EXPECT_EQ(err.rfind("option --record: /proc/version: cannot be written", 0), 0u) << err;
  // Checking a file that can be written leaves what it holds.
  const std::string file = testing::TempDir() + "/rec-check.txt";
  { std::ofstream(file) << "seed 4\n"; }
  EXPECT_TRUE(app::CanWriteReplay(file, err)) << err;
  std::ifstream in(file);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "seed 4\n");
  std::remove(file.c_str());
  // Now the file is absent: the check must succeed and leave nothing behind.
  EXPECT_TRUE(app::CanWriteReplay(file, err)) << err;
  EXPECT_FALSE(std::ifstream(file).good());  // made to check, and gone again
}

TEST(Options, DesktopFrameFlags) {
  std::string err;
  const char* ok[] = {"x", "--fps", "--msaa", "0"};
  // The true admits the desktop flags; the same --fps is unknown when it is false, as the end of
  // this test shows.
  auto o = app::ParseOptions(4, const_cast<char**>(ok), true, err);
  ASSERT_TRUE(o) << err;
  EXPECT_TRUE(o->fps);
  EXPECT_EQ(o->msaa, 0);
  const char* none[] = {"x"};
  // -1 marks a flag that was not given, which keeps it apart from an explicit 0.
  EXPECT_EQ(app::ParseOptions(1, const_cast<char**>(none), true, err)->msaa, -1);  // the renderer picks
  const char* many[] = {"x", "--msaa", "17"};
  EXPECT_FALSE(app::ParseOptions(3, const_cast<char**>(many), true, err));
  EXPECT_EQ(err, "option --msaa takes 0 to 16 samples");
  // The headless runner draws nothing.
  EXPECT_FALSE(app::ParseOptions(2, const_cast<char**>(ok), false, err));
  // Only the first two entries were passed, so --fps is the flag refused and --msaa is not
  // reached.
  EXPECT_EQ(err, "unknown option --fps (see --help)");
}
