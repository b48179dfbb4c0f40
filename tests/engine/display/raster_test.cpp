// The software renderer's own drawing of images: where no smoothing is due (an image at its own
// size, mirrored, or turned by quarter turns on whole pixels) it copies the image's pixels
// exactly; it paints only inside the clip; and it lays, adds and tints colours as SDL does.
#include "engine/display/Raster.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

using namespace engine;

namespace {

constexpr int kIw = 7, kIh = 5;  // an odd size, so that no row is a whole number of quads

struct Pixels {
  std::vector<uint32_t> px;
  PixelView view;
  Pixels(int w, int h, uint32_t fill) : px(size_t(w) * h, fill), view{px.data(), w, h, w} {}
  uint32_t at(int x, int y) const { return px[size_t(y) * view.w + x]; }
};

// Every pixel different, all opaque.
Pixels testImage() {
  Pixels img(kIw, kIh, 0);
  for (int y = 0; y < kIh; ++y)
    for (int x = 0; x < kIw; ++x)
      img.px[size_t(y) * kIw + x] = 0xff000000u | uint32_t(x * 37 + 11) << 16 | uint32_t(y * 53 + 7) << 8 |
                                    uint32_t((x * 13 + y * 29) & 255);
  return img;
}

constexpr uint32_t kGround = 0xff102030u;

TEST(Raster, CopiesPixelsExactlyWhereNothingIsSmoothed) {
  const Pixels img = testImage();
  const Paint plain{};
  // Where the image's top left lands and which image pixel each screen pixel of the drawing shows.
  struct Case {
    const char* what;
    std::function<void(const PixelView&, const PixelRect&)> draw;
    int w, h;  // the size drawn, at screen pixel (3, 2)
    std::function<uint32_t(int, int)> expected;
  };
  const PixelRect whole{0, 0, kIw, kIh};
  const auto scaled = [&](bool mx, bool my) {
    return [&img, &whole, &plain, mx, my](const PixelView& s, const PixelRect& clip) {
      drawScaled(img.view, whole, {3, 2, 3 + kIw, 2 + kIh}, s, clip, plain, nullptr, mx, my);
    };
  };
  const auto mapped = [&](Point tl, Point tr, Point bl) {
    return [&img, &whole, &plain, tl, tr, bl](const PixelView& s, const PixelRect& clip) {
      drawMapped(img.view, whole, tl, tr, bl, s, clip, plain);
    };
  };
  const Case cases[] = {
      {"at its size", scaled(false, false), kIw, kIh, [&](int i, int j) { return img.at(i, j); }},
      {"mirrored left to right", scaled(true, false), kIw, kIh,
       [&](int i, int j) { return img.at(kIw - 1 - i, j); }},
      {"mirrored top to bottom", scaled(false, true), kIw, kIh,
       [&](int i, int j) { return img.at(i, kIh - 1 - j); }},
      {"mapped upright", mapped({3, 2}, {3 + kIw, 2}, {3, 2 + kIh}), kIw, kIh,
       [&](int i, int j) { return img.at(i, j); }},
      {"a quarter turn", mapped({3 + kIh, 2}, {3 + kIh, 2 + kIw}, {3, 2}), kIh, kIw,
       [&](int i, int j) { return img.at(j, kIh - 1 - i); }},
      {"a half turn", mapped({3 + kIw, 2 + kIh}, {3, 2 + kIh}, {3 + kIw, 2}), kIw, kIh,
       [&](int i, int j) { return img.at(kIw - 1 - i, kIh - 1 - j); }},
      {"three quarters", mapped({3, 2 + kIw}, {3, 2}, {3 + kIh, 2 + kIw}), kIh, kIw,
       [&](int i, int j) { return img.at(kIw - 1 - j, i); }},
  };
  for (const auto& c : cases) {
    Pixels screen(16, 12, kGround);
    c.draw(screen.view, {0, 0, 16, 12});
    int wrong = 0;
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 16; ++x) {
        const bool inside = x >= 3 && x < 3 + c.w && y >= 2 && y < 2 + c.h;
        wrong += screen.at(x, y) != (inside ? c.expected(x - 3, y - 2) : kGround);
      }
    EXPECT_EQ(wrong, 0) << c.what;

    // Clipped to a part of it, only that part is painted.
    Pixels clipped(16, 12, kGround);
    const PixelRect clip{4, 3, 6, 5};
    c.draw(clipped.view, clip);
    wrong = 0;
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 16; ++x) {
        const bool inClip = x >= clip.x0 && x < clip.x1 && y >= clip.y0 && y < clip.y1;
        wrong += clipped.at(x, y) != (inClip ? screen.at(x, y) : kGround);
      }
    EXPECT_EQ(wrong, 0) << c.what << ", clipped";
  }
}

