#include "engine/platform/SdlRenderer.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/display/Display.hpp"

namespace engine {

// Which cells of an image are fully see-through, fully opaque or neither, so that large
// images are drawn cell by cell: clear cells are skipped and opaque ones copied without blending.
class AlphaMap {
 public:
  enum Kind { Clear, Solid, Mixed };
  static constexpr int kCell = 16;

  explicit AlphaMap(SDL_Surface* s) {
    w_ = s->w;
    h_ = s->h;
    cw_ = (w_ + kCell - 1) / kCell;
    ch_ = (h_ + kCell - 1) / kCell;
    std::vector<Uint8> anyShown(size_t(cw_) * ch_, 0), anyHidden(size_t(cw_) * ch_, 0);
    const Uint32 amask = s->format->Amask;
    const bool locked = SDL_MUSTLOCK(s) && SDL_LockSurface(s) == 0;
    for (int y = 0; y < h_; ++y) {
      const Uint32* row =
          reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
      Uint8* shown = &anyShown[size_t(y / kCell) * cw_];
      Uint8* hidden = &anyHidden[size_t(y / kCell) * cw_];
      for (int x = 0; x < w_; ++x) {
        const Uint32 a = row[x] & amask;
        shown[x / kCell] |= a != 0;
        hidden[x / kCell] |= a != amask;
      }
    }
    if (locked) SDL_UnlockSurface(s);
    // Summed-area tables of the clear and the solid cells.
    clear_.assign(size_t(cw_ + 1) * (ch_ + 1), 0);
    solid_.assign(size_t(cw_ + 1) * (ch_ + 1), 0);
    for (int j = 0; j < ch_; ++j)
      for (int i = 0; i < cw_; ++i) {
        const size_t c = size_t(j) * cw_ + i;
        at(clear_, i + 1, j + 1) =
            (anyShown[c] == 0) + at(clear_, i, j + 1) + at(clear_, i + 1, j) - at(clear_, i, j);
        at(solid_, i + 1, j + 1) =
            (anyHidden[c] == 0) + at(solid_, i, j + 1) + at(solid_, i + 1, j) - at(solid_, i, j);
      }
  }
  bool allSolid() const { return at(solid_, cw_, ch_) == cw_ * ch_; }
  // The kind of the pixels [x0, x1) x [y0, y1), clamped to the image.
  Kind kindOf(int x0, int y0, int x1, int y1) const {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, w_);
    y1 = std::min(y1, h_);
    if (x1 <= x0 || y1 <= y0) return Clear;
    const int i0 = x0 / kCell, j0 = y0 / kCell, i1 = (x1 - 1) / kCell + 1, j1 = (y1 - 1) / kCell + 1;
    const int n = (i1 - i0) * (j1 - j0);
    if (sum(clear_, i0, j0, i1, j1) == n) return Clear;
    if (sum(solid_, i0, j0, i1, j1) == n) return Solid;
    return Mixed;
  }

 private:
  int& at(std::vector<int>& v, int i, int j) { return v[size_t(j) * (cw_ + 1) + i]; }
  int at(const std::vector<int>& v, int i, int j) const { return v[size_t(j) * (cw_ + 1) + i]; }
  int sum(const std::vector<int>& v, int i0, int j0, int i1, int j1) const {
    return at(v, i1, j1) - at(v, i0, j1) - at(v, i1, j0) + at(v, i0, j0);
  }
  int w_ = 0, h_ = 0, cw_ = 0, ch_ = 0;
  std::vector<int> clear_, solid_;
};

namespace {
std::map<std::string, std::string>& fontTable() {
  static std::map<std::string, std::string> t;
  return t;
}

class SdlTexture : public Texture {
 public:
  SdlTexture(SDL_Texture* t, std::shared_ptr<bool> alive, std::unique_ptr<AlphaMap> alpha = nullptr)
      : t_(t), alive_(std::move(alive)), alpha_(std::move(alpha)), serial_(++serials_) {
    SDL_QueryTexture(t_, nullptr, nullptr, &w_, &h_);
    opaque_ = alpha_ && alpha_->allSolid();
  }
  ~SdlTexture() override {
    if (*alive_) SDL_DestroyTexture(t_);
  }
  int pixelWidth() const override { return w_; }
  int pixelHeight() const override { return h_; }
  bool isOpaque() const override { return opaque_; }
  SDL_Texture* sdl() const { return t_; }
  // Null for texts.
  const AlphaMap* alphaMap() const { return alpha_.get(); }
  // Never reused, unlike the address: names the texture in the caches.
  int64_t serial() const { return serial_; }

