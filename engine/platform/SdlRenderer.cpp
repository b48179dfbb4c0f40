#include "engine/platform/SdlRenderer.hpp"

#include <SDL_image.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine/display/Display.hpp"

namespace engine {

namespace {
std::map<std::string, std::string>& fontTable() {
  static std::map<std::string, std::string> t;
  return t;
}

class SdlTexture : public Texture {
 public:
  SdlTexture(SDL_Texture* t, std::shared_ptr<bool> alive) : t_(t), alive_(std::move(alive)) {
    SDL_QueryTexture(t_, nullptr, nullptr, &w_, &h_);
  }
  ~SdlTexture() override {
    if (*alive_) SDL_DestroyTexture(t_);
  }
  int pixelWidth() const override { return w_; }
  int pixelHeight() const override { return h_; }
  SDL_Texture* sdl() const { return t_; }

 private:
  SDL_Texture* t_;
  std::shared_ptr<bool> alive_;
  int w_ = 0, h_ = 0;
};

Uint8 byte(float f) { return static_cast<Uint8>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

void setFontFile(const std::string& name, const std::string& relativePath) { fontTable()[name] = relativePath; }

FontCache::~FontCache() {
  for (auto& [k, f] : fonts_)
    if (f) TTF_CloseFont(f);
}

std::string FontCache::fileFor(const std::string& name) const {
  auto it = fontTable().find(name);
  const std::string rel = it != fontTable().end() ? it->second : name;
  return (std::filesystem::path(dir_) / rel).string();
}

TTF_Font* FontCache::get(const std::string& name, int px) {
  px = std::clamp(px, 1, 1024);
  auto key = std::make_pair(name, px);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  if (!TTF_WasInit()) TTF_Init();
  TTF_Font* f = TTF_OpenFont(fileFor(name).c_str(), px);
  if (!f && reported_.insert(name).second)
    std::fprintf(stderr, "Font not found: %s (%s)\n", name.c_str(), fileFor(name).c_str());
  fonts_[key] = f;
  return f;
}

bool FontCache::measure(const std::string& name, double size, const std::string& text, double& w, double& h) {
  // Measured at four times the size for sub-unit precision.
  const int px = static_cast<int>(std::lround(size * 4));
  TTF_Font* f = get(name, px);
  if (!f) return false;
  int iw = 0, ih = 0;
  if (text.empty()) {
    ih = TTF_FontHeight(f);
  } else if (TTF_SizeUTF8(f, text.c_str(), &iw, &ih) != 0) {
    return false;
  }
  w = iw / 4.0;
  h = ih / 4.0;
  return true;
}

SdlRenderer::SdlRenderer(SDL_Renderer* r, const Display& display, FontCache& fonts)
    : r_(r), display_(display), fonts_(fonts), alive_(std::make_shared<bool>(true)) {
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() {
  keep_.clear();
  *alive_ = false;  // textures still held elsewhere must not touch the renderer any more
}

TexturePtr SdlRenderer::texture(const std::string& path) {
  auto it = textures_.find(path);
  if (it != textures_.end())
    if (auto t = it->second.lock()) return t;
  const std::string full = (std::filesystem::path(display_.resourcesDir()) / path).string();
  // Images are turned into the renderer's own pixel order when they load: the software
  // renderer copies them much faster that way.
  SDL_Texture* t = nullptr;
  if (SDL_Surface* loaded = IMG_Load(full.c_str())) {
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    t = SDL_CreateTextureFromSurface(r_, conv ? conv : loaded);
    if (conv) SDL_FreeSurface(conv);
    SDL_FreeSurface(loaded);
  }
  if (!t) {
    // A missing file was already reported when the image was made; a file that does not decode is told here.
    std::error_code ec;
    if (std::filesystem::exists(full, ec) && reported_.insert(path).second)
      std::fprintf(stderr, "Cannot load image %s: %s\n", path.c_str(), IMG_GetError());
    textures_[path] = {};
    return nullptr;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  auto tex = std::make_shared<SdlTexture>(t, alive_);
  textures_[path] = tex;
  keep_[path] = tex;
  return tex;
}

TexturePtr SdlRenderer::textTexture(const std::string& font, double pixelSize, const std::string& text) {
  TTF_Font* f = fonts_.get(font, static_cast<int>(std::lround(pixelSize)));
  if (!f || text.empty()) return nullptr;
  SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
  if (!s) return nullptr;
  SDL_Texture* t = SDL_CreateTextureFromSurface(r_, s);
  SDL_FreeSurface(s);
  if (!t) return nullptr;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return std::make_shared<SdlTexture>(t, alive_);
}

void SdlRenderer::drawTriangles(Texture* tex, const Vertex* v, int nv, const int* idx, int ni, BlendMode mode) {
  SDL_Texture* t = tex ? static_cast<SdlTexture*>(tex)->sdl() : nullptr;
  if (t) SDL_SetTextureBlendMode(t, mode == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
  thread_local std::vector<SDL_Vertex> sv;
  sv.resize(static_cast<size_t>(nv));
  for (int i = 0; i < nv; ++i)
    sv[i] = SDL_Vertex{{v[i].x, v[i].y}, {byte(v[i].r), byte(v[i].g), byte(v[i].b), byte(v[i].a)}, {v[i].u, v[i].v}};
  SDL_RenderGeometry(r_, t, sv.data(), nv, idx, ni);
}

void SdlRenderer::drawQuad(Texture* tex, const Point c[4], const Color& tint, double alpha, double u0, double v0,
                           double u1, double v1, BlendMode mode) {
  // Rectangles (upright or turned, maybe mirrored) take the renderer's copy path, which is much
  // faster than triangles on the software renderer; sheared quads and plain fills of turned
  // rectangles go as triangles.
  const double ex = c[1].x - c[0].x, ey = c[1].y - c[0].y;  // top edge
  const double fx = c[3].x - c[0].x, fy = c[3].y - c[0].y;  // left edge
  const double w = std::hypot(ex, ey), h = std::hypot(fx, fy);
  const bool rectangle = w > 0 && h > 0 && std::abs(ex * fx + ey * fy) < 1e-3 * w * h &&
                         std::abs(c[2].x - (c[1].x + fx)) < 1e-3 && std::abs(c[2].y - (c[1].y + fy)) < 1e-3;
  const bool upright = rectangle && std::abs(ey) < 1e-3 && std::abs(fx) < 1e-3 && ex > 0 && fy > 0;
  if (!rectangle || (!tex && !upright)) {
    Renderer::drawQuad(tex, c, tint, alpha, u0, v0, u1, v1, mode);
    return;
  }
  const Uint8 a = byte(float(tint.a * alpha));
  if (!tex) {
    const SDL_FRect dst{float(c[0].x), float(c[0].y), float(w), float(h)};
    SDL_SetRenderDrawBlendMode(r_, mode == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r_, byte(float(tint.r)), byte(float(tint.g)), byte(float(tint.b)), a);
    SDL_RenderFillRectF(r_, &dst);
    return;
  }
  SDL_Texture* t = static_cast<SdlTexture*>(tex)->sdl();
  const int tw = tex->pixelWidth(), th = tex->pixelHeight();
  const SDL_Rect src{int(std::lround(u0 * tw)), int(std::lround(v0 * th)), int(std::lround((u1 - u0) * tw)),
                     int(std::lround((v1 - v0) * th))};
  // The turn is that of the top edge; a left edge on the other side means a mirror image.
  const bool mirrored = ex * fy - ey * fx < 0;
  const double angle = radToDeg(std::atan2(ey, ex));
  const double cx = (c[0].x + c[2].x) / 2, cy = (c[0].y + c[2].y) / 2;
  const SDL_FRect dst{float(cx - w / 2), float(cy - h / 2), float(w), float(h)};
  SDL_SetTextureBlendMode(t, mode == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(t, byte(float(tint.r)), byte(float(tint.g)), byte(float(tint.b)));
  SDL_SetTextureAlphaMod(t, a);
  if (!mirrored && std::abs(angle) < 1e-6) SDL_RenderCopyF(r_, t, &src, &dst);
  else SDL_RenderCopyExF(r_, t, &src, &dst, angle, nullptr, mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
  SDL_SetTextureColorMod(t, 255, 255, 255);
  SDL_SetTextureAlphaMod(t, 255);
}

int SdlRenderer::screenWidth() const { return display_.windowWidth(); }
int SdlRenderer::screenHeight() const { return display_.windowHeight(); }
double SdlRenderer::pixelScale() const { return display_.pixelScale(); }

}  // namespace engine
