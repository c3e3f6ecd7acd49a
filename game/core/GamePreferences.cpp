#include "game/core/GamePreferences.h"

#include <cassert>

eng::KeyValueStore* GamePreferences::store_ = nullptr;

const std::string GamePreferences::coinsInGame = "coinsInGame";
const std::string GamePreferences::vibration = "vibration";
const std::string GamePreferences::hammers = "hammers";
const std::string GamePreferences::sound = "sound";
const std::string GamePreferences::randomPrices = "randomPrices";
const std::string GamePreferences::world = "world";
const std::string GamePreferences::levelWorld = "levelWorld";
const std::string GamePreferences::level_count = "level_count";

eng::KeyValueStore& GamePreferences::Store() {
  assert(store_ && "GamePreferences used before a store was installed");
  return *store_;
}

int GamePreferences::GetHammers() { return Store().GetInt(hammers, 0); }

void GamePreferences::AddHammers(int hammerCount) {
  // Write first, clamp after: the cap is the stored value's.
  Store().SetInt(hammers, GetHammers() + hammerCount);
  if (GetHammers() > 3) Store().SetInt(hammers, 3);
}

void GamePreferences::SubtractHammers(int hammerCount) {
  if (GetHammers() >= hammerCount) Store().SetInt(hammers, GetHammers() - hammerCount);
}

void GamePreferences::IncreaseRandomPrices() { Store().SetInt(randomPrices, GetRandomPrices() + 1); }
int GamePreferences::GetRandomPrices() { return Store().GetInt(randomPrices, 0); }
int GamePreferences::GetGameCoins() { return Store().GetInt(coinsInGame, 0); }
void GamePreferences::AddGameCoins(int Coins) { Store().SetInt(coinsInGame, GetGameCoins() + Coins); }

void GamePreferences::SubtractGameCoins(int Coins) {
  if (GetGameCoins() >= Coins) Store().SetInt(coinsInGame, GetGameCoins() - Coins);
}

bool GamePreferences::IsVibrationOn() { return Store().GetInt(vibration, 1) == 1; }
void GamePreferences::SetVibration(bool v) { Store().SetInt(vibration, v ? 1 : 0); }
bool GamePreferences::IsSoundOn() { return Store().GetInt(sound, 1) == 1; }
void GamePreferences::SetSounds(bool s) { Store().SetInt(sound, s ? 1 : 0); }
void GamePreferences::SetPurchasedItem(const std::string& itemName, int state) { Store().SetInt(itemName, state); }
int GamePreferences::GetPurchasedItem(const std::string& itemName) { return Store().GetInt(itemName, 0); }
void GamePreferences::PurchaseItem(const std::string& itemName) { Store().SetInt(itemName, 1); }
int GamePreferences::GetCurrentWorld() { return Store().GetInt(world, 0); }

void GamePreferences::AddCurrentWorld() {
  Store().SetInt(levelWorld, 0);
  Store().SetInt(world, GetCurrentWorld() + 1);
}

int GamePreferences::GetLevelWorld() { return Store().GetInt(levelWorld, 0); }
void GamePreferences::AddLevelWorld() { Store().SetInt(levelWorld, GetLevelWorld() + 1); }
void GamePreferences::SetLevelWorld(int level) { Store().SetInt(levelWorld, level); }
void GamePreferences::SetSessionPlay(int) { Store().SetInt(level_count, GetSessionPlay() + 1); }
int GamePreferences::GetSessionPlay() { return Store().GetInt(level_count, 0); }
