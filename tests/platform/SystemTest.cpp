#include <gtest/gtest.h>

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
      {"HTTPS://example.com", false},  // schemes are matched exactly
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
  EXPECT_NE(error.find("http"), std::string::npos);
}

}  // namespace
