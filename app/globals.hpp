#pragma once
// What start-up leaves for every scene and library module: the screen size, the chosen level,
// the sound bank, the progress database, the two shared stashes, the achievement set, the
// game-network flag and the shared "loading" image, with the helpers every module uses.

#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>

#include "app/progressDb.hpp"
#include "app/sounds.hpp"
#include "engine/Engine.hpp"
#include "engine/display/Shapes.hpp"

namespace engine {
class Audio;
class SceneManager;
class Device;
class AlertOverlay;
class GameNetwork;
}  // namespace engine

namespace app {

// A stash keeps the one handle filed last: filing replaces it (the earlier timer or tween runs
// on, out of reach), cancelling stops it and leaves it filed.
struct TimerStash {
  engine::TimerHandle newTimer;
};
struct TransitionStash {
  engine::TweenHandle newTransition;
};

using KeySet = std::set<std::string>;

struct Globals {
  // The visible content size (the game's _W and _H; C++ reserves those spellings).
  double contentW = 320;
  double contentH = 480;
  // 0 before any choice, 1 to 36 for a level, 37 after the next button on level 36.
  int selectedLvl = 0;

  TimerStash timerStash;
  TransitionStash transitionStash;

  // Identifiers already reported to the game network, and those asked for and not yet answered.
  KeySet achievements;
  KeySet pendingAchievements;
  bool loggedIntoGC = false;

  // Shared "loading" notice above every scene; hidden at start.
  std::shared_ptr<engine::Image> loading;
  // The group every scene and pop-up lives in.
  engine::GroupPtr root;

  // The platform the game runs as: "iPhone OS" or "Android", environment "device" or "simulator".
  std::string platformName = "iPhone OS";
  std::string environment = "device";
  bool isAndroid() const { return platformName == "Android"; }
  bool isIOS() const { return platformName == "iPhone OS"; }

  // Owned facilities (destroyed in reverse order: scenes first).
  std::unique_ptr<engine::Audio> audio;
  ProgressDb db;
  SoundBank sounds;
  engine::Device* device = nullptr;        // owned by the Game
  engine::AlertOverlay* alerts = nullptr;  // owned by the Game
  engine::GameNetwork* network = nullptr;  // owned by the Game
  std::unique_ptr<engine::SceneManager> scenes;
};

// The running game's globals.
Globals& globals();
// Drops everything start-up made (scenes first); the next start begins afresh.
void resetGlobals();

// Shortcuts.
engine::SceneManager& scenes();
ProgressDb& db();

// Closes the progress database and ends the game (the exit event on a device, the main menu's
// exit confirmation).
void quitGame();

// ---- stashes --------------------------------------------------------------------------------

// Starts a plain engine timer and files it in the stash (the global one unless told).
engine::TimerHandle newTimer(double delayMs, engine::TimerFn fn, int iterations = 1);
engine::TimerHandle newTimer(TimerStash& stash, double delayMs, engine::TimerFn fn, int iterations = 1);
// Starts a plain tween and files it likewise.
engine::TweenHandle newTransition(const std::shared_ptr<engine::DisplayObject>& obj, engine::TweenParams p);
engine::TweenHandle newTransition(TransitionStash& stash, const std::shared_ptr<engine::DisplayObject>& obj,
                                  engine::TweenParams p);
// Files a handle started elsewhere.
void fileTimer(engine::TimerHandle h, TimerStash& stash);
void fileTimer(engine::TimerHandle h);
void fileTransition(engine::TweenHandle h, TransitionStash& stash);
void fileTransition(engine::TweenHandle h);

// Cancels the handle the stash holds (the global stash unless told); the stash keeps it.
void cancelAllTimers();
void cancelAllTimers(TimerStash& stash);
void cancelAllTransitions();
void cancelAllTransitions(TransitionStash& stash);

// ---- sets -----------------------------------------------------------------------------------

void addToSet(KeySet& set, const std::string& key);
void removeFromSet(KeySet& set, const std::string& key);
bool setContains(const KeySet& set, const std::string& key);

// ---- small helpers --------------------------------------------------------------------------

// Whether (x, y), in the object's parent's coordinates, lies within the object's own unscaled
// width and height around its position, edges included.
bool ptInside(const engine::DisplayObject& obj, double x, double y);
// The same for a point on the screen (content coordinates, as touches give them), taken into the
// object's parent first: buttons in moved or scaled groups test where they are shown.
bool ptInsideOnScreen(const engine::DisplayObject& obj, double contentX, double contentY);

// Rounds half up to `decimals` places: 12.125 -> 12.13, 2.5 -> 3, -1.5 -> -1.
double round(double x, int decimals = 0);

// The one text constructor of the game. The text is drawn at size x render factor (1, or
// 1 / content scale on a screen with more pixels than the content area) and scaled by
// 1 / render factor, so it shows at its size, sharp, on every screen.
std::shared_ptr<engine::Text> newScaledText(const std::string& text = "", double x = 0, double y = 0,
                                            const std::string& font = "Helvetica", double size = 16,
                                            engine::Group* parent = nullptr);

// ---- library modules ------------------------------------------------------------------------

// Library modules that are loaded and unloaded by name ("loadLevels", "cat", "gameMenu",
// "physics"). A module is an object whose constructor is its load-time code: require() makes it
// on first need, unrequire() destroys it so that the next require() runs that code afresh.
class ModuleRegistry {
 public:
  // Loads the module with `make` (any callable returning std::shared_ptr<T>, or a pointer to
  // something derived from T) unless it is already loaded. T needs no default constructor.
  template <class T, class Make>
  requires std::is_convertible_v<std::invoke_result_t<Make&>, std::shared_ptr<T>> T& require(
      const std::string& name, Make&& make) {
    auto it = modules_.find(name);
    if (it == modules_.end() || it->second.type != std::type_index(typeid(T))) {
      std::shared_ptr<T> object = make();
      if (!object) throw std::logic_error("module \"" + name + "\" was not made");
      it = modules_.insert_or_assign(name, Entry{std::type_index(typeid(T)), std::move(object)}).first;
    }
    return *static_cast<T*>(it->second.object.get());
  }
  // Loads a module that its default constructor makes.
  template <class T>
  requires std::default_initializable<T> T& require(const std::string& name) {
    return require<T>(name, [] { return std::make_shared<T>(); });
  }
  // The loaded module, or null.
  template <class T>
  T* loaded(const std::string& name) const {
    auto it = modules_.find(name);
    if (it == modules_.end() || it->second.type != std::type_index(typeid(T))) return nullptr;
    return static_cast<T*>(it->second.object.get());
  }
  bool isLoaded(const std::string& name) const { return modules_.count(name) != 0; }
  // Forgets the module (destroying it). Always true: the game never looks at the result.
  bool unrequire(const std::string& name);
  void clear() { modules_.clear(); }

 private:
  struct Entry {
    std::type_index type;
    std::shared_ptr<void> object;
  };
  std::map<std::string, Entry> modules_;
};

ModuleRegistry& modules();
bool unrequire(const std::string& name);

// ---- console --------------------------------------------------------------------------------

// One line on the game's console (standard output). Tests may listen.
void console(const std::string& line);
void setConsoleListener(std::function<void(const std::string&)> fn);

}  // namespace app
