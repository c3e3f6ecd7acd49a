#pragma once
// The hub of play: prepares each level, holds the flags that say whether play runs, counts
// passengers, decides win and loss, continues a lost level and resets between levels.
#include <vector>

#include "engine/scene/GameObject.h"
#include "game/core/Level.h"

namespace eng {
class AudioClip;
class BezierPath;
class ParticleSystem;
}  // namespace eng

class GameManager : public eng::Behaviour<GameManager> {
 public:
  static constexpr const char* TypeName = "GameManager";
  static eng::Ref<GameManager> instance;

  eng::Ref<eng::AudioClip> jump;
  eng::Ref<eng::AudioClip> jumpBag;
  eng::Ref<eng::GameObject> particle_ZipIndicator;
  bool gameRunning = false;
  bool gameNotFinished = true;
  eng::Ref<eng::GameObject> killZone;
  int personToWinLevel = 0;
  eng::Ref<eng::BezierPath> _bethierPath;
  eng::Ref<eng::BezierPath> _obstaclePath;
  eng::Ref<eng::BezierPath> _planePath;
  eng::Ref<eng::BezierPath> _planePath2;
  std::vector<eng::Ref<eng::GameObject>> shipDestinations;
  bool isBonusLevel = false;
  bool SpeedUpShips = true;
  bool allowJump = false;
  // The authored record itself on authored levels, else computedLevel_.
  Level* CurrentLevelProgression = nullptr;
  eng::Ref<eng::ParticleSystem> endGameParticles;
  eng::Ref<eng::GameObject> killZone2;
  eng::Ref<eng::GameObject> killZone3;
  bool keyGenerated = false;
  bool keyCaptured = false;
  bool bonusWon = false;
  eng::Ref<eng::GameObject> particlePlayerSystemArrow;
  eng::Ref<eng::GameObject> jumpGroundZone;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void fields(eng::Fields& f) override;
  void methods(eng::Methods& m) override;

  void CalculateProgressionLevel();
  void CheckBonus();
  void StartGame();
  void SpeedGame();
  void SlowGame();
  void SubtractPerson();
  void GameWon();
  void StartWinUI();
  void EndGame();
  void ContinueGame();
  void ResetValues();
  // Passengers sent ashore stay on the dock until the level ends. The crowd there keeps its
  // newest MaxGroundCrowd (the largest authored level's quota): the oldest shrink away, so a
  // long level's scene holds what a short one's does.
  static constexpr int MaxGroundCrowd = 30;
  void ThinGroundCrowd();

  bool gameStartedForTest() const { return gameStarted; }
  bool levelWon() const { return levelWon_; }
  bool levelLost() const { return levelLost_; }

 private:
  bool gameStarted = false;
  // The win steps run once per level: a passenger counted after the win must not advance the
  // stored level a second time.
  bool levelWon_ = false;
  // A level ends once: a fall that lands after the win (or a count after the loss, on a bonus
  // level) must not show the other screen on top.
  bool levelLost_ = false;
  Level computedLevel_;
};
