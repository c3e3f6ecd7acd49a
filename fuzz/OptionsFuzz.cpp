// Command lines from anywhere: the arguments are the input split at NUL bytes; the first byte
// picks the desktop or the headless parser. A refusal is one line; an accepted line is sane.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Options.h"
#include "fuzz/FuzzGame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  if (size == 0) return 0;
  const bool desktop = bytes[0] & 1;
  std::vector<std::string> args{"dockhop"};
  std::string cur;
  for (size_t i = 1; i < size; ++i) {
    if (bytes[i] == 0) {
      args.push_back(cur);
      cur.clear();
    } else {
      cur += static_cast<char>(bytes[i]);
    }
  }
  args.push_back(cur);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::string error;
  const auto o = app::ParseOptions(static_cast<int>(args.size()), argv.data(), desktop, error);
  if (!o) {
    if (error.empty()) std::abort();
    fuzz::CheckOneLine(error);
    return 0;
  }
  if (o->frames < -1 || o->levels < -1 || o->maxFrames < 1) std::abort();
  if (!o->screenshot.empty() && o->atFrame < 0) std::abort();
  return 0;
}
