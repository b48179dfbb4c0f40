/*
 * Shows a logo centred on a white rectangle and starts a single timer that moves on to the main
 * menu; no touch handler is set to cut it short.
 */
#include "screens/splash.hpp"

#include "screens/common.hpp"

namespace screens {

namespace {
engine::GroupPtr create(const engine::SceneParams&) {
  auto& d = engine::display();
  auto group = d.newGroup();
  group->name = "splash";
  auto white = d.newRect(group.get(), 0, 0, 400, 600);
  white->setPosition(contentW() / 2, contentH() / 2);
  white->setFillColor(engine::Color::rgb255(255, 255, 255));
  auto logo = d.newImage(group.get(), "KW_logo.png", 550, 430);
  logo->name = "KW_logo";
  // Shows the 550 by 430 image at 330 by 258.
  logo->setScale(0.6);
  logo->setPosition(contentW() / 2, contentH() / 2);
  newTimer(4000, [](const engine::TimerEvent&) { scenes().gotoScene("mainMenu"); });
  return group;
}
}  // namespace

engine::SceneModule splashModule() { return {create, nullptr}; }

}  // namespace screens
