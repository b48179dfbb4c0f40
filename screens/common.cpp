/*
 * Gives the screens plain functions over the app's global state and the engine, so that a screen
 * need not reach for either itself. Many calls just forward, while number texts, button presses,
 * alert answers and the level tables have rules of their own. Device services may be absent:
 * alerts and links then report false, and the network view does nothing. Screens share the
 * selected level through a reference into the globals, so a write by one is seen by the next.
 */
#include "screens/common.hpp"

#include <cmath>
#include <cstdio>

#include "app/config.hpp"
#include "app/globals.hpp"
#include "app/network.hpp"
#include "engine/device/Alert.hpp"
#include "engine/device/Device.hpp"
#include "engine/device/GameNetwork.hpp"
#include "engine/particles/Particles.hpp"
#include "engine/sprite/Sprite.hpp"

namespace screens {

double contentW() { return app::globals().contentW; }
double contentH() { return app::globals().contentH; }

// ---- texts --------------------------------------------------------------------------------

std::string numberText(double v) {
  // Whole numbers below 1e15 print in full, without an exponent or decimals; fractions, larger
  // values, infinities and NaN fall through to the general format.
  if (v == std::floor(v) && std::abs(v) < 1e15) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", v);
    // Negative zero would print as "-0", so it is turned into "0".
    return buf[0] == '-' && v == 0 ? std::string("0") : std::string(buf);
  }
  // Fourteen significant digits hide binary noise: 0.1 + 0.2 gives "0.3".
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.14g", v);
  return buf;
}

std::string minutesSeconds(double seconds) {
  // Rounding comes before the split into minutes, so 59.6 becomes 60 and then "1:00"; rounding the
  // seconds alone would give "0:60".
  const long total = static_cast<long>(app::round(seconds));
  const long m = total / 60, s = total % 60;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%ld:%02ld", m, s);
  return buf;
}

std::string countOrDash(double v) { return v == 0 ? "-" : numberText(v); }
std::string timeOrDash(double seconds) { return seconds == 0 ? "-" : minutesSeconds(seconds); }
std::string meanOrDash(double v) { return v == 0 ? "-" : numberText(app::round(v, 2)); }

// ---- buttons ------------------------------------------------------------------------------

void attachPress(const std::shared_ptr<engine::DisplayObject>& button, PressRule rule) {
  // The handler is stored in the button itself, so capturing the shared pointer would make a cycle
  // that keeps the button alive for good.
  engine::DisplayObject* raw = button.get();
  auto active = std::make_shared<bool>(false);
  // The flag sits behind a shared pointer because the lambda is not mutable and copies of the
  // handler must see the same press.
  button->onTouch = [raw, active, rule = std::move(rule)](engine::TouchEvent& e) {
    if (rule.enabled && !rule.enabled()) return true;
    auto& input = engine::Engine::get().input();
    if (e.phase == engine::TouchPhase::Began) {
      raw->setScale(rule.downScale);
      *active = true;
      input.setFocus(raw, e.id);
      return true;
    }
    // Sliding off only changes the scale; the press stays active, so sliding back and letting go
    // still counts as inside.
    if (e.phase == engine::TouchPhase::Moved && *active) {
      raw->setScale(app::ptInsideOnScreen(*raw, e.x, e.y) ? rule.downScale : rule.upScale);
      return true;
    }
    input.setFocus(nullptr, e.id);
    if (rule.restoreOnOther) raw->setScale(rule.upScale);
    if (e.phase == engine::TouchPhase::Ended && *active) {
      *active = false;
      raw->setScale(rule.upScale);
      // Runs for a release outside the button too, so the rule's callback must check its argument.
      // The scale is restored first, and the button is not touched afterwards.
      if (rule.onRelease) rule.onRelease(app::ptInsideOnScreen(*raw, e.x, e.y));
    }
    return true;
  };
}

// ---- sprites ------------------------------------------------------------------------------

namespace {
// Holds sheet and set together, since sprites are made from the set while release and its check go
// to the sheet.
class EngineSheet : public SpriteSheetRef {
 public:
  EngineSheet(engine::SpriteSheetPtr sheet, engine::SpriteSetPtr set)
      : sheet_(std::move(sheet)), set_(std::move(set)) {}
  std::shared_ptr<engine::DisplayObject> newSprite(engine::Group* parent) override {
    return engine::newSprite(parent, set_);
  }
  void release() override { sheet_->release(); }
  bool released() const override { return sheet_->isReleased(); }

 private:
  engine::SpriteSheetPtr sheet_;
  engine::SpriteSetPtr set_;
};
}  // namespace

