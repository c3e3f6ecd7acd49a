#pragma once
// Names the most used stored keys and wraps the reads and writes that need a default, a cap or
// a guard. Every wrapper reads the current value and writes the new one: nothing is cached.
#include <string>

#include "engine/store/KeyValueStore.h"

class GamePreferences {
 public:
  // The store behind every wrapper; installed by the game's start-up before the scene loads.
  static void Use(eng::KeyValueStore* store) { store_ = store; }
  static eng::KeyValueStore& Store();

  static const std::string coinsInGame;
  static const std::string vibration;
  static const std::string hammers;
  static const std::string sound;
  static const std::string randomPrices;
  static const std::string world;
  static const std::string levelWorld;
  static const std::string level_count;

  static int GetHammers();
  static void AddHammers(int hammerCount);
  static void SubtractHammers(int hammerCount);
  static void IncreaseRandomPrices();
  static int GetRandomPrices();
  static int GetGameCoins();
  static void AddGameCoins(int Coins);
  static void SubtractGameCoins(int Coins);
  static bool IsVibrationOn();
  static void SetVibration(bool vibration);
  static bool IsSoundOn();
  static void SetSounds(bool sound);
  static void SetPurchasedItem(const std::string& itemName, int state);
  static int GetPurchasedItem(const std::string& itemName);
  static void PurchaseItem(const std::string& itemName);
  static int GetCurrentWorld();
  static void AddCurrentWorld();
  static int GetLevelWorld();
  static void AddLevelWorld();
  static void SetLevelWorld(int level);
  static void SetSessionPlay(int level);
  static int GetSessionPlay();

 private:
  static eng::KeyValueStore* store_;
};
