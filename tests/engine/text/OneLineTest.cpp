/*
 * Runs oneLine over a table of input and expected output pairs and compares each result exactly.
 */
#include <gtest/gtest.h>

#include "engine/text/OneLine.h"

using eng::oneLine;

TEST(OneLine, EscapesControlCharactersOnly) {
  struct Case {
    std::string in, out;
  };
  // The embedded zero byte needs the explicit length 16, or the string would end after "nul". The
  // lone \xc2 is a truncated UTF-8 sequence and passes through unchanged.
  const Case cases[] = {
      {"plain text, quotes \" and \\ stay", "plain text, quotes \" and \\ stay"},
      {"a\nb\rc\td", "a\\nb\\rc\\td"},
      {std::string("nul\0esc\x1b[31mdel\x7f", 16), "nul\\x00esc\\x1b[31mdel\\x7f"},
      {"caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac"},            // UTF-8 kept
      {"c1\xc2\x85 ls\xe2\x80\xa8 ps\xe2\x80\xa9", "c1\\u0085 ls\\u2028 ps\\u2029"},  // next line, separators
      {"cut\xc2", "cut\xc2"},
  };
  for (const Case& c : cases) EXPECT_EQ(oneLine(c.in), c.out);
}
