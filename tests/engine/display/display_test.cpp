#include <gtest/gtest.h>

#include <fstream>

#include "engine/Engine.hpp"
#include "support/Headless.hpp"

using namespace engine;
using testing_support::TempDir;

namespace {

TEST(Letterbox, MapsScreenPixelsToContentForEveryWindowShape) {
  struct Case {
    int w, h;
    double scale;
    double px, py;  // a window pixel ...
    double cx, cy;  // ... and the content point under it
  };
  const Case cases[] = {
      {320, 480, 1, 160, 240, 160, 240},  {640, 960, 2, 320, 480, 160, 240},  // double size
      {320, 600, 1, 0, 60, 0, 0},                                             // taller: bands above and below
      {640, 480, 1, 160, 0, 0, 0},                                            // wider: bands left and right
      {1280, 960, 2, 640, 480, 160, 240},
  };
  for (const auto& c : cases) {
    Display d(320, 480);
    d.setWindowSize(c.w, c.h);
    EXPECT_DOUBLE_EQ(d.pixelScale(), c.scale) << c.w << "x" << c.h;
    EXPECT_DOUBLE_EQ(d.contentScaleX(), 1 / c.scale);
    const Point p = d.screenToContent(c.px, c.py);
    EXPECT_DOUBLE_EQ(p.x, c.cx);
    EXPECT_DOUBLE_EQ(p.y, c.cy);
    const Point back = d.contentToScreen().apply(p);
    EXPECT_DOUBLE_EQ(back.x, c.px);
    EXPECT_DOUBLE_EQ(back.y, c.py);
  }
}

// The game's screen is the window as far as an upright phone or tablet could be: at most 3:4
// wide (360 x 480 around the content area) and 9:16 tall (320 x 569); to a pixel.
TEST(Letterbox, TheScreenIsTheWindowCutToAPhonesShape) {
  struct Case {
    int w, h;
    double left, top, right, bottom;
  };
  const Case cases[] = {
      {320, 480, 0, 0, 320, 480},        {480, 720, 0, 0, 320, 480},
      {360, 480, -20, 0, 340, 480},      {340, 480, -10, 0, 330, 480},  // up to a tablet's
      {720, 720, -20, 0, 340, 480},      {1100, 620, -20, 0, 340, 480},
      {1600, 600, -20, 0, 340, 480},     {2520, 1080, -20, 0, 340, 480},  // 21:9
      {640, 1136, 0, -44, 320, 524},     {320, 540, 0, -30, 320, 510},    // up to a phone's
      {480, 1200, 0, -44.4, 320, 524.4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    Display d(320, 480);
    d.setWindowSize(c.w, c.h);
    const double px = 1 / d.pixelScale();
    const ScreenEdges e = d.screenEdges();
    EXPECT_NEAR(e.left, c.left, px);
    EXPECT_NEAR(e.top, c.top, px);
    EXPECT_NEAR(e.right, c.right, px);
    EXPECT_NEAR(e.bottom, c.bottom, px);
    EXPECT_DOUBLE_EQ(d.screenOriginX(), e.left);
    EXPECT_DOUBLE_EQ(d.screenOriginY(), e.top);
    // Its pixels are whole and hold the content area.
    const PixelRect s = d.screenPixels();
    const Point tl = d.contentToScreen().apply({0, 0}), br = d.contentToScreen().apply({320, 480});
    EXPECT_LE(s.x0, tl.x + 1e-9);
    EXPECT_LE(s.y0, tl.y + 1e-9);
    EXPECT_GE(s.x1, br.x - 1e-9);
    EXPECT_GE(s.y1, br.y - 1e-9);
  }
}

// A picture of a whole level takes the whole window as its screen, and the screen keeps to a
// phone's shape again after; what is placed by the screen's edges follows both changes.
TEST(Letterbox, AWholeWindowScreenReachesTheWindowsEdgesUntilItIsOff) {
  Display d(320, 480);
  d.setWindowSize(1400, 1050);
  int moves = 0;
  auto token = d.addResizeListener([&] { ++moves; });
  d.setWholeWindowScreen(true);
  EXPECT_EQ(d.screenPixels(), (PixelRect{0, 0, 1400, 1050}));
  EXPECT_NEAR(d.screenEdges().left, -(1400 / d.pixelScale() - 320) / 2, 1e-9);
  d.setWholeWindowScreen(false);
  EXPECT_EQ(d.screenPixels().width(), 788);  // 1050 * 3 / 4, around the content area
  EXPECT_EQ(moves, 2);
  d.removeResizeListener(token);
}

TEST(Images, TheDoubleSizeFileIsChosenOnScreensOfTwiceTheResolution) {
  TempDir dir;
  // The files hold no image data: the choice depends on which names exist, not on decoding them.
  for (const char* f : {"a.png", "a_2x.png", "b.png", "b@2x.png", "c.png"}) std::ofstream(dir.file(f)) << "x";
  struct Case {
    int w, h;
    const char* name;
    const char* want;
  };
  // At 639 by 958 the scale is just under 2, so the plain file is used; at 4 the double-size file
  // still serves. c.png has no larger version and falls back to itself.
  const Case cases[] = {
      {320, 480, "a.png", "a.png"},    {640, 960, "a.png", "a_2x.png"}, {639, 958, "a.png", "a.png"},
      {640, 960, "b.png", "b@2x.png"}, {640, 960, "c.png", "c.png"},    {1280, 1920, "a.png", "a_2x.png"},
  };
  for (const auto& c : cases) {
    Display d(320, 480);
    d.setResourcesDir(dir.path);
    d.setWindowSize(c.w, c.h);
    EXPECT_EQ(d.resolveImage(c.name), c.want) << c.w << " " << c.name;
  }
}

TEST(Transforms, ReferencePointsRotationAndScaleDownTheTree) {
  Engine e;
  auto g = e.display().newGroup();
  g->setPosition(100, 50);
  g->setScale(2);
  auto r = e.display().newRect(g.get(), 0, 0, 20, 10);  // centred at (10, 5) in the group
  EXPECT_DOUBLE_EQ(r->x(), 10);
  // The group doubles and then shifts: x runs from 100 to 100 + 2 * 20 = 140, y from 50 to 50 + 2
  // * 10 = 70.
  const Bounds b = r->contentBounds();
  EXPECT_DOUBLE_EQ(b.xMin, 100);
  EXPECT_DOUBLE_EQ(b.yMin, 50);
  EXPECT_DOUBLE_EQ(b.xMax, 140);
  EXPECT_DOUBLE_EQ(b.yMax, 70);

  r->setReferencePoint(RefPoint::TopLeft);  // keeps x, y: the rectangle moves
  r->setPosition(0, 0);
  EXPECT_DOUBLE_EQ(r->contentBounds().xMin, 100);
  EXPECT_DOUBLE_EQ(r->contentBounds().yMin, 50);

  // A turn of 90 degrees clockwise about the bottom centre.
  auto arrow = e.display().newRect(nullptr, 0, 0, 10, 40);
  arrow->setReferencePoint(RefPoint::BottomCenter);
  arrow->setPosition(160, 240);
  arrow->setRotation(90);
  // The 40 units that rose from (160, 240) now reach right to x = 200, and the width of 10 lies 5
  // to each side of y = 240.
  const Bounds ab = arrow->contentBounds();
  EXPECT_NEAR(ab.xMin, 160, 1e-9);
  EXPECT_NEAR(ab.xMax, 200, 1e-9);
  EXPECT_NEAR(ab.yMin, 235, 1e-9);

  // The shift is undone before the scale: (120 - 100) / 2 = 10 and (60 - 50) / 2 = 5.
  const Point local = g->contentToLocal({120, 60});
  EXPECT_DOUBLE_EQ(local.x, 10);
  EXPECT_DOUBLE_EQ(local.y, 5);
  EXPECT_DOUBLE_EQ(r->parentToContent({10, 5}).x, 120);
}

TEST(Groups, InsertOrderToFrontAndRemoval) {
  Engine e;
  auto g = e.display().newGroup();
  auto a = e.display().newRect(g.get(), 0, 0, 1, 1);
  auto b = e.display().newRect(g.get(), 0, 0, 1, 1);
  auto c = e.display().newRect(g.get(), 0, 0, 1, 1);
  a->toFront();
  EXPECT_EQ(g->child(2), a.get());
  // c is already a child, so it is moved and not added twice: b, c, a becomes c, b, a and the
  // count stays 3.
  g->insertAt(0, c);
  EXPECT_EQ(g->child(0), c.get());
  EXPECT_EQ(g->numChildren(), 3u);
  g->removeSelf();
  // Removing a group removes its children too, although the test's shared pointers keep the
  // objects alive.
  EXPECT_TRUE(a->isRemoved());
  EXPECT_EQ(g->parent(), nullptr);
}

}  // namespace