TEST(Raster, LaysAddsAndTintsColoursAsSdlBlendsThem) {
  // One pixel of colour (200, 100, 60) at half opacity, drawn over (40, 80, 250).
  std::vector<uint32_t> one = {0x80c8643cu};
  const PixelView image{one.data(), 1, 1, 1};
  struct Case {
    const char* what;
    Paint paint;
    int r, g, b;
  };
  // SDL: over = src * a + dst * (1 - a); added = dst + src * a, at most 255; tint multiplies.
  const Case cases[] = {
      {"laid over", {255, 255, 255, 255, Compose::Over}, 120, 90, 155},
      {"faded to a half", {255, 255, 255, 128, Compose::Over}, 80, 85, 202},
      {"tinted", {128, 255, 0, 255, Compose::Over}, 70, 90, 125},
      {"added", {255, 255, 255, 255, Compose::Add}, 140, 130, 255},
  };
  for (const auto& c : cases) {
    std::vector<uint32_t> px(4 * 3, 0xff2850fau);
    const PixelView screen{px.data(), 4, 3, 4};
    drawScaled(image, {0, 0, 1, 1}, {1, 1, 3, 2}, screen, {0, 0, 4, 3}, c.paint);
    for (int x : {1, 2}) {
      const uint32_t p = px[size_t(4 + x)];
      EXPECT_NEAR(int(p >> 16 & 255), c.r, 1) << c.what;
      EXPECT_NEAR(int(p >> 8 & 255), c.g, 1) << c.what;
      EXPECT_NEAR(int(p & 255), c.b, 1) << c.what;
      EXPECT_EQ(p >> 24, 255u) << c.what;
    }
    EXPECT_EQ(px[4], 0xff2850fau) << c.what;
    EXPECT_EQ(px[7], 0xff2850fau) << c.what;
  }
}

TEST(Raster, ACopyOfAnImageWithClearPartsHasEveryPixelWritten) {
  // Clear on the left and at the top, where drawing skips whole cells of the image.
  Pixels img(64, 48, 0);
  for (int y = 20; y < 48; ++y)
    for (int x = 36; x < 64; ++x) img.px[size_t(y) * 64 + x] = 0xff336699u;
  const AlphaMap map(img.view);
  for (const PixelRect to : {PixelRect{0, 0, 64, 48}, PixelRect{0, 0, 97, 61}, PixelRect{0, 0, 23, 17}}) {
    Pixels copy(to.width(), to.height(), 0xdeadbeefu);
    drawScaled(img.view, {0, 0, 64, 48}, to, copy.view, to, Paint{255, 255, 255, 255, Compose::Replace},
               &map);
    EXPECT_EQ(std::count(copy.px.begin(), copy.px.end(), 0xdeadbeefu), 0)
        << to.width() << " x " << to.height();
    EXPECT_EQ(copy.at(0, 0), 0u);
    EXPECT_EQ(copy.at(to.width() - 1, to.height() - 1), 0xff336699u);
  }
}

TEST(Raster, ATurnedImageSkipsItsClearPartsAndWritesItsOpaqueOnesUnchanged) {
  // Opaque in the middle, soft around it, clear at the edges: drawn turned over a ground, with
  // and without knowing where it is clear or opaque, the pixels are the same.
  constexpr int kW = 256, kH = 224;
  Pixels img(kW, kH, 0);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const int edge = std::min({x, y, kW - 1 - x, kH - 1 - y});
      const uint32_t a = edge < 40 ? 0 : edge < 56 ? uint32_t(edge - 40) * 15 : 255;
      img.px[size_t(y) * kW + x] = a << 24 | uint32_t(x) << 16 | uint32_t(y) << 8 | 77;
    }
  const AlphaMap map(img.view);
  struct Case {
    Point tl, tr, bl;
    Paint paint;
  };
  // Turned a little at half size, and a quarter turn and mirrored at other sizes.
  const Case cases[] = {
      {{40.3, 5.7}, {163.9, 38.8}, {11.3, 113.9}, {}},
      {{40.3, 5.7}, {163.9, 38.8}, {11.3, 113.9}, {200, 255, 90, 170, Compose::Over}},
      {{40.3, 5.7}, {163.9, 38.8}, {11.3, 113.9}, {255, 255, 255, 255, Compose::Add}},
      {{40.3, 5.7}, {163.9, 38.8}, {11.3, 113.9}, {255, 255, 255, 255, Compose::Replace}},
      {{190.5, 10.25}, {190.5, 170.5}, {20.75, 10.5}, {}},
      {{10, 170}, {190, 170}, {10, 5}, {}},
  };
  for (const auto& c : cases) {
    Pixels plain(200, 180, kGround), mapped(200, 180, kGround);
    drawMapped(img.view, {0, 0, kW, kH}, c.tl, c.tr, c.bl, plain.view, {0, 0, 200, 180}, c.paint);
    drawMapped(img.view, {0, 0, kW, kH}, c.tl, c.tr, c.bl, mapped.view, {0, 0, 200, 180}, c.paint, &map);
    // Replacing, a clear pixel is clear whatever its colour.
    if (c.paint.compose == Compose::Replace)
      for (auto* px : {&plain.px, &mapped.px})
        for (uint32_t& p : *px) p = p >> 24 ? p : 0;
    EXPECT_TRUE(plain.px == mapped.px) << c.tl.x << ", " << c.tl.y;
  }
}

}  // namespace
