#include "screens/lvlStats.hpp"

#include <functional>

#include "app/globals.hpp"
#include "screens/common.hpp"

namespace screens {

namespace {

using app::LevelColumn;

struct Field {
  LevelColumn column;
  double size;
  // With a width of 320, a rightX of 7 puts the right edge at 280; with a height of 480, a centreY
  // of 2.45 puts the centre at 78.4.
  double rightX;   // in eighths of the width
  double centreY;  // in fifteenths of the height
  std::string (*shown)(double);
};

std::string plainCount(double v) { return numberText(v); }

// In the order they are made; the panel image carries the labels.
const Field kFields[] = {
    {LevelColumn::HighScore, 20, 7, 2.45, countOrDash},
    {LevelColumn::BestTime, 20, 7, 3.3, timeOrDash},
    {LevelColumn::TotalWin, 20, 7, 4.15, plainCount},
    {LevelColumn::AvgTime, 20, 7, 5, timeOrDash},
    {LevelColumn::AvgJumps, 20, 7, 5.85, meanOrDash},
    {LevelColumn::AnimalControl, 25, 3.8, 8.55, countOrDash},
    {LevelColumn::CatLady, 25, 3.8, 10.1, countOrDash},
    {LevelColumn::Electricity, 25, 7, 8.55, countOrDash},
    {LevelColumn::Splat, 25, 7, 10.1, countOrDash},
};
// What the pop-up reads of the level's row (the poster count is read and not shown).
const LevelColumn kRead[] = {LevelColumn::LevelName, LevelColumn::BestTime,    LevelColumn::HighScore,
                             LevelColumn::AvgTime,   LevelColumn::AvgJumps,    LevelColumn::TotalWin,
                             LevelColumn::CatLady,   LevelColumn::Electricity, LevelColumn::AnimalControl,
                             LevelColumn::Splat,     LevelColumn::NumPosters};

// The position is set again once the reference point is the right edge, so rightX means that edge
// whatever point the text was first placed by.
std::shared_ptr<engine::Text> rightAligned(engine::Group& g, double size, double rightX, double centreY) {
  auto t = newScaledText(&g, "", rightX, centreY, "Helvetica", size);
  t->setFillColor(engine::Color::rgb255(0, 0, 0));
  t->setReferencePoint(engine::RefPoint::CenterRight);
  t->setPosition(rightX, centreY);
  return t;
}

// How often a pop-up that could not read its row tries again.
constexpr double kRetryMs = 500;

using Texts = std::vector<std::shared_ptr<engine::Text>>;

// Sets the name and the figures (one for each field, in their order), each placed again at its
// right edge.
void fill(engine::Text& name, const Texts& values, const std::string& nameText,
          const std::function<std::string(const Field&)>& figure) {
  const double W = contentW();
  name.setText(nameText);
  name.setPosition(W / 8 * 7, name.y());
  for (size_t i = 0; i < values.size(); ++i) {
    values[i]->setText(figure(kFields[i]));
    values[i]->setPosition(W / 8 * kFields[i].rightX, values[i]->y());
  }
}

// Reads the row of the chosen level into the texts; false when the statement failed. A level
// without a row leaves the texts as they are.
bool showRow(engine::Text& name, const Texts& values) {
  bool failed = false;
  const auto row = app::db().levelRow(selectedLvl(), kRead, failed);
  if (!row) return !failed;
  fill(name, values, row->asText(std::string(app::columnName(LevelColumn::LevelName))),
       [&](const Field& f) { return f.shown(row->asDouble(std::string(app::columnName(f.column)))); });
  return true;
}

engine::GroupPtr create(const engine::SceneParams& params) {
  const double W = contentW(), H = contentH();
  auto& d = engine::display();
  auto group = d.newGroup();
  group->name = "lvlStats";
  auto it = params.find("currScreen");
  const bool fromPlay = it != params.end() && it->second == "playGame";

  auto panel = d.newImage(group.get(), "Sprites/MenuAndBtns/InGameLvlStat.png", 312, 358);
  panel->name = "panel";
  panel->setPosition(W / 2, H / 2 - 50);
  auto play = d.newImage(group.get(), "Sprites/MenuAndBtns/BtnPlay.png", 207, 128);
  play->name = "play";
  play->setPosition(W / 2, H * 0.87);
  play->setVisible(!fromPlay);

  auto name = rightAligned(*group, 25, W / 8 * 7, H / 15 * 1.35);
  name->name = "level_name";
  Texts values;
  for (const Field& f : kFields) {
    values.push_back(rightAligned(*group, f.size, W / 8 * f.rightX, H / 15 * f.centreY));
    values.back()->name = std::string(app::columnName(f.column));
  }

  if (app::db().isOpen() && !showRow(*name, values) && app::db().conn().lastFailureWasLock()) {
    // Another program holds the file past the screen's wait: the pop-up shows the name it knows
    // and a dash for each figure, and tries again now and then, without waiting, until it reads
    // the row or is closed.
    fill(*name, values, app::db().knownLevelName(selectedLvl()), [](const Field&) { return "-"; });
    std::weak_ptr<engine::Group> alive = group;
    engine::performWithDelay(
        kRetryMs,
        [alive, name, values](const engine::TimerEvent& e) {
          if (alive.expired() || showRow(*name, values) || !app::db().conn().lastFailureWasLock())
            engine::cancelTimer(e.source);
        },
        0);
  }

  panel->onTouch = [](engine::TouchEvent& e) {
    if (e.phase == engine::TouchPhase::Ended) {
      playSound("button");
      scenes().hidePopup();
    }
    return true;
  };
  PressRule rule;
  rule.restoreOnOther = false;
  rule.onRelease = [](bool inside) {
    if (!inside) return;
    playSound("button");
    // The scene manager refuses a change while a pop-up is open: close it first.
    scenes().hidePopup();
    newTimer(100, [](const engine::TimerEvent&) {
      scenes().gotoScene("changeLevel");
      particlesCleanUp();
    });
  };
  attachPress(play, rule);
  // Which level's figures show, for whoever watches the console.
  consoleLine("lvlStats: level " + std::to_string(selectedLvl()));
  return group;
}
}  // namespace

engine::SceneModule lvlStatsModule() { return {create, nullptr}; }

}  // namespace screens
