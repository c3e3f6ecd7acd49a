/*
 * Works out where the save and the main scene live from the environment, the password database and
 * the running program's own path, and brings over a save from the earlier folder. Empty strings
 * stand for "not found", and paths are joined as plain text, which is why trailing slashes come
 * off first. AdoptEarlierSave makes the data folder and copies files into it, so it has to run
 * before anything creates a save there.
 */
#include "app/Paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace app {
namespace {

// Keeps a lone "/", so the root does not become an empty string.
std::string withoutTrailingSlashes(std::string p) {
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

bool isFile(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// lstat does not follow a symbolic link, so unlike isFile this refuses one even if it leads to a
// regular file.
bool isPlainFile(const std::string& p) {
  struct stat st;
  return ::lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool makeOwnerOnlyDirs(const std::string& dir) {
  // Makes each parent before its child: for "/a/b/c" it tries "/a", "/a/b" and, once find returns
  // npos, the whole path. Folders already there keep their mode.
  for (size_t at = 1; at != std::string::npos;) {
    at = dir.find('/', at + 1);
    const std::string part = dir.substr(0, at);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

std::string earlierDataDir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && x[0] == '/') return withoutTrailingSlashes(x) + "/dockhop";
  if (const char* h = std::getenv("HOME"); h && h[0] == '/') return withoutTrailingSlashes(h) + "/.local/share/dockhop";
  return {};
}

}  // namespace

std::string AdoptEarlierSave(const std::string& dataDir) {
  const std::string from = earlierDataDir();
  if (from.empty() || from == withoutTrailingSlashes(dataDir)) return {};
  const std::string save = "/prefs.sqlite3";
  struct stat st;
  // Anything under the save's name in the new folder, even a dangling link, stops the copy, so a
  // save in use is not replaced.
  if (::lstat((dataDir + save).c_str(), &st) == 0 || !isPlainFile(from + save)) return {};
  if (!makeOwnerOnlyDirs(dataDir)) return {};
  std::error_code ec;
  // The journal holds commits the main file may not have yet; the backups are the recovery.
  for (const char* tail : {"", "-wal", ".bak", ".bak.1"}) {
    const std::string f = from + save + tail;
    // The main file was checked above; the journal and the backups may be absent.
    if (!isPlainFile(f)) continue;
    std::filesystem::copy_file(f, dataDir + save + tail, ec);
    if (ec) {
      for (const char* t : {"", "-wal", ".bak", ".bak.1"}) std::filesystem::remove(dataDir + save + t, ec);
      return "store: cannot copy the earlier save in " + from + " (" + ec.message() + "); starting anew";
    }
    ::chmod((dataDir + save + tail).c_str(), 0600);
  }
  return "store: continuing the save found in " + from + " (copied to " + dataDir + "; that folder is left as it was)";
}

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
  // readlink adds no terminator, so the length comes from n.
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
  // Relative to the working folder, and returned without a check that it exists.
  return "data/" + scene;
}

}  // namespace app
