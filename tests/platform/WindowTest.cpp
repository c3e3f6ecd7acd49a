/*
 * Runs the SDL layer against events pushed by the tests and audio drivers chosen by hint. The
 * window tests open a small offscreen window, put events into SDL's queue and call poll, which
 * turns them into calls on a recorder whose list is then compared. The audio and haptics tests
 * cover a machine without a device as well as one with it. SDL's queue and hints belong to the
 * process, so tests clear what they have set or received.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/sdl/AudioDevice.h"
#include "platform/sdl/Haptics.h"
#include "platform/sdl/System.h"
#include "platform/sdl/Window.h"

using namespace plat;

namespace {

// Keeps the callbacks as words in the order they came, so one comparison checks both their order
// and their number.
struct Recorder : WindowEvents {
  std::vector<std::string> seen;
  void onQuit() override { seen.push_back("quit"); }
  void onPause() override { seen.push_back("pause"); }
  void onResume() override { seen.push_back("resume"); }
  void onResize(int, int) override { seen.push_back("resize"); }
};

void pushWindowEvent(Uint8 which) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = which;
  SDL_PushEvent(&e);
}

void pushType(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  SDL_PushEvent(&e);
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WindowConfig c;
    c.width = 90;
    c.height = 160;
    c.offscreen = true;
    c.vsync = false;
    c.msaaSamples = 0;
    std::string error;
    // A machine that cannot open an offscreen window skips these tests instead of failing them.
    if (!window.open(c, &error)) GTEST_SKIP() << error;
    // The opening events must be taken out before the list is cleared, or they would show up in a
    // test's first poll.
    window.poll(events);  // whatever the driver sends on opening
    events.seen.clear();
  }
  Window window;
  Recorder events;
};

TEST_F(WindowTest, OpensAContextOfTheRequestedSize) {
  EXPECT_EQ(window.size(), glm::ivec2(90, 160));
  EXPECT_EQ(window.drawableSize(), glm::ivec2(90, 160));
  EXPECT_NE(Window::glProc("glClear"), nullptr);
  EXPECT_FALSE(window.contextInfo().empty());
}

TEST_F(WindowTest, PauseAndResumeComeOnceAcrossTheirCauses) {
  // Focus and background are two separate causes of one pause. Three events give a single "pause",
  // and regaining focus removes only one cause, so "resume" waits until the app is in the
  // foreground too.
  pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  pushType(SDL_APP_WILLENTERBACKGROUND);
  pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  window.poll(events);
  EXPECT_EQ(events.seen, std::vector<std::string>{"pause"});
  EXPECT_TRUE(window.paused());
  pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  window.poll(events);
  EXPECT_EQ(events.seen.size(), 1u);  // still in the background
  pushType(SDL_APP_DIDENTERFOREGROUND);
  window.poll(events);
  EXPECT_EQ(events.seen, (std::vector<std::string>{"pause", "resume"}));
  EXPECT_FALSE(window.paused());
}

TEST_F(WindowTest, PausingLetsGoOfThePointer) {
  SDL_Event down{};
  down.type = SDL_KEYDOWN;
  // The space key counts as the pointer being held.
  down.key.keysym.sym = SDLK_SPACE;
  SDL_PushEvent(&down);
  window.poll(events);
  EXPECT_TRUE(window.takePointer().held);
  // No key-up is ever sent, so the release seen next comes from the pause itself.
  pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  window.poll(events);
  EXPECT_FALSE(window.takePointer().held);
  pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
  window.poll(events);
  EXPECT_EQ(events.seen, (std::vector<std::string>{"pause", "resume"}));
}

TEST_F(WindowTest, CloseAndQuitAskToQuit) {
  pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  pushType(SDL_QUIT);
  window.poll(events);
  // Unlike pauses, requests to quit are not merged: two events give two calls.
  EXPECT_EQ(events.seen, (std::vector<std::string>{"quit", "quit"}));
}

TEST(AudioDevice, WithoutADeviceEverythingIsSilent) {
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "no-such-driver");
  AudioDevice audio;
  EXPECT_FALSE(audio.open());
  EXPECT_FALSE(audio.isOpen());
  // Without a device addClip gives -1 and play gives 0, and the remaining calls must simply do
  // nothing.
  EXPECT_EQ(audio.addClip(std::vector<float>(100, 0.1f), 48000), -1);
  EXPECT_EQ(audio.play(0), 0u);
  EXPECT_FALSE(audio.playing(1));
  audio.setMasterGain(0.5f);
  audio.stopAll();
  SDL_SetHint(SDL_HINT_AUDIODRIVER, nullptr);
}

TEST(AudioDevice, WithoutASoundCardOnlyOurOneLineIsPrinted) {
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "alsa");
  // What is already buffered must go to the real stderr before the descriptor is switched to the
  // temporary file.
  std::fflush(stderr);
  std::FILE* caught = std::tmpfile();
  ASSERT_NE(caught, nullptr);
  const int saved = ::dup(STDERR_FILENO);
  ::dup2(::fileno(caught), STDERR_FILENO);
  bool opened;
  {
    // The inner scope destroys the device while stderr is still redirected, so anything printed on
    // closing is caught as well.
    AudioDevice audio;
    opened = audio.open();
  }
  std::fflush(stderr);
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  SDL_SetHint(SDL_HINT_AUDIODRIVER, nullptr);
  std::rewind(caught);
  std::vector<std::string> lines;
  char buf[2048];
  while (std::fgets(buf, sizeof buf, caught)) lines.emplace_back(buf);
  std::fclose(caught);
  // The skip comes after stderr, the hint and the file have been put in order, because it leaves
  // the test at once.
  if (opened) GTEST_SKIP() << "this machine has a sound card";
  ASSERT_EQ(lines.size(), 1u) << lines[0] << (lines.size() > 1 ? lines[1] : "");
  EXPECT_EQ(lines[0].rfind("audio: no ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find("; sound is off"), std::string::npos) << lines[0];
}

TEST(AudioDevice, TheDeviceThreadPlaysVoicesToTheirEnd) {
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  AudioDevice audio;
  if (!audio.open()) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, nullptr);
    GTEST_SKIP() << "no dummy audio driver in this SDL";
  }
  // 2400 samples at 48000 a second last 0.05 seconds.
  ClipId clip = audio.addClip(std::vector<float>(2400, 0.1f), 48000);  // 50 ms
  ASSERT_GE(clip, 0);
  VoiceId v = audio.play(clip, 1.0f, 2.0f);
  EXPECT_TRUE(audio.playing(v));
  // Playback runs on another thread, so the end is polled for, up to 300 waits of 10 ms, about
  // three seconds.
  for (int i = 0; i < 300 && audio.playing(v); ++i) SDL_Delay(10);
  EXPECT_FALSE(audio.playing(v));
  VoiceId loop = audio.play(clip, 1.0f, 1.0f, true);
  // 120 ms is more than twice the clip's length, so a voice still playing has started over.
  SDL_Delay(120);
  EXPECT_TRUE(audio.playing(loop));
  audio.stop(loop);
  EXPECT_FALSE(audio.playing(loop));
  audio.close();
  SDL_SetHint(SDL_HINT_AUDIODRIVER, nullptr);
}

TEST(Haptics, PlaysWhereADeviceIsAndIsQuietWhereNone) {
  Haptics h;
  EXPECT_FALSE(h.play(HapticKind::Medium));  // before init: nothing to play on
  h.init();
  // Either answer is accepted, but every play must then agree with it.
  const bool device = h.available();
  for (HapticKind k : {HapticKind::Medium, HapticKind::Heavy, HapticKind::Failure})
    EXPECT_EQ(h.play(k), device);
  EXPECT_GT(rumbleFor(HapticKind::Heavy).low, rumbleFor(HapticKind::Medium).low);
  h.shutdown();
  EXPECT_FALSE(h.play(HapticKind::Heavy));
}

TEST(System, PrefPathIsAWritableDirectory) {
#ifdef __linux__
  // Keep the test out of the real home directory.
  namespace fs = std::filesystem;
  const fs::path home = fs::temp_directory_path() / "dockhop-prefpath-test";
  // The folder's name is fixed, so leftovers of an earlier run are removed first.
  fs::remove_all(home);
  setenv("XDG_DATA_HOME", home.c_str(), 1);
  std::string p = prefPath("DockHopTest", "platform-test");
  unsetenv("XDG_DATA_HOME");
  ASSERT_FALSE(p.empty());
  EXPECT_EQ(p.rfind(home.string(), 0), 0u) << p;
  // Callers append a file name directly, as the probe below does, so the path must end in a slash.
  EXPECT_EQ(p.back(), '/');
  EXPECT_TRUE(fs::is_directory(p));
  std::FILE* f = std::fopen((p + "probe").c_str(), "w");
  EXPECT_NE(f, nullptr);
  if (f) std::fclose(f);
  fs::remove_all(home);
#else
  GTEST_SKIP() << "checked on Linux";
#endif
}

}  // namespace
