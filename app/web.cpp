// The web build: the desktop game's loop turned inside out for the browser, which calls one tick
// per display frame. Options come from the page's ?args=; the save lives in IndexedDB.
#include <SDL.h>
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "app/DeviceBridges.h"
#include "app/GameSession.h"
#include "app/Options.h"
#include "app/Runner.h"
#include "app/StateDump.h"
#include "game/core/GameManager.h"
#include "engine/services/Browser.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "engine/store/KeyValueStore.h"
#include "platform/gl/FrameDesc.h"
#include "platform/gl/RenderScale.h"
#include "platform/gl/Renderer.h"
#include "platform/gl/SceneExtract.h"
#include "platform/sdl/AudioDevice.h"
#include "platform/sdl/FrameAccumulator.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/System.h"
#include "platform/sdl/Window.h"
#include "platform/web/Page.h"

namespace {

// A copy of the save to IndexedDB at least this often while playing, besides the copies the game
// asks for (a level's end, a purchase): a crash loses at most this much play.
constexpr double kSaveEveryMs = 3000.0;

class VibrationHaptics final : public eng::Haptics {
 public:
  void play(eng::HapticKind k) override {
    switch (k) {
      case eng::HapticKind::MediumImpact: plat::web::vibrate(plat::HapticKind::Medium); break;
      case eng::HapticKind::HeavyImpact: plat::web::vibrate(plat::HapticKind::Heavy); break;
      case eng::HapticKind::Failure: plat::web::vibrate(plat::HapticKind::Failure); break;
    }
  }
};

struct WebGame final : plat::WindowEvents {
  app::Options opts;
  plat::Window window;
  plat::Renderer renderer;
  plat::AudioDevice audioDevice;
  std::unique_ptr<app::DeviceAudio> audio;
  VibrationHaptics haptics;
  app::GameSession session;
  std::unique_ptr<app::Runner> runner;
  plat::FrameDesc frame;
  plat::FrameExtractor extractor;
  plat::FrameAccumulator clock;
  plat::RenderScale scale;  // the 3D pass drops resolution where frames run long
  double last = 0;
  double lastSave = 0;
  bool hidden = false;
  bool focusPaused = false;
  bool resumeHeld = false;  // back from hidden mid-level: waits on the pause screen's RESUME
  bool ended = false;
  bool firstShown = false;
  double startedAt = 0, loadedAt = 0;  // ms: main() entered, scene loaded
  long drawn = 0;
  std::string stateText;

  bool paused() const { return hidden || focusPaused || resumeHeld; }

  void onPause() override {
    focusPaused = true;
    persist();
  }
  void onResume() override { focusPaused = false; }

  // The store commits each frame's writes to the file; this copies the file to IndexedDB.
  void persist() {
    if (session.store) session.store->flush();
    plat::web::persistSave();
    lastSave = plat::web::nowMs();
  }

  void setHidden(bool h) {
    if (h == hidden) return;
    hidden = h;
    audioDevice.setPaused(h);
    if (h) {
      // A finger that was down when the page went away is not down any more.
      if (session.engine && opts.bot.empty()) session.engine->input.setPointer(false, session.engine->input.mousePosition());
      persist();
    } else {
      clock.reset();
      last = plat::web::nowMs();
      // A level that went away mid-play waits for the player, not the other way round.
      if (!ended && midLevel()) {
        resumeHeld = true;
        plat::web::showPauseScreen(true);
      }
    }
  }

  bool midLevel() const {
    const GameManager* gm = GameManager::instance.get();
    return gm && gm->gameRunning;
  }

  void resume() {
    if (!resumeHeld) return;
    resumeHeld = false;
    plat::web::showPauseScreen(false);
    clock.reset();
    last = plat::web::nowMs();
  }

