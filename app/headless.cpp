// The game with no window, no GPU and no audio device: what CI, bots and benchmarks run.
#include <cstdio>

#include "app/HeadlessMain.h"
#include "app/Options.h"

int main(int argc, char** argv) {
  std::string error;
  auto opts = app::ParseOptions(argc, argv, false, error);
  if (!opts) {
    std::fprintf(stderr, "dockhop-headless: %s\n", error.c_str());
    return 2;
  }
  if (opts->help) {
    std::fputs(app::UsageText(false).c_str(), stdout);
    return 0;
  }
  if (opts->version) {
    std::printf("dockhop-headless %s\n", DOCKHOP_VERSION);
    return 0;
  }
  return app::RunHeadless(*opts, "dockhop-headless");
}
