#pragma once
#include "engine/scene/SceneManager.hpp"

namespace screens {
// The statistics of the level `selectedLvl`. Opened with "currScreen" = "levelSelect" it has a
// play button leading to the level; opened from the play scene ("playGame") it has none.
engine::SceneModule lvlStatsModule();
}  // namespace screens
