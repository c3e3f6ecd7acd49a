/*
 * Checks that the in-memory store gives the default for an absent key, keeps the last value set,
 * lists entries by key and empties on DeleteAll.
 */
#include "engine/store/MemoryStore.h"

#include <gtest/gtest.h>

using namespace eng;

TEST(MemoryStoreTest, ReadsWritesAndWipes) {
  MemoryStore s;
  EXPECT_EQ(s.GetInt("sound", 1), 1);
  s.SetInt("b", 2);
  s.SetInt("a", 1);
  s.SetInt("b", 3);
  EXPECT_TRUE(s.HasKey("a"));
  EXPECT_EQ(s.GetInt("b", 9), 3);
  EXPECT_EQ(s.entries(), (std::vector<std::pair<std::string, int>>{{"a", 1}, {"b", 3}}));
  s.DeleteAll();
  EXPECT_FALSE(s.HasKey("a"));
  EXPECT_TRUE(s.entries().empty());
}