 private:
  static inline int64_t serials_ = 0;
  SDL_Texture* t_;
  std::shared_ptr<bool> alive_;
  std::unique_ptr<AlphaMap> alpha_;
  bool opaque_ = false;
  int64_t serial_;
  int w_ = 0, h_ = 0;
};

// Images drawn over at least this many pixels are drawn cell by cell, in squares of this side.
constexpr int kTiledFromPx = 128 * 128;
// Images scaled over at least this many pixels are scaled only where they show.
constexpr long long kCropFromPx = 512 * 512;
constexpr int kTilePx = 64;

// Cached drawings may hold this much; the least recently drawn go first.
constexpr size_t kCacheBudget = 48u << 20;
// Images kept loaded may hold this much (those shown stay loaded in any case).
constexpr size_t kKeepBudget = 80u << 20;
// Gradients taller than this are drawn as triangles.
constexpr int kMaxGradientPx = 4096;

Uint8 byte(float f) { return static_cast<Uint8>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); }

// What is wrong with a font file whose tables lie past its end, as in a cut-off copy: the font
// renderer opens such a file and then draws its glyphs blank without a word. Empty when every
// table of its directory lies within the file (collections and files it cannot read are left
// to the font renderer).
std::string fontFileProblem(const std::string& path) {
  std::ifstream f(path, std::ios::binary | std::ios::ate);
  if (!f) return {};
  const auto size = static_cast<unsigned long long>(f.tellg());
  f.seekg(0);
  unsigned char head[12];
  if (!f.read(reinterpret_cast<char*>(head), sizeof head)) return "it is too short to be a font";
  if (std::memcmp(head, "ttcf", 4) == 0) return {};
  auto be32 = [](const unsigned char* p) {
    return static_cast<unsigned long long>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
  };
  const int tables = head[4] << 8 | head[5];
  for (int i = 0; i < tables; ++i) {
    unsigned char rec[16];
    if (!f.read(reinterpret_cast<char*>(rec), sizeof rec)) return "its table directory is cut off";
    if (be32(rec + 8) + be32(rec + 12) > size)
      return "it is cut off: its tables need " + std::to_string(be32(rec + 8) + be32(rec + 12)) +
             " bytes, it has " + std::to_string(size);
  }
  return {};
}
}  // namespace

