/*
 * Binds the name of each front-end screen to the module that its factory returns, so that scenes
 * and pop-ups can be opened by string.
 */
#include "screens/registerScreens.hpp"

#include "screens/changeLevel.hpp"
#include "screens/common.hpp"
#include "screens/globalStats.hpp"
#include "screens/helpPop.hpp"
#include "screens/levelSelect.hpp"
#include "screens/levelSelectTransition.hpp"
#include "screens/lvlStats.hpp"
#include "screens/mainMenu.hpp"
#include "screens/showCredits.hpp"
#include "screens/splash.hpp"

namespace screens {

// The names must match those given to gotoScene and showPopup, such as "levelSelect" in the main
// menu. Calling mainMenuModule here also resets the state the menu keeps between visits.
void registerScreens(engine::SceneManager& scenes) {
  scenes.registerModule("mainMenu", mainMenuModule());
  scenes.registerModule("levelSelect", levelSelectModule());
  scenes.registerModule("levelSelectTransition", levelSelectTransitionModule());
  scenes.registerModule("changeLevel", changeLevelModule());
  scenes.registerModule("showCredits", showCreditsModule());
  scenes.registerModule("splash", splashModule());
  scenes.registerModule("lvlStats", lvlStatsModule());
  scenes.registerModule("globalStats", globalStatsModule());
  scenes.registerModule("helpPop", helpPopModule());
}

}  // namespace screens
