/*
 * Composes sheets in memory from RGBA32 surfaces: a caller makes a blank sheet, loads images, and
 * draws each with a label into a cell it has chosen. drawFitted lays the checkerboard first,
 * shrinks the image by area averaging if it is too large, and blends it on top. Surfaces and fonts
 * are returned in owning pointers that are null on failure, so callers test them before drawing.
 */
#include "SheetDraw.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <cstdint>

namespace sheets {

namespace {

// Area-averaging downscale of an RGBA32 surface into a w x h one (premultiplied while summing, so
// transparent pixels do not darken the edges).
Surface scaleDown(SDL_Surface* src, int w, int h) {
  Surface dst(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
  if (!dst) return nullptr;
  const auto* sp = static_cast<const uint8_t*>(src->pixels);
  auto* dp = static_cast<uint8_t*>(dst->pixels);
  const double fx = static_cast<double>(src->w) / w;
  const double fy = static_cast<double>(src->h) / h;
  for (int y = 0; y < h; ++y) {
    const int y0 = static_cast<int>(y * fy);
    // Each target row averages source rows y0 up to but not including y1. From 5 rows to 2, fy is
    // 2.5, giving rows 0-1 and then 2-4. The max keeps at least one row in the range, so n is
    // never zero below.
    const int y1 = std::max(y0 + 1, std::min(src->h, static_cast<int>((y + 1) * fy)));
    for (int x = 0; x < w; ++x) {
      const int x0 = static_cast<int>(x * fx);
      const int x1 = std::max(x0 + 1, std::min(src->w, static_cast<int>((x + 1) * fx)));
      double r = 0, g = 0, b = 0, a = 0;
      int n = 0;
      for (int sy = y0; sy < y1; ++sy) {
        const uint8_t* row = sp + sy * src->pitch;
        for (int sx = x0; sx < x1; ++sx) {
          const uint8_t* px = row + sx * 4;
          const double al = px[3] / 255.0;
          r += px[0] * al;
          g += px[1] * al;
          b += px[2] * al;
          a += px[3];
          ++n;
        }
      }
      uint8_t* out = dp + y * dst->pitch + x * 4;
      const double alpha = a / n;
      // The colour sums are weighted by alpha, so they are divided by the total weight, not by n.
      // One opaque pixel of red 200 beside a clear one gives alpha 127.5 and k = 1: red stays 200
      // and only the alpha halves.
      const double k = alpha > 0 ? 255.0 / alpha / n : 0;
      out[0] = static_cast<uint8_t>(std::min(255.0, r * k));
      out[1] = static_cast<uint8_t>(std::min(255.0, g * k));
      out[2] = static_cast<uint8_t>(std::min(255.0, b * k));
      out[3] = static_cast<uint8_t>(alpha);
    }
  }
  return dst;
}

void fillChecker(SDL_Surface* sheet, const SDL_Rect& area) {
  const int sq = 8;
  for (int y = area.y; y < area.y + area.h; y += sq) {
    for (int x = area.x; x < area.x + area.w; x += sq) {
      // Squares at the right and bottom edges are clipped so that the pattern does not spill into
      // the next cell.
      SDL_Rect r{x, y, std::min(sq, area.x + area.w - x), std::min(sq, area.y + area.h - y)};
      const bool dark = ((x - area.x) / sq + (y - area.y) / sq) % 2 == 0;
      SDL_FillRect(
          sheet, &r,
          dark ? SDL_MapRGB(sheet->format, 150, 150, 156) : SDL_MapRGB(sheet->format, 180, 180, 186));
    }
  }
}

}  // namespace

Surface newSheet(int w, int h) {
  Surface s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
  if (s) SDL_FillRect(s.get(), nullptr, SDL_MapRGB(s->format, 236, 236, 240));
  return s;
}

Surface loadRgba(const std::string& path) {
  Surface loaded(IMG_Load(path.c_str()));
  if (!loaded) return nullptr;
  // The conversion guarantees four bytes per pixel in R, G, B, A order, which scaleDown relies on
  // when it indexes the bytes.
  return Surface(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

Font openLabelFont(int size) { return Font(TTF_OpenFont(TUMBIX_SHEET_FONT, size)); }

SDL_Rect drawFitted(SDL_Surface* sheet, SDL_Surface* img, const SDL_Rect& area) {
  fillChecker(sheet, area);
  // The 1.0 is what stops small images from growing. A 340 x 100 image in a 170 x 134 area gets k
  // = 0.5 and becomes 170 x 50, placed 42 pixels down.
  const double k =
      std::min({1.0, static_cast<double>(area.w) / img->w, static_cast<double>(area.h) / img->h});
  // A very long, thin image would round to zero on its short side; it keeps one pixel instead.
  const int w = std::max(1, static_cast<int>(img->w * k));
  const int h = std::max(1, static_cast<int>(img->h * k));
  // scaled owns the reduced copy and has to outlive the blit; fitted points at it, or at img when
  // the size already fits.
  Surface scaled;
  SDL_Surface* fitted = img;
  if (w != img->w || h != img->h) {
    scaled = scaleDown(img, w, h);
    if (!scaled) return {area.x, area.y, 0, 0};
    fitted = scaled.get();
  }
  SDL_SetSurfaceBlendMode(fitted, SDL_BLENDMODE_BLEND);
  SDL_Rect dst{area.x + (area.w - w) / 2, area.y + (area.h - h) / 2, w, h};
  SDL_BlitSurface(fitted, nullptr, sheet, &dst);
  return dst;
}

void drawLabel(SDL_Surface* sheet, TTF_Font* font, std::string text, int x, int y, int maxW) {
  int w = 0, h = 0;
  bool cut = false;
  // Characters go from the front because the end of a path, the file name, tells images apart. The
  // width is measured with the dots included, and the loop also ends when the text is empty or
  // cannot be measured.
  while (!text.empty() && TTF_SizeUTF8(font, ((cut ? "..." : "") + text).c_str(), &w, &h) == 0 && w > maxW) {
    text.erase(0, 1);
    cut = true;
  }
  const std::string shown = (cut ? "..." : "") + text;
  Surface s(TTF_RenderUTF8_Blended(font, shown.c_str(), SDL_Color{20, 20, 24, 255}));
  if (!s) return;
  SDL_Rect dst{x, y, s->w, s->h};
  SDL_BlitSurface(s.get(), nullptr, sheet, &dst);
}

}  // namespace sheets
