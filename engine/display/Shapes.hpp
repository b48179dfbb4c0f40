#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/display/DisplayObject.hpp"
#include "engine/display/Renderer.hpp"

namespace engine {

// An image file drawn at a display size in content units.
class Image : public DisplayObject {
 public:
  // `path` is the file actually drawn (already chosen for the screen's density).
  Image(std::string path, double w, double h);
  const std::string& path() const { return path_; }
  Color tint;  // multiplies the image's colours
  BlendMode blend = BlendMode::Normal;
  void draw(Renderer& r, const Affine& world, double alpha) const override;
  bool hidesScreen(Renderer& r, const Affine& world) const override;

 private:
  Texture* loadedTexture(Renderer& r) const;
  std::string path_;
  mutable TexturePtr tex_;
  mutable const Renderer* texFrom_ = nullptr;
};

// A rectangle: plain, with rounded corners, or with a two-stop vertical gradient.
class Rect : public DisplayObject {
 public:
  Rect(double w, double h) { setSize(w, h); }
  void setFillColor(Color c) {
    fill_ = c;
    gradient_ = false;
  }
  // A vertical gradient from `top` to `bottom`.
  void setGradient(Color top, Color bottom) {
    fill_ = top;
    bottom_ = bottom;
    gradient_ = true;
  }
  Color fillColor() const { return fill_; }
  void setCornerRadius(double r) { radius_ = r; }
  double cornerRadius() const { return radius_; }
  void setStroke(double width, Color c) {
    strokeWidth_ = width;
    stroke_ = c;
  }
  void draw(Renderer& r, const Affine& world, double alpha) const override;
  bool hidesScreen(Renderer& r, const Affine& world) const override;

 private:
  Color fill_{1, 1, 1, 1}, bottom_{1, 1, 1, 1}, stroke_{0, 0, 0, 1};
  bool gradient_ = false;
  double radius_ = 0, strokeWidth_ = 0;
};

// Measures text in content units; set by the platform (an estimate is used without one).
using TextMeasurer =
    std::function<bool(const std::string& font, double size, const std::string& text, double& w, double& h)>;
void setTextMeasurer(TextMeasurer m);

class Text : public DisplayObject {
 public:
  Text(std::string text, std::string font, double size);
  const std::string& text() const { return text_; }
  void setText(std::string t);
  const std::string& font() const { return font_; }
  void setFont(std::string f);
  double size() const { return size_; }
  void setFontSize(double s);
  void setFillColor(Color c) { color_ = c; }
  Color fillColor() const { return color_; }
  // A ring of `c` drawn around the letters, `radius` units wide and outside them only, so that
  // dark letters stay readable over a dark ground and still let it show through them. None
  // while its alpha is 0 (the default).
  void setHalo(Color c, double radius) {
    halo_ = c;
    haloRadius_ = radius;
  }
  double width() const override;
  double height() const override;
  void draw(Renderer& r, const Affine& world, double alpha) const override;

 private:
  void measure() const;
  std::string text_, font_;
  double size_;
  Color color_{1, 1, 1, 1};
  Color halo_{1, 1, 1, 0};
  double haloRadius_ = 0;
  mutable bool measured_ = false;
  mutable double mw_ = 0, mh_ = 0;
  // The rasterised text and what it shows: it is made again whenever any of these differ
  // from what is to be drawn (measuring has nothing to do with it).
  mutable TexturePtr tex_, haloTex_;
  mutable int haloPx_ = 0;
  mutable std::string texText_, texFont_;
  mutable double texPixelSize_ = 0;
  mutable const Renderer* texFrom_ = nullptr;
};

}  // namespace engine
