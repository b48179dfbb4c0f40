#pragma once
#include "engine/scene/SceneManager.hpp"

namespace screens {
// The totals over all levels, with the reset of progress; a touch turns to the credits page and
// a touch there closes the pop-up.
engine::SceneModule globalStatsModule();
// Clears all progress in one transaction: every level locked but the first, every statistic 0,
// the review prompt allowed again. Names, target times and the sound setting stay.
bool resetProgress();
}  // namespace screens
