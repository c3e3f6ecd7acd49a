// The desktop game: the same game as the headless runner, in an SDL2 window drawn with OpenGL.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "app/DeviceBridges.h"
#include "app/GameSession.h"
#include "app/HeadlessMain.h"
#include "app/Options.h"
#include "app/Replay.h"
#include "app/Runner.h"
#include "app/StateDump.h"
#include "app/VisibilitySnapshot.h"
#include "engine/store/KeyValueStore.h"
#include "platform/gl/FrameDesc.h"
#include "platform/gl/Png.h"
#include "platform/gl/RenderScale.h"
#include "platform/gl/Renderer.h"
#include "platform/gl/SceneExtract.h"
#include "platform/sdl/AudioDevice.h"
#include "platform/sdl/FrameAccumulator.h"
#include "platform/sdl/FrameStats.h"
#include "platform/sdl/Haptics.h"
#include "platform/sdl/Letterbox.h"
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

int64_t nanosSince(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - t).count();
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
  // The renderer multisamples its own 3D pass, once it knows whether the GL is a software one.
  wc.msaaSamples = 0;
  wc.width = opts->width;
  wc.height = opts->height;
  plat::Window window;
  if (!window.open(wc, &error)) return fail("no window: " + error);
  plat::Renderer renderer;
  plat::RendererConfig rc;
  rc.msaa = shot ? 0 : opts->msaa;
  if (!renderer.init(&plat::Window::glProc, window.gles(), rc, &error)) return fail("no renderer: " + error);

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
    // The game's own pages: a file:// address the session built from a checked page name.
    if (url.rfind("file://", 0) == 0) return SDL_OpenURL(url.c_str()) == 0;
    std::string why;
    const bool ok = plat::openURL(url, &why);
    if (!ok) std::fprintf(stderr, "browser: %s\n", why.c_str());
    return ok;
  };
#ifndef __linux__
  // On Linux the session computes the same folder without SDL, so the headless runner shares it.
  dev.defaultDataDir = plat::prefPath(app::PrefOrganisation, app::PrefApplication);
