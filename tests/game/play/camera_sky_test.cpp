// The sky of each stage, the clouds and the skyline, the camera anchors taken from the cat's
// start, the intro's view of the goal, the camera follow, the skyline's parallax and what the
// trajectory preview flies through.

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "LabLevel.hpp"
#include "engine/physics/Physics.hpp"

namespace levels {
LevelRecordPtr level2(LoadLevels& kit);
}

namespace playtest {
namespace {

using engine::TouchPhase;
using levels::ObjType;
using levels::Placement;

// One small level whose size, cat and objects each case sets.
struct Plot {
  int catType = 2;
  double XMax = 800, YMax = 1200, catX = 400, catY = 700;
  std::vector<Placement> fg{{ObjType::Bush5, 150, 1000}}, mg{{ObjType::Ledge, 400, 728}};
};
Plot gPlot;

levels::LevelRecordPtr buildPlot(levels::LoadLevels& kit) {
  return kit.build({.catType = gPlot.catType,
                    .XMax = gPlot.XMax,
                    .YMax = gPlot.YMax,
                    .catX = gPlot.catX,
                    .catY = gPlot.catY,
                    .fg = gPlot.fg,
                    .mg = gPlot.mg});
}

class CameraSky : public LabFixture {
 protected:
  void openPlot(const Plot& plot, int level) {
    gPlot = plot;
    levels::registerLevel(level, buildPlot);
    open(level);
  }
  std::vector<engine::Image*> clouds() const {
    std::vector<engine::Image*> out;
    for (const auto& c : pg().skyGroup->children())
      if (c->name.rfind("Cloud", 0) == 0) out.push_back(static_cast<engine::Image*>(c.get()));
    return out;
  }
  bool skyHas(const std::string& file) const {
    for (const auto& c : pg().skyGroup->children())
      if (auto* img = dynamic_cast<engine::Image*>(c.get());
          img && img->path().find(file) != std::string::npos)
        return true;
    return false;
  }
};

struct StageSky {
  int level;
  const char* backdrop;  // nullptr: none
  const char* skyline;
  double skylineW, skylineH;
  size_t clouds;
};

class SkyOfStage : public CameraSky, public ::testing::WithParamInterface<StageSky> {};

TEST_P(SkyOfStage, BackdropSkylineAndCloudRows) {
  const StageSky& c = GetParam();
  openPlot({}, c.level);
  auto& sky = *pg().skyGroup;
  // The gradient is always the bottom child.
  ASSERT_NE(dynamic_cast<engine::Rect*>(sky.children().front().get()), nullptr);
  EXPECT_EQ(c.backdrop != nullptr, c.backdrop && skyHas(c.backdrop));
  for (const char* f : {"BackgroundStage1", "BackgroundStage2", "Background2", "Background3"}) {
    const bool wanted =
        (c.backdrop && std::string(f) == c.backdrop) || (c.skyline && std::string(f) == c.skyline);
    if (!wanted) {
      EXPECT_FALSE(skyHas(f)) << f;
    }
  }
  if (c.skyline) {
    ASSERT_NE(pg().farBackground, nullptr);
    EXPECT_EQ(sky.children().back(), pg().farBackground);  // in front of the clouds
    EXPECT_DOUBLE_EQ(pg().farBackground->width(), c.skylineW);
    EXPECT_DOUBLE_EQ(pg().farBackground->height(), c.skylineH);
    // Standing on the screen's bottom edge, at the whole-level view's scale 0.9.
    EXPECT_DOUBLE_EQ(pg().farBackground->contentBounds().yMax, 480);
    EXPECT_NEAR(pg().farBackground->xScale(), 0.9, 1e-9);
  } else {
    EXPECT_EQ(pg().farBackground, nullptr);
  }

  auto cl = clouds();
  ASSERT_EQ(cl.size(), c.clouds);
  if (cl.empty()) return;
  // Rows of 2, 3 and 4 clouds at scales 1, 0.8 and 0.6, rows at y 0, 88 and 154 before the jitter
  // (the same on both axes), each cloud 300 x its scale right of the one before, as faint as small.
  const std::vector<std::pair<double, double>> rows = {{1, 0}, {0.8, 88}, {0.6, 154}};
  const int perRow[] = {2, 3, 4};
  size_t k = 0;
  for (int r = 0; r < 3; ++r) {
    const auto [s, rowY] = rows[r];
    for (int i = 0; i < perRow[r]; ++i, ++k) {
      auto* cloud = cl[k];
      EXPECT_EQ(cloud->name, "Cloud" + std::to_string(k));
      EXPECT_NEAR(cloud->xScale(), s, 1e-9) << k;
      EXPECT_NEAR(cloud->alpha(), s, 1e-9) << k;
      EXPECT_LE(std::abs(cloud->y() - rowY), 30 + 1e-9) << k;
      if (i > 0) {
        auto* prev = cl[k - 1];
        EXPECT_NEAR((cloud->x() - cloud->y()) - (prev->x() - prev->y()), 300 * s, 1e-6) << k;
      }
    }
  }
  // The first row starts at x -180; the next rows 250 to 300 left of the screen (drift aside).
  EXPECT_NEAR(cl[0]->x() - cl[0]->y(), -180, 10);
  const double row2 = cl[2]->x() - (cl[2]->y() - 88);
  EXPECT_GE(row2, -300 - 1e-6);
  EXPECT_LE(row2, -250 + 10);

  // They drift right by 0.3 x their scale each frame; past W + 200 a cloud goes back to -250.
  const double x3 = cl[3]->x();
  cl[0]->setX(520 - 0.1);  // 520.2 after this frame
  cl[1]->setX(520 - 0.4);  // 519.9: stays
  ticks(1);
  EXPECT_DOUBLE_EQ(cl[0]->x(), -250);
  EXPECT_NEAR(cl[1]->x(), 519.9, 1e-9);
  EXPECT_NEAR(cl[3]->x(), x3 + 0.3 * 0.8, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Stages, SkyOfStage,
                         ::testing::Values(StageSky{2, "BackgroundStage1", "Background2", 750, 325, 0},
                                           StageSky{13, "BackgroundStage2", "Background3", 540, 419, 9},
                                           StageSky{25, nullptr, nullptr, 0, 0, 9}),
                         [](const auto& info) { return "level" + std::to_string(info.param.level); });

TEST_F(CameraSky, SkylineGrowsAsTheCameraZoomsIn) {
  openPlot({}, kYardLevel);
  EXPECT_NEAR(pg().farBackground->xScale(), 0.9, 1e-9);
  skipIntro();
  ASSERT_NEAR(pg().levelRecord->xScale(), 1, 1e-9);
  EXPECT_NEAR(pg().farBackground->xScale(), 1.05, 1e-9);
  EXPECT_NEAR(pg().farBackground->yScale(), 1.05, 1e-9);
  // Halfway between the whole level (0.4) and 1: 0.9 + 0.15 x 0.3 / 0.6.
  pg().levelRecord->setScale(0.7);
  ticks(1);
  EXPECT_NEAR(pg().farBackground->xScale(), 0.975, 1e-9);
}

// A level no larger than the screen is already shown at scale 1 or more: the skyline keeps
// scale 1 instead of dividing by zero.
TEST_F(CameraSky, SkylineOfALevelNoLargerThanTheScreenKeepsScaleOne) {
  Plot plot;
  plot.XMax = 320;
  plot.YMax = 480;
  plot.catX = 160;
  plot.fg = {{ObjType::Bush5, 100, 400}};
  plot.mg = {{ObjType::Ledge, 160, 428}};
  plot.catY = 400;
  openPlot(plot, kYardLevel);
  ASSERT_DOUBLE_EQ(pg().levelRecord->xScale(), 1);
  for (int i = 0; i < 3; ++i) {
    ticks(1);
    EXPECT_DOUBLE_EQ(pg().farBackground->xScale(), 1);
  }
}

struct AnchorCase {
  const char* what;
  double catX, catY;
  double anchorX, anchorY;
};

class AnchorsFromStart : public CameraSky, public ::testing::WithParamInterface<AnchorCase> {};

// A level of 1600 x 2400 is shown whole at 0.2; near an edge the anchor moves toward it, and the
// intro (here skipped) ends with the cat's start at the anchors.
TEST_P(AnchorsFromStart, NearAnEdgeTheAnchorMovesTowardIt) {
  const AnchorCase& c = GetParam();
  Plot plot;
  plot.XMax = 1600;
  plot.YMax = 2400;
  plot.catX = c.catX;
  plot.catY = c.catY;
  plot.fg = {{ObjType::Bush5, 800, 1200}};
  plot.mg = {{ObjType::Ledge, c.catX, c.catY + 28}};
  openPlot(plot, kYardLevel);
  ASSERT_DOUBLE_EQ(pg().levelRecord->xScale(), 0.2);
  EXPECT_NEAR(pg().cameraAnchorX, c.anchorX, 1e-9) << c.what;
  EXPECT_NEAR(pg().cameraAnchorY, c.anchorY, 1e-9) << c.what;
  skipIntro();
  // (The cat has dropped the last units onto its ledge since, and the camera follows it.)
  const auto at = catOnScreen();
  EXPECT_NEAR(at.x, c.anchorX, 0.01) << c.what;
  EXPECT_NEAR(at.y, c.anchorY, 3.0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, AnchorsFromStart,
    ::testing::Values(AnchorCase{"middle, near the top: y = 400 x 0.2", 800, 400, 160, 80},
                      AnchorCase{"near the right edge: 320 - 100 x 0.2", 1500, 400, 300, 80},
                      AnchorCase{"exactly on every limit keeps W / 2 and H / 4", 800, 600, 160, 120},
                      AnchorCase{"bottom left: 20 from the left, 480 - 100 x 0.2", 100, 2300, 20, 460}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// Level 2's cat starts at (304, 486.5), and the level is shown whole at 0.4: in either play scene
// the anchors are 121.6 and 194.6, and the intro ends with the level's left edge 182.4 off the
// screen.
TEST_F(CameraSky, LevelTwoAnchorsTheCatAtItsStartPoint) {
  levels::registerLevel(2, levels::level2);
  for (const char* name : {game::kPlayGameScene, game::kPlayGameCompareScene}) {
    SCOPED_TRACE(name);
    scene = name;
    open(2);
    auto& c = pg().cat();
    EXPECT_DOUBLE_EQ(c.XStart, 304);
    EXPECT_DOUBLE_EQ(c.YStart, 486.5);
    EXPECT_DOUBLE_EQ(c.jumpHeight, 486.5);
    EXPECT_DOUBLE_EQ(pg().catSprite().y(), 486.5);
    ASSERT_DOUBLE_EQ(pg().levelRecord->xScale(), 0.4);
    EXPECT_NEAR(pg().cameraAnchorX, 121.6, 1e-9);
    EXPECT_NEAR(pg().cameraAnchorY, 194.6, 1e-9);
    skipIntro();
    EXPECT_NEAR(pg().levelRecord->x(), -182.4, 1e-3);
  }
}

TEST_F(CameraSky, IntroShowsABeamGoal140Higher) {
  Plot plot;
  plot.fg = {};
  plot.mg = {{ObjType::Ledge, 400, 728}, {ObjType::BeamLZ, 600, 900}};
  openPlot(plot, kYardLevel);
  ticks(95);  // the 1500 ms delay and the 1500 ms tween
  auto& r = *pg().levelRecord;
  EXPECT_NEAR(r.xScale(), 1, 1e-9);
  EXPECT_NEAR(r.x(), -600 + 160, 1e-6);
  EXPECT_NEAR(r.y(), -900 - 140 + 0.85 * 480, 1e-6);
}

// The camera holds a moving cat at the anchors on each axis where that keeps the level's edges
// off the screen, and leaves a resting cat alone.
TEST_F(CameraSky, CameraFollowsOnlyAMovingCatAndOnlyInsideTheLevel) {
  openPlot({}, kYardLevel);
  skipIntro();
  ticks(30);  // settled on the ledge
  auto& r = *pg().levelRecord;
  const double x0 = r.x(), y0 = r.y();
  pg().cameraAnchorX = 100;
  pg().cameraAnchorY = 200;
  ticks(5);
  EXPECT_DOUBLE_EQ(r.x(), x0);
  EXPECT_DOUBLE_EQ(r.y(), y0);

  // Moving: one frame later the record holds the cat's position of that frame at the anchors.
  auto* body = pg().catBody();
  body->setLinearVelocity(0, -300);
  ticks(1);
  const double sy = pg().catSprite().y(), sx = pg().catSprite().x();
  ticks(1);
  EXPECT_NEAR(r.y(), -sy + 200, 1e-6);
  EXPECT_NEAR(r.x(), -sx + 100, 1e-6);

  // Too near the right edge for the anchor: x stays, y still follows.
  pg().cameraAnchorX = 160;
  pg().cameraAnchorY = 200;
  pg().catSprite().setPosition(700, 500);  // a written position moves the body
  body->setLinearVelocity(0, -300);
  ticks(1);
  const double xHeld = r.x();
  const double sy2 = pg().catSprite().y();
  ticks(1);
  EXPECT_DOUBLE_EQ(r.x(), xHeld);
  EXPECT_NEAR(r.y(), -sy2 + 200, 1e-6);
}

struct PassCase {
  ObjType type;
  bool passes;
  double y = 630;  // the flock's wide circle hangs higher, clear of the resting cat
};

class PreviewThrough : public CameraSky, public ::testing::WithParamInterface<PassCase> {};

// The cat aims straight up; one object hangs in the preview arrow's path.
TEST_P(PreviewThrough, ArrowPassesOrVanishes) {
  const PassCase& c = GetParam();
  Plot plot;
  plot.mg = {{ObjType::Ledge, 400, 728}, Placement{c.type, 400, c.y}.out(100, 100)};
  openPlot(plot, kYardLevel);
  skipIntro();
  ticks(30);
  const auto cat = catOnScreen();
  touch(TouchPhase::Began, cat.x, cat.y);
  touch(TouchPhase::Moved, cat.x, cat.y + 100);
  ticks(5);
  auto arrows = [&] {
    std::vector<engine::DisplayObject*> out;
    for (const auto& ch : pg().levelRecord->mg->children())
      if (ch->name == "Arrow" && !ch->isRemoved()) out.push_back(ch.get());
    return out;
  };
  ASSERT_EQ(arrows().size(), 1u);
  auto* arrow = arrows().front();
  ticks(12);  // past the object and near the top of its flight
  const bool alive = !arrows().empty() && arrows().front() == arrow;
  EXPECT_EQ(alive, c.passes) << levels::toString(c.type);
  if (alive) {
    EXPECT_LT(arrow->y(), 600);
  }
  touch(TouchPhase::Moved, cat.x, cat.y + 5);  // let go without a launch
  touch(TouchPhase::Ended, cat.x, cat.y + 5);
  ticks(1);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PreviewThrough,
    ::testing::Values(PassCase{ObjType::CatCoin, true}, PassCase{ObjType::Birds, true, 590},
                      PassCase{ObjType::Fence, true}, PassCase{ObjType::DumpsterLid, true},
                      PassCase{ObjType::VentOut, true}, PassCase{ObjType::Window, true},
                      PassCase{ObjType::Window4, true}, PassCase{ObjType::Window5, true},
                      PassCase{ObjType::Ledge, false}, PassCase{ObjType::Light, false},
                      PassCase{ObjType::WireAcross, false}, PassCase{ObjType::WindGustRight, false},
                      PassCase{ObjType::VentIn, false}),
    [](const auto& info) { return std::string(levels::toString(info.param.type)); });

// The HUD, the pause overlay and the skyline keep to the screen's edges as the window changes
// size during play, in both play scenes: on a screen wider or taller than the content area the
// edges lie beyond it.
class ScreenEdges : public PlayFixture, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    scene = GetParam();
    PlayFixture::SetUp();
  }
};

TEST_P(ScreenEdges, TheHudAndThePauseOverlayFollowAResize) {
  open();
  skipIntro();
  auto& m = *pg().menu;
  for (const auto& [w, h] :
       {std::pair{480, 720}, std::pair{800, 720}, std::pair{480, 900}, std::pair{320, 480}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    headless->platform.resize(w, h);
    ticks(1);
    const auto [left, top, right, bottom] = eng().display().screenEdges();
    const struct {
      const char* what;
      const engine::DisplayObject* obj;
      double x, y;
    } parts[] = {{"restart", m.restart.get(), left + 29.6, top + 32.3},
                 {"score", m.timer_txt.get(), right - 95, top + 31},
                 {"score plate", m.txtbg.get(), right - 105, top + 29},
                 {"poster", m.UIPoster.get(), 160, top + 30},
                 {"level select", m.exit.get(), right - 33.6, top + 100},
                 {"sound on", m.soundOn.get(), right - 33.6, top + 175},
                 {"sound off", m.soundOff.get(), right - 33.6, top + 175},
                 {"info", m.info.get(), right - 33.6, top + 250},
                 {"help", m.help.get(), right - 33.6, top + 325},
                 {"skyline", pg().farBackground.get(), 160, bottom}};
    for (const auto& p : parts) {
      const auto at = p.obj->parentToContent({p.obj->x(), p.obj->y()});
      EXPECT_NEAR(at.x, p.x, 1e-6) << p.what;
      EXPECT_NEAR(at.y, p.y, 1e-6) << p.what;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BothScenes, ScreenEdges,
                         ::testing::Values(game::kPlayGameScene, game::kPlayGameCompareScene),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace playtest
