/*
 * Looks up audio sources by object name and plays, retunes or refills them, while muting goes
 * through the mixer alone. Every call taking a name relies on Find, and an unknown name is
 * silently ignored.
 */
#include "game/audio/SoundManager.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"

eng::Ref<SoundManager> SoundManager::instance;

void SoundManager::fields(eng::Fields& f) {
  f("mixer", mixer, {.required = true});
  f("audioSouces", audioSouces, {.minCount = 1});
}

void SoundManager::methods(eng::Methods& m) {
  m("MuteAllSound", &SoundManager::MuteAllSound);
  m("UnmuteAllSound", &SoundManager::UnmuteAllSound);
  m("PlaySound", &SoundManager::PlaySound);
  m("ResetPitch", &SoundManager::ResetPitch);
}

eng::AudioSource* SoundManager::Find(const std::string& name) const {
  for (const auto& s : audioSouces)
    if (s && s->gameObject().name == name) return s.get();
  return nullptr;
}

// Sources are neither stopped nor changed, so unmuting needs no record of what was playing.
void SoundManager::MuteAllSound() {
  if (mixer) mixer->SetFloat("MasterVol", -80.f);
}

void SoundManager::UnmuteAllSound() {
  if (mixer) mixer->SetFloat("MasterVol", 0.f);
}

void SoundManager::PlaySound(const std::string& name) {
  if (eng::AudioSource* s = Find(name)) s->Play();
}

// Raises add up on the source: three calls with 0.1 take pitch from 1 to 1.3, and plain PlaySound
// keeps it until ResetPitch.
void SoundManager::PlaySound_IncreasePitch(const std::string& name, float pitchIncrease) {
  if (eng::AudioSource* s = Find(name)) {
    s->pitch += pitchIncrease;
    s->Play();
  }
}

void SoundManager::ResetPitch(const std::string& name) {
  if (eng::AudioSource* s = Find(name)) s->pitch = 1.f;
}

// Swaps the clip without playing it.
void SoundManager::ReplaceSound(eng::Ref<eng::AudioClip> clip, const std::string& name) {
  if (eng::AudioSource* s = Find(name)) s->clip = clip;
}
