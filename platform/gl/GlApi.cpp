/*
 * Fills a GlApi table by asking the loader for each listed function under its "gl" name, stopping
 * at the first null result.
 */
#include "platform/gl/GlApi.h"

namespace plat {

bool GlApi::load(GlProcLoader loader, const char** missing) {
#define PLAT_GL_LOAD(type, fn)                       \
  fn = reinterpret_cast<type>(loader("gl" #fn));     \
  if (!fn) {                                         \
    if (missing) *missing = "gl" #fn;                \
    return false;                                    \
  }
  PLAT_GL_FUNCTIONS(PLAT_GL_LOAD)
#undef PLAT_GL_LOAD
  return true;
}

}  // namespace plat
