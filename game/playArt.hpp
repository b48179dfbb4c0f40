#pragma once
// The images a visit of the play scene may show, from the start of its intro to its win
// screen: what the loading card before it has loaded ahead.

#include <string>
#include <vector>

namespace game {

// For level 1 to 36: the level's own (the kit's objects, decorations, cat and van), the sky of
// its stage, the HUD, pause overlay, title stamp and win screen, the decor effects and every
// particle image.
std::vector<std::string> playImages(int level);

}  // namespace game
