/*
 * Checks the geometry and the object tree of the display: fitting the 320 by 480 content into a
 * window, choosing image files by resolution, transforms through nested groups, and child order.
 * Window size sets the pixel scale, which in turn decides the screen origin and the image file.
 * Expected values are worked out by hand.
 */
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
    double scale, originX, originY;
    double px, py;  // a screen pixel ...
    double cx, cy;  // ... and the content point under it
  };
  // The scale is the smaller of the two ratios and the spare room is split evenly. For 1280 by 960
  // that is min(4, 2) = 2; the content takes 640 pixels, 320 are left on each side, and 320 / 2
  // gives the origin -160. Pixel 640 is then 640 / 2 - 160 = 160.
  const Case cases[] = {
      {320, 480, 1, 0, 0, 160, 240, 160, 240},     {640, 960, 2, 0, 0, 320, 480, 160, 240},  // double size
      {320, 600, 1, 0, -60, 0, 60, 0, 0},    // taller: bars above and below
      {640, 480, 1, -160, 0, 160, 0, 0, 0},  // wider: bars left and right
      {1280, 960, 2, -160, 0, 640, 480, 160, 240},
  };
  for (const auto& c : cases) {
    Display d(320, 480);
    d.setWindowSize(c.w, c.h);
    EXPECT_DOUBLE_EQ(d.pixelScale(), c.scale) << c.w << "x" << c.h;
    EXPECT_DOUBLE_EQ(d.contentScaleX(), 1 / c.scale);
    EXPECT_DOUBLE_EQ(d.screenOriginX(), c.originX);
    EXPECT_DOUBLE_EQ(d.screenOriginY(), c.originY);
    const Point p = d.screenToContent(c.px, c.py);
    EXPECT_DOUBLE_EQ(p.x, c.cx);
    EXPECT_DOUBLE_EQ(p.y, c.cy);
    const Point back = d.contentToScreen().apply(p);
    EXPECT_DOUBLE_EQ(back.x, c.px);
    EXPECT_DOUBLE_EQ(back.y, c.py);
  }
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