void setFontFile(const std::string& name, const std::string& relativePath) {
  fontTable()[name] = relativePath;
}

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
  if (checked_.insert(name).second) {
    if (const std::string problem = fontFileProblem(fileFor(name)); !problem.empty()) {
      damaged_.insert(name);
      std::fprintf(stderr, "Font %s cannot be used (%s): %s; its texts are not drawn\n", name.c_str(),
                   fileFor(name).c_str(), problem.c_str());
    }
  }
  if (damaged_.count(name)) return fonts_[key] = nullptr;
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
  SDL_RendererInfo info{};
  software_ = SDL_GetRendererInfo(r_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0 &&
              (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
}

SdlRenderer::~SdlRenderer() {
  kept_.clear();
  dropCaches();
  *alive_ = false;  // textures still held elsewhere must not touch the renderer any more
}

void SdlRenderer::keep(const std::string& path, const TexturePtr& tex) {
  const size_t bytes = size_t(tex->pixelWidth()) * size_t(tex->pixelHeight()) * 4;
  auto [it, fresh] = kept_.try_emplace(path, Kept{tex, bytes, 0});
  it->second.lastUse = ++useClock_;
  if (!fresh) return;
  keptBytes_ += bytes;
  while (keptBytes_ > kKeepBudget) {
    // The least recently asked for of those nothing else holds.
    auto oldest = kept_.end();
    for (auto k = kept_.begin(); k != kept_.end(); ++k)
      if (k->second.tex.use_count() == 1 &&
          (oldest == kept_.end() || k->second.lastUse < oldest->second.lastUse))
        oldest = k;
    if (oldest == kept_.end()) break;
    keptBytes_ -= oldest->second.bytes;
    kept_.erase(oldest);
  }
}

TexturePtr SdlRenderer::texture(const std::string& path) {
  auto it = textures_.find(path);
  if (it != textures_.end())
    if (auto t = it->second.lock()) {
      keep(path, t);
      return t;
    }
  filesRead_.push_back(path);
  const std::string full = (std::filesystem::path(display_.resourcesDir()) / path).string();
  // Images are turned into the renderer's own pixel order when they load: the software
  // renderer copies them much faster that way.
  SDL_Texture* t = nullptr;
  std::unique_ptr<AlphaMap> alpha;
  if (SDL_Surface* loaded = IMG_Load(full.c_str())) {
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    // Where the image is opaque: such parts are copied without blending when nothing makes
    // them see-through.
    if (conv) alpha = std::make_unique<AlphaMap>(conv);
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
  auto tex = std::make_shared<SdlTexture>(t, alive_, std::move(alpha));
  textures_[path] = tex;
  keep(path, tex);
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

void SdlRenderer::drawTriangles(Texture* tex, const Vertex* v, int nv, const int* idx, int ni,
                                BlendMode mode) {
  SDL_Texture* t = tex ? static_cast<SdlTexture*>(tex)->sdl() : nullptr;
  const SDL_BlendMode blend = mode == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
  // Plain colour takes the renderer's own blend mode.
  if (t)
    SDL_SetTextureBlendMode(t, blend);
  else
    SDL_SetRenderDrawBlendMode(r_, blend);
  thread_local std::vector<SDL_Vertex> sv;
  sv.resize(static_cast<size_t>(nv));
  for (int i = 0; i < nv; ++i)
    sv[i] = SDL_Vertex{
        {v[i].x, v[i].y}, {byte(v[i].r), byte(v[i].g), byte(v[i].b), byte(v[i].a)}, {v[i].u, v[i].v}};
  SDL_RenderGeometry(r_, t, sv.data(), nv, idx, ni);
}

void SdlRenderer::drawQuad(Texture* tex, const Point c[4], const Color& tint, double alpha, double u0,
                           double v0, double u1, double v1, BlendMode mode) {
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
    // An opaque fill is written, not blended: much faster over a whole screen (a flash).
    const SDL_FRect dst{float(c[0].x), float(c[0].y), float(w), float(h)};
    SDL_SetRenderDrawBlendMode(r_, mode == BlendMode::Additive ? SDL_BLENDMODE_ADD
                                   : a == 255                  ? SDL_BLENDMODE_NONE
                                                               : SDL_BLENDMODE_BLEND);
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
  const bool straight = !mirrored && std::abs(angle) < 1e-6;
  // A turned image leaves corners of its box that blending keeps clear.
  const SDL_BlendMode blend = mode == BlendMode::Additive               ? SDL_BLENDMODE_ADD
                              : straight && tex->isOpaque() && a == 255 ? SDL_BLENDMODE_NONE
                                                                        : SDL_BLENDMODE_BLEND;
  const Uint8 cr = byte(float(tint.r)), cg = byte(float(tint.g)), cb = byte(float(tint.b));
  if (straight && software_) {
    // The software renderer scales an image on every draw (through scratch surfaces when it
    // blends): an image drawn scaled keeps its scaled copy, and frames after the first only
    // copy it. The renderer places rectangles on whole pixels, by truncation.
    const SDL_Rect idst{int(dst.x), int(dst.y), int(dst.w), int(dst.h)};
    if (idst.w <= 0 || idst.h <= 0) return;
    if (idst.w != src.w || idst.h != src.h) {
      if (SDL_Texture* sc = scaledCopy(tex, src, idst.w, idst.h)) t = sc;
    }
    const bool scaled = t != static_cast<SdlTexture*>(tex)->sdl();
    const SDL_Rect from = scaled ? SDL_Rect{0, 0, idst.w, idst.h} : src;
    SDL_SetTextureColorMod(t, cr, cg, cb);
    SDL_SetTextureAlphaMod(t, a);
    const AlphaMap* map = static_cast<SdlTexture*>(tex)->alphaMap();
    const bool sameSize = from.w == idst.w && from.h == idst.h;
    if (blend == SDL_BLENDMODE_BLEND && map && sameSize && drawTiled(t, from, idst, *map, src, a == 255)) {
      // drawn cell by cell
    } else {
      SDL_SetTextureBlendMode(t, blend);
      SDL_Rect part = from, to = idst;
      if (!sameSize) onlyWhatShows(part, to);
      SDL_RenderCopy(r_, t, &part, &to);
    }
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    return;
  }
  const SDL_RendererFlip flip = mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
  if (!straight && software_) {
    // Turning is slow on the software renderer: a turned image that stays as it is (a level's
    // fixed pieces) keeps its turned copy, which is then only copied.
    int ox = 0, oy = 0;
    if (SDL_Texture* turned = turnedCopy(tex, src, dst, angle, flip, ox, oy)) {
      int tw = 0, th = 0;
      SDL_QueryTexture(turned, nullptr, nullptr, &tw, &th);
      const SDL_Rect to{int(dst.x) - ox, int(dst.y) - oy, tw, th};
      SDL_SetTextureBlendMode(turned, mode == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
      SDL_SetTextureColorMod(turned, cr, cg, cb);
      SDL_SetTextureAlphaMod(turned, a);
      SDL_RenderCopy(r_, turned, nullptr, &to);
      return;
    }
  }
  SDL_SetTextureBlendMode(t, blend);
  SDL_SetTextureColorMod(t, cr, cg, cb);
  SDL_SetTextureAlphaMod(t, a);
  if (straight)
    SDL_RenderCopyF(r_, t, &src, &dst);
  else
    SDL_RenderCopyExF(r_, t, &src, &dst, angle, nullptr, flip);
  SDL_SetTextureColorMod(t, 255, 255, 255);
  SDL_SetTextureAlphaMod(t, 255);
}

void SdlRenderer::onlyWhatShows(SDL_Rect& from, SDL_Rect& to) const {
  // The software renderer scales an image that reaches past the screen's edge whole, into a
  // scratch image, and blends it twice: while an image grows (a zoom), a large one is scaled
  // only as far as it shows. Its part cut at whole pixels of the image may then sit up to a
  // pixel off, which a moving picture does not show; a still one is drawn from its kept copy.
  const PixelRect view = clip_ ? *clip_ : PixelRect{0, 0, screenWidth(), screenHeight()};
  const long long area = static_cast<long long>(to.w) * to.h;
  const int vx0 = std::max(to.x, view.x0), vy0 = std::max(to.y, view.y0);
  const int vx1 = std::min(to.x + to.w, view.x1), vy1 = std::min(to.y + to.h, view.y1);
  if (area < kCropFromPx || vx1 <= vx0 || vy1 <= vy0 ||
      static_cast<long long>(vx1 - vx0) * (vy1 - vy0) == area)
    return;
  const double kx = double(from.w) / to.w, ky = double(from.h) / to.h;
  const int sx0 = std::max(0, int(std::floor((vx0 - to.x) * kx))),
            sy0 = std::max(0, int(std::floor((vy0 - to.y) * ky)));
  const int sx1 = std::min(from.w, int(std::ceil((vx1 - to.x) * kx))),
            sy1 = std::min(from.h, int(std::ceil((vy1 - to.y) * ky)));
  // Where that part falls, kept inside the view so that it is scaled directly.
  const int x0 = std::max(view.x0, int(to.x + sx0 / kx)), y0 = std::max(view.y0, int(to.y + sy0 / ky));
  const int x1 = std::min(view.x1, int(std::ceil(to.x + sx1 / kx))),
            y1 = std::min(view.y1, int(std::ceil(to.y + sy1 / ky)));
  if (sx1 <= sx0 || sy1 <= sy0 || x1 <= x0 || y1 <= y0) return;
  from = {from.x + sx0, from.y + sy0, sx1 - sx0, sy1 - sy0};
  to = {x0, y0, x1 - x0, y1 - y0};
}

bool SdlRenderer::drawTiled(SDL_Texture* t, const SDL_Rect& from, const SDL_Rect& dst, const AlphaMap& map,
                            const SDL_Rect& src, bool solidCopies) {
  // Only the part on the screen (within the clip), in squares aligned on the image's corner.
  const PixelRect view = clip_ ? *clip_ : PixelRect{0, 0, screenWidth(), screenHeight()};
  const int vx0 = std::max(dst.x, view.x0), vy0 = std::max(dst.y, view.y0);
  const int vx1 = std::min(dst.x + dst.w, view.x1), vy1 = std::min(dst.y + dst.h, view.y1);
  if (vx1 <= vx0 || vy1 <= vy0) return true;
  if ((vx1 - vx0) * (vy1 - vy0) < kTiledFromPx) return false;
  // Screen pixels to pixels of the image file; a scaled image also blends its neighbours in.
  const double kx = double(src.w) / dst.w, ky = double(src.h) / dst.h;
  const int margin = (src.w != dst.w || src.h != dst.h) ? 2 : 0;
  auto kindAt = [&](int x0, int y0, int x1, int y1) {
    return map.kindOf(src.x + int(std::floor((x0 - dst.x) * kx)) - margin,
                      src.y + int(std::floor((y0 - dst.y) * ky)) - margin,
                      src.x + int(std::ceil((x1 - dst.x) * kx)) + margin,
                      src.y + int(std::ceil((y1 - dst.y) * ky)) + margin);
  };
  SDL_BlendMode current = SDL_BLENDMODE_INVALID;
  auto copy = [&](AlphaMap::Kind kind, int x0, int y0, int x1, int y1) {
    if (kind == AlphaMap::Clear || x1 <= x0) return;
    const SDL_BlendMode mode =
        kind == AlphaMap::Solid && solidCopies ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    if (mode != current) SDL_SetTextureBlendMode(t, current = mode);
    const SDL_Rect part{from.x + (x0 - dst.x), from.y + (y0 - dst.y), x1 - x0, y1 - y0};
    const SDL_Rect to{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderCopy(r_, t, &part, &to);
  };
  const int firstRow = dst.y + (vy0 - dst.y) / kTilePx * kTilePx;
  const int firstCol = dst.x + (vx0 - dst.x) / kTilePx * kTilePx;
  for (int y = firstRow; y < vy1; y += kTilePx) {
    const int y0 = std::max(y, vy0), y1 = std::min(y + kTilePx, vy1);
    // Neighbouring squares of one kind go as one copy.
    AlphaMap::Kind run = AlphaMap::Clear;
    int runStart = vx0;
    for (int x = firstCol; x < vx1; x += kTilePx) {
      const int x0 = std::max(x, vx0), x1 = std::min(x + kTilePx, vx1);
      const AlphaMap::Kind kind = kindAt(x0, y0, x1, y1);
      if (kind != run) {
        copy(run, runStart, y0, x0, y1);
        run = kind;
        runStart = x0;
      }
    }
    copy(run, runStart, y0, vx1, y1);
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return true;
}

SDL_Texture* SdlRenderer::cached(const CacheKey& key) {
  auto it = cache_.find(key);
  if (it == cache_.end()) return nullptr;
  it->second.lastUse = ++useClock_;
  return it->second.tex;
}

void SdlRenderer::keepCached(const CacheKey& key, SDL_Texture* t, int w, int h) {
  const size_t bytes = size_t(w) * size_t(h) * 4;
  while (!cache_.empty() && cachedBytes_ + bytes > kCacheBudget) {
    auto oldest = cache_.begin();
    for (auto it = cache_.begin(); it != cache_.end(); ++it)
      if (it->second.lastUse < oldest->second.lastUse) oldest = it;
    SDL_DestroyTexture(oldest->second.tex);
    cachedBytes_ -= oldest->second.bytes;
    cache_.erase(oldest);
  }
  cache_[key] = Cached{t, bytes, ++useClock_};
  cachedBytes_ += bytes;
}

bool SdlRenderer::askedBefore(const CacheKey& key) {
  // Asked for in an earlier frame: the drawing stays as it is, and a copy pays. Asked for twice
  // in one frame only (two images alike while zooming) it does not.
  auto it = asked_.find(key);
  if (it != asked_.end()) {
    if (it->second == frame_) return false;
    asked_.erase(it);
    return true;
  }
  // Keys asked for once and never again (sizes passed through while zooming) are forgotten
  // now and then.
  if (asked_.size() >= 256) asked_.clear();
  asked_.emplace(key, frame_);
  return false;
}

void SdlRenderer::dropCaches() {
  for (auto& [k, c] : cache_) SDL_DestroyTexture(c.tex);
  cache_.clear();
  cachedBytes_ = 0;
  asked_.clear();
}

SDL_Texture* SdlRenderer::scaledCopy(Texture* tex, const SDL_Rect& src, int w, int h) {
  if (size_t(w) * size_t(h) * 4 > kCacheBudget / 4) return nullptr;
  auto* st = static_cast<SdlTexture*>(tex);
  const CacheKey key{0, st->serial(), src.x, src.y, int64_t(src.w) << 32 | src.h, w, h};
  if (SDL_Texture* t = cached(key)) return t;
  // A size asked for the first time is drawn directly: while an image zooms its size changes
  // every frame, and a copy would be thrown away at once.
  if (!askedBefore(key)) return nullptr;
  SDL_Texture* t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!t) return nullptr;
  // Scaled by the renderer itself, as it would draw it, straight into the copy.
  SDL_Texture* from = st->sdl();
  SDL_Texture* target = SDL_GetRenderTarget(r_);
  SDL_SetTextureBlendMode(from, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(from, 255, 255, 255);
  SDL_SetTextureAlphaMod(from, 255);
  const bool ok = SDL_SetRenderTarget(r_, t) == 0 && SDL_RenderCopy(r_, from, &src, nullptr) == 0;
  SDL_SetRenderTarget(r_, target);
  if (!ok) {
    SDL_DestroyTexture(t);
    return nullptr;
  }
  keepCached(key, t, w, h);
  return t;
}

SDL_Texture* SdlRenderer::turnedCopy(Texture* tex, const SDL_Rect& src, const SDL_FRect& dst, double angle,
                                     SDL_RendererFlip flip, int& ox, int& oy) {
  // The renderer turns the rectangle placed on whole pixels about the centre of the unrounded
  // one; drawn at a whole-pixel offset in a square that holds any turn, the copy is what it
  // would draw, moved by that offset.
  const int w = int(dst.w), h = int(dst.h);
  const int side = int(std::ceil(std::hypot(double(w), double(h)))) + 4;
  if (w <= 0 || h <= 0 || size_t(side) * size_t(side) * 4 > kCacheBudget / 8) return nullptr;
  ox = (side - w) / 2;
  oy = (side - h) / 2;
  auto* st = static_cast<SdlTexture*>(tex);
  int64_t angleBits = 0;
  std::memcpy(&angleBits, &angle, sizeof angle);
  Uint32 fw = 0, fh = 0;
  std::memcpy(&fw, &dst.w, sizeof fw);
  std::memcpy(&fh, &dst.h, sizeof fh);
  const CacheKey key{2 + int64_t(flip),
                     st->serial(),
                     int64_t(src.x) << 32 | Uint32(src.y),
                     int64_t(src.w) << 32 | Uint32(src.h),
                     int64_t(fw) << 32 | fh,
                     angleBits,
                     0};
  if (SDL_Texture* t = cached(key)) return t;
  // Only a turn asked for again is kept: a spinning image is drawn directly.
  if (!askedBefore(key)) return nullptr;
  SDL_Texture* t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, side, side);
  if (!t) return nullptr;
  SDL_Texture* from = st->sdl();
  SDL_Texture* target = SDL_GetRenderTarget(r_);
  SDL_SetTextureBlendMode(from, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(from, 255, 255, 255);
  SDL_SetTextureAlphaMod(from, 255);
  const SDL_FRect at{float(ox), float(oy), dst.w, dst.h};
  bool ok = SDL_SetRenderTarget(r_, t) == 0;
  if (ok) {
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 0);
    SDL_RenderClear(r_);
    ok = SDL_RenderCopyExF(r_, from, &src, &at, angle, nullptr, flip) == 0;
  }
  SDL_SetRenderTarget(r_, target);
  if (!ok) {
    SDL_DestroyTexture(t);
    return nullptr;
  }
  keepCached(key, t, side, side);
  return t;
}

void SdlRenderer::drawGradient(const Point c[4], const Color& top, const Color& bottom, double alpha) {
  // Upright, not mirrored: the software renderer fills triangles that blend colours slowly, so
  // the gradient is drawn once into an image one screen wide and copied from then on.
  const bool upright = std::abs(c[0].y - c[1].y) < 1e-6 && std::abs(c[0].x - c[3].x) < 1e-6 &&
                       c[1].x > c[0].x && c[3].y > c[0].y;
  const int sw = screenWidth();
  const SDL_Rect dst{int(c[0].x), int(c[0].y), int(c[1].x - c[0].x), int(c[3].y - c[0].y)};
  if (!software_ || !upright || dst.h > kMaxGradientPx || dst.w <= 0 || dst.h <= 0) {
    Renderer::drawGradient(c, top, bottom, alpha);
    return;
  }
  // Only the columns on the screen are drawn; all columns are alike.
  const int x0 = std::max(dst.x, 0), x1 = std::min(dst.x + dst.w, sw);
  if (x1 <= x0) return;
  const Uint8 t8[4] = {byte(float(top.r)), byte(float(top.g)), byte(float(top.b)),
                       byte(float(top.a * alpha))};
  const Uint8 b8[4] = {byte(float(bottom.r)), byte(float(bottom.g)), byte(float(bottom.b)),
                       byte(float(bottom.a * alpha))};
  if (t8[3] == 0 && b8[3] == 0) return;
  auto pack = [](const Uint8 v[4]) {
    return int64_t(v[0]) << 24 | int64_t(v[1]) << 16 | int64_t(v[2]) << 8 | v[3];
  };
  const CacheKey key{1, pack(t8), pack(b8), sw, dst.h, 0, 0};
  SDL_Texture* t = cached(key);
  if (!t) {
    t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, sw, dst.h);
    if (!t) {
      Renderer::drawGradient(c, top, bottom, alpha);
      return;
    }
    std::vector<Uint32> px(size_t(sw) * size_t(dst.h));
    for (int y = 0; y < dst.h; ++y) {
      // Colour at the pixel's centre, as the triangles give it.
      const float f = dst.h > 1 ? (y + 0.5f) / float(dst.h) : 0.0f;
      Uint32 v = 0;
      for (int k = 0; k < 4; ++k) {
        const Uint32 ch = Uint32(std::lround(t8[k] + (b8[k] - t8[k]) * f));
        v |= ch << (k == 3 ? 24 : 16 - 8 * k);
      }
      std::fill_n(px.begin() + ptrdiff_t(y) * sw, sw, v);
    }
    SDL_UpdateTexture(t, nullptr, px.data(), sw * 4);
    keepCached(key, t, sw, dst.h);
  }
  const bool opaque = t8[3] == 255 && b8[3] == 255;
  SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  const SDL_Rect from{0, 0, x1 - x0, dst.h};
  const SDL_Rect to{x0, dst.y, x1 - x0, dst.h};
  SDL_RenderCopy(r_, t, &from, &to);
}

void SdlRenderer::setClip(const PixelRect* area) {
  if (area) {
    clip_ = *area;
    const SDL_Rect r{area->x0, area->y0, area->width(), area->height()};
    SDL_RenderSetClipRect(r_, &r);
  } else {
    clip_.reset();
    SDL_RenderSetClipRect(r_, nullptr);
  }
}

int SdlRenderer::screenWidth() const { return display_.windowWidth(); }
int SdlRenderer::screenHeight() const { return display_.windowHeight(); }
double SdlRenderer::pixelScale() const { return display_.pixelScale(); }

}  // namespace engine
