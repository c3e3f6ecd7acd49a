// The desktop game: the same game as the headless runner, in an SDL2 window drawn with OpenGL.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "app/DeviceBridges.h"
#include "app/GameSession.h"
#include "app/HeadlessMain.h"
#include "app/Options.h"
#include "app/Replay.h"
#include "app/Runner.h"
#include "engine/store/KeyValueStore.h"
#include "platform/gl/FrameDesc.h"
#include "platform/gl/Png.h"
#include "platform/gl/Renderer.h"
#include "platform/gl/SceneExtract.h"
#include "platform/sdl/AudioDevice.h"
#include "platform/sdl/FrameAccumulator.h"
#include "platform/sdl/Haptics.h"
#include "platform/sdl/System.h"
#include "platform/sdl/Window.h"

namespace {

struct Events final : plat::WindowEvents {
  bool quit = false;
  bool paused = false;
  eng::KeyValueStore* store = nullptr;
  void onQuit() override { quit = true; }
  void onPause() override {
    paused = true;
    // The app may be killed in the background: make the save durable now.
    if (store) store->flush();
  }
  void onResume() override { paused = false; }
};

int fail(const std::string& what) {
  std::fprintf(stderr, "dockhop: %s\n", what.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const auto start = std::chrono::steady_clock::now();
  std::string error;
  auto opts = app::ParseOptions(argc, argv, true, error);
  if (!opts) {
    std::fprintf(stderr, "dockhop: %s\n", error.c_str());
    return 2;
  }
  if (opts->help) {
    std::fputs(app::UsageText(true).c_str(), stdout);
    return 0;
  }
  if (opts->version) {
    std::printf("dockhop %s\n", DOCKHOP_VERSION);
    return 0;
  }
  if (opts->headless) return app::RunHeadless(*opts, "dockhop");

  const bool shot = !opts->screenshot.empty();
  std::optional<app::Replay> replay;
  if (!opts->replay.empty()) {
    replay = app::LoadReplay(opts->replay, error);
    if (!replay) {
      std::fprintf(stderr, "dockhop: %s\n", error.c_str());
      return 2;
    }
  }
  const uint64_t seed = opts->seedGiven || !replay ? opts->seed : replay->seed;

  plat::WindowConfig wc;
  wc.offscreen = shot;
  wc.msaaSamples = shot ? 0 : 4;
  plat::Window window;
  if (!window.open(wc, &error)) return fail("no window: " + error);
  plat::Renderer renderer;
  if (!renderer.init(&plat::Window::glProc, window.gles(), {}, &error)) return fail("no renderer: " + error);

  // The audio and haptics devices open after the first frame is shown: probing them can take
  // a quarter of a second, and nothing sounds before play starts.
  plat::AudioDevice audioDevice;
  plat::Haptics hapticsDevice;
  app::DeviceAudio audio(audioDevice);
  app::DeviceHaptics haptics(hapticsDevice);

  app::SessionDevices dev;
  if (!shot) {
    dev.audio = &audio;
    dev.haptics = &haptics;
  }
  dev.openUrl = [](const std::string& url) {
    std::string why;
    const bool ok = plat::openURL(url, &why);
    if (!ok) std::fprintf(stderr, "browser: %s\n", why.c_str());
    return ok;
  };
#ifndef __linux__
  // On Linux the session computes the same folder without SDL, so the headless runner shares it.
  dev.defaultDataDir = plat::prefPath(app::PrefOrganisation, app::PrefApplication);
#endif
  app::GameSession session;
  if (const int rc = app::OpenSession(*opts, seed, dev, session, error)) {
    std::fputs(error.c_str(), stderr);
    return rc;
  }
  if (opts->scene == "demo") return fail("the demo scene runs headless only (--headless --scene demo)");
  eng::Engine& e = *session.engine;
  app::Runner runner(session, *opts, replay ? &*replay : nullptr, seed);
  plat::FrameDesc frame;
  plat::FrameExtractor extractor;

  if (shot) {
    // Offscreen: step the frames, draw the last one, write it and stop.
    for (long f = 0; f < opts->atFrame; ++f) runner.frame();
    const glm::ivec2 size = window.drawableSize();
    extractor.extract(e, size.x, size.y, frame);
    renderer.draw(frame, size.x, size.y);
    std::vector<uint8_t> rgba;
    if (!renderer.readPixels(size.x, size.y, rgba)) return fail("could not read the frame back");
    if (!plat::writePng(opts->screenshot, size.x, size.y, rgba, &error)) return fail(error);
    std::printf("dockhop: wrote %s (%dx%d) at frame %ld\n", opts->screenshot.c_str(), size.x, size.y,
                runner.stats().frames);
    return 0;
  }

  Events events;
  events.store = session.store.get();
  plat::FrameAccumulator clock;
  auto last = std::chrono::steady_clock::now();
  bool firstShown = false;
  while (!events.quit) {
    window.poll(events);
    const auto now = std::chrono::steady_clock::now();
    const int64_t elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(now - last).count();
    last = now;
    if (events.paused) {
      clock.reset();
      SDL_Delay(50);
      continue;
    }
    const glm::ivec2 size = window.drawableSize();
    const float aspect = size.y > 0 ? static_cast<float>(size.x) / static_cast<float>(size.y) : 0.5625f;
    window.setPointerScreen({540.f, 540.f / aspect});
    const int due = clock.advance(elapsed);
    for (int i = 0; i < due; ++i) {
      // Replays and bots drive the pointer themselves; otherwise the player does.
      if (!replay && opts->bot.empty()) {
        const plat::PointerState p = window.takePointer();
        e.input.setPointer(p.held, p.position);
      }
      if (!runner.frame()) events.quit = true;
    }
    extractor.extract(e, size.x, size.y, frame);
    renderer.draw(frame, size.x, size.y);
    window.swap();
    if (!firstShown) {
      firstShown = true;
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      std::fprintf(stderr, "dockhop: first frame after %.0f ms (%s)\n", ms, window.contextInfo().c_str());
      audioDevice.open();
      hapticsDevice.init();
      last = std::chrono::steady_clock::now();  // the devices' start-up is not game time
    }
  }
  if (!runner.save(error)) std::fprintf(stderr, "dockhop: %s\n", error.c_str());
  return 0;
}
