/*
 * Keeps one Globals object for the whole process and supplies the helpers shared around it, from
 * timer and tween stashes to hit tests, scaled text, named modules and console output. Stash
 * functions called without a stash pass the global one to the overload that takes it. The shared
 * objects are function-local statics, built on first use. resetGlobals() restores the defaults in
 * place, so a reference from globals() stays valid across a restart, while pointers to what it
 * owned do not.
 */
#include "app/globals.hpp"

#include <cmath>
#include <cstdio>

#include "engine/audio/Audio.hpp"
#include "engine/scene/SceneManager.hpp"

namespace app {

namespace {
Globals& storage() {
  static Globals g;
  return g;
}
std::function<void(const std::string&)>& consoleListener() {
  static std::function<void(const std::string&)> fn;
  return fn;
}
}  // namespace

Globals& globals() { return storage(); }

void resetGlobals() {
  Globals& g = storage();
  // Scenes first: a scene torn down here may still reach the modules it loaded.
  g.scenes.reset();
  modules().clear();
  // Both are null until start() has made them, as on the very first reset, hence the checks.
  if (g.loading) g.loading->removeSelf();
  if (g.root) g.root->removeSelf();
  // Assignment replaces members in declaration order, audio before scenes, which is the reverse of
  // destruction. That is why the scenes are reset by hand above.
  g = Globals{};
}

// Usable only from the point where start() makes the manager until resetGlobals() drops it; the
// pointer is null otherwise.
engine::SceneManager& scenes() { return *storage().scenes; }
ProgressDb& db() { return storage().db; }

void quitGame() {
  storage().db.close();
  // With no engine instance, only the database is closed.
  if (auto* e = engine::Engine::instance()) e->requestQuit(0);
}

// ---- stashes --------------------------------------------------------------------------------

void fileTimer(engine::TimerHandle h, TimerStash& stash) { stash.newTimer = h; }
void fileTimer(engine::TimerHandle h) { fileTimer(h, storage().timerStash); }
void fileTransition(engine::TweenHandle h, TransitionStash& stash) { stash.newTransition = h; }
void fileTransition(engine::TweenHandle h) { fileTransition(h, storage().transitionStash); }

engine::TimerHandle newTimer(TimerStash& stash, double delayMs, engine::TimerFn fn, int iterations) {
  auto h = engine::performWithDelay(delayMs, std::move(fn), iterations);
  fileTimer(h, stash);
  return h;
}
engine::TimerHandle newTimer(double delayMs, engine::TimerFn fn, int iterations) {
  return newTimer(storage().timerStash, delayMs, std::move(fn), iterations);
}

engine::TweenHandle newTransition(TransitionStash& stash, const std::shared_ptr<engine::DisplayObject>& obj,
                                  engine::TweenParams p) {
  auto h = engine::transitionTo(obj, std::move(p));
  fileTransition(h, stash);
  return h;
}
engine::TweenHandle newTransition(const std::shared_ptr<engine::DisplayObject>& obj, engine::TweenParams p) {
  return newTransition(storage().transitionStash, obj, std::move(p));
}

void cancelAllTimers(TimerStash& stash) {
  // The check lets callers cancel before anything has been filed.
  if (stash.newTimer) engine::cancelTimer(stash.newTimer);
}
void cancelAllTimers() { cancelAllTimers(storage().timerStash); }
void cancelAllTransitions(TransitionStash& stash) {
  if (stash.newTransition) engine::cancelTween(stash.newTransition);
}
void cancelAllTransitions() { cancelAllTransitions(storage().transitionStash); }

// ---- sets -----------------------------------------------------------------------------------

void addToSet(KeySet& set, const std::string& key) { set.insert(key); }
void removeFromSet(KeySet& set, const std::string& key) { set.erase(key); }
bool setContains(const KeySet& set, const std::string& key) { return set.count(key) != 0; }

// ---- helpers --------------------------------------------------------------------------------

bool ptInside(const engine::DisplayObject& obj, double x, double y) {
  const double w = obj.width(), h = obj.height();
  // Takes the position as the centre: an object 40 x 20 at (100, 50) covers x from 80 to 120 and y
  // from 40 to 60.
  const double left = obj.x() - w / 2, top = obj.y() - h / 2;
  return left <= x && x <= left + w && top <= y && y <= top + h;
}

bool ptInsideOnScreen(const engine::DisplayObject& obj, double contentX, double contentY) {
  const engine::Point p = obj.contentToParent({contentX, contentY});
  return ptInside(obj, p.x, p.y);
}

double round(double x, int decimals) {
  const double m = std::pow(10.0, decimals);
  // For 12.125 and 2 places, m is 100 and floor(1212.5 + 0.5) = 1213 gives 12.13. Negative places
  // round left of the point: 26 with -1 gives floor(2.6 + 0.5) = 3, then 30.
  return std::floor(x * m + 0.5) / m;
}

std::shared_ptr<engine::Text> newScaledText(const std::string& text, double x, double y,
                                            const std::string& font, double size, engine::Group* parent) {
  auto& d = engine::display();
  const double sx = d.contentScaleX(), sy = d.contentScaleY();
  // At a content scale of 0.5 the factor is 2: size 40 is drawn at 80 and then scaled by 0.5, back
  // to 40 on screen.
  const double factor = (sx < 1 || sy < 1) ? 1.0 / sx : 1.0;
  auto t = d.newText(parent, text, 0, 0, font, size * factor);
  t->setScale(1.0 / factor);
  t->setY(y);
  t->setX(x);
  return t;
}

// ---- modules --------------------------------------------------------------------------------

bool ModuleRegistry::unrequire(const std::string& name) {
  // Take the module out first: its destructor may itself unload others.
  auto it = modules_.find(name);
  if (it == modules_.end()) return true;
  auto object = std::move(it->second.object);
  // The iterator is finished with before the module's destructor runs, so a nested unrequire() can
  // change the map freely.
  modules_.erase(it);
  object.reset();
  return true;
}

ModuleRegistry& modules() {
  static ModuleRegistry r;
  return r;
}
bool unrequire(const std::string& name) { return modules().unrequire(name); }

// ---- console --------------------------------------------------------------------------------

void console(const std::string& line) {
  std::fprintf(stdout, "%s\n", line.c_str());
  std::fflush(stdout);
  // The listener gets the line without its newline, after it has been printed and flushed.
  if (auto& fn = consoleListener()) fn(line);
}
void setConsoleListener(std::function<void(const std::string&)> fn) { consoleListener() = std::move(fn); }

}  // namespace app
