#pragma once
// The audio model: synthesised clips, sources that play them, a mixer in decibels, and the back
// end interface with its recording null back end. Playing sound is the front end's job.
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
