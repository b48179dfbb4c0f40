#pragma once
#include "engine/scene/SceneManager.hpp"

namespace screens {
// Registers the front-end scenes and pop-ups by name: "mainMenu", "levelSelect",
// "levelSelectTransition", "changeLevel", "showCredits", "splash", and the pop-ups "lvlStats",
// "globalStats", "helpPop". Start-up calls it before the first scene.
void registerScreens(engine::SceneManager& scenes);
}  // namespace screens
