/*
 * Boils a save's rows down to four numbers, weightiest first: world, level, item total, coins. A
 * missing key or a negative value counts as 0, so neither can pull a number below zero.
 */
#include "app/SaveProgress.h"

#include <algorithm>
#include <string_view>

namespace app {
namespace {

// Keys that hold settings, counters or flags; every other key is an item's purchase state.
constexpr std::string_view NotItems[] = {
    "GDPR",   "SceneType", "Version5",   "isEmptying",  "isFish",       "isLog",      "isTunnel",
    "isZipLine", "isreviewed", "level", "resetStore", "coinsInGame", "hammers", "levelWorld",
    "level_count", "randomPrices", "sound", "vibration", "world"};

long long value(const eng::StoreRows& rows, std::string_view key) {
  const auto it = rows.find(key);
  return it == rows.end() ? 0 : std::max(0, it->second);
}

}  // namespace

std::vector<long long> SaveProgress(const eng::StoreRows& rows) {
  long long items = 0;
  // Whatever NotItems doesn't list is summed, so a new setting must be added there or it counts as
  // a purchase. Item rows of 1, 3 and -1 add up to 4.
  for (const auto& [key, v] : rows)
    if (std::find(std::begin(NotItems), std::end(NotItems), key) == std::end(NotItems)) items += std::max(0, v);
  return {value(rows, "world"), value(rows, "level"), items, value(rows, "coinsInGame")};
}

}  // namespace app
