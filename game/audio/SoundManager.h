#pragma once
// Plays every game sound by name: one audio source per sound, named after it, and a mixer whose
// master volume mutes and unmutes everything.
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"

namespace eng {
class AudioClip;
class AudioMixer;
class AudioSource;
}  // namespace eng

class SoundManager : public eng::Behaviour<SoundManager> {
 public:
  static constexpr const char* TypeName = "SoundManager";
  static eng::Ref<SoundManager> instance;

  eng::Ref<eng::AudioMixer> mixer;
  std::vector<eng::Ref<eng::AudioSource>> audioSouces;

  void Awake() override { instance = ref<SoundManager>(); }
  void OnDestroy() override {
    if (instance.raw() == this) instance.reset();
  }
  void fields(eng::Fields& f) override;
  void methods(eng::Methods& m) override;

  void MuteAllSound();
  void UnmuteAllSound();
  void PlaySound(const std::string& SoundName);
  void PlaySound_IncreasePitch(const std::string& SoundName, float pitchIncrease);
  void ResetPitch(const std::string& SoundName);
  void ReplaceSound(eng::Ref<eng::AudioClip> newSound, const std::string& SoundName);

  // The first source whose object has this name; null when none has.
  eng::AudioSource* Find(const std::string& SoundName) const;
};
