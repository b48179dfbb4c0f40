#pragma once
#include "engine/scene/SceneManager.hpp"

namespace screens {
// The partner's logo on white for 4 seconds, then the main menu.
engine::SceneModule splashModule();
}  // namespace screens
