/*
 * Builds a group with a single centred image, whose touch handler is the only control the screen
 * has.
 */
#include "screens/helpPop.hpp"

#include "screens/common.hpp"

namespace screens {

namespace {
engine::GroupPtr create(const engine::SceneParams&) {
  auto& d = engine::display();
  auto group = d.newGroup();
  group->name = "helpPop";
  auto image = d.newImage(group.get(), "Sprites/MenuAndBtns/Help1.png", 316, 444);
  image->name = "Help1";
  image->setPosition(contentW() / 2, contentH() / 2);
  image->onTouch = [](engine::TouchEvent& e) {
    // A cancelled touch returns here too, so it neither plays the sound nor closes the pop-up.
    if (e.phase != engine::TouchPhase::Ended) return true;
    playSound("button");
    scenes().hidePopup();
    return true;
  };
  return group;
}
}  // namespace

engine::SceneModule helpPopModule() { return {create, nullptr}; }

}  // namespace screens
