/*
 * Checks number abbreviation around the points where its format changes: whole numbers with
 * thousands separators below 10,000, K from there up, and M from 10,000,000, in rounded figures.
 */
#include <gtest/gtest.h>

#include "game/util/AbbrevationUtility.h"

TEST(Abbreviation, WorkedExamples) {
  const std::pair<float, const char*> cases[] = {
      {0, "0"},           {950, "950"},         {9999, "9,999"},       {10000, "10K"},
      {12345, "12.3K"},   {99999, "100K"},      {100000, "100K"},      {123456, "123K"},
      {1500000, "1,500K"}, {9999999, "10,000K"}, {10000000, "10M"},    {12345678, "12.3M"},
      {250000000, "250M"}, {-5000, "-5,000"},   {1234567890, "1,235M"}, {10050, "10.1K"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(AbbrevationUtility::AbbreviateNumber(in), out) << in;
}
