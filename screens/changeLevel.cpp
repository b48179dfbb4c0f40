#include "screens/changeLevel.hpp"

#include "screens/common.hpp"
#include "screens/levelSelectTransition.hpp"

namespace screens {

ReviewAddress reviewAddress(bool android, const Edition& ed) {
  if (android && !ed.amazon)
    return {"market://details?id=" + ed.storePackage,
            "https://" + ed.googlePlayWebHost + "/store/apps/details?id=" + ed.storePackage};
  if (android) {
    const std::string page = "http://" + ed.amazonHost + "/gp/mas/dl/android?p=" + ed.storePackage;
    return {page, "https://" + ed.amazonHost + "/gp/mas/dl/android?p=" + ed.storePackage};
  }
  const std::string path = "/WebObjects/MZStore.woa/wa/viewContentsUserReviews?type=Purple+Software&id=" + ed.iosAppId;
  return {"itms-apps://" + ed.iosStoreHost + path, "https://" + ed.iosStoreHost + path};
}

namespace {

void goToPlay(engine::Effect effect) {
  fileTimer(engine::performWithDelay(1500, [effect](const engine::TimerEvent&) {
    consoleLine("HERE");
    scenes().gotoScene("playGame", effect);
  }));
}

void onReviewAnswer(std::optional<int> answer) {
  // 0 "Sure!", 1 "Not Now", 2 "Never"; closed without a button counts as "Not Now".
  const int a = answer.value_or(1);
  if (a == 0 || a == 2) {
    if (db().isOpen()) db().exec("UPDATE system SET rate = 1");
  }
  if (a == 0) {
    const ReviewAddress addr = reviewAddress(isAndroid(), edition());
    if (!openURL(addr.store) && addr.web != addr.store) openURL(addr.web);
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

  bool mayShow = true;
  for (const auto& row : db().query("SELECT rate FROM system")) mayShow = row.asInt("rate") != 1;

  if ((level == 13 || level == 25) && mayShow && edition().rateLink) {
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
