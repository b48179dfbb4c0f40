/*
 * Shows a card for the selected level's stage on a dark background for 1.5 seconds, then moves on
 * to the level selection.
 */
#include "screens/levelSelectTransition.hpp"

#include "screens/common.hpp"

namespace screens {

void addStageCard(engine::Group& group, int level) {
  auto& d = engine::display();
  // At 400 x 600 and centred, the rectangle reaches 40 units past the content's sides and 60 past
  // its top and bottom.
  auto dark = d.newRect(&group, 0, 0, 400, 600);
  dark->name = "cardBackground";
  dark->setPosition(contentW() / 2, contentH() / 2);
  dark->setFillColor(engine::Color::rgb255(41, 41, 41));
  std::shared_ptr<engine::Image> card;
  switch (stageOf(level)) {
    case 1: card = d.newImage(&group, "Sprites/MenuAndBtns/LoadingStage1.png", 129, 77); break;
    case 2: card = d.newImage(&group, "Sprites/MenuAndBtns/LoadingStage2.png", 126, 97); break;
    default: card = d.newImage(&group, "Sprites/MenuAndBtns/LoadingStage3.png", 126, 97); break;
  }
  card->name = "card";
  card->setPosition(contentW() / 2, contentH() / 2);
}

namespace {
engine::GroupPtr create(const engine::SceneParams&) {
  // The cancelling has to come before newTimer below, or it would stop the very timer that leaves
  // this scene.
  cancelAllTimers();
  cancelAllTransitions();
  auto group = engine::display().newGroup();
  group->name = "levelSelectTransition";
  addStageCard(*group, selectedLvl());
  // The play scene has already stopped the audio; the card leaves it alone.
  newTimer(1500, [](const engine::TimerEvent&) { scenes().gotoScene("levelSelect"); });
  return group;
}
}  // namespace

engine::SceneModule levelSelectTransitionModule() { return {create, nullptr}; }

}  // namespace screens
