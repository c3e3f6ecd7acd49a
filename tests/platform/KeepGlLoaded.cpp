// Keeps SDL's video subsystem and GL library loaded for the whole test run. Windows come and
// go in the tests; if the GL driver were unloaded with the last one, the leak checker could no
// longer name the driver's own leftovers at exit, and they are suppressed by name below.
#include <gtest/gtest.h>

#include <SDL.h>

namespace {

class KeepGlLoaded : public ::testing::Environment {
 public:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) SDL_GL_LoadLibrary(nullptr);
  }
};

[[maybe_unused]] ::testing::Environment* const keep =
    ::testing::AddGlobalTestEnvironment(new KeepGlLoaded);

}  // namespace

// Read by the leak checker of sanitizer builds; unused otherwise.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:swrast_dri.so\n"
         "leak:libLLVM\n"
         "leak:libEGL_mesa.so\n"
         "leak:libgallium\n"
         "leak:libglapi.so\n";
}
