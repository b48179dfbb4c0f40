/*
 * Turns images, rectangles and texts into quads and triangles for the renderer. Drawing maps local
 * bounds through the world transform, gives up when the corners are off screen, and only then
 * fetches textures. Those are kept in mutable members beside the renderer they came from, so a
 * change of renderer fetches them again. The hidesScreen methods say whether an object covers all
 * that is seen with nothing showing through.
 */
#include "engine/display/Shapes.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {
TextMeasurer g_measurer;

// The order matches what drawQuad and drawGradient expect: round the box from its top left, before
// the transform turns or mirrors it.
void corners(const Affine& m, const Bounds& b, Point out[4]) {
  out[0] = m.apply({b.xMin, b.yMin});
  out[1] = m.apply({b.xMax, b.yMin});
  out[2] = m.apply({b.xMax, b.yMax});
  out[3] = m.apply({b.xMin, b.yMax});
}
}  // namespace

Image::Image(std::string path, double w, double h) : path_(std::move(path)) { setSize(w, h); }

// The pointer returned is owned by tex_. A null result is remembered too, so a missing file is not
// asked for again while the renderer stays the same.
Texture* Image::loadedTexture(Renderer& r) const {
  if (texFrom_ != &r) {
    tex_ = r.texture(path_);
    texFrom_ = &r;
  }
  return tex_.get();
}

void Image::draw(Renderer& r, const Affine& world, double alpha) const {
  Point c[4];
  corners(world, localBounds(), c);
  if (!r.onScreen(c)) return;
  Texture* tex = loadedTexture(r);
  if (!tex) return;
  r.drawQuad(tex, c, tint, alpha, 0, 0, 1, 1, blend);
}

bool Image::hidesScreen(Renderer& r, const Affine& world) const {
  // An additive image lets what is under it show even at full opacity, so it never hides the
  // screen. The texture is looked up last, as that may load a file.
  if (blend != BlendMode::Normal || tint.a < 1 || !isVisible() || alpha() < 1) return false;
  Point c[4];
  corners(world, localBounds(), c);
  if (!r.coversScreen(c)) return false;
  const Texture* tex = loadedTexture(r);
  return tex && tex->isOpaque();
}

