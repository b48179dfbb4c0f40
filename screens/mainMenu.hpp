#pragma once
#include "engine/scene/SceneManager.hpp"

namespace screens {
// The home screen: a room with a window onto the street, the play button to level selection,
// help, the global statistics, sound, web links and the game network (or, on Android, exit).
engine::SceneModule mainMenuModule();
}  // namespace screens
