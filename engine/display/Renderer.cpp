#include "engine/display/Renderer.hpp"

#include <algorithm>

namespace engine {

void Renderer::drawQuad(Texture* tex, const Point c[4], const Color& tint, double alpha, double u0, double v0,
                        double u1, double v1, BlendMode mode) {
  const float a = static_cast<float>(tint.a * alpha);
  const float r = static_cast<float>(tint.r), g = static_cast<float>(tint.g), b = static_cast<float>(tint.b);
  Vertex v[4] = {
      {float(c[0].x), float(c[0].y), r, g, b, a, float(u0), float(v0)},
      {float(c[1].x), float(c[1].y), r, g, b, a, float(u1), float(v0)},
      {float(c[2].x), float(c[2].y), r, g, b, a, float(u1), float(v1)},
      {float(c[3].x), float(c[3].y), r, g, b, a, float(u0), float(v1)},
  };
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  drawTriangles(tex, v, 4, idx, 6, mode);
}

bool Renderer::onScreen(const Point c[4]) const {
  double x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, c[i].x);
    x1 = std::max(x1, c[i].x);
    y0 = std::min(y0, c[i].y);
    y1 = std::max(y1, c[i].y);
  }
  return x1 >= 0 && y1 >= 0 && x0 <= screenWidth() && y0 <= screenHeight();
}

}  // namespace engine
