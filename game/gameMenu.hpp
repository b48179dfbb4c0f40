#pragma once
// The two overlays of the play scene: the in-game menu (HUD poster, score, restart button, the
// pause overlay, the title stamp of a lost attempt and the white flash around resets) and the
// level-won screen. The sound, info and help buttons of the pause overlay act here; every other
// button is only built here and armed by the play scene, which also shows, fades and animates
// the parts of both overlays.
//
// The module is loaded by the play scene ("gameMenu" in the app's module registry) and unloaded
// when the scene is left, so each visit makes a fresh HUD poster sheet.

#include <memory>
#include <string>

#include "engine/display/Shapes.hpp"
#include "engine/sprite/Sprite.hpp"

namespace game {

// A button image: the scene it leads to (or "info", "help"; empty when none), and the marks of
// a touch in progress.
class MenuButton : public engine::Image {
 public:
  using engine::Image::Image;
  std::string scene;
  bool active = false;   // a touch that began on it is in progress
  bool isFocus = false;  // info and help: holding the touch focus
};
using MenuButtonPtr = std::shared_ptr<MenuButton>;

// The in-game menu group, children bottom to top: pauseGroup, UIPoster, txtbg, timer_txt,
// restart, tumbix, flash.
class MenuGroup : public engine::Group {
 public:
  engine::GroupPtr pauseGroup;               // the pause overlay, at alpha 0 until shown
  std::shared_ptr<engine::Image> pause_txt;  // "Paused", under the overlay's buttons
  engine::SpritePtr UIPoster;
  std::shared_ptr<engine::Rect> txtbg;
  std::shared_ptr<engine::Text> timer_txt;
  MenuButtonPtr restart;
  std::shared_ptr<engine::Image> tumbix;  // the title stamp of a lost attempt
  std::shared_ptr<engine::Rect> flash;
  MenuButtonPtr exit, soundOn, soundOff, info, help;
  bool moving = false;
  bool paused = false;
};
using MenuGroupPtr = std::shared_ptr<MenuGroup>;

// The level-won screen, children bottom to top; every part starts hidden.
class WinScreen : public engine::Group {
 public:
  std::shared_ptr<engine::Image> win;
  std::shared_ptr<engine::Image> tabScore;
  std::shared_ptr<engine::Text> scoreText;
  std::shared_ptr<engine::Text> levelName;
  engine::SpritePtr WinPoster;
  MenuButtonPtr next;
  MenuButtonPtr levelSel;
};
using WinScreenPtr = std::shared_ptr<WinScreen>;

// The poster sequence for a cat type (1 to 3) and a poster count (0 to 3): "cat" + t + p.
std::string posterSequence(int catType, int posters);
// The frame of either poster sheet that sequence shows: (t - 1) * 4 + p + 1.
int posterFrame(int catType, int posters);

// The win poster sheet of the last win screen, until cleanWin.
extern engine::SpriteSheetPtr MCPWinSheet;

class GameMenuModule {
 public:
  // Loading the module makes the HUD poster sheet.
  GameMenuModule();
  ~GameMenuModule();
  GameMenuModule(const GameMenuModule&) = delete;
  GameMenuModule& operator=(const GameMenuModule&) = delete;

  // The menu with the listeners of its sound, info and help buttons; the caller inserts it
  // above the level and the sky.
  MenuGroupPtr newMenu();
  // The win screen, without listeners; the caller places it, fills it and arms its buttons.
  WinScreenPtr newWin();
  // Releases the HUD poster sheet (and its sprites), if still held.
  void cleanMenu();
  // Releases the win poster sheet in MCPWinSheet (and its sprite), if any, and clears it.
  void cleanWin();

  const engine::SpriteSheetPtr& hudSheet() const { return hudSheet_; }

 private:
  engine::SpriteSheetPtr hudSheet_;
};

// The loaded module (loading it on first use), and its name in the module registry.
inline constexpr const char* kGameMenuModule = "gameMenu";
GameMenuModule& gameMenu();

}  // namespace game
