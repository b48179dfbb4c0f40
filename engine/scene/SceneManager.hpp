#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.hpp"

namespace engine {

// What a scene or pop-up is opened with: named values as text ("currScreen" -> "playGame").
// A module that needs a number parses it; a missing key means the module's default.
using SceneParams = std::map<std::string, std::string>;

// A scene module. `create` builds the scene and returns its group; `clean` (optional) is the
// module-level clean-up run when a scene of another module replaces it. Values a module keeps
// between visits live in the module's own static state, not here.
struct SceneModule {
  std::function<GroupPtr(const SceneParams&)> create;
  std::function<void()> clean;
  // The images a scene of this module about to be built will show (optional): a loading card
  // has them loaded ahead while it is on screen.
  std::function<std::vector<std::string>()> images = {};
};

enum class Effect { None, Fade };

// Shows one scene at a time in its view, changes between scenes and shows one pop-up above the
// current scene.
//
// A change builds the new scene at the request, while the old one is still on screen: during
// `create` the engine's default parent is the new scene's group (objects made without a parent
// join the scene) and the new scene's scope is current (its timers, tweens and frame listeners
// are recorded there). Touches are blocked until the change ends and further requests are
// refused. With Fade the screen goes to black in 100 ms, stays black 100 ms (the scenes swap at
// the start of the black) and comes back in 200 ms; with None the swap happens after 50 ms. When
// the change has ended, the old scene is destroyed (its objects removed, its scope ended) and,
// when its module differs from the new one, the old module's `clean` runs.
//
// The current scene's scope stays current while it is shown, so what its handlers start later
// is also recorded there and ends with the scene. What a scene's own timers, tweens, listeners
// and alert answers start belongs to that scene whatever scene is current when they run
// (Scope::bind): a scene built during a change keeps what they start before it is shown.
class SceneManager {
 public:
  static constexpr double kFadeOutMs = 100;
  static constexpr double kFadeHoldMs = 100;
  static constexpr double kFadeInMs = 200;
  static constexpr double kNoEffectMs = 50;

  explicit SceneManager(Engine& engine);
  ~SceneManager();
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  // The group that holds the scenes, the pop-up and the fade; the app puts it in its root group.
  const GroupPtr& view() const { return view_; }

  // Scenes and pop-ups share one registry. Registering a name again replaces its module.
  void registerModule(const std::string& name, SceneModule module);
  bool hasModule(const std::string& name) const { return modules_.count(name) != 0; }

  // False (and nothing happens) while a change runs, while a pop-up is open, or for an unknown name.
  bool gotoScene(const std::string& name, Effect effect = Effect::Fade, const SceneParams& params = {});
  // Has the display load ahead the images of the scene a loading card leads to.
  void warm(const std::string& name);
  bool isChanging() const { return changing_ != nullptr; }
  // The scene on screen (the new one from the swap on); empty before the first swap.
  const std::string& currentSceneName() const { return currentName_; }
  // The scene a running change leads to (empty when none runs).
  std::string pendingSceneName() const;
  // The current scene's group and scope (null before the first swap).
  Group* currentScene() const;
  Scope* currentScope() const;

  // Builds the pop-up module afresh above the current scene, touches to the scene blocked.
  // Refused while a pop-up is open, during a change, or for an unknown name. The pop-up's scope
  // is current only while it is built; what it starts there ends when it is hidden.
  bool showPopup(const std::string& name, const SceneParams& params = {});
  // Removes the pop-up, ends its scope and runs its module's `clean` if it has one. False when
  // no pop-up is open.
  bool hidePopup();
  bool isPopupOpen() const { return popup_ != nullptr; }
  const std::string& popupName() const { return popupName_; }
  Group* popup() const;

  // Called with the name of every scene and pop-up about to be built, before its module runs.
  void setBuildListener(std::function<void(const std::string& name)> fn) { onBuild_ = std::move(fn); }

 private:
  struct Shown {
    std::string name;
    GroupPtr holder;               // what the view holds: the scene's group and its strays
    std::unique_ptr<Scope> scope;  // what the scene started
  };
  struct Change {
    Effect effect = Effect::None;
    std::unique_ptr<Shown> next;
    std::vector<TimerHandle> timers;
    TweenHandle fade;
  };

  std::unique_ptr<Shown> build(const std::string& name, const SceneParams& params, Group& into);
  void swap();
  void finish();
  void destroy(std::unique_ptr<Shown> s);
  void fadeTo(double alpha, double ms);
  void makeBlocker(Group& parent, Color fill);
  void makeCurrentScopeCurrent();

  Engine& engine_;
  std::map<std::string, SceneModule> modules_;
  GroupPtr view_, scenes_, popupLayer_;
  GroupPtr changeBlocker_;
  std::shared_ptr<Rect> fadeRect_;
  std::unique_ptr<Shown> current_, previous_, popup_;
  std::unique_ptr<Change> changing_;
  std::string currentName_, popupName_;
  bool building_ = false;
  std::function<void(const std::string&)> onBuild_;
};

}  // namespace engine
