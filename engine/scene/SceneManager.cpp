/*
 * Keeps each scene or pop-up as a record of a group and a scope, and passes scenes through slots:
 * gotoScene() builds into changing_->next, swap() moves that to current_ and the old scene to
 * previous_, and finish() destroys previous_. The last two run from timers after gotoScene() has
 * returned. Together changing_, popup_ and building_ refuse overlapping requests. A pop-up uses no
 * timers: showPopup() builds it and hidePopup() tears it down within the call.
 */
#include "engine/scene/SceneManager.hpp"

#include <cstdio>

namespace engine {

namespace {

// An object does not count as inside itself, which is why build() compares the returned group with
// the holder separately.
bool isInside(const DisplayObject* obj, const Group* ancestor) {
  for (const Group* p = obj ? obj->parent() : nullptr; p; p = p->parent())
    if (p == ancestor) return true;
  return false;
}

}  // namespace

SceneManager::SceneManager(Engine& engine) : engine_(engine) {
  view_ = std::make_shared<Group>();
  view_->name = "sceneView";
  scenes_ = std::make_shared<Group>();
  scenes_->name = "scenes";
  popupLayer_ = std::make_shared<Group>();
  popupLayer_->name = "popupLayer";
  view_->insert(scenes_);
  view_->insert(popupLayer_);

  auto holder = std::make_shared<Group>();
  holder->name = "changeBlocker";
  view_->insert(holder);
  makeBlocker(*holder, Color{0, 0, 0, 0});
  holder->setVisible(false);
  changeBlocker_ = holder;

  const double w = engine_.display().contentWidth(), h = engine_.display().contentHeight();
  fadeRect_ = std::make_shared<Rect>(3 * w, 3 * h);
  fadeRect_->name = "fade";
  fadeRect_->setPosition(w / 2, h / 2);
  fadeRect_->setFillColor(Color{0, 0, 0, 1});
  fadeRect_->setAlpha(0);
  fadeRect_->setVisible(false);
  view_->insert(fadeRect_);
}

SceneManager::~SceneManager() {
  // A change cut short leaves timers whose callbacks hold this object, so they are cancelled here,
  // though only while an engine instance exists.
  if (changing_ && Engine::instance()) {
    for (auto t : changing_->timers) engine_.timers().cancel(t);
    engine_.tweens().cancel(changing_->fade);
  }
  auto end = [](std::unique_ptr<Shown>& s) {
    if (!s) return;
    if (s->holder) s->holder->removeSelf();
    s->scope.reset();
  };
  end(popup_);
  if (changing_) end(changing_->next);
  end(previous_);
  end(current_);
  changing_.reset();
  view_->removeSelf();
}

void SceneManager::registerModule(const std::string& name, SceneModule module) {
  modules_[name] = std::move(module);
}

std::string SceneManager::pendingSceneName() const {
  return changing_ && changing_->next ? changing_->next->name : std::string();
}

Group* SceneManager::currentScene() const { return current_ ? current_->holder.get() : nullptr; }
Scope* SceneManager::currentScope() const { return current_ ? current_->scope.get() : nullptr; }
Group* SceneManager::popup() const { return popup_ ? popup_->holder.get() : nullptr; }

// Centred at three times the content size: 320 x 480 content gets a 960 x 1440 rectangle, reaching
// 320 past each side and 480 past top and bottom.
void SceneManager::makeBlocker(Group& parent, Color fill) {
  // Wider than any letterbox, so no touch slips past at the screen's edges.
  const double w = engine_.display().contentWidth(), h = engine_.display().contentHeight();
  auto r = std::make_shared<Rect>(3 * w, 3 * h);
  r->name = "blocker";
  r->setPosition(w / 2, h / 2);
  r->setFillColor(fill);
  r->onTouch = [](TouchEvent&) { return true; };
  parent.insert(r);
}

std::unique_ptr<SceneManager::Shown> SceneManager::build(const std::string& name, const SceneParams& params,
                                                         Group& into) {
  if (onBuild_) onBuild_(name);
  auto s = std::make_unique<Shown>();
  s->name = name;
  s->holder = std::make_shared<Group>();
  s->holder->name = name;
  s->scope = std::make_unique<Scope>();
  into.insert(s->holder);

  const SceneModule& module = modules_.at(name);
  Group* prevParent = engine_.defaultParent();
  engine_.setDefaultParent(s->holder.get());
  GroupPtr g;
  // Set while module code runs: popup_ is still null during a pop-up's create, so this flag alone
  // refuses a gotoScene() or showPopup() made from there.
  building_ = true;
  if (module.create) {
    Scope::Enter enter(s->scope.get());
    g = module.create(params);
  }
  building_ = false;
  engine_.setDefaultParent(prevParent == &engine_.stage() ? nullptr : prevParent);
  // The default parent may already have put the group in the holder, so only one made elsewhere is
  // inserted. A null result leaves the holder with whatever create put there.
  if (g && !s->holder->isRemoved() && !isInside(g.get(), s->holder.get()) && g.get() != s->holder.get())
    s->holder->insert(g);
  return s;
}

void SceneManager::warm(const std::string& name) {
  auto it = modules_.find(name);
  if (it != modules_.end() && it->second.images) engine_.display().warm(it->second.images());
}

bool SceneManager::gotoScene(const std::string& name, Effect effect, const SceneParams& params) {
  if (changing_ || popup_ || building_) return false;
  if (!hasModule(name)) {
    std::fprintf(stderr, "scene: no scene named \"%s\"\n", name.c_str());
    return false;
  }
  // Set before build(), so isChanging() is already true inside create, while pendingSceneName()
  // stays empty until the built scene is stored in next.
  changing_ = std::make_unique<Change>();
  changing_->effect = effect;
  changeBlocker_->setVisible(true);

  auto next = build(name, params, *scenes_);
  next->holder->setVisible(false);
  engine_.display().warmDrawing(next->holder);
  changing_->next = std::move(next);

  // The change's own timers and tweens belong to no scene: ending the old scene must not stop them.
  Scope::Enter none(nullptr);
  auto& timers = engine_.timers();
  if (effect == Effect::Fade) {
    fadeRect_->setAlpha(0);
    fadeRect_->setVisible(true);
    fadeTo(1, kFadeOutMs);
    // Counted from the request: swapped at 100 ms, fading back in from 200 ms, finished at 400 ms.
    changing_->timers.push_back(timers.performWithDelay(kFadeOutMs, [this](const TimerEvent&) { swap(); }));
    changing_->timers.push_back(timers.performWithDelay(kFadeOutMs + kFadeHoldMs,
                                                        [this](const TimerEvent&) { fadeTo(0, kFadeInMs); }));
    changing_->timers.push_back(timers.performWithDelay(kFadeOutMs + kFadeHoldMs + kFadeInMs,
                                                        [this](const TimerEvent&) { finish(); }));
  } else {
    changing_->timers.push_back(timers.performWithDelay(kNoEffectMs, [this](const TimerEvent&) {
      swap();
      finish();
    }));
  }
  return true;
}

void SceneManager::fadeTo(double alpha, double ms) {
  Scope::Enter none(nullptr);
  engine_.tweens().cancel(changing_->fade);
  TweenParams p;
  p.time = ms;
  p.alpha = alpha;
  changing_->fade = engine_.tweens().to(fadeRect_, p);
}

void SceneManager::swap() {
  if (!changing_ || !changing_->next) return;
  previous_ = std::move(current_);
  // Only hidden for now; finish() destroys it. On the first change there is no old scene and
  // previous_ stays null.
  if (previous_) previous_->holder->setVisible(false);
  current_ = std::move(changing_->next);
  current_->holder->setVisible(true);
  currentName_ = current_->name;
  // Forces full black in case the tween has not reached 1 when this timer fires.
  if (changing_->effect == Effect::Fade) fadeRect_->setAlpha(1);
  makeCurrentScopeCurrent();
}

void SceneManager::finish() {
  if (!changing_) return;
  engine_.tweens().cancel(changing_->fade);
  // Cleared before the old module's clean runs, so a gotoScene() made from there is not refused
  // because of this change.
  changing_.reset();
  fadeRect_->setAlpha(0);
  fadeRect_->setVisible(false);
  changeBlocker_->setVisible(false);
  // The new scene takes touches from now on.
  std::fprintf(stderr, "scene: %s\n", currentName_.c_str());

  auto old = std::move(previous_);
  if (!old) return;
  const std::string oldName = old->name;
  destroy(std::move(old));
  // Going from a scene to itself skips clean: the new instance has already run create, and the
  // clean-up would hit module state it now uses.
  if (oldName != currentName_) {
    auto it = modules_.find(oldName);
    if (it != modules_.end() && it->second.clean) it->second.clean();
  }
  makeCurrentScopeCurrent();
}

void SceneManager::destroy(std::unique_ptr<Shown> s) {
  if (!s) return;
  if (s->holder) s->holder->removeSelf();
  if (s->scope) s->scope->end();
  makeCurrentScopeCurrent();
}

void SceneManager::makeCurrentScopeCurrent() {
  Scope::setCurrent(current_ ? current_->scope.get() : nullptr);
}

bool SceneManager::showPopup(const std::string& name, const SceneParams& params) {
  if (popup_ || changing_ || building_) return false;
  if (!hasModule(name)) {
    std::fprintf(stderr, "scene: no pop-up named \"%s\"\n", name.c_str());
    return false;
  }
  makeBlocker(*popupLayer_, Color{0, 0, 0, 0});
  popupName_ = name;
  popup_ = build(name, params, *popupLayer_);
  std::fprintf(stderr, "scene: %s (pop-up)\n", name.c_str());
  return true;
}

bool SceneManager::hidePopup() {
  if (!popup_) return false;
  // Moved out first, so isPopupOpen() is already false when clean runs and clean may open another
  // pop-up.
  auto p = std::move(popup_);
  const std::string name = std::move(popupName_);
  popupName_.clear();
  // Takes out the blocker along with the pop-up; showPopup() makes a new one each time.
  popupLayer_->removeAll();
  destroy(std::move(p));
  auto it = modules_.find(name);
  if (it != modules_.end() && it->second.clean) it->second.clean();
  return true;
}

}  // namespace engine