  void tick() {
    window.poll(*this);
    const double now = plat::web::nowMs();
    const double elapsedMs = now - last;
    last = now;
    if (paused()) {
      clock.reset();
      scale.restart();
      return;
    }
    const glm::ivec2 size = window.drawableSize();
    const plat::Viewport view = plat::portraitView(size);
    eng::Engine& e = *session.engine;
    // The game sees the portrait view of the canvas, as on the desktop (a turned phone, a resized
    // window; the page sizes the canvas to --size).
    window.setPointerView(view, size);
    const int due = ended ? 0 : clock.advance(static_cast<int64_t>(elapsedMs * 1e6));
    for (int i = 0; i < due && !ended; ++i) {
      const plat::PointerState p = window.takePointer();
      // Browsers let sound start only after the page is touched.
      if (p.held && !audioDevice.isOpen()) audioDevice.open();
      if (opts.bot.empty()) e.input.setPointer(p.held, p.position);
      if (!runner->frame()) {
        ended = true;
        persist();
        std::printf("dockhop: the run ended after %ld frames\n", runner->stats().frames);
      }
      // The frame has committed the writes the game wants kept at once.
      if (e.takeSaveRequest()) persist();
    }
    extractor.extract(e, view.width, view.height, frame);
    renderer.setRenderScale(scale.scale());
    renderer.draw(frame, size.x, size.y, view);
    ++drawn;
    scale.frame(static_cast<int64_t>(elapsedMs * 1e6));
    if (!firstShown) {
      firstShown = true;
      scale.restart();  // the start-up is not a frame's cost
      plat::web::markFirstFrame();
      std::printf("dockhop: first frame after %.0f ms (the game's code ran from %.0f ms, its scene was loaded at %.0f ms; "
                  "%s, %dx%d, msaa %d)\n",
                  now, startedAt, loadedAt, window.contextInfo().c_str(), size.x, size.y, renderer.msaaSamples());
    }
    if (!ended && now - lastSave >= kSaveEveryMs) persist();
  }
};

// The button or toggle a press on g goes to: the nearest on it or above it, if it is clickable.
const eng::GameObject* pressTarget(const eng::Graphic& g) {
  for (const eng::Transform* t = &g.transform(); t; t = t->parent()) {
    const eng::GameObject& o = t->gameObject();
    const auto* b = o.GetComponent<eng::Button>();
    const auto* tg = o.GetComponent<eng::Toggle>();
    if (b && b->enabled()) return b->isClickable() ? &o : nullptr;
    if (tg && tg->enabled()) return tg->isClickable() ? &o : nullptr;
  }
  return nullptr;
}

// The buttons and toggles a tap at their middle would click now (so none under a dialog), back
// to front, with the rect of their first graphic (screen points, origin bottom-left): what the
// keyboard moves among.
nlohmann::json keyboardControls(eng::Engine& e) {
  nlohmann::json list = nlohmann::json::array();
  std::set<const eng::GameObject*> seen;
  const glm::vec2 screen = e.ui.screenSize();
  std::vector<eng::UIDrawItem> items = e.ui.drawList();  // raycast may rebuild the list
  for (const eng::UIDrawItem& d : items) {
    const eng::Graphic& g = *d.graphic;
    if (!g.raycastTarget() || d.rect.width() < 1.f || d.rect.height() < 1.f) continue;
    const glm::vec2 mid = (d.rect.min + d.rect.max) * 0.5f;
    if (mid.x <= 0 || mid.y <= 0 || mid.x >= screen.x || mid.y >= screen.y) continue;
    const eng::GameObject* target = pressTarget(g);
    if (!target || seen.count(target)) continue;
    const eng::Graphic* hit = e.ui.raycast(mid);
    if (!hit || pressTarget(*hit) != target) continue;
    seen.insert(target);
    list.push_back({{"path", target->path()}, {"rect", {d.rect.min.x, d.rect.min.y, d.rect.width(), d.rect.height()}}});
  }
  return nlohmann::json{{"screen", {screen.x, screen.y}}, {"controls", std::move(list)}};
}

// The running game, for the page's hooks below: the browser owns the loop, so they cannot be
// handed it any other way.
WebGame* game = nullptr;

void tickGame(void* g) { static_cast<WebGame*>(g)->tick(); }

int fail(const std::string& what) {
  std::fprintf(stderr, "dockhop: %s\n", what.c_str());
  EM_ASM({ if (Module.onGameError) Module.onGameError(UTF8ToString($0)); }, what.c_str());
  return 1;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* dockhop_state() {
  if (!game || !game->session.engine) return nullptr;
  game->stateText = app::GameState(game->session).dump();
  return game->stateText.c_str();
}

EMSCRIPTEN_KEEPALIVE long dockhop_frames() { return game && game->runner ? game->runner->stats().frames : 0; }
EMSCRIPTEN_KEEPALIVE long dockhop_drawn() { return game ? game->drawn : 0; }
EMSCRIPTEN_KEEPALIVE int dockhop_ended() { return game && game->ended ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int dockhop_paused() { return game && game->paused() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE float dockhop_render_scale() { return game ? game->renderer.renderScale() : 1.0f; }

// Steps up to n game frames at once, drawing none, and returns how many ran: tests compare a
// long bot run with the native runner's without waiting for it in real time. Only a bot's run:
// a person's input comes with the display frames.
EMSCRIPTEN_KEEPALIVE long dockhop_step(long n) {
  if (!game || !game->runner || game->ended || game->opts.bot.empty()) return 0;
  long done = 0;
  while (done < n && !game->ended) {
    ++done;
    if (!game->runner->frame()) {
      game->ended = true;
      game->persist();
    }
    if (game->session.engine->takeSaveRequest()) game->persist();
  }
  return done;
}

EMSCRIPTEN_KEEPALIVE void dockhop_visibility(int hidden) {
  if (game) game->setHidden(hidden != 0);
}

EMSCRIPTEN_KEEPALIVE void dockhop_pagehide() {
  if (game) game->persist();
}

// The keyboard's targets (keyboardControls) as JSON.
EMSCRIPTEN_KEEPALIVE const char* dockhop_controls() {
  if (!game || !game->session.engine) return nullptr;
  game->stateText = keyboardControls(*game->session.engine).dump();
  return game->stateText.c_str();
}

// A key pressed control i of keyboardControls: clicked in the next frame, as a tap would.
EMSCRIPTEN_KEEPALIVE void dockhop_press(int i) {
  if (!game || !game->session.engine) return;
  const nlohmann::json all = keyboardControls(*game->session.engine);
  const auto& list = all["controls"];
  if (i >= 0 && static_cast<size_t>(i) < list.size()) game->session.engine->input.pressButton(list[static_cast<size_t>(i)]["path"]);
}

EMSCRIPTEN_KEEPALIVE int dockhop_mid_level() { return game && game->midLevel() ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE void dockhop_resume() {
  if (game) game->resume();
}

}  // extern "C"

int main(int argc, char** argv) {
  const double mainAt = plat::web::nowMs();
  std::string error;
  auto opts = app::ParseOptions(argc, argv, false, error);
  if (!opts) return fail(error);
  if (opts->help) {
    const std::string usage = app::UsageText(false);
    std::fputs(usage.c_str(), stdout);
    plat::web::showHelp(usage.c_str());
    return 0;
  }
  // The page has no files to read or write but its save.
  if (!opts->replay.empty() || !opts->record.empty() || !opts->dumpState.empty())
    return fail("--replay, --record and --dump-state need files, which the web build has not (use window.dockhop.state())");
  auto* g = new WebGame;  // lives as long as the page
  g->opts = *opts;
  // Only the save folder reaches the browser's storage: another folder would play and lose it all.
  if (!opts->dataDir.empty() && opts->dataDir != plat::web::kSaveDir)
    return fail(std::string("--data-dir is not available on the web: the save is kept in the browser's storage (") +
                plat::web::kSaveDir + ")");
  g->opts.dataDir = plat::web::kSaveDir;

  plat::WindowConfig wc;
  wc.preferGles = true;  // WebGL 2 is OpenGL ES 3.0
  wc.msaaSamples = 0;    // the renderer multisamples its own 3D pass where the GPU is not software
  if (!g->window.open(wc, &error)) return fail("no WebGL 2: " + error);
  plat::RendererConfig rc;
  rc.regularFont = plat::web::kRegularFont;
  rc.boldFont = plat::web::kBoldFont;
  rc.msaa = g->opts.msaa;
  // WebGL hides the GPU's name from the renderer; a software rasteriser gets no multisampling.
  const std::string gpu = plat::web::unmaskedRenderer();
  if (rc.msaa < 0 && plat::isSoftwareRenderer(gpu.c_str())) rc.msaa = 0;
  if (!g->renderer.init(&plat::Window::glProc, g->window.gles(), rc, &error)) return fail("no renderer: " + error);

  // The canvas fills the page, or has the --size the page gave it: the UI starts on its shape.
  const glm::ivec2 drawable = g->window.drawableSize();
  if (drawable.x > 0 && drawable.y > 0) {
    const plat::Viewport view = plat::portraitView(drawable);
    g->opts.width = view.width;
    g->opts.height = view.height;
  }

  g->audio = std::make_unique<app::DeviceAudio>(g->audioDevice);
  app::SessionDevices dev;
  dev.audio = g->audio.get();
  dev.haptics = &g->haptics;
  dev.openUrl = [](const std::string& url) {
    // The game's own pages come as file:///data/NAME.html; the site serves them beside the game.
    if (url.rfind("file://", 0) == 0) {
      const std::string name = url.substr(url.find_last_of('/') + 1);
      return eng::isLocalPage(name) && plat::web::openBesideGame(name.c_str());
    }
    std::string why;
    const bool ok = plat::openURL(url, &why);
    if (!ok) std::fprintf(stderr, "browser: %s\n", why.c_str());
    return ok;
  };
  dev.defaultDataDir = plat::web::kSaveDir;
  if (const int rc2 = app::OpenSession(g->opts, g->opts.seed, dev, g->session, error)) {
    std::fputs(error.c_str(), stderr);
    return fail("the game could not start (status " + std::to_string(rc2) + ")");
  }
  g->runner = std::make_unique<app::Runner>(g->session, g->opts, nullptr, g->opts.seed);
  g->startedAt = mainAt;
  g->loadedAt = plat::web::nowMs();
  g->last = g->lastSave = plat::web::nowMs();
  game = g;
  // The browser calls the tick once a display frame; main returns into the page.
  emscripten_set_main_loop_arg(&tickGame, g, 0, 0);
  return 0;
}
