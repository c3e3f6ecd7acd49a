/*
 * Checks which addresses may be opened, and that the folder from prefPath and the one from
 * app::DefaultDataDir are the same path. The folder test changes HOME and XDG_DATA_HOME for the
 * whole process through EnvVar objects, and keeps its first cases inside a temporary directory
 * that it removes at its end.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "app/Paths.h"
#include "common/EnvVar.h"

#include "platform/sdl/System.h"

using namespace plat;

namespace {

TEST(System, OnlyPlainWebAddressesAreOpened) {
  struct Case {
    const char* url;
    bool ok;
  };
  const Case cases[] = {
      {"https://example.com/privacy", true},
      {"http://example.com", true},
      {"https://example.com/a?b=c#d", true},
      {"HTTPS://example.com", true},  // the engine's filter: schemes in any case
      {"https://@example.com", false},
      {"https://example.com/<script>", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"https:///path", false},
      {"https://example.com/ --new-window", false},
      {"https://example.com/\"quoted\"", false},
      {"https://example.com/$(reboot)`x`", false},
      {"https://example.com/\nsecond", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isWebAddress(c.url), c.ok) << c.url;
}

TEST(System, OpenUrlRefusesWhatIsNotAWebAddress) {
  std::string error;
  EXPECT_FALSE(openURL("ftp://example.com", &error));
  // The refused address does not contain "http", so a match can only come from the message's own
  // words.
  EXPECT_NE(error.find("http"), std::string::npos);
}

TEST(System, ThePrefPathIsTheFolderTheHeadlessRunnerComputes) {
  // mkdtemp writes the final name over the X's in place, so it needs a writable buffer.
  std::string tmpl = (std::filesystem::temp_directory_path() / "dockhop-pref-XXXXXX").string();
  ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
  const std::string t = tmpl;
  EnvVar home("HOME", nullptr);
  EnvVar xdg("XDG_DATA_HOME", nullptr);
  struct Case {
    std::string xdg, home;
  };
  const Case cases[] = {{t + "/x", t + "/h"}, {t + "/y/", t + "/h"}, {"", t + "/h"}, {"", t + "/h2/"}};
  for (const Case& c : cases) {
    // An empty xdg in a case stands for an unset variable; the cases also try each folder with a
    // trailing slash.
    xdg.set(c.xdg.empty() ? nullptr : c.xdg.c_str());
    home.set(c.home.c_str());
    std::string sdl = prefPath(app::PrefOrganisation, app::PrefApplication);
    ASSERT_FALSE(sdl.empty()) << c.xdg << " " << c.home;
    while (sdl.size() > 1 && sdl.back() == '/') sdl.pop_back();
    EXPECT_EQ(app::DefaultDataDir(), sdl) << c.xdg << " " << c.home;
  }
  // Where the platform's rule has no sound answer: the user's home from the password database.
  const passwd* pw = ::getpwuid(::getuid());
  ASSERT_NE(pw, nullptr);
  const std::string fromPasswd = std::string(pw->pw_dir) + "/.local/share/DockHop/dockhop";
  // Each bad HOME is tried with a relative and an empty XDG_DATA_HOME. The cast gives the list one
  // element type, which a bare nullptr would prevent.
  for (const char* h : {static_cast<const char*>(nullptr), "", "relative"}) {
    home.set(h);
    xdg.set("also/relative");
    EXPECT_EQ(app::DefaultDataDir(), fromPasswd) << (h ? h : "(unset)");
    xdg.set("");
    EXPECT_EQ(app::DefaultDataDir(), fromPasswd) << (h ? h : "(unset)");
  }
  std::filesystem::remove_all(t);
}

}  // namespace
