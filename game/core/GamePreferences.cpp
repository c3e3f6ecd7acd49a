/*
 * Keeps the player's progress, purchases and settings as ints in the store that a Scope has
 * installed. Counter reads go through readCounter, which clamps whatever was saved, and increments
 * are a clamped read followed by a write, so a damaged counter is put right the next time it is
 * increased. No value is held in memory between calls.
 */
#include "game/core/GamePreferences.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <limits>

eng::KeyValueStore* GamePreferences::store_ = nullptr;

// These strings are the names the values are saved under: change one and existing saves read as
// the default, 0 for a counter and 1 (on) for a setting.
const std::string GamePreferences::coinsInGame = "coinsInGame";
const std::string GamePreferences::vibration = "vibration";
const std::string GamePreferences::hammers = "hammers";
const std::string GamePreferences::sound = "sound";
const std::string GamePreferences::randomPrices = "randomPrices";
const std::string GamePreferences::world = "world";
const std::string GamePreferences::levelWorld = "levelWorld";
const std::string GamePreferences::level_count = "level_count";

namespace {

// Reads a stored counter as 0 to `hi`: a damaged or edited save must not make it negative or
// let the next increment wrap.
int readCounter(const std::string& key, int hi) {
  return std::clamp(GamePreferences::Store().GetInt(key, 0), 0, hi);
}

}  // namespace

eng::KeyValueStore& GamePreferences::Store() {
  assert(store_ && "GamePreferences used outside a store's scope");
  return *store_;
}

// The sum is formed in 64 bits, where two ints cannot overflow, and only then clamped: 2147483647
// + 5 gives 2147483647.
int GamePreferences::SaturatingAdd(int a, int b) {
  const int64_t s = static_cast<int64_t>(a) + b;
  return static_cast<int>(std::clamp<int64_t>(s, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int GamePreferences::GetLevel() { return readCounter("level", MaxCounter); }
// At the cap this stores 2147483647, which fits an int and is read back as MaxCounter, so the
// level stops there.
void GamePreferences::AddLevel() { Store().SetInt("level", GetLevel() + 1); }

// The raw stored value may be anything; every reader sees 0 to 3.
int GamePreferences::GetHammers() { return readCounter(hammers, MaxHammers); }

void GamePreferences::AddHammers(int hammerCount) {
  // Write first, clamp after: the cap is the stored value's.
  Store().SetInt(hammers, SaturatingAdd(GetHammers(), hammerCount));
  // With 2 hammers held and 5 added, 7 is stored for a moment and then cut to 3.
  if (Store().GetInt(hammers, 0) > MaxHammers) Store().SetInt(hammers, MaxHammers);
}

// All or nothing: a negative count or one above the balance changes nothing, and the caller gets
// no sign of it, so check GetHammers first.
void GamePreferences::SubtractHammers(int hammerCount) {
  if (hammerCount >= 0 && GetHammers() >= hammerCount) Store().SetInt(hammers, GetHammers() - hammerCount);
}

void GamePreferences::IncreaseRandomPrices() { Store().SetInt(randomPrices, GetRandomPrices() + 1); }
int GamePreferences::GetRandomPrices() { return readCounter(randomPrices, MaxCounter); }
int GamePreferences::GetGameCoins() { return readCounter(coinsInGame, std::numeric_limits<int>::max()); }
// Saturates at the largest int: a full balance stays full instead of wrapping negative.
void GamePreferences::AddGameCoins(int Coins) {
  // The outer max keeps a negative amount from taking the balance below 0.
  Store().SetInt(coinsInGame, std::max(0, SaturatingAdd(GetGameCoins(), Coins)));
}

void GamePreferences::SubtractGameCoins(int Coins) {
  if (Coins >= 0 && GetGameCoins() >= Coins) Store().SetInt(coinsInGame, GetGameCoins() - Coins);
}

// A missing key counts as on; any stored value other than 1 counts as off.
bool GamePreferences::IsVibrationOn() { return Store().GetInt(vibration, 1) == 1; }
void GamePreferences::SetVibration(bool v) { Store().SetInt(vibration, v ? 1 : 0); }
bool GamePreferences::IsSoundOn() { return Store().GetInt(sound, 1) == 1; }
void GamePreferences::SetSounds(bool s) { Store().SetInt(sound, s ? 1 : 0); }
void GamePreferences::SetPurchasedItem(const std::string& itemName, int state) { Store().SetInt(itemName, state); }
int GamePreferences::GetPurchasedItem(const std::string& itemName) { return Store().GetInt(itemName, 0); }
void GamePreferences::PurchaseItem(const std::string& itemName) { Store().SetInt(itemName, 1); }
int GamePreferences::GetCurrentWorld() { return readCounter(world, MaxCounter); }

void GamePreferences::AddCurrentWorld() {
  // A new world starts at its own level 0, so the two keys have to change together.
  Store().SetInt(levelWorld, 0);
  Store().SetInt(world, GetCurrentWorld() + 1);
}

int GamePreferences::GetLevelWorld() { return readCounter(levelWorld, MaxCounter); }
void GamePreferences::AddLevelWorld() { Store().SetInt(levelWorld, GetLevelWorld() + 1); }
void GamePreferences::SetLevelWorld(int level) { Store().SetInt(levelWorld, level); }
void GamePreferences::SetSessionPlay(int) { Store().SetInt(level_count, GetSessionPlay() + 1); }
int GamePreferences::GetSessionPlay() { return readCounter(level_count, MaxCounter); }
