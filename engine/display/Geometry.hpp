#pragma once
#include <algorithm>
#include <cmath>

namespace engine {

struct Point {
  double x = 0, y = 0;
};

struct Bounds {
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  double width() const { return xMax - xMin; }
  double height() const { return yMax - yMin; }
  bool contains(Point p) const { return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
  bool intersects(const Bounds& o) const {
    return xMin <= o.xMax && o.xMin <= xMax && yMin <= o.yMax && o.yMin <= yMax;
  }
};

// The smallest upright rectangle holding the n points.
inline Bounds boundsOf(const Point* p, int n) {
  Bounds b{p[0].x, p[0].y, p[0].x, p[0].y};
  for (int i = 1; i < n; ++i) {
    b.xMin = std::min(b.xMin, p[i].x);
    b.xMax = std::max(b.xMax, p[i].x);
    b.yMin = std::min(b.yMin, p[i].y);
    b.yMax = std::max(b.yMax, p[i].y);
  }
  return b;
}

inline constexpr double kPi = 3.14159265358979323846;
inline double degToRad(double d) { return d * kPi / 180.0; }
inline double radToDeg(double r) { return r * 180.0 / kPi; }

// A 2D affine transform: (x, y) -> (a x + c y + tx, b x + d y + ty). y grows downwards, so a
// positive rotation turns clockwise on screen.
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Affine translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
  static Affine scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  static Affine rotateDeg(double deg) {
    const double r = degToRad(deg), cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
  }
  // this * o: apply o first, then this.
  Affine operator*(const Affine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  double det() const { return a * d - b * c; }
  Affine inverse() const {
    const double k = det();
    if (k == 0) return {0, 0, 0, 0, 0, 0};
    const double ia = d / k, ib = -b / k, ic = -c / k, id = a / k;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
  // True when the transform only scales and translates (no turn or shear).
  bool axisAligned() const { return std::abs(b) < 1e-9 && std::abs(c) < 1e-9; }
};

}  // namespace engine
