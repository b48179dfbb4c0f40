#include "screens/changeLevel.hpp"

#include "app/config.hpp"
#include "app/globals.hpp"
#include "screens/common.hpp"
#include "screens/levelSelectTransition.hpp"

namespace screens {

namespace {

void goToPlay(engine::Effect effect) {
  newTimer(1500, [effect](const engine::TimerEvent&) {
    consoleLine("HERE");
    scenes().gotoScene("playGame", effect);
  });
}

void onReviewAnswer(std::optional<int> answer) {
  // 0 "Sure!", 1 "Not Now", 2 "Never"; closed without a button counts as "Not Now".
  const int a = answer.value_or(1);
  app::ProgressDb& progress = app::db();
  if ((a == 0 || a == 2) && progress.isOpen()) progress.setRate(1);
  if (a == 0) {
    // Should the device have no way to open the store's address, its web page shows the review.
    const app::Config& cfg = app::config();
    if (!openURL(cfg.reviewUrl(isAndroid()))) openURL(cfg.reviewWebUrl(isAndroid()));
  }
  goToPlay(engine::Effect::None);
}

engine::GroupPtr create(const engine::SceneParams&) {
  cancelAllTimers();
  cancelAllTransitions();
  stopAudio();
  auto group = engine::display().newGroup();
  group->name = "changeLevel";
  const int level = selectedLvl();
  addStageCard(*group, level);
  // While the card shows, the level's images load, so that play starts without a stall.
  scenes().warm("playGame");

  // With no row (or no database) the prompt may show.
  const bool mayShow = app::db().rate() != 1;

  if ((level == 13 || level == 25) && mayShow && app::config().rateLink) {
    if (!showAlert("Tumbix!", "Give Tumbix! a 5 Star Review!", {"Sure!", "Not Now", "Never"}, onReviewAnswer))
      goToPlay(engine::Effect::None);  // another alert holds the screen: as "Not Now"
  } else {
    goToPlay(engine::Effect::Fade);
  }
  return group;
}
}  // namespace

engine::SceneModule changeLevelModule() { return {create, nullptr}; }

}  // namespace screens
