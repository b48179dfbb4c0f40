/*
 * Builds the pop-up of totals and clears the player's progress on request. create() lays out two
 * pages in one group, the totals visible and the credits hidden; a touch that ends on the totals
 * image removes that page and reveals the credits, and one on the credits image closes the pop-up.
 * The kTotals table gives each text its place and, by the same index, the database column summed
 * into it. The reset button only opens an alert; the clearing happens in the handler of its
 * answer.
 */
#include "screens/globalStats.hpp"

#include "app/config.hpp"
#include "app/globals.hpp"
#include "screens/common.hpp"

namespace screens {

bool resetProgress() { return app::db().resetProgress(); }

namespace {

struct Total {
  const char* name;  // the total's name on the page
  app::LevelColumn column;
  double rightX;   // eighths of the width
  double centreY;  // fifteenths of the height
  const char* suffix;
};
// On the 320 x 480 layout the posters text ends at x 320 / 8 * 7 = 280 and sits at y 480 / 15 * 5
// = 160. Its suffix of 108 is 36 levels with up to 3 posters each.
const Total kTotals[] = {
    {"total_score", app::LevelColumn::HighScore, 7, 3.8, ""},
    {"posters", app::LevelColumn::NumPosters, 7, 5, "/108"},
    {"animal_control", app::LevelColumn::AnimalControl, 3.8, 9.1, ""},
    {"cat_lady", app::LevelColumn::CatLady, 3.8, 10.7, ""},
    {"electricity", app::LevelColumn::Electricity, 7, 9.1, ""},
    {"splat", app::LevelColumn::Splat, 7, 10.7, ""},
};

std::shared_ptr<engine::Text> blackText(engine::Group& g, const std::string& s, double x, double y,
                                        double size) {
  auto t = newScaledText(&g, s, x, y, "Helvetica", size);
  t->setFillColor(engine::Color::rgb255(0, 0, 0));
  return t;
}

void onResetAnswer(std::optional<int> answer) {
  if (answer != 0) return;  // "NO", or closed: nothing changes
  if (!resetProgress()) consoleLine("The reset of progress failed; nothing was changed");
  selectedLvl() = 1;
  scenes().hidePopup();
}

engine::GroupPtr create(const engine::SceneParams&) {
  const double W = contentW(), H = contentH();
  auto& d = engine::display();
  auto group = d.newGroup();
  group->name = "globalStats";

  auto statsPage = d.newGroup(group.get());
  statsPage->name = "statsPage";
  auto statsImage = d.newImage(statsPage.get(), "Sprites/MenuAndBtns/GlblStat.png", 312, 444);
  statsImage->name = "GlblStats";
  statsImage->setPosition(W / 2, H / 2);
  auto reset = d.newImage(statsPage.get(), "Sprites/MenuAndBtns/BtnReset.png", 56, 57);
  reset->name = "reset";
  reset->setPosition(W / 6, H * 0.85);
  std::vector<std::shared_ptr<engine::Text>> totals;
  for (const Total& t : kTotals) {
    auto text = blackText(*statsPage, "", W / 8 * t.rightX, H / 15 * t.centreY, 25);
    text->name = t.name;
    // From here on the position means the right edge, so numbers of different lengths line up.
    text->setReferencePoint(engine::RefPoint::CenterRight);
    text->setPosition(W / 8 * t.rightX, H / 15 * t.centreY);
    totals.push_back(text);
  }

  auto creditsPage = d.newGroup(group.get());
  creditsPage->name = "creditsPage";
  creditsPage->setVisible(false);
  auto creditsImage = d.newImage(creditsPage.get(), "Sprites/MenuAndBtns/TabCredits.png", 312, 444);
  creditsImage->name = "Credits";
  creditsImage->setPosition(W / 2, H / 2);
  auto header = d.newImage(creditsPage.get(), "Sprites/MenuAndBtns/WebHeader.png", 306, 72);
  header->setPosition(W / 2, H / 15 * 3);
  header->setScale(0.9);
  const app::Config& cfg = app::config();
  blackText(*creditsPage, cfg.websiteUrl, W / 2, H / 15 * 7.6, 14);
  blackText(*creditsPage, "Vorlask Studios is:", W / 2, H / 15 * 8.6, 14);
  blackText(*creditsPage, cfg.teamMember1, W / 2, H / 15 * 9.4, 14);
  blackText(*creditsPage, cfg.teamMember2, W / 2, H / 15 * 9.8, 14);

  app::ProgressDb& progress = app::db();
  if (progress.isOpen()) {
    for (size_t i = 0; i < totals.size(); ++i) {
      const Total& t = kTotals[i];
      const auto sum = progress.sumLevels(t.column);
      // A sum that could not be had leaves the text empty instead of showing a 0.
      if (!sum) continue;
      totals[i]->setText(numberText(*sum) + t.suffix);
      // The new text has another width, so the right edge is set again.
      totals[i]->setPosition(W / 8 * t.rightX, H / 15 * t.centreY);
    }
  }

  // The handlers live in images that these pages own; a strong pointer to the page would form a
  // cycle and keep it alive.
  std::weak_ptr<engine::Group> statsWeak = statsPage, creditsWeak = creditsPage;
  statsImage->onTouch = [statsWeak, creditsWeak](engine::TouchEvent& e) {
    if (e.phase != engine::TouchPhase::Ended) return true;
    playSound("button");
    if (auto s = statsWeak.lock()) s->removeSelf();
    if (auto c = creditsWeak.lock()) c->setVisible(true);
    return true;
  };
  creditsImage->onTouch = [](engine::TouchEvent& e) {
    if (e.phase != engine::TouchPhase::Ended) return true;
    playSound("button");
    scenes().hidePopup();
    return true;
  };

  PressRule rule;
  // After a cancelled touch the button stays scaled down.
  rule.restoreOnOther = false;
  rule.onRelease = [](bool inside) {
    playSound("button");
    if (inside)
      showAlert("Tumbix!", "Are you sure you want to reset the game?  This will clear all progress",
                {"YES", "NO"}, onResetAnswer);
  };
  attachPress(reset, rule);
  return group;
}
}  // namespace

engine::SceneModule globalStatsModule() { return {create, nullptr}; }

}  // namespace screens
