/*
 * Checks which addresses may leave the game and what the two browsers do with them.
 * isOpenableUrl() and isLocalPage() are tested alone on tables; LocalBrowser is then given an
 * opener that records what reaches the platform and a log that records refusals. An address must
 * pass the check before the opener sees it, and openURL() returns true just when the opener took
 * it.
 */
#include "engine/services/Browser.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

// The address is a std::string and not a C string, so that a case can hold a NUL byte.
struct UrlCase {
  std::string url;
  bool openable;
};

// Schemes match in either case, but a host must follow the two slashes, and blanks, control bytes,
// quotes and backslashes are refused. The case with length 21 keeps the 20 characters up to the
// last slash and the NUL after them. The last case is 2120 characters long and fails for its
// length alone.
const UrlCase urlCases[] = {
    {"https://example.com/privacy", true},
    {"http://example.com", true},
    {"HTTPS://Example.com/a?b=c#d", true},
    {"hTTp://x", true},
    {"", false},
    {"example.com", false},
    {"//example.com", false},
    {"javascript:alert(1)", false},
    {"file:///etc/passwd", false},
    {"ftp://example.com", false},
    {"mailto:a@example.com", false},
    {"httpx://example.com", false},
    {"http:/example.com", false},
    {"http://", false},
    {"https:///path", false},
    {" https://example.com", false},
    {"https://example.com/a b", false},
    {"https://example.com/\n", false},
    {"https://example.com/\t", false},
    {"https://example.com/\x7f", false},
    {std::string("https://example.com/\0x", 21), false},
    {"https://example.com/'quoted'", false},
    {"https://example.com/a\\b", false},
    {"https://:80/", false},
    {"https://example.com/" + std::string(2100, 'a'), false},
};

TEST(BrowserTest, OnlyHttpAndHttpsAddressesPass) {
  for (const auto& c : urlCases) EXPECT_EQ(isOpenableUrl(c.url), c.openable) << '"' << c.url << '"';
}

TEST(BrowserTest, LocalBrowserHandsOnlyAcceptedAddressesToThePlatform) {
  std::vector<std::string> handed, logged;
  LocalBrowser b([&](const std::string& u) { handed.push_back(u); return true; },
                 [&](const std::string& l) { logged.push_back(l); });
  EXPECT_TRUE(b.openURL("https://example.com/privacy"));
  EXPECT_FALSE(b.openURL("file:///etc/passwd"));
  EXPECT_FALSE(b.openURL("https://x/\nrm"));
  EXPECT_EQ(handed, std::vector<std::string>{"https://example.com/privacy"});
  // One line for each of the two refusals; the accepted address logs nothing.
  ASSERT_EQ(logged.size(), 2u);
  EXPECT_NE(logged[0].find("refused"), std::string::npos);
  EXPECT_EQ(logged[1].find('\n'), std::string::npos) << "a refused address must not break the log line";

  // Without an opener, or with one that reports failure, a good address still gives false and one
  // line each, which takes the count from 2 to 4.
  LocalBrowser none(nullptr, [&](const std::string& l) { logged.push_back(l); });
  EXPECT_FALSE(none.openURL("https://example.com"));
  LocalBrowser failing([](const std::string&) { return false; }, [&](const std::string& l) { logged.push_back(l); });
  EXPECT_FALSE(failing.openURL("https://example.com"));
  EXPECT_EQ(logged.size(), 4u);
}

// The game's own pages: a bare file name, opened from the page folder the app gives.
TEST(BrowserTest, LocalPagesOpenFromTheGamesOwnFolderOnly) {
  // A page is a bare name ending in .html with something before the dot: no slash, blank, colon or
  // newline, so it cannot name a file outside the page folder.
  const std::pair<const char*, bool> cases[] = {
      {"privacy.html", true},   {"terms_2-b.html", true}, {".html", false},        {"privacy.htm", false},
      {"../privacy.html", false}, {"a/privacy.html", false}, {"/etc/x.html", false}, {"pri vacy.html", false},
      {"privacy.html.exe", false}, {"privacy.html\n", false}, {"C:x.html", false},
  };
  for (const auto& [name, ok] : cases) EXPECT_EQ(isLocalPage(name), ok) << name;
  std::vector<std::string> handed, logged;
  auto opener = [&](const std::string& u) { handed.push_back(u); return true; };
  auto log = [&](const std::string& l) { logged.push_back(l); };
  LocalBrowser rooted(opener, log, "/opt/dockhop/data");
  EXPECT_TRUE(rooted.openURL("privacy.html"));
  EXPECT_FALSE(rooted.openURL("../privacy.html"));
  // In a file address a raw # or ? would end the path and a raw % would start an escape, so the
  // folder is percent-encoded while its slashes stay.
  LocalBrowser odd(opener, log, "/opt/dock hop#1?/data%");
  EXPECT_TRUE(odd.openURL("privacy.html"));
  LocalBrowser web(opener, log);  // no folder: the page's name goes on, relative to the game's page
  EXPECT_TRUE(web.openURL("privacy.html"));
  EXPECT_EQ(handed, (std::vector<std::string>{"file:///opt/dockhop/data/privacy.html",
                                              "file:///opt/dock%20hop%231%3F/data%25/privacy.html", "privacy.html"}));
  EXPECT_EQ(logged.size(), 1u);
}

TEST(BrowserTest, RecordingBrowserKeepsOpenedAndRefused) {
  RecordingBrowser b([](const std::string&) {});
  EXPECT_TRUE(b.openURL("https://example.com"));
  EXPECT_FALSE(b.openURL("ftp://example.com"));
  EXPECT_EQ(b.opened(), std::vector<std::string>{"https://example.com"});
  EXPECT_EQ(b.refused(), std::vector<std::string>{"ftp://example.com"});
}

}  // namespace
