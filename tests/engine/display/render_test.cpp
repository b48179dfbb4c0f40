#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "engine/display/Display.hpp"
#include "engine/display/Shapes.hpp"
#include "engine/platform/SdlRenderer.hpp"
#include "support/Headless.hpp"
#include "support/Pixels.hpp"

using namespace engine;
using testing_support::Headless;
using testing_support::TempDir;

namespace {

struct Pixel {
  int r, g, b;
};

// Reads one pixel of a PNG.
Pixel pixelAt(const std::string& png, int x, int y) {
  SDL_Surface* s = IMG_Load(png.c_str());
  if (!s) return {-1, -1, -1};
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  const Uint8* p = static_cast<const Uint8*>(c->pixels) + y * c->pitch + x * 4;
  Pixel out{p[0], p[1], p[2]};
  SDL_FreeSurface(c);
  return out;
}

// A 20 x 10 image: red on the left half, blue on the right.
void writeTwoColourImage(const std::string& path) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 20, 10, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Rect left{0, 0, 10, 10}, right{10, 0, 10, 10};
  SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 255, 0, 0, 255));
  SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 0, 255, 255));
  IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
}

TEST(Render, AHeadlessScreenshotShowsAGradientAndATurnedImageWhereTheyMustBe) {
  TempDir dir;
  writeTwoColourImage(dir.file("two.png"));
  Headless h(640, 960, dir.path);  // double size: every content unit is 2 pixels
  auto& d = h.eng.display();
  auto grad = d.newRect(nullptr, 0, 0, 100, 100);
  grad->setGradient({0, 0, 0, 1}, {1, 1, 1, 1});
  // Turned 90 degrees clockwise: the red (left) half ends on top.
  auto img = d.newImage(nullptr, "two.png", 40, 20);
  img->setPosition(200, 200);
  img->setRotation(90);
  auto offscreen = d.newImage(nullptr, "two.png", 40, 20);
  offscreen->setPosition(-500, -500);
  h.ticks(1);
  h.platform.renderFrame();
  const std::string shot = dir.file("shot.png");
  ASSERT_TRUE(h.platform.screenshot(shot));

  const Pixel top = pixelAt(shot, 100, 4), bottom = pixelAt(shot, 100, 196);
  EXPECT_LT(top.r, 20);
  EXPECT_GT(bottom.r, 235);
  const Pixel mid = pixelAt(shot, 100, 100);
  EXPECT_NEAR(mid.r, 128, 12);
  // The turned image covers x 190..210, y 180..220 in content: 380..420, 360..440 in pixels.
  const Pixel upper = pixelAt(shot, 400, 375), lower = pixelAt(shot, 400, 425);
  EXPECT_GT(upper.r, 200);
  EXPECT_LT(upper.b, 60);
  EXPECT_GT(lower.b, 200);
  EXPECT_LT(lower.r, 60);
  // Outside everything: the black clear colour.
  const Pixel empty = pixelAt(shot, 600, 900);
  EXPECT_EQ(empty.r + empty.g + empty.b, 0);
}

TEST(Render, AMissingImageIsReportedOnceAndDrawsNothing) {
  TempDir dir;
  Headless h(320, 480, dir.path);
  testing::internal::CaptureStderr();
  auto a = h.eng.display().newImage(nullptr, "Sprites/Nope.png", 50, 50);
  auto b = h.eng.display().newImage(nullptr, "Sprites/Nope.png", 50, 50);
  a->setPosition(100, 100);
  h.platform.renderFrame();
  h.platform.renderFrame();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Sprites/Nope.png"), std::string::npos);
  EXPECT_EQ(err.find("Sprites/Nope.png"), err.rfind("Sprites/Nope.png"));
  auto t = h.eng.display().newText(nullptr, "hi", 10, 10, "NoSuchFont", 16);  // no font: no crash
  h.platform.renderFrame();
}

// An image drawn before an offscreen window changes size is drawn again after it: the new
// renderer must not hand the image the old renderer's textures.
TEST(Render, AnImageDrawnBeforeAResizeIsDrawnAfterIt) {
  TempDir dir;
  writeTwoColourImage(dir.file("two.png"));
  Headless h(320, 480, dir.path);
  auto img = h.eng.display().newImage(nullptr, "two.png", 40, 20);
  img->setPosition(160, 240);
  h.ticks(1);
  h.platform.renderFrame();
  for (const auto& [w, hgt] : {std::pair{640, 960}, std::pair{320, 480}, std::pair{640, 960}}) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(hgt));
    h.platform.resize(w, hgt);
    h.platform.renderFrame();
    const std::string shot = dir.file("resized.png");
    ASSERT_TRUE(h.platform.screenshot(shot));
    const int k = w / 320;  // pixels per content unit
    const Pixel left = pixelAt(shot, 150 * k, 240 * k), right = pixelAt(shot, 170 * k, 240 * k);
    EXPECT_GT(left.r, 200);
    EXPECT_GT(right.b, 200);
  }
}

TEST(Render, AResizedWindowKeepsTouchesMapped) {
  Headless h(320, 480);
  std::vector<Point> got;
  auto r = h.eng.display().newRect(nullptr, 150, 230, 20, 20);
  r->onTouch = [&](TouchEvent& ev) {
    got.push_back({ev.x, ev.y});
    return true;
  };
  h.platform.resize(640, 600);  // scale 1.25, bars left and right
  const Point c = h.eng.display().screenToContent(320, 300);
  EXPECT_DOUBLE_EQ(c.x, 160);
  EXPECT_DOUBLE_EQ(c.y, 240);
  h.eng.input().queueTouch(TouchPhase::Began, 0, c.x, c.y);
  h.ticks(1);
  ASSERT_EQ(got.size(), 1u);
}

}  // namespace

// A text's halo is a pale ring around its letters only: over a dark ground the ring shows where
// the letters are not, and the letters themselves, half see-through, show the ground through
// them as they do without a ring.
TEST(Render, ATextsHaloRingsItsLettersAndLeavesThemSeeThrough) {
  Headless h(320, 480, TUMBIX_ASSETS_DIR);
  setFontFile("Heavy", "fonts/LeagueSpartan-Black.otf");
  auto ground = h.eng.display().newRect(nullptr, 0, 0, 320, 480);
  ground->setFillColor({0.42, 0.19, 0.13, 1});
  auto name = h.eng.display().newText(nullptr, "Hollow", 160, 240, "Heavy", 40);
  name->setFillColor({0, 0, 0, 0.5});
  auto frame = [&](bool halo) {
    name->setHalo({1, 1, 1, halo ? 1 : 0}, 3);
    h.platform.renderFrame();
    return testing_support::screenPixels(h.platform.renderer().sdl(), 320, 480);
  };
  const auto plain = frame(false), ringed = frame(true);
  const Uint32 bare = plain[0];
  auto red = [](Uint32 c) { return int((c >> 16) & 255); };
  int letters = 0, same = 0, ring = 0;
  for (size_t i = 0; i < plain.size(); ++i) {
    if (red(plain[i]) <= red(bare) / 2 + 1) {  // wholly inside a letter
      ++letters;
      if (std::abs(red(ringed[i]) - red(plain[i])) <= 2) ++same;
    } else if (plain[i] == bare && red(ringed[i]) > 200) {
      ++ring;
    }
  }
  ASSERT_GT(letters, 200);
  EXPECT_EQ(same, letters);
  EXPECT_GT(ring, 200);
}
