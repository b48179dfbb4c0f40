// The game loop draws each frame only where it differs from the frame on the screen, and not
// at all when nothing differs. What it shows must be what a frame drawn in full shows.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/display/Display.hpp"
#include "engine/platform/SdlRenderer.hpp"
#include "support/Headless.hpp"
#include "support/Pixels.hpp"

using namespace engine;
using testing_support::Headless;
using testing_support::TempDir;

namespace {

constexpr int kW = 640, kH = 960;

std::vector<Uint32> screenPixels(Headless& h) {
  return testing_support::screenPixels(h.platform.renderer().sdl(), kW, kH);
}

long long drawnArea(const Headless& h) {
  long long a = 0;
  for (const PixelRect& r : h.platform.lastDrawn()) a += r.area();
  return a;
}

TEST(FrameUpdate, ShowsWhatAFullFrameShowsAndDrawsOnlyWhatChanged) {
  TempDir dir;
  testing_support::writeTestImage(dir.file("wall.png"), 200, 300, true);
  testing_support::writeTestImage(dir.file("blob.png"), 60, 40, false);
  std::filesystem::copy_file(std::string(TUMBIX_ASSETS_DIR) + "/fonts/LiberationSans-Regular.ttf",
                             dir.file("sans.ttf"));
  Headless h(kW, kH, dir.path);
  auto& d = h.eng.display();
  auto sky = d.newRect(nullptr, -10, -10, 340, 500);
  sky->setGradient(Color::rgb255(24, 148, 255), Color::rgb255(235, 244, 242));
  auto wall = d.newImage(nullptr, "wall.png", 200, 300);
  wall->setPosition(120, 260);
  auto mover = d.newImage(nullptr, "blob.png", 30, 20);
  auto spinner = d.newImage(nullptr, "blob.png", 40, 30);
  spinner->setPosition(250, 100);
  auto zoomer = d.newImage(nullptr, "blob.png", 60, 40);
  zoomer->setPosition(200, 380);
  auto fader = d.newRect(nullptr, 20, 400, 80, 40);
  fader->setFillColor(Color::rgb255(200, 30, 60));
  auto score = d.newText(nullptr, "10000", 220, 20, "sans.ttf", 25);
  score->setReferencePoint(RefPoint::CenterLeft);
  std::shared_ptr<Image> visitor;

  // What happens on each tick; a frame with no change draws nothing.
  const std::vector<std::function<void(int)>> steps = {
      [&](int t) { mover->setPosition(40 + 7 * t, 60 + 3 * t); },
      [&](int t) { spinner->setRotation(11 * t); },
      [&](int t) {
        if (t % 3 == 0) score->setText(std::to_string(10000 - 3 * t));
        (void)score->width();
      },
      [&](int t) { fader->setAlpha(1 - 0.08 * (t % 10)); },
      [&](int t) { zoomer->setScale(t < 8 ? 1 + 0.13 * t : 1); },
      [&](int t) {
        if (t == 4) {
          visitor = d.newImage(nullptr, "blob.png", 50, 35);
          visitor->setPosition(90, 200);
        }
        if (t == 9) visitor->removeSelf();
        if (t == 11) wall->toFront();
      },
  };
  h.platform.renderFrame();
  for (int t = 1; t <= 14; ++t) {
    SCOPED_TRACE("tick " + std::to_string(t));
    for (const auto& step : steps) step(t);
    h.ticks(1);
    ASSERT_TRUE(h.platform.updateFrame());
    const auto shown = screenPixels(h);
    h.platform.renderFrame();
    // A moving image is drawn straight onto the screen, one that stands still from its kept
    // copy: the two blend with different rounding, a few steps of a channel apart.
    const auto diff = testing_support::largestDifference(shown, screenPixels(h), kW);
    EXPECT_LE(diff.most, 3) << "at " << diff.x << ", " << diff.y;
  }

  // Nothing moves: nothing is drawn. Only the score changes: only around it.
  h.ticks(1);
  EXPECT_FALSE(h.platform.updateFrame());
  EXPECT_TRUE(h.platform.lastDrawn().empty());
  score->setText("42");
  h.ticks(1);
  EXPECT_TRUE(h.platform.updateFrame());
  EXPECT_GT(drawnArea(h), 0);
  EXPECT_LT(drawnArea(h), kW * kH / 20);
  // A new screen size draws everything.
  h.platform.resize(kW, kH);
  EXPECT_TRUE(h.platform.updateFrame());
  EXPECT_EQ(drawnArea(h), kW * kH);
}

}  // namespace
