#include "screens/showCredits.hpp"

#include "screens/common.hpp"

namespace screens {

namespace {
engine::GroupPtr create(const engine::SceneParams&) {
  cancelAllTimers();
  cancelAllTransitions();
  engine::PlayOptions theme;
  theme.channel = 1;
  theme.loops = -1;
  theme.fadeInMs = 3000;
  playSound("tumbix", theme);

  auto& d = engine::display();
  auto group = d.newGroup();
  group->name = "showCredits";
  auto image = d.newImage(group.get(), "Sprites/MenuAndBtns/EndImage.png", 385, 600);
  image->name = "EndImage";
  image->setPosition(contentW() / 2, contentH() / 2 + 20);
  image->onTouch = [](engine::TouchEvent& e) {
    if (e.phase != engine::TouchPhase::Ended) return true;
    // Each touch replaces the change the touch before it asked for: quick taps give one change.
    cancelAllTimers();
    cancelAllTransitions();
    newTimer(100, [](const engine::TimerEvent&) { scenes().gotoScene("mainMenu"); });
    return true;
  };
  return group;
}
}  // namespace

// The credits stop no sound when they are left.
engine::SceneModule showCreditsModule() {
  return {create, [] {}};
}

}  // namespace screens
