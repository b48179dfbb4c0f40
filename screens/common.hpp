#pragma once
// What every front-end screen shares: the layout size, number and time texts, the button press
// rule, and the few game services the screens reach (sounds, the stashes, the shared loading
// image, alerts, addresses, the game network); progress goes through app::db().

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/globals.hpp"
#include "engine/Engine.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/display/Shapes.hpp"
#include "engine/scene/SceneManager.hpp"

namespace screens {

// ---- layout -------------------------------------------------------------------------------

// The visible content width and height (320 x 480).
double contentW();
double contentH();

// ---- texts --------------------------------------------------------------------------------

// A number in its shortest form: a whole number without a fraction, anything else with up to
// 14 significant digits.
std::string numberText(double v);
// Seconds as m:ss (rounded half up to whole seconds first): 5 -> 0:05, 59.7 -> 1:00.
std::string minutesSeconds(double seconds);
// The statistics texts: "-" for 0, else the number / the time / the mean rounded to 2 places.
std::string countOrDash(double v);
std::string timeOrDash(double seconds);
std::string meanOrDash(double v);

// ---- buttons ------------------------------------------------------------------------------

// The shared press rule: a touch that begins on the button scales it down and takes the focus;
// a move shows whether the finger is still on it; an end while pressed restores the scale and
// reports whether it ended inside. `restoreOnOther` also restores the scale on a cancel (some
// buttons stay pressed-looking after a cancelled touch). `enabled` is asked first on every event.
struct PressRule {
  double downScale = 0.95;
  double upScale = 1.0;
  bool restoreOnOther = true;
  std::function<bool()> enabled;
  std::function<void(bool inside)> onRelease;
};
void attachPress(const std::shared_ptr<engine::DisplayObject>& button, PressRule rule);

// ---- sprites ------------------------------------------------------------------------------

// A named sequence of a sheet: first frame (1-based), frame count, one pass in ms, and the loop
// count (0 endless, n passes, -1 forward and back once, -2 forward and back endlessly).
struct SequenceDef {
  std::string name;
  int first = 1, count = 1;
  double ms = 100;
  int loop = 1;
};
// A sheet of uniform frames with its sequences. Releasing it removes its live sprites.
class SpriteSheetRef {
 public:
  virtual ~SpriteSheetRef() = default;
  virtual std::shared_ptr<engine::DisplayObject> newSprite(engine::Group* parent) = 0;
  virtual void release() = 0;
  virtual bool released() const = 0;
};
using SheetPtr = std::shared_ptr<SpriteSheetRef>;
SheetPtr newSheet(const std::string& path, double frameW, double frameH, int frames,
                  std::vector<SequenceDef> sequences);
void prepareSprite(engine::DisplayObject& sprite, const std::string& sequence);
void playSprite(engine::DisplayObject& sprite);
std::string spriteSequence(const engine::DisplayObject& sprite);

// ---- game services ------------------------------------------------------------------------

engine::SceneManager& scenes();
int& selectedLvl();

void playSound(const std::string& key, engine::PlayOptions options = {});
void stopAudio(int channel = 0);
void setMasterVolume(double v);

// The shared stashes: the game's own timer and tween starters file what they start (filing
// replaces the handle held; cancelling stops only the one held).
using app::cancelAllTimers;
using app::cancelAllTransitions;
using app::newTimer;
using app::newTransition;

// The shared "Loading" image above every scene (may be absent in a bare test set-up).
engine::DisplayObject* loading();

// Text through the shared constructor (black, Helvetica unless told), in `parent`.
std::shared_ptr<engine::Text> newScaledText(engine::Group* parent, const std::string& text, double x,
                                            double y, const std::string& font = "Helvetica",
                                            double size = 16);

bool isAndroid();
bool highDensity();

// A native alert. The engine numbers its answers from 1 (0: closed without a button, by the back
// key); this wrapper hands the screens the 0-based index of the button touched, so that
// buttons[*answer] is the one chosen, or nullopt when it was closed without a button. An alert
// is never opened over another: false (and no answer ever) when one is already open.
bool showAlert(const std::string& title, const std::string& text, const std::vector<std::string>& buttons,
               std::function<void(std::optional<int>)> onAnswer);
bool alertOpen();
// Opens a web or store address; false when the device could not.
bool openURL(const std::string& url);

// The game network.
bool loggedIntoGC();
void showNetworkView(const std::string& view);  // "leaderboards" or "achievements"
bool achievementReported(const std::string& id);
// The full request, with the completion banner; a reply with data marks it reported.
void unlockAchievement(const std::string& id);
// The short request with the bare identifier and no listener.
void unlockAchievementShort(const std::string& id);
std::string youreAwesomeId();

// The particle facility's global clean-up.
void particlesCleanUp();
// Closes the database and ends the application.
void quitGame();
// A console line.
void consoleLine(const std::string& line);

// The stage a level belongs to: 1 for levels 1-12, 2 for 13-24, 3 above (37 included).
int stageOf(int level);
// The cat type of a level's stage: 2, 3, 1.
int catTypeOf(int level);

}  // namespace screens
