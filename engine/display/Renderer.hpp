#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/display/Geometry.hpp"

namespace engine {

struct Color {
  double r = 1, g = 1, b = 1, a = 1;  // 0..1
  static Color rgb255(int r, int g, int b, double a = 1) { return {r / 255.0, g / 255.0, b / 255.0, a}; }
};

// A loaded image in video memory. Its size is in pixels. Its pixels never change once made.
class Texture {
 public:
  Texture();
  virtual ~Texture() = default;
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;
  // Names this texture for as long as the game runs (an address may be reused, this never is).
  uint64_t id() const { return id_; }
  virtual int pixelWidth() const = 0;
  virtual int pixelHeight() const = 0;
  // True when no pixel of the image lets anything show through (found when it loads).
  virtual bool isOpaque() const { return false; }

 private:
  uint64_t id_;
};
using TexturePtr = std::shared_ptr<Texture>;

enum class BlendMode { Normal, Additive };

// A rectangle of whole screen pixels: x0 <= x < x1, y0 <= y < y1.
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int width() const { return x1 - x0; }
  int height() const { return y1 - y0; }
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  long long area() const { return empty() ? 0 : static_cast<long long>(width()) * height(); }
  bool intersects(const PixelRect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  bool operator==(const PixelRect&) const = default;
};

struct Vertex {
  float x = 0, y = 0;  // screen pixels
  float r = 1, g = 1, b = 1, a = 1;
  float u = 0, v = 0;  // texture coordinates 0..1
};

// What display objects draw through. The SDL renderer implements it; tests may record.
class Renderer {
 public:
  virtual ~Renderer() = default;
  // The image file at a path under the resources folder; null (reported once) when missing.
  virtual TexturePtr texture(const std::string& path) = 0;
  // A text rendered at a pixel size; null when the font is missing.
  virtual TexturePtr textTexture(const std::string& font, double pixelSize, const std::string& text) = 0;
  // Triangles (indices in threes); tex may be null for plain colour.
  virtual void drawTriangles(Texture* tex, const Vertex* v, int nv, const int* idx, int ni,
                             BlendMode mode) = 0;
  // A textured or plain quad with corners in order top-left, top-right, bottom-right,
  // bottom-left; the source rectangle is in texture fractions.
  virtual void drawQuad(Texture* tex, const Point corners[4], const Color& tint, double alpha, double u0 = 0,
                        double v0 = 0, double u1 = 1, double v1 = 1, BlendMode mode = BlendMode::Normal);
  // A vertical two-colour gradient over a quad (corners as for drawQuad).
  virtual void drawGradient(const Point corners[4], const Color& top, const Color& bottom, double alpha);
  // Keeps drawing inside a rectangle of the screen (null: the whole screen again).
  virtual void setClip(const PixelRect*) {}
  // Screen size in pixels.
  virtual int screenWidth() const = 0;
  virtual int screenHeight() const = 0;
  // The part of the screen the game is seen in, for culling: the whole screen, or the game's
  // screen inside a window of another shape (the bands beside it show nothing of the game).
  virtual PixelRect visibleArea() const { return {0, 0, screenWidth(), screenHeight()}; }
  // Pixels per content unit of the current screen (1 at 320 x 480, 2 at 640 x 960).
  virtual double pixelScale() const = 0;
  // Whether a quad with these screen corners can be seen at all.
  bool onScreen(const Point corners[4]) const;
  // Whether a quad with these screen corners is upright and covers all that is seen.
  bool coversScreen(const Point corners[4]) const;
};

}  // namespace engine
