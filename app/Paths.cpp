#include "app/Paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace app {
namespace {

std::string withoutTrailingSlashes(std::string p) {
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

bool isFile(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::string DefaultDataDir(std::string* error) {
  const std::string tail = std::string("/") + PrefOrganisation + "/" + PrefApplication;
  // A relative XDG_DATA_HOME is invalid by its own rules and ignored.
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && x[0] == '/') return withoutTrailingSlashes(x) + tail;
  std::string home;
  if (const char* h = std::getenv("HOME"); h && h[0] == '/') home = h;
  if (home.empty()) {
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/') home = pw->pw_dir;
  }
  if (home.empty()) {
    if (error) *error = "no home directory (HOME is unset and the user has none); give --data-dir DIR";
    return {};
  }
  return withoutTrailingSlashes(home) + "/.local/share" + tail;
}

std::string ExecutableDir() {
  char buf[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  std::string p(buf, static_cast<size_t>(n));
  const size_t slash = p.rfind('/');
  return slash == std::string::npos || slash == 0 ? std::string() : p.substr(0, slash);
}

std::string DefaultSceneFile() {
  const std::string scene = "scenes/MainGame.json";
  if (const std::string dir = ExecutableDir(); !dir.empty()) {
    const std::string beside = dir + "/../share/dockhop/" + scene;
    if (isFile(beside)) return beside;
  }
  return "data/" + scene;
}

}  // namespace app
