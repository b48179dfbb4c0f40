#pragma once
#include "engine/scene/SceneManager.hpp"

namespace screens {
// The loading card on the way to play; before levels 13 and 25 it asks for a store review.
engine::SceneModule changeLevelModule();
}  // namespace screens
