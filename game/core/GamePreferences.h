#pragma once
// Names the most used stored keys and wraps the reads and writes that need a default, a cap or
// a guard. Every wrapper reads the current value and writes the new one: nothing is cached.
#include <string>

#include "engine/store/KeyValueStore.h"

class GamePreferences {
 public:
  // Installs a store for the wrappers while the scope lives, and puts the previous one back when
  // it ends, so the wrappers never reach a store that is gone. Declare it after the store.
  class Scope {
   public:
    explicit Scope(eng::KeyValueStore& store) : previous_(store_), mine_(&store) { store_ = &store; }
    ~Scope() {
      if (store_ == mine_) store_ = previous_;
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    eng::KeyValueStore* previous_;
    eng::KeyValueStore* mine_;
  };

  // The store behind every wrapper; installed by the game's start-up before the scene loads.
  static bool HasStore() { return store_ != nullptr; }
  // The installed store; using the wrappers outside every scope is a programmer error.
  static eng::KeyValueStore& Store();

  // Stored counters are outside input: the largest value a level counter is read as, so that
  // the shown level L + 1 and every increment stay within an int.
  static constexpr int MaxCounter = 2147483646;
  static constexpr int MaxHammers = 3;

  // The stored "level" (levels won), read as 0 to MaxCounter.
  static int GetLevel();
  static void AddLevel();
  // a + b without wrapping: clamped to the int range.
  static int SaturatingAdd(int a, int b);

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
