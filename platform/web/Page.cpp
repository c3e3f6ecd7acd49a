/*
 * Reaches from the game into the page's JavaScript, mostly through Emscripten's EM_ASM blocks.
 * Hooks on Module are called only where the page has set them. Strings cross as addresses in wasm
 * memory, so each side converts them with UTF8ToString or allocateUTF8.
 */
#include "platform/web/Page.h"

#include <emscripten.h>

#include <cstdlib>

namespace plat::web {

double nowMs() { return emscripten_get_now(); }

void persistSave() {
  EM_ASM({
    if (Module.dockhopPersist) Module.dockhopPersist();
  });
}

void markFirstFrame() {
  EM_ASM({
    if (Module.dockhopFirstFrame) Module.dockhopFirstFrame();
  });
}

void showPauseScreen(bool shown) {
  EM_ASM({
    if (Module.onPauseScreen) Module.onPauseScreen($0 != 0);
  }, shown ? 1 : 0);
}

void showHelp(const char* text) {
  EM_ASM({
    if (Module.onHelp) Module.onHelp(UTF8ToString($0));
  }, text);
}

// A missing context, extension or value ends as an empty string.
std::string unmaskedRenderer() {
  // wasm32: a pointer fits the int the macro returns.
  char* name = reinterpret_cast<char*>(EM_ASM_INT({
    const gl = typeof GLctx !== 'undefined' ? GLctx : null;
    const ext = gl && gl.getExtension('WEBGL_debug_renderer_info');
    const text = ext ? String(gl.getParameter(ext.UNMASKED_RENDERER_WEBGL) || "") : "";
    return allocateUTF8(text);
  }));
  std::string s = name ? name : "";
  // allocateUTF8 takes its memory from malloc, so it is freed here once copied.
  std::free(name);
  return s;
}

bool openBesideGame(const char* fileName) {
  // The name is resolved against the page's own address; window.open gives null when blocked,
  // which becomes 0.
  return EM_ASM_INT(
             {
               const w = window.open(new URL(UTF8ToString($0), location.href).href, "_blank");
               return w ? 1 : 0;
             },
             fileName) != 0;
}

bool vibrate(HapticKind kind) {
  // One pulse for the impacts, a double buzz for a failure; the lengths follow the desktop rumble.
  const RumbleSpec r = rumbleFor(kind);
  const int ms = static_cast<int>(r.milliseconds);
  // A Failure of 200 ms would buzz for 100, rest for 60 and buzz for 100; other kinds give one
  // pulse of the full length.
  const int twice = kind == HapticKind::Failure ? 1 : 0;
  return EM_ASM_INT(
             {
               if (!navigator.vibrate) return 0;
               try {
                 return navigator.vibrate($1 ? [ $0 / 2, 60, $0 / 2 ] : $0) ? 1 : 0;
               } catch (e) {
                 return 0;
               }
             },
             ms, twice) != 0;
}

}  // namespace plat::web
