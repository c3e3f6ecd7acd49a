/*
 * Reports level starts, level results and skin unlocks to the engine's analytics service, one
 * flushed event at a time. Level events take their numbers from levelInfo, which also reads the
 * bonus flag from GameManager at the moment of the call. A single instance is kept across scene
 * loads, and it starts the social SDK if that is not running yet.
 */
#include "game/analytics/Analytics.h"

#include "engine/core/Engine.h"
#include "game/core/GameManager.h"
#include "game/core/GamePreferences.h"

eng::Ref<Analytics> Analytics::instance;

namespace {

struct LevelInfo {
  int loop, number;
  int random;
  bool bonus;
  std::string name;
};

// Levels count from 0 and repeat every 20: 45 gives loop 3, number 6 and random 1. A bonus level
// keeps its loop and number but takes the fixed name, and random is 1 even in the first loop.
LevelInfo levelInfo(int number) {
  GameManager* gm = GameManager::instance.get();
  LevelInfo li;
  li.bonus = gm && gm->isBonusLevel;
  li.loop = number / 20 + 1;
  li.number = number - 20 * (number / 20) + 1;
  li.random = number >= 20 ? 1 : (li.bonus ? 1 : 0);
  li.name = li.bonus ? "bonus_level_1" : "level_" + std::to_string(li.number);
  return li;
}

void send(eng::Engine& e, const eng::AnalyticsEvent& ev) {
  if (!e.analytics) return;
  e.analytics->logEvent(ev);
  e.analytics->flush();
}

}  // namespace

void Analytics::Awake() {
  // A reloaded scene brings a second copy; it removes itself before touching the log limit or the
  // SDK.
  if (instance && instance.get() != this) {
    scene().Destroy(gameObject());
    return;
  }
  instance = ref<Analytics>();
  scene().DontDestroyOnLoad(gameObject());
  if (engine().analytics) engine().analytics->setLogLimit(logLimitBytes);
  eng::SocialSdk* sdk = engine().social;
  if (!sdk || sdk->isInitialised()) return;
  sdk->initialise([sdk] {
    if (sdk->isInitialised()) sdk->reportActivation();
  });
}

void Analytics::LogLevelStartedEvent(int number) {
  // Set before the event is built, because level_count is read back from it.
  GamePreferences::SetSessionPlay(number);
  const LevelInfo li = levelInfo(number);
  eng::AnalyticsEvent ev{"level_start", {}};
  ev.add("level_count", GamePreferences::GetSessionPlay())
      .add("level_loop", li.loop)
      .add("level_name", li.name)
      .add("level_random", li.random)
      .add("level_number", li.number)
      .add("level_type", li.bonus ? "bonus" : "normal");
  send(engine(), ev);
}

// Casts drop the fraction: progress 0.756 is sent as 75, time 12.9 as 12.
void Analytics::LogLevelCompleteEvent(int number, const std::string& result_type, float time, float progress) {
  const LevelInfo li = levelInfo(number);
  eng::AnalyticsEvent ev{"level_finish", {}};
  ev.add("level_count", GamePreferences::GetSessionPlay())
      .add("level_loop", li.loop)
      .add("level_name", li.name)
      .add("level_number", li.number)
      .add("level_random", li.random)
      .add("progress", static_cast<int>(progress * 100.f))
      .add("result", result_type)
      .add("time", static_cast<int>(time))
      .add("level_type", li.bonus ? "bonus" : "normal");
  send(engine(), ev);
}

void Analytics::LogSkinUnlockEvent(const std::string& skinType, const std::string& skinName,
                                   const std::string& skinRarity, const std::string& unlockTpe) {
  eng::AnalyticsEvent ev{"skin_unlock", {}};
  ev.add("skin_type", skinType).add("skin_name", skinName).add("skin_rarity", skinRarity).add("unlock_type", unlockTpe);
  send(engine(), ev);
}
