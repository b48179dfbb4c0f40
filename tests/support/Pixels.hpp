#pragma once
// Test images written to disk, and what a renderer's screen shows.
#include <SDL.h>

#include <string>
#include <vector>

#include "engine/display/Geometry.hpp"

namespace testing_support {

// A w x h PNG: a colour pattern, fully opaque, or as a soft round blob on a clear ground.
void writeTestImage(const std::string& path, int w, int h, bool opaque);

// Every pixel of a w x h screen (ARGB, row by row).
std::vector<Uint32> screenPixels(SDL_Renderer* r, int w, int h);

// The largest difference of any channel of any pixel of two screens of width w, and where.
struct PixelDiff {
  int most = 0, x = -1, y = -1;
};
PixelDiff largestDifference(const std::vector<Uint32>& a, const std::vector<Uint32>& b, int w);

// The box, in pixels of the image, around every pixel of a PNG that is not (nearly) clear: what
// a player sees of an image drawn over the scene. Empty (all -1) when nothing shows or the file
// does not load.
struct PixelBox {
  int xMin = -1, yMin = -1, xMax = -1, yMax = -1;  // xMax and yMax one past the last
  int width = 0, height = 0;                       // of the whole image
};
PixelBox drawnPart(const std::string& path);
// Where that drawn part lies when the whole image is shown over `shown` (upright).
engine::Bounds drawnWithin(const engine::Bounds& shown, const PixelBox& drawn);

}  // namespace testing_support
