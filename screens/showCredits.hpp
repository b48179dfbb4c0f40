#pragma once
#include "engine/scene/SceneManager.hpp"

namespace screens {
// The end image with the theme music; a touch returns to the main menu.
engine::SceneModule showCreditsModule();
}  // namespace screens
