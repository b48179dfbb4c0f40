#pragma once
#include "engine/scene/SceneManager.hpp"

namespace screens {
// The loading card on the way from play back to level selection.
engine::SceneModule levelSelectTransitionModule();
// The dark background and the card of the stage of `level`, as both loading cards show them.
void addStageCard(engine::Group& group, int level);
}  // namespace screens
