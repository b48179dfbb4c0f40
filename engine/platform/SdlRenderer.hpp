#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/display/Renderer.hpp"

namespace engine {

class Display;

// Font names the game uses, mapped to files under the resources folder.
void setFontFile(const std::string& name, const std::string& relativePath);

// Opens fonts by (name, pixel size), shared by measuring and drawing.
class FontCache {
 public:
  explicit FontCache(std::string resourcesDir) : dir_(std::move(resourcesDir)) {}
  ~FontCache();
  TTF_Font* get(const std::string& name, int px);
  // Measures in content units at `size`.
  bool measure(const std::string& name, double size, const std::string& text, double& w, double& h);

 private:
  std::string fileFor(const std::string& name) const;
  std::string dir_;
  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
  std::set<std::string> reported_;
};

// Draws display objects with an SDL renderer (hardware in a window, software offscreen).
class SdlRenderer : public Renderer {
 public:
  SdlRenderer(SDL_Renderer* r, const Display& display, FontCache& fonts);
  ~SdlRenderer() override;

  TexturePtr texture(const std::string& path) override;
  TexturePtr textTexture(const std::string& font, double pixelSize, const std::string& text) override;
  void drawTriangles(Texture* tex, const Vertex* v, int nv, const int* idx, int ni, BlendMode mode) override;
  void drawQuad(Texture* tex, const Point corners[4], const Color& tint, double alpha, double u0, double v0, double u1,
                double v1, BlendMode mode) override;
  int screenWidth() const override;
  int screenHeight() const override;
  double pixelScale() const override;

  SDL_Renderer* sdl() const { return r_; }
  // Drops every cached image (they reload when next drawn).
  void purgeTextures() { textures_.clear(); }

 private:
  SDL_Renderer* r_;
  const Display& display_;
  FontCache& fonts_;
  std::shared_ptr<bool> alive_;
  std::map<std::string, std::weak_ptr<Texture>> textures_;
  std::map<std::string, TexturePtr> keep_;  // images stay loaded while the game runs
  std::set<std::string> reported_;
};

}  // namespace engine
