#pragma once
// Where the game finds its scene data and keeps its save when no option says so.
#include <string>

namespace app {

// The names the desktop game gives the platform's pref path.
constexpr const char* PrefOrganisation = "DockHop";
constexpr const char* PrefApplication = "dockhop";

// The per-user data folder, by the platform's pref-path rule on Linux: $XDG_DATA_HOME/DockHop/dockhop
// (when set and absolute), else $HOME/.local/share/DockHop/dockhop, with the password database's
// home when HOME is unset or empty. Empty, with error set, when there is no home at all.
// Nothing is created here.
std::string DefaultDataDir(std::string* error = nullptr);

// Earlier builds kept the headless runner's save in $XDG_DATA_HOME/dockhop or
// ~/.local/share/dockhop. When the data folder has no save yet and that one has, its files are
// copied over (the old folder is left as it was) and a line for the player is returned; else "".
std::string AdoptEarlierSave(const std::string& dataDir);

// The folder of the running program (from /proc/self/exe); empty where that is unknown.
std::string ExecutableDir();

// The main scene: share/dockhop/scenes/MainGame.json beside the program's bin folder (the
// install, or the build tree's link to data/), else data/scenes/MainGame.json from here.
std::string DefaultSceneFile();

}  // namespace app