void Rect::draw(Renderer& r, const Affine& world, double alpha) const {
  const Bounds b = localBounds();
  Point c[4];
  corners(world, b, c);
  if (!r.onScreen(c)) return;
  if (fill_.a > 0 || (gradient_ && bottom_.a > 0)) {
    if (radius_ > 0) {
      // A fan around the centre through the four rounded corners.
      const double rad = std::min(radius_, std::min(b.width(), b.height()) / 2);
      // Six steps of 15 degrees give seven points a corner, so the fan has 28 rim points and the
      // centre: 29 vertices and 28 triangles.
      const int seg = 6;
      std::vector<Vertex> v;
      std::vector<int> idx;
      auto colorAt = [&](double y) {
        if (!gradient_) return fill_;
        const double t = b.height() > 0 ? (y - b.yMin) / b.height() : 0;
        return Color{fill_.r + (bottom_.r - fill_.r) * t, fill_.g + (bottom_.g - fill_.g) * t,
                     fill_.b + (bottom_.b - fill_.b) * t, fill_.a + (bottom_.a - fill_.a) * t};
      };
      auto push = [&](double x, double y) {
        // The colour is chosen from the local y, before the transform, so the gradient turns with
        // the rectangle.
        const Point p = world.apply({x, y});
        const Color col = colorAt(y);
        v.push_back(
            {float(p.x), float(p.y), float(col.r), float(col.g), float(col.b), float(col.a * alpha), 0, 0});
      };
      push((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
      const double cx[4] = {b.xMax - rad, b.xMax - rad, b.xMin + rad, b.xMin + rad};
      const double cy[4] = {b.yMin + rad, b.yMax - rad, b.yMax - rad, b.yMin + rad};
      // With y pointing down, -90 degrees is the top of the top right arc and 0 its right side.
      // The arcs follow one another round the rim, and the fan's edges between them form the
      // straight sides.
      const double start[4] = {-90, 0, 90, 180};
      for (int k = 0; k < 4; ++k)
        for (int s = 0; s <= seg; ++s) {
          const double a = degToRad(start[k] + 90.0 * s / seg);
          push(cx[k] + rad * std::cos(a), cy[k] + rad * std::sin(a));
        }
      const int n = static_cast<int>(v.size()) - 1;
      for (int i = 1; i <= n; ++i) {
        idx.push_back(0);
        idx.push_back(i);
        // The last triangle closes the fan by going back to the first rim point: 0, 28, 1.
        idx.push_back(i == n ? 1 : i + 1);
      }
      r.drawTriangles(nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()),
                      BlendMode::Normal);
    } else if (gradient_) {
      r.drawGradient(c, fill_, bottom_, alpha);
    } else {
      r.drawQuad(nullptr, c, fill_, alpha);
    }
  }
  if (strokeWidth_ > 0 && stroke_.a > 0) {
    const double s = strokeWidth_;
    // The stroke lies half inside and half outside the edge. For bounds 0 to 100 by 0 to 50 and
    // width 4, the top strip spans x -2 to 102 and the side strips only y 2 to 48, so a
    // see-through stroke is not laid twice at the corners.
    const Bounds edges[4] = {{b.xMin - s / 2, b.yMin - s / 2, b.xMax + s / 2, b.yMin + s / 2},
                             {b.xMin - s / 2, b.yMax - s / 2, b.xMax + s / 2, b.yMax + s / 2},
                             {b.xMin - s / 2, b.yMin + s / 2, b.xMin + s / 2, b.yMax - s / 2},
                             {b.xMax - s / 2, b.yMin + s / 2, b.xMax + s / 2, b.yMax - s / 2}};
    for (const auto& e : edges) {
      Point q[4];
      corners(world, e, q);
      r.drawQuad(nullptr, q, stroke_, alpha);
    }
  }
}

bool Rect::hidesScreen(Renderer& r, const Affine& world) const {
  if (!isVisible() || alpha() < 1 || radius_ > 0 || fill_.a < 1 || (gradient_ && bottom_.a < 1)) return false;
  Point c[4];
  corners(world, localBounds(), c);
  return r.coversScreen(c);
}

// Texts already measured keep their sizes until one of their setters clears measured_, so this
// belongs before any layout.
void setTextMeasurer(TextMeasurer m) { g_measurer = std::move(m); }

Text::Text(std::string text, std::string font, double size)
    : text_(std::move(text)), font_(std::move(font)), size_(size) {}

void Text::setText(std::string t) {
  if (t == text_) return;
  text_ = std::move(t);
  measured_ = false;
}
void Text::setFont(std::string f) {
  font_ = std::move(f);
  measured_ = false;
}
void Text::setFontSize(double s) {
  size_ = s;
  measured_ = false;
}

void Text::measure() const {
  if (measured_) return;
  measured_ = true;
  // A measurer that fails falls back to the estimate as well, and that result is kept. The length
  // is in bytes: 10 bytes at size 20 give 110 by 24.
  if (!g_measurer || !g_measurer(font_, size_, text_, mw_, mh_)) {
    // Without fonts (logic-only runs) an estimate keeps layouts sensible.
    mw_ = 0.55 * size_ * static_cast<double>(text_.size());
    mh_ = 1.2 * size_;
  }
}

double Text::width() const {
  measure();
  return mw_;
}
double Text::height() const {
  measure();
  return mh_;
}

void Text::draw(Renderer& r, const Affine& world, double alpha) const {
  if (text_.empty()) return;
  Point c[4];
  corners(world, localBounds(), c);
  if (!r.onScreen(c)) return;
  // Rasterise at the size the text covers on screen, so it stays crisp when scaled.
  const double sx = std::sqrt(world.a * world.a + world.b * world.b);
  // The lengths of the transform's two axis vectors are the scales along them, and turning does
  // not change them.
  const double sy = std::sqrt(world.c * world.c + world.d * world.d);
  // Steps of a quarter pixel keep small scale changes from rasterising again: size 16 at scale
  // 2.03 gives 32.48, rounded to 32.5.
  double px = std::round(size_ * std::max(sx, sy) * 4) / 4;
  px = std::clamp(px, 1.0, 512.0);
  // Colour is left out of this test because it is applied as a tint when drawing. A null texture
  // is remembered under the same values and not asked for again until one changes.
  if (texFrom_ != &r || px != texPixelSize_ || texText_ != text_ || texFont_ != font_) {
    tex_ = r.textTexture(font_, px, text_);
    haloTex_.reset();
    // A ring is at least 1 pixel wide, so 0 never matches and the halo is made anew for the new
    // letters.
    haloPx_ = 0;
    texText_ = text_;
    texFont_ = font_;
    texPixelSize_ = px;
    texFrom_ = &r;
  }
  if (!tex_) return;
  if (halo_.a > 0 && haloRadius_ > 0) {
    // px / size_ is pixels per unit: a radius of 1.5 at size 16 rasterised at 32 gives a ring of 3
    // pixels.
    const int ringPx = std::max(1, static_cast<int>(std::lround(haloRadius_ * px / size_)));
    if (ringPx != haloPx_) {
      haloTex_ = r.textHaloTexture(font_, px, text_, ringPx);
      haloPx_ = ringPx;
    }
    if (haloTex_ && tex_->pixelWidth() > 0 && tex_->pixelHeight() > 0) {
      // The ring's picture is ringPx larger on every side than the letters' picture.
      const Bounds lb = localBounds();
      // Turns the ring's pixels back into local units: 3 pixels on a 200 pixel picture shown 100
      // units wide add 1.5 units on each side.
      const double ex = ringPx * lb.width() / tex_->pixelWidth(),
                   ey = ringPx * lb.height() / tex_->pixelHeight();
      Point h[4];
      corners(world, {lb.xMin - ex, lb.yMin - ey, lb.xMax + ex, lb.yMax + ey}, h);
      r.drawQuad(haloTex_.get(), h, halo_, alpha);
    }
  }
  r.drawQuad(tex_.get(), c, color_, alpha);
}

}  // namespace engine