#endif
  // The game sees the letterboxed portrait screen from its first Awake on, whatever the window.
  if (const glm::ivec2 drawable = window.drawableSize(); drawable.x > 0 && drawable.y > 0) {
    const plat::Viewport view = plat::portraitView(drawable);
    opts->width = view.width;
    opts->height = view.height;
  }
  app::GameSession session;
  session.logPlays = !opts->dumpState.empty();  // only a state snapshot shows them
  if (const int rc = app::OpenSession(*opts, seed, dev, session, error)) {
    std::fputs(error.c_str(), stderr);
    return rc;
  }
  if (opts->scene == "demo") return fail("the demo scene runs headless only (--headless --scene demo)");
  eng::Engine& e = *session.engine;
  app::Runner runner(session, *opts, replay ? &*replay : nullptr, seed);
  plat::FrameDesc frame;
  plat::FrameExtractor extractor;
  // The snapshot: the game's state plus what the camera shows of it.
  runner.addToSnapshot = [&](nlohmann::json& j) {
    const plat::Viewport view = plat::portraitView(window.drawableSize());
    j["visibility"] = app::VisibilityState(e, renderer, extractor, view.width, view.height);
  };
  auto snapshot = [&] {
    nlohmann::json j = app::GameState(session);
    runner.addToSnapshot(j);
    return j;
  };

  if (shot) {
    // Offscreen: step the frames, draw the last one, write it and stop.
    for (long f = 0; f < opts->atFrame; ++f) runner.frame();
    const glm::ivec2 size = window.drawableSize();
    const plat::Viewport view = plat::portraitView(size);
    extractor.extract(e, view.width, view.height, frame);
    renderer.draw(frame, size.x, size.y, view);
    std::vector<uint8_t> rgba;
    if (!renderer.readPixels(size.x, size.y, rgba)) return fail("could not read the frame back");
    if (!plat::writePng(opts->screenshot, size.x, size.y, rgba, &error)) return fail(error);
    if (!opts->dumpState.empty() && !runner.dumped() && !app::WriteJsonFile(opts->dumpState, snapshot(), error))
      return fail(error);
    std::printf("dockhop: wrote %s (%dx%d) at frame %ld\n", opts->screenshot.c_str(), size.x, size.y,
                runner.stats().frames);
    return 0;
  }

  Events events;
  events.store = session.store.get();
  plat::FrameAccumulator clock;
  plat::RenderScale scale;
  // On a software rasteriser stretching a smaller 3D pass over the window costs more than the
  // pixels it saves (at 1080x1920 on llvmpipe: 14-19 ms of CPU a frame for the stretch against
  // 20-23 ms for the whole 3D pass at full size), so the 3D pass stays at full size there.
  if (renderer.software()) scale.setEnabled(false);
  plat::FpsMeter fps;
  // The probed frames' pass times: over the run, and over the second being counted.
  struct PassMean {
    plat::PassTimes sum;
    int count = 0;
    void add(const plat::PassTimes& t) {
      sum.scene += t.scene;
      sum.sky += t.sky;
      sum.present += t.present;
      sum.ui += t.ui;
      sum.sceneCpu += t.sceneCpu;
      sum.skyCpu += t.skyCpu;
      sum.presentCpu += t.presentCpu;
      sum.uiCpu += t.uiCpu;
      ++count;
    }
    plat::PassTimes mean() const {
      if (count == 0) return {};
      const double n = count;
      return {sum.scene / n,    sum.sky / n,    sum.present / n,    sum.ui / n,
              sum.sceneCpu / n, sum.skyCpu / n, sum.presentCpu / n, sum.uiCpu / n};
    }
  } passes, secondPasses;
  auto last = std::chrono::steady_clock::now();
  auto lastShown = last;
  bool firstShown = false;
  bool dirty = true;  // game frames ran that are not on screen yet
  while (!events.quit) {
    window.poll(events);
    const auto now = std::chrono::steady_clock::now();
    const int64_t elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(now - last).count();
    last = now;
    if (events.paused) {
      clock.reset();
      scale.restart();
      SDL_Delay(50);
      lastShown = std::chrono::steady_clock::now();
      continue;
    }
    const glm::ivec2 size = window.drawableSize();
    const plat::Viewport view = plat::portraitView(size);
    window.setPointerView(view, size);
    const int due = clock.advance(elapsed);
    for (int i = 0; i < due; ++i) {
      // Replays and bots drive the pointer themselves; otherwise the player does.
      if (!replay && opts->bot.empty()) {
        const plat::PointerState p = window.takePointer();
        e.input.setPointer(p.held, p.position);
      }
      if (!runner.frame()) {
        events.quit = true;
        break;
      }
    }
    if (due > 0) dirty = true;
    // Nothing new to show, or the GPU is still on the last frame: wait instead of queueing
    // another (a blocking fence wait is not to be had everywhere).
    if (!dirty || renderer.busy()) {
      const int64_t wait = dirty ? 500000 : std::max<int64_t>(clock.untilDue(), 0);
      if (wait > 0) std::this_thread::sleep_for(std::chrono::nanoseconds(wait));
      continue;
    }
    extractor.extract(e, view.width, view.height, frame);
    renderer.setRenderScale(scale.scale());
    // One frame in every 30 is timed pass by pass.
    const bool probe = opts->fps && fps.framesShown() % 30 == 15;
    if (probe) renderer.probeNextFrame();
    renderer.draw(frame, size.x, size.y, view);
    if (probe) {
      passes.add(renderer.lastPassTimes());
      secondPasses.add(renderer.lastPassTimes());
    }
    window.swap();
    dirty = false;
    const auto shownAt = std::chrono::steady_clock::now();
    scale.frame(std::chrono::duration_cast<std::chrono::nanoseconds>(shownAt - lastShown).count());
    lastShown = shownAt;
    if (fps.shown(std::chrono::duration_cast<std::chrono::nanoseconds>(shownAt.time_since_epoch()).count()) &&
        opts->fps) {
      const plat::PassTimes p = secondPasses.mean();
      std::printf("fps %d  slowest frame %.1f ms  3d scale %.2f  draws %d  shapes %d  triangles %d  "
                  "hidden %d  passes 3d %.2f sky %.2f present %.2f ui %.2f ms\n",
                  fps.lastFps(), fps.lastWorstMs(), double(renderer.renderScale()), renderer.stats().drawCalls,
                  renderer.stats().shapes, renderer.stats().triangles, renderer.stats().hidden, p.scene, p.sky, p.present, p.ui);
      secondPasses = {};
    }
    if (!firstShown) {
      firstShown = true;
      const double ms = std::chrono::duration<double, std::milli>(shownAt - start).count();
      std::fprintf(stderr, "dockhop: first frame after %.0f ms (%s; %s, msaa %d)\n", ms,
                   window.contextInfo().c_str(), renderer.rendererName().c_str(), renderer.msaaSamples());
      audioDevice.open();
      hapticsDevice.init();
      last = lastShown = std::chrono::steady_clock::now();  // the devices' start-up is not game time
      scale.restart();
    }
  }
  if (opts->report == "json") {
    nlohmann::json j = app::ReportJson(session, runner.stats(), double(nanosSince(start)) / 1e9);
    j["fps"] = fps.meanFps();  // the engine step's frame_us_p50 and _p99 come with the report
    if (passes.count > 0) {
      const plat::PassTimes p = passes.mean();
      j["pass_ms"] = {{"3d", p.scene}, {"sky", p.sky}, {"present", p.present}, {"ui", p.ui}, {"probes", passes.count}};
      j["pass_cpu_ms"] = {{"3d", p.sceneCpu}, {"sky", p.skyCpu}, {"present", p.presentCpu}, {"ui", p.uiCpu}};
      j["3d_scale"] = renderer.renderScale();
    }
    std::printf("%s\n", j.dump().c_str());
  }
  if (!runner.save(error)) std::fprintf(stderr, "dockhop: %s\n", error.c_str());
  if (runner.stats().stalled) {
    std::fprintf(stderr, "dockhop: stopped: a level did not end within %ld frames (--max-frames)\n", opts->maxFrames);
    return 3;
  }
  if (!opts->dumpState.empty() && !runner.dumped() && !app::WriteJsonFile(opts->dumpState, snapshot(), error))
    return fail(error);
  return 0;
}
