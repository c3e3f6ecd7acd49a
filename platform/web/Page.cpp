#include "platform/web/Page.h"

#include <emscripten.h>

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

bool vibrate(HapticKind kind) {
  // One pulse for the impacts, a double buzz for a failure; the lengths follow the desktop rumble.
  const RumbleSpec r = rumbleFor(kind);
  const int ms = static_cast<int>(r.milliseconds);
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
