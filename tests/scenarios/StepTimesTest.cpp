#include <gtest/gtest.h>

#include "app/Runner.h"

// The report's step percentiles: the nearest-rank value, steps over the cap counted at the cap.
TEST(StepTimes, PercentilesByNearestRank) {
  app::StepTimes none;
  EXPECT_EQ(none.percentile(0.5), 0);

  app::StepTimes t;
  for (long us = 1; us <= 100; ++us) t.add(us);
  struct Case {
    double q;
    long us;
  };
  for (const Case& c : {Case{0.5, 50}, Case{0.99, 99}, Case{1.0, 100}, Case{0.0, 1}})
    EXPECT_EQ(t.percentile(c.q), c.us) << c.q;

  app::StepTimes slow;
  slow.add(3);
  slow.add(app::StepTimes::kMax * 10);
  EXPECT_EQ(slow.percentile(0.5), 3);
  EXPECT_EQ(slow.percentile(0.99), app::StepTimes::kMax);
}
