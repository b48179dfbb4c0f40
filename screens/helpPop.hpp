#pragma once
#include "engine/scene/SceneManager.hpp"

namespace screens {
// The how-to-play pop-up: one image; a touch that ends on it closes the pop-up.
engine::SceneModule helpPopModule();
}  // namespace screens
