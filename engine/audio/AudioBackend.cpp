/*
 * Copies names and numbers into records of its own, so they stay readable after the source or clip
 * they describe has been destroyed.
 */
#include "engine/audio/AudioBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"

namespace eng {

void NullAudioBackend::onPlay(const PlayEvent& e) {
  plays.push_back({e.sourceName, e.clip ? e.clip->displayName() : std::string(), e.pitch, e.volume, e.masterDb, e.frame});
}

void NullAudioBackend::onStop(const AudioSource& source) {
  stops.push_back(source.alive() ? source.gameObject().name : std::string());
}

}  // namespace eng
