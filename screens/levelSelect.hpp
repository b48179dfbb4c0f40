#pragma once
#include <string>

#include "engine/scene/SceneManager.hpp"

namespace screens {
// The 36 levels on three pages of twelve over a skyline in depth; swiping moves between pages.
engine::SceneModule levelSelectModule();

// Pages, by the stage they show.
enum class Page { Left, Center, Right };
const char* pageName(Page p);
// The page that shows level `level` (0 and 37 included).
Page pageOfLevel(int level);

// What a finished swipe does: the page to settle on, and where it leaves to (empty: stays).
// `travel` is the end x minus the start x; `level36Won` whether the last level has a win.
struct SwipeOutcome {
  Page page;
  std::string leaveTo;
};
SwipeOutcome swipeOutcome(Page shown, double travel, bool level36Won);
}  // namespace screens
