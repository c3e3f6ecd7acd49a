#pragma once
// Sends the level and skin events; survives scene reloads and starts the social SDK.
#include <string>

#include "engine/scene/GameObject.h"

class Analytics : public eng::Behaviour<Analytics> {
 public:
  static constexpr const char* TypeName = "Analytics";
  static eng::Ref<Analytics> instance;

  // The device's event log is kept under this size, with one older file (scene data).
  int logLimitBytes = 0;

  void fields(eng::Fields& f) override { f("logLimitBytes", logLimitBytes, {.min = 0}); }
  void Awake() override;
  void OnDestroy() override {
    if (instance.raw() == this) instance.reset();
  }

  void LogLevelStartedEvent(int number);
  void LogLevelCompleteEvent(int number, const std::string& result_type, float time, float progress);
  void LogSkinUnlockEvent(const std::string& skinType, const std::string& skinName, const std::string& skinRarity,
                          const std::string& unlockTpe);
  // Receives the level's coins at its end; nothing is reported.
  void GameEndAnalytics(int level) { (void)level; }
};
