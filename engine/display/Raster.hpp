#pragma once
// Drawing images straight into 32-bit pixels, as the software renderer keeps its images and its
// screen: scaled, turned or mirrored, tinted and faded, smoothed by blending the four image
// pixels nearest to where each screen pixel falls. Only the pixels inside the clip are touched,
// no scratch image is made, and the inner loops work on two pixels at a time.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/display/Geometry.hpp"
#include "engine/display/Renderer.hpp"

namespace engine {

// Pixels in memory: a 32-bit word a pixel, blue in the low byte, then green, red and alpha;
// rows `pitch` pixels apart.
struct PixelView {
  uint32_t* px = nullptr;
  int w = 0, h = 0, pitch = 0;
  uint32_t* row(int y) const { return px + static_cast<ptrdiff_t>(y) * pitch; }
  bool empty() const { return !px || w <= 0 || h <= 0; }
};

// How the pixels drawn meet those under them: written over them, laid over them by their
// opacity, or added to them by their opacity.
enum class Compose : uint8_t { Replace, Over, Add };

// What an image is drawn with: a colour its pixels are multiplied by (white leaves them as they
// are), an opacity, and how they meet what is under them.
struct Paint {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  Compose compose = Compose::Over;
};

// Which cells of an image are fully see-through, fully opaque or neither: drawing skips the
// clear parts of large images and writes their opaque parts without blending.
class AlphaMap {
 public:
  enum Kind { Clear, Solid, Mixed };
  static constexpr int kCell = 16;

  explicit AlphaMap(const PixelView& image);
  bool allSolid() const { return at(solid_, cw_, ch_) == cw_ * ch_; }
  // The kind of the pixels [x0, x1) x [y0, y1), clamped to the image.
  Kind kindOf(int x0, int y0, int x1, int y1) const;

 private:
  int& at(std::vector<int>& v, int i, int j) { return v[size_t(j) * (cw_ + 1) + i]; }
  int at(const std::vector<int>& v, int i, int j) const { return v[size_t(j) * (cw_ + 1) + i]; }
  int sum(const std::vector<int>& v, int i0, int j0, int i1, int j1) const {
    return at(v, i1, j1) - at(v, i0, j1) - at(v, i1, j0) + at(v, i0, j0);
  }
  int w_ = 0, h_ = 0, cw_ = 0, ch_ = 0;
  std::vector<int> clear_, solid_;  // summed-area tables of the clear and the solid cells
};

// Draws the part `from` of `image` stretched over the screen rectangle `to` of `screen`, within
// `clip`, mirrored left to right or top to bottom if asked. Each screen pixel takes the image at
// the point its centre falls on, blended from the four nearest image pixels; past the image's
// outer pixel centres its edge pixels go on. `map` (of the whole image) lets clear parts be
// skipped and opaque parts be written; replacing, every pixel of `to` within `clip` is written.
void drawScaled(const PixelView& image, const PixelRect& from, const PixelRect& to, const PixelView& screen,
                const PixelRect& clip, const Paint& paint, const AlphaMap* map = nullptr,
                bool mirrorX = false, bool mirrorY = false);

// Draws the part `from` of `image` onto the parallelogram whose corners for the image part's
// top left, top right and bottom left are `topLeft`, `topRight` and `bottomLeft` (screen
// pixels, fractions allowed): turned, mirrored, scaled, or all of these. A screen pixel is drawn
// where the four image pixels around the point its centre falls on all lie in `from`. `map` (of
// the whole image) lets clear parts be skipped and opaque parts be written.
void drawMapped(const PixelView& image, const PixelRect& from, Point topLeft, Point topRight,
                Point bottomLeft, const PixelView& screen, const PixelRect& clip, const Paint& paint,
                const AlphaMap* map = nullptr);

// The image at half its size into `half` ((w / 2) x (h / 2) pixels), each pixel the mean of
// the four under it.
void halve(const PixelView& image, const PixelView& half);

// Fills the rectangle `to` of `screen`, within `clip`, with the paint's colour at its opacity.
void fillRect(const PixelRect& to, const PixelView& screen, const PixelRect& clip, const Paint& paint);

}  // namespace engine
