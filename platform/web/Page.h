#pragma once
// The browser page around the game: its clock, the save's copy in IndexedDB, vibration, the pages beside the game (other links open through SDL_OpenURL). The
// page script (pre.js) mounts the save folder and calls the game's exported hooks when the page
// is hidden or closed.
#include <string>

#include "platform/sdl/Haptics.h"

namespace plat::web {

// Where the save lives: a folder the page keeps in IndexedDB.
inline constexpr const char* kSaveDir = "/save";
// The regular and bold faces, subset to what the game shows and packed with the game.
inline constexpr const char* kRegularFont = "/fonts/DejaVuSans.ttf";
inline constexpr const char* kBoldFont = "/fonts/DejaVuSans-Bold.ttf";

// Milliseconds since the page started loading.
double nowMs();
// Copies the save folder to IndexedDB in the background; a request made while one runs is
// done after it. The count of finished copies is window.dockhop.saves().
void persistSave();
// Shows or hides the page's pause screen, whose RESUME calls dockhop_resume.
void showPauseScreen(bool shown);
// Shows the command line's help on the page, in place of the game.
void showHelp(const char* text);
// Tells the page when the first frame is on screen (window.dockhop.firstFrameMs()).
void markFirstFrame();
// The GPU behind WebGL's masked GL_RENDERER ("WebKit WebGL"), where the browser tells it; needs
// the context current.
std::string unmaskedRenderer();
// Opens a page served beside the game (privacy.html) in a new tab; false if the browser blocked it.
bool openBesideGame(const char* fileName);
// Vibrates where the browser can (navigator.vibrate); false where it cannot.
bool vibrate(HapticKind kind);

}  // namespace plat::web
