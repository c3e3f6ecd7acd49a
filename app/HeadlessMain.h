#pragma once
#include "app/Options.h"

namespace app {
// Runs the game with no window, no GPU and no audio device; returns the exit status.
int RunHeadless(Options opts, const char* program);
}
