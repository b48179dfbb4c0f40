/*
 * Makes test images, reads back and compares rendered pixels, and finds which part of an image
 * file is visibly drawn. drawnPart measures that part in the image's own pixels, and drawnWithin
 * scales the result to where the image is shown. The functions share no state.
 */
#include "support/Pixels.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>

namespace testing_support {

void writeTestImage(const std::string& path, int w, int h, bool opaque) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_LockSurface(s);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double dx = (x + 0.5) / w * 2 - 1, dy = (y + 0.5) / h * 2 - 1, d = dx * dx + dy * dy;
      // d is the squared distance from the centre, 1 at the middle of each side: solid below 0.6,
      // then fading out, so d = 0.8 gives alpha 127.
      const Uint8 a = opaque ? 255 : d < 0.6 ? 255 : d < 1 ? Uint8(255 * (1 - d) / 0.4) : 0;
      static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] =
          SDL_MapRGBA(s->format, Uint8(x * 255 / w), Uint8(y * 255 / h), Uint8((x + y) % 256), a);
    }
  SDL_UnlockSurface(s);
  IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
}

std::vector<Uint32> screenPixels(SDL_Renderer* r, int w, int h) {
  std::vector<Uint32> px(size_t(w) * h);
  SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4);
  return px;
}

PixelDiff largestDifference(const std::vector<Uint32>& a, const std::vector<Uint32>& b, int w) {
  PixelDiff d;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    for (int sh = 0; sh < 32; sh += 8) {
      const int v = std::abs(int((a[i] >> sh) & 255) - int((b[i] >> sh) & 255));
      // Strictly greater, so the first of equal differences is kept; index 325 at width 320 is x
      // 5, y 1.
      if (v > d.most) d = {v, int(i % size_t(w)), int(i / size_t(w))};
    }
  return d;
}

PixelBox drawnPart(const std::string& path) {
  PixelBox box;
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) return box;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!s) return box;
  box.width = s->w;
  box.height = s->h;
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      Uint8 r, g, b, a;
      SDL_GetRGBA(static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x], s->format, &r, &g, &b, &a);
      // Nearly transparent pixels don't widen the box.
      if (a < 16) continue;
      // A negative xMin means nothing found yet. Max edges are exclusive: a lone pixel at (3, 5)
      // gives 3, 5, 4, 6.
      if (box.xMin < 0) box = {x, y, x + 1, y + 1, box.width, box.height};
      box.xMin = std::min(box.xMin, x);
      box.yMin = std::min(box.yMin, y);
      box.xMax = std::max(box.xMax, x + 1);
      box.yMax = std::max(box.yMax, y + 1);
    }
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  return box;
}

engine::Bounds drawnWithin(const engine::Bounds& shown, const PixelBox& drawn) {
  // Needs a non-zero image size. 64 pixels shown 32 units wide give kx 0.5.
  const double kx = shown.width() / drawn.width, ky = shown.height() / drawn.height;
  return {shown.xMin + drawn.xMin * kx, shown.yMin + drawn.yMin * ky, shown.xMin + drawn.xMax * kx,
          shown.yMin + drawn.yMax * ky};
}

}  // namespace testing_support
