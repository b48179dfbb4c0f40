/*
 * Builds quads and gradients out of the single drawTriangles call, and answers two culling
 * questions about four screen corners. Both questions compare the corners with visibleArea(), not
 * with the full screen size. Textures take their ids here from one shared counter.
 */
#include "engine/display/Renderer.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {

namespace {
std::atomic<uint64_t> g_textures{0};
}

// Counting up before reading makes the first id 1, so 0 never names a texture made this way.
Texture::Texture() : id_(++g_textures) {}

void Renderer::drawQuad(Texture* tex, const Point c[4], const Color& tint, double alpha, double u0, double v0,
                        double u1, double v1, BlendMode mode) {
  // Opacity goes into the vertex alpha alone: a tint alpha of 0.5 drawn at 0.5 gives 0.25, with
  // red, green and blue passed on unmultiplied.
  const float a = static_cast<float>(tint.a * alpha);
  const float r = static_cast<float>(tint.r), g = static_cast<float>(tint.g), b = static_cast<float>(tint.b);
  Vertex v[4] = {
      {float(c[0].x), float(c[0].y), r, g, b, a, float(u0), float(v0)},
      {float(c[1].x), float(c[1].y), r, g, b, a, float(u1), float(v0)},
      {float(c[2].x), float(c[2].y), r, g, b, a, float(u1), float(v1)},
      {float(c[3].x), float(c[3].y), r, g, b, a, float(u0), float(v1)},
  };
  // Both triangles share the diagonal from corner 0 to corner 2, so the corners must go round the
  // quad in order; swapping two neighbours would fold it.
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  drawTriangles(tex, v, 4, idx, 6, mode);
}

void Renderer::drawGradient(const Point c[4], const Color& top, const Color& bottom, double alpha) {
  const float a0 = float(top.a * alpha), a1 = float(bottom.a * alpha);
  Vertex v[4] = {
      {float(c[0].x), float(c[0].y), float(top.r), float(top.g), float(top.b), a0, 0, 0},
      {float(c[1].x), float(c[1].y), float(top.r), float(top.g), float(top.b), a0, 0, 0},
      {float(c[2].x), float(c[2].y), float(bottom.r), float(bottom.g), float(bottom.b), a1, 0, 0},
      {float(c[3].x), float(c[3].y), float(bottom.r), float(bottom.g), float(bottom.b), a1, 0, 0},
  };
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  drawTriangles(nullptr, v, 4, idx, 6, BlendMode::Normal);
}

bool Renderer::coversScreen(const Point c[4]) const {
  // Upright only (mirrored is fine). Covered both as drawn with fractions of pixels and as
  // placed on whole pixels (by truncation of the corner and of the size).
  const bool upright = (std::abs(c[0].y - c[1].y) < 1e-6 && std::abs(c[0].x - c[3].x) < 1e-6) ||
                       (std::abs(c[0].x - c[1].x) < 1e-6 && std::abs(c[0].y - c[3].y) < 1e-6);
  if (!upright) return false;
  const double x0 = std::min(c[0].x, c[2].x), x1 = std::max(c[0].x, c[2].x);
  const double y0 = std::min(c[0].y, c[2].y), y1 = std::max(c[0].y, c[2].y);
  // Truncation can lose a pixel: a quad from 10.6 to 330.2 covers a visible 11 to 330 as drawn,
  // but on whole pixels it ends at 10 + 319 = 329 and is refused.
  const auto whole = [](double v) { return static_cast<double>(static_cast<long long>(v)); };
  const PixelRect seen = visibleArea();
  return x0 <= seen.x0 && y0 <= seen.y0 && x1 >= seen.x1 && y1 >= seen.y1 &&
         whole(x0) + whole(x1 - x0) >= seen.x1 && whole(y0) + whole(y1 - y0) >= seen.y1;
}

bool Renderer::onScreen(const Point c[4]) const {
  // Tests the box around the corners, so a turned quad may pass while its own shape misses the
  // screen. Touching the edge counts as seen.
  const Bounds b = boundsOf(c, 4);
  const PixelRect seen = visibleArea();
  return b.xMax >= seen.x0 && b.yMax >= seen.y0 && b.xMin <= seen.x1 && b.yMin <= seen.y1;
}

}  // namespace engine