SheetPtr newSheet(const std::string& path, double frameW, double frameH, int frames,
                  std::vector<SequenceDef> sequences) {
  auto sheet = engine::SpriteSheet::create(path, frameW, frameH, frames);
  auto set = engine::SpriteSet::create(sheet, 1, frames);
  for (const auto& s : sequences) set->addSequence(s.name, s.first, s.count, s.ms, s.loop);
  return std::make_shared<EngineSheet>(sheet, set);
}

// This and the two functions below accept any display object; one that is not an engine sprite is
// ignored, or yields an empty sequence name.
void prepareSprite(engine::DisplayObject& sprite, const std::string& sequence) {
  if (auto* s = dynamic_cast<engine::Sprite*>(&sprite)) s->prepare(sequence);
}
void playSprite(engine::DisplayObject& sprite) {
  if (auto* s = dynamic_cast<engine::Sprite*>(&sprite)) s->play();
}
std::string spriteSequence(const engine::DisplayObject& sprite) {
  if (auto* s = dynamic_cast<const engine::Sprite*>(&sprite)) return s->sequence();
  return {};
}

// ---- game services ------------------------------------------------------------------------

engine::SceneManager& scenes() { return app::scenes(); }
// Returns a reference, so callers can assign the level through it.
int& selectedLvl() { return app::globals().selectedLvl; }

void playSound(const std::string& key, engine::PlayOptions options) {
  app::playSound(key, std::move(options));
}
void stopAudio(int channel) { app::stopAudio(channel); }
void setMasterVolume(double v) { app::setMasterVolume(v); }

engine::DisplayObject* loading() { return app::globals().loading.get(); }

std::shared_ptr<engine::Text> newScaledText(engine::Group* parent, const std::string& text, double x,
                                            double y, const std::string& font, double size) {
  auto t = app::newScaledText(text, x, y, font, size, parent);
  t->setFillColor(engine::Color::rgb255(0, 0, 0));
  return t;
}

bool isAndroid() { return app::globals().isAndroid(); }
// A content scale below 1 means more than one screen pixel per content unit: 0.5 gives two.
bool highDensity() {
  auto& d = engine::display();
  return d.contentScaleX() < 1 || d.contentScaleY() < 1;
}

bool showAlert(const std::string& title, const std::string& text, const std::vector<std::string>& buttons,
               std::function<void(std::optional<int>)> onAnswer) {
  // On false here onAnswer is never called, so the caller must carry on by itself, as changeLevel
  // does by going straight to play.
  auto* alerts = app::globals().alerts;
  if (!alerts) {
    consoleLine("No alerts: " + title + " " + text);
    return false;
  }
  return alerts->showAlert(title, text, buttons, [onAnswer = std::move(onAnswer)](int index) {
    if (!onAnswer) return;
    // Button indexes arrive from 1 and are passed on from 0, so the third button gives 2; anything
    // below 1 means closed without a choice.
    if (index >= 1)
      onAnswer(index - 1);
    else
      onAnswer(std::nullopt);
  });
}
bool alertOpen() {
  auto* alerts = app::globals().alerts;
  return alerts && alerts->isAlertOpen();
}

bool openURL(const std::string& url) {
  // False covers both a missing device and a failed open, which lets the review prompt try its web
  // address next.
  auto* device = app::globals().device;
  return device && device->openURL(url);
}

bool loggedIntoGC() { return app::globals().loggedIntoGC; }
void showNetworkView(const std::string& view) {
  if (auto* n = app::globals().network) n->show(view);
}
bool achievementReported(const std::string& id) { return app::setContains(app::globals().achievements, id); }

// The game's one reporting rule (login, set and pending checks) lives in the app.
void unlockAchievement(const std::string& id) { app::reportAchievement(id); }
void unlockAchievementShort(const std::string& id) { app::reportAchievementBare(id); }
std::string youreAwesomeId() { return app::config().achievementIds.youreAwesome; }

void particlesCleanUp() { engine::Particles::get().cleanUp(); }

void quitGame() { app::quitGame(); }

void consoleLine(const std::string& line) { app::console(line); }

// Levels 12, 13, 24 and 25 give stages 1, 2, 2 and 3. The result stays within 1 to 3 for any
// input, and catTypeOf relies on that for its array index.
int stageOf(int level) { return level < 13 ? 1 : level <= 24 ? 2 : 3; }
int catTypeOf(int level) {
  static const int kCat[3] = {2, 3, 1};
  // Level 25 gives stage 3, index 2 and so cat type 1, the same value the stage 3 level files set
  // by hand.
  return kCat[stageOf(level) - 1];
}

}  // namespace screens
