/*
 * Checks that a seed fixes the generator's sequence and that integer, float and unit-circle draws
 * stay within their bounds.
 */
#include <gtest/gtest.h>

#include "engine/random/Random.h"

using eng::Random;

TEST(Random, SameSeedSameSequence) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const float x = a.value();
    EXPECT_EQ(x, b.value());
    differs |= x != c.value();
  }
  EXPECT_TRUE(differs);
}

TEST(Random, RangeRules) {
  Random r(7);
  int hist[3] = {0, 0, 0};
  for (int i = 0; i < 20000; ++i) {
    const int k = r.Range(0, 3);
    ASSERT_GE(k, 0);
    ASSERT_LT(k, 3);  // integer ranges exclude the top
    ++hist[k];
    const float f = r.Range(-2.f, -1.f);
    ASSERT_GE(f, -2.f);
    ASSERT_LE(f, -1.f);
    const glm::vec2 p = r.insideUnitCircle();
    ASSERT_LE(p.x * p.x + p.y * p.y, 1.f);
  }
  // 20000 draws over three values average about 6667 each, so 6000 leaves wide room for chance.
  for (int k : hist) EXPECT_GT(k, 6000);
  EXPECT_EQ(r.Range(5, 5), 5);
}
