#include "engine/platform/SdlRenderer.hpp"

#include <SDL_image.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "engine/display/Display.hpp"
#include "engine/display/Raster.hpp"

namespace engine {

namespace {
std::map<std::string, std::string>& fontTable() {
  static std::map<std::string, std::string> t;
  return t;
}

}  // namespace

// An image or text as the SDL renderer holds it.
class SdlTexture : public Texture {
 public:
  SdlTexture(SDL_Texture* t, std::shared_ptr<bool> alive, PixelView pixels = {},
             std::unique_ptr<AlphaMap> alpha = nullptr)
      : t_(t), alive_(std::move(alive)), pixels_(pixels), alpha_(std::move(alpha)), serial_(++serials_) {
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
  // The image's pixels, for the renderer's own drawing; empty where it cannot read them.
  const PixelView& pixels() const { return pixels_; }
  // Null for texts.
  const AlphaMap* alphaMap() const { return alpha_.get(); }
  // Never reused, unlike the address: names the texture in the caches.
  int64_t serial() const { return serial_; }
  // The image at half its size, with its map (empty for small images).
  const PixelView& half() const { return half_; }
  const AlphaMap* halfMap() const { return halfAlpha_.get(); }
  void makeHalf() {
    half_ = {nullptr, pixels_.w / 2, pixels_.h / 2, pixels_.w / 2};
    halfPx_.resize(size_t(half_.w) * size_t(half_.h));
    half_.px = halfPx_.data();
    halve(pixels_, half_);
    halfAlpha_ = std::make_unique<AlphaMap>(half_);
  }

 private:
  static inline int64_t serials_ = 0;
  SDL_Texture* t_;
  std::shared_ptr<bool> alive_;
  PixelView pixels_;
  std::unique_ptr<AlphaMap> alpha_;
  std::vector<uint32_t> halfPx_;
  PixelView half_;
  std::unique_ptr<AlphaMap> halfAlpha_;
  bool opaque_ = false;
  int64_t serial_;
  int w_ = 0, h_ = 0;
};

namespace {

// Images drawn over at least this many pixels are drawn cell by cell, in squares of this side.
constexpr int kTiledFromPx = 128 * 128;
constexpr int kTilePx = 64;

// Images at least this wide and high keep a half-size copy for drawing at half size or less.
constexpr int kHalvedFromPx = 256;

// What nothing draws now may hold this much, in one budget: images kept loaded that nothing
// shows (with their half-size copies), and kept drawings neither drawn in this frame or the one
// before nor made ahead for the next screen and not drawn yet. The least recently used go first.
// What the current and the next screen draw is never let go for it.
constexpr size_t kSpareBudget = 32u << 20;
// The largest scaled and turned copies kept.
constexpr size_t kLargestScaledCopy = 12u << 20;
constexpr size_t kLargestTurnedCopy = 6u << 20;
// Gradients taller than this are drawn as triangles.
constexpr int kMaxGradientPx = 4096;

Uint8 byte(float f) { return static_cast<Uint8>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); }

// A screen position rounded to the pixel edge nearest to it. Rectangles are placed by rounding
// each of their edges, so that images that meet edge to edge meet on the screen too.
int edge(double v) { return static_cast<int>(std::floor(v + 0.5)); }

int64_t bitsOf(double d) {
  int64_t b = 0;
  std::memcpy(&b, &d, sizeof b);
  return b;
}

// Whether the quad with these corners is a rectangle (turned or not, maybe mirrored).
bool isRectangle(const Point c[4]) {
  const double ex = c[1].x - c[0].x, ey = c[1].y - c[0].y;  // top edge
  const double fx = c[3].x - c[0].x, fy = c[3].y - c[0].y;  // left edge
  const double w = std::hypot(ex, ey), h = std::hypot(fx, fy);
  return w > 0 && h > 0 && std::abs(ex * fx + ey * fy) < 1e-3 * w * h &&
         std::abs(c[2].x - (c[1].x + fx)) < 1e-3 && std::abs(c[2].y - (c[1].y + fy)) < 1e-3;
}

// Whether the renderer's streaming textures hand out their own pixels when locked, as the
// software renderer's do (they are its images in memory): its own drawing can then read them.
bool texturesReadable(SDL_Renderer* r) {
  SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 2, 1);
  if (!t) return false;
  const Uint32 probe[2] = {0x80402010u, 0x01fe7f33u};
  bool same = false;
  void* px = nullptr;
  int pitch = 0;
  if (SDL_UpdateTexture(t, nullptr, probe, sizeof probe) == 0 &&
      SDL_LockTexture(t, nullptr, &px, &pitch) == 0) {
    same = std::memcmp(px, probe, sizeof probe) == 0;
    SDL_UnlockTexture(t);
  }
  SDL_DestroyTexture(t);
  return same;
}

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
// What an image's part `src` drawn over `to` is drawn from: a large image, from its half-size
// copy where that is the nearer in size, shown at under 71 % of its size (1 / sqrt 2, half-way
// between the two in steps of size). Scaled down further from the whole image, each screen
// pixel would read image pixels that lie apart, slowly and with more shimmer.
struct Source {
  const PixelView& pixels;
  PixelRect part;
  const AlphaMap* map;
};
Source sourceOf(const SdlTexture& tex, const SDL_Rect& src, const PixelRect& to) {
  const PixelRect part{src.x, src.y, src.x + src.w, src.y + src.h};
  const PixelView& full = tex.pixels();
  const bool even = part.x0 % 2 == 0 && part.y0 % 2 == 0 && (part.x1 % 2 == 0 || part.x1 == full.w) &&
                    (part.y1 % 2 == 0 || part.y1 == full.h);
  constexpr double kSqrt2 = 1.4142135623730951;
  if (tex.half().empty() || !even || to.width() * kSqrt2 > src.w || to.height() * kSqrt2 > src.h)
    return {full, part, tex.alphaMap()};
  return {tex.half(), {part.x0 / 2, part.y0 / 2, part.x1 / 2, part.y1 / 2}, tex.halfMap()};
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

bool FontCache::cutOff(const std::string& name) {
  if (checked_.insert(name).second) {
    if (const std::string problem = fontFileProblem(fileFor(name)); !problem.empty()) {
      damaged_.insert(name);
      const std::string* other = standIn(name);
      std::fprintf(stderr, "Font %s cannot be used (%s): %s; %s\n", name.c_str(), fileFor(name).c_str(),
                   problem.c_str(),
                   other ? ("its texts are drawn with " + *other).c_str() : "its texts are not drawn");
    }
  }
  return damaged_.count(name) > 0;
}

const std::string* FontCache::standIn(const std::string& name) {
  for (const auto& [other, file] : fontTable())
    if (other != name && !cutOff(other)) return &other;
  return nullptr;
}

TTF_Font* FontCache::get(const std::string& name, int px) {
  px = std::clamp(px, 1, 1024);
  auto key = std::make_pair(name, px);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  if (!TTF_WasInit()) TTF_Init();
  // The font renderer draws a cut-off font's glyphs blank: another font of the game draws them.
  if (cutOff(name)) {
    const std::string* other = standIn(name);
    return other ? get(*other, px) : nullptr;
  }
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

SdlRenderer::SdlRenderer(SDL_Renderer* r, const Display& display, FontCache& fonts, SDL_Surface* screen)
    : screenSurface_(screen), r_(r), display_(display), fonts_(fonts), alive_(std::make_shared<bool>(true)) {
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info{};
  software_ = SDL_GetRendererInfo(r_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  ownDrawing_ = software_ && texturesReadable(r_);
}

SdlRenderer::~SdlRenderer() {
  kept_.clear();
  dropCaches();
  *alive_ = false;  // textures still held elsewhere must not touch the renderer any more
}

void SdlRenderer::newFrame() {
  ++frame_;
  copiedPx_ = 0;
  screen_ = frameSurface();
}

PixelView SdlRenderer::frameSurface() const {
  if (!ownDrawing_ || SDL_GetRenderTarget(r_)) return {};
  // The frame the software renderer draws into: the headless screen, or the window's pixels.
  SDL_Surface* s = screenSurface_;
  if (!s)
    if (SDL_Window* w = SDL_RenderGetWindow(r_)) s = SDL_GetWindowSurface(w);
  if (!s || SDL_MUSTLOCK(s) || s->format->BytesPerPixel != 4 || s->pitch % 4 != 0 ||
      (s->format->format != SDL_PIXELFORMAT_ARGB8888 && s->format->format != SDL_PIXELFORMAT_RGB888))
    return {};
  return {static_cast<uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4};
}

bool SdlRenderer::warmCopies(const void* screen, long long budgetPx,
                             const std::function<void(Renderer&)>& draw) {
  if (screen != aheadFor_)
    for (auto& [key, c] : cache_) c.ahead = false;
  aheadFor_ = screen;
  const PixelView shown = screen_;
  screen_ = frameSurface();
  if (screen_.empty()) {
    screen_ = shown;
    return true;
  }
  warming_ = true;
  warmLeft_ = budgetPx;
  warmShort_ = false;
  draw(*this);
  warming_ = false;
  screen_ = shown;
  return !warmShort_;
}

SDL_Texture* SdlRenderer::makeTexture(SDL_Surface* s, PixelView& pixels) {
  pixels = {};
  if (!ownDrawing_ || s->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(s))
    return SDL_CreateTextureFromSurface(r_, s);
  // A streaming texture is the software renderer's image in memory, which its own drawing reads.
  SDL_Texture* t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, s->w, s->h);
  void* px = nullptr;
  int pitch = 0;
  if (!t || SDL_UpdateTexture(t, nullptr, s->pixels, s->pitch) != 0 ||
      SDL_LockTexture(t, nullptr, &px, &pitch) != 0) {
    if (t) SDL_DestroyTexture(t);
    return SDL_CreateTextureFromSurface(r_, s);
  }
  SDL_UnlockTexture(t);
  pixels = {static_cast<uint32_t*>(px), s->w, s->h, pitch / 4};
  return t;
}

SDL_Texture* SdlRenderer::decodePng(const std::string& file, PixelView& pixels,
                                    std::unique_ptr<AlphaMap>& alpha) {
  pixels = {};
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, file.c_str())) return nullptr;
  // Blue in the low byte, alpha in the high one: the renderer's own order, without a conversion.
  png.format = PNG_FORMAT_BGRA;
  const int w = static_cast<int>(png.width), h = static_cast<int>(png.height);
  if (ownDrawing_) {
    // Straight into the software renderer's image in memory, the one its own drawing reads.
    SDL_Texture* t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    void* px = nullptr;
    int pitch = 0;
    if (t && SDL_LockTexture(t, nullptr, &px, &pitch) == 0) {
      const bool ok = png_image_finish_read(&png, nullptr, px, pitch, nullptr) != 0;
      SDL_UnlockTexture(t);
      if (ok) {
        pixels = {static_cast<uint32_t*>(px), w, h, pitch / 4};
        alpha = std::make_unique<AlphaMap>(pixels);
        return t;
      }
    }
    png_image_free(&png);
    if (t) SDL_DestroyTexture(t);
    return nullptr;
  }
  // The graphics card's renderer takes its copy from one buffer, let go at once.
  std::vector<uint32_t> buffer(size_t(w) * size_t(h));
  if (!png_image_finish_read(&png, nullptr, buffer.data(), w * 4, nullptr)) return nullptr;
  alpha = std::make_unique<AlphaMap>(PixelView{buffer.data(), w, h, w});
  SDL_Texture* t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
  if (t && SDL_UpdateTexture(t, nullptr, buffer.data(), w * 4) != 0) {
    SDL_DestroyTexture(t);
    t = nullptr;
  }
  return t;
}

void SdlRenderer::keep(const std::string& path, const TexturePtr& tex) {
  auto* st = static_cast<SdlTexture*>(tex.get());
  const size_t bytes =
      (size_t(tex->pixelWidth()) * size_t(tex->pixelHeight()) + size_t(st->half().w) * size_t(st->half().h)) *
      4;
  auto [it, fresh] = kept_.try_emplace(path, Kept{tex, bytes, 0});
  it->second.lastUse = ++useClock_;
  if (!fresh) return;
  keptBytes_ += bytes;
  trim();
}

void SdlRenderer::loadAhead(const std::string& path) {
  if (!texture(path)) return;
  if (auto it = kept_.find(path); it != kept_.end()) it->second.ahead = aheadBatch_;
}

bool SdlRenderer::spare(const Kept& k) const {
  return k.tex.use_count() == 1 && (k.ahead == 0 || k.ahead != aheadBatch_);
}
bool SdlRenderer::spare(const Cached& c) const { return !c.ahead && c.frame + 1 < frame_; }

void SdlRenderer::trim() {
  size_t spareBytes = 0;
  for (const auto& [path, k] : kept_)
    if (spare(k)) spareBytes += k.bytes;
  for (const auto& [key, c] : cache_)
    if (spare(c)) spareBytes += c.bytes;
  while (spareBytes > kSpareBudget) {
    // The least recently used of either kind.
    auto image = kept_.end();
    for (auto k = kept_.begin(); k != kept_.end(); ++k)
      if (spare(k->second) && (image == kept_.end() || k->second.lastUse < image->second.lastUse)) image = k;
    auto copy = cache_.end();
    for (auto c = cache_.begin(); c != cache_.end(); ++c)
      if (spare(c->second) && (copy == cache_.end() || c->second.lastUse < copy->second.lastUse)) copy = c;
    if (image == kept_.end() && copy == cache_.end()) break;
    if (copy == cache_.end() || (image != kept_.end() && image->second.lastUse < copy->second.lastUse)) {
      spareBytes -= image->second.bytes;
      keptBytes_ -= image->second.bytes;
      kept_.erase(image);
    } else {
      spareBytes -= copy->second.bytes;
      cachedBytes_ -= copy->second.bytes;
      SDL_DestroyTexture(copy->second.tex);
      cache_.erase(copy);
    }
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
  PixelView pixels;
  std::unique_ptr<AlphaMap> alpha;
  SDL_Texture* t = decodePng(full, pixels, alpha);
  if (!t)
    if (SDL_Surface* loaded = IMG_Load(full.c_str())) {
      // Not a file libpng reads: through SDL's loader, then turned into the renderer's own pixel
      // order, which the software renderer copies much faster.
      SDL_Surface* conv = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
      if (conv && !SDL_MUSTLOCK(conv))
        alpha = std::make_unique<AlphaMap>(
            PixelView{static_cast<uint32_t*>(conv->pixels), conv->w, conv->h, conv->pitch / 4});
      t = conv ? makeTexture(conv, pixels) : SDL_CreateTextureFromSurface(r_, loaded);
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
  auto tex = std::make_shared<SdlTexture>(t, alive_, pixels, std::move(alpha));
  // Large images are drawn much smaller while a view zooms out: from a half-size copy made now,
  // so that drawing never filters from far larger than it draws.
  if (!pixels.empty() && pixels.w >= kHalvedFromPx && pixels.h >= kHalvedFromPx) tex->makeHalf();
  textures_[path] = tex;
  keep(path, tex);
  return tex;
}

SDL_Surface* SdlRenderer::letters(const std::string& font, double pixelSize, const std::string& text) {
  TTF_Font* f = fonts_.get(font, static_cast<int>(std::lround(pixelSize)));
  if (!f || text.empty()) return nullptr;
  SDL_Surface* glyphs = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
  if (!glyphs || glyphs->format->format == SDL_PIXELFORMAT_ARGB8888) return glyphs;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(glyphs);
  return s;
}

TexturePtr SdlRenderer::blendedTexture(SDL_Surface* s) {
  if (!s) return nullptr;
  PixelView pixels;
  SDL_Texture* t = makeTexture(s, pixels);
  SDL_FreeSurface(s);
  if (!t) return nullptr;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return std::make_shared<SdlTexture>(t, alive_, pixels);
}

TexturePtr SdlRenderer::textTexture(const std::string& font, double pixelSize, const std::string& text) {
  return blendedTexture(letters(font, pixelSize, text));
}

TexturePtr SdlRenderer::textHaloTexture(const std::string& font, double pixelSize, const std::string& text,
                                        int radius) {
  if (radius < 1) return nullptr;
  SDL_Surface* a = letters(font, pixelSize, text);
  if (!a) return nullptr;
  const int w = a->w, h = a->h, W = w + 2 * radius, H = h + 2 * radius;
  SDL_Surface* ring = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!ring) {
    SDL_FreeSurface(a);
    return nullptr;
  }
  SDL_LockSurface(a);
  SDL_LockSurface(ring);
  auto letter = [&](int x, int y) -> int {  // the letters' coverage at a pixel of the ring's picture
    x -= radius;
    y -= radius;
    if (x < 0 || y < 0 || x >= w || y >= h) return 0;
    return static_cast<const Uint32*>(a->pixels)[y * (a->pitch / 4) + x] >> 24;
  };
  // Each pixel takes the most coverage of the letters within the radius, less where a letter
  // itself lies, so that what is under the letters shows through them as without the ring.
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      int most = 0;
      for (int dy = -radius; dy <= radius && most < 255; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
          if (dx * dx + dy * dy <= radius * radius) most = std::max(most, letter(x + dx, y + dy));
      const int alpha = most * (255 - letter(x, y)) / 255;
      static_cast<Uint32*>(ring->pixels)[y * (ring->pitch / 4) + x] = (Uint32(alpha) << 24) | 0xFFFFFFu;
    }
  SDL_UnlockSurface(ring);
  SDL_UnlockSurface(a);
  SDL_FreeSurface(a);
  return blendedTexture(ring);
}

bool SdlRenderer::drawRectangles(Texture* tex, const Vertex* v, int nv, const int* idx, int ni,
                                 BlendMode mode) {
  // Textured rectangles of two triangles each, in one colour (particles), are drawn as images
  // are: smoothed, and much faster than the software renderer fills triangles.
  if (screen_.empty() || static_cast<SdlTexture*>(tex)->pixels().empty() || ni % 6 != 0) return false;
  static const float us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
  for (int q = 0; q < ni; q += 6) {
    const int b = idx[q];
    if (b < 0 || b + 3 >= nv || idx[q + 1] != b + 1 || idx[q + 2] != b + 2 || idx[q + 3] != b ||
        idx[q + 4] != b + 2 || idx[q + 5] != b + 3)
      return false;
    Point c[4];
    for (int k = 0; k < 4; ++k) {
      const Vertex& p = v[b + k];
      if (p.u != us[k] || p.v != vs[k] || p.r != v[b].r || p.g != v[b].g || p.b != v[b].b || p.a != v[b].a)
        return false;
      c[k] = {p.x, p.y};
    }
    if (!isRectangle(c)) return false;
  }
  for (int q = 0; q < ni; q += 6) {
    const Vertex* p = v + idx[q];
    const Point c[4] = {{p[0].x, p[0].y}, {p[1].x, p[1].y}, {p[2].x, p[2].y}, {p[3].x, p[3].y}};
    drawQuad(tex, c, Color{p->r, p->g, p->b, 1}, p->a, 0, 0, 1, 1, mode);
  }
  return true;
}

void SdlRenderer::drawTriangles(Texture* tex, const Vertex* v, int nv, const int* idx, int ni,
                                BlendMode mode) {
  if (tex && drawRectangles(tex, v, nv, idx, ni, mode)) return;
  if (warming_) return;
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
  // Rectangles (upright or turned, maybe mirrored) take the copy paths, much faster than
  // triangles on the software renderer; sheared quads and plain fills of turned rectangles go
  // as triangles.
  const double ex = c[1].x - c[0].x, ey = c[1].y - c[0].y;  // top edge
  const double fx = c[3].x - c[0].x, fy = c[3].y - c[0].y;  // left edge
  const bool rectangle = isRectangle(c);
  // Upright, or mirrored left to right or top to bottom and so still upright on the screen.
  const bool axisAligned = rectangle && std::abs(ey) < 1e-3 && std::abs(fx) < 1e-3;
  const bool upright = axisAligned && ex > 0 && fy > 0;
  const bool ownDrawing = !screen_.empty() && (!tex || !static_cast<SdlTexture*>(tex)->pixels().empty());
  if (warming_ && (!ownDrawing || !tex || !rectangle)) return;
  if (!rectangle || (!tex && !(ownDrawing ? axisAligned : upright))) {
    Renderer::drawQuad(tex, c, tint, alpha, u0, v0, u1, v1, mode);
    return;
  }
  const Uint8 a = byte(float(tint.a * alpha));
  const Uint8 cr = byte(float(tint.r)), cg = byte(float(tint.g)), cb = byte(float(tint.b));
  const Paint paint{cr, cg, cb, a, mode == BlendMode::Additive ? Compose::Add : Compose::Over};
  // The whole pixels an upright rectangle covers.
  const PixelRect box{edge(std::min(c[0].x, c[2].x)), edge(std::min(c[0].y, c[2].y)),
                      edge(std::max(c[0].x, c[2].x)), edge(std::max(c[0].y, c[2].y))};
  if (!tex && ownDrawing) {
    SDL_RenderFlush(r_);
    fillRect(box, screen_, view(), paint);
    return;
  }
  if (!tex) {
    // An opaque fill is written, not blended: much faster over a whole screen (a flash).
    SDL_SetRenderDrawBlendMode(r_, mode == BlendMode::Additive ? SDL_BLENDMODE_ADD
                                   : a == 255                  ? SDL_BLENDMODE_NONE
                                                               : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r_, cr, cg, cb, a);
    if (software_) {
      const SDL_Rect to{box.x0, box.y0, box.width(), box.height()};
      SDL_RenderFillRect(r_, &to);
    } else {
      const SDL_FRect dst{float(c[0].x), float(c[0].y), float(ex), float(fy)};
      SDL_RenderFillRectF(r_, &dst);
    }
    return;
  }
  auto* st = static_cast<SdlTexture*>(tex);
  const int tw = tex->pixelWidth(), th = tex->pixelHeight();
  const SDL_Rect src{int(std::lround(u0 * tw)), int(std::lround(v0 * th)), int(std::lround((u1 - u0) * tw)),
                     int(std::lround((v1 - v0) * th))};
  // The turn is that of the top edge; a left edge on the other side means a mirror image.
  const bool mirrored = ex * fy - ey * fx < 0;
  const double angle = radToDeg(std::atan2(ey, ex));
  const bool straight = !mirrored && std::abs(angle) < 1e-6;
  if (ownDrawing) {
    if (axisAligned)
      drawStraight(*st, src, box, paint, ex < 0, fy < 0);
    else
      drawTurned(*st, src, c, paint);
    return;
  }
  // The graphics card's renderer places, scales and turns images itself.
  SDL_Texture* t = st->sdl();
  SDL_SetTextureBlendMode(t, mode == BlendMode::Additive               ? SDL_BLENDMODE_ADD
                             : straight && tex->isOpaque() && a == 255 ? SDL_BLENDMODE_NONE
                                                                       : SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(t, cr, cg, cb);
  SDL_SetTextureAlphaMod(t, a);
  const double w = std::hypot(ex, ey), h = std::hypot(fx, fy);
  const double cx = (c[0].x + c[2].x) / 2, cy = (c[0].y + c[2].y) / 2;
  const SDL_FRect dst{float(cx - w / 2), float(cy - h / 2), float(w), float(h)};
  if (straight && software_) {
    // On whole pixels by its rounded edges: images that meet edge to edge leave no gap.
    const SDL_Rect to{box.x0, box.y0, box.width(), box.height()};
    SDL_RenderCopy(r_, t, &src, &to);
  } else if (straight) {
    SDL_RenderCopyF(r_, t, &src, &dst);
  } else
    SDL_RenderCopyExF(r_, t, &src, &dst, angle, nullptr, mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
  SDL_SetTextureColorMod(t, 255, 255, 255);
  SDL_SetTextureAlphaMod(t, 255);
}

PixelRect SdlRenderer::view() const {
  return clip_ ? *clip_ : PixelRect{0, 0, screenWidth(), screenHeight()};
}

void SdlRenderer::drawStraight(const SdlTexture& tex, const SDL_Rect& src, const PixelRect& to,
                               const Paint& paint, bool mirrorX, bool mirrorY) {
  if (to.empty()) return;
  const SDL_Rect dst{to.x0, to.y0, to.width(), to.height()};
  SDL_Texture* t = tex.sdl();
  // The part `from` of t is drawn at `at`.
  SDL_Rect from = src, at = dst;
  if (dst.w != src.w || dst.h != src.h || mirrorX || mirrorY) {
    // Scaled or mirrored: from its kept copy when it stays as it is, else drawn straight onto
    // the screen. The copy holds only what lies on the screen of a large image.
    const PixelRect shown{std::max(to.x0, 0), std::max(to.y0, 0), std::min(to.x1, screenWidth()),
                          std::min(to.y1, screenHeight())};
    if (shown.empty()) return;
    t = scaledCopy(tex, src, to, shown, mirrorX, mirrorY);
    if (warming_) return;
    if (!t) {
      SDL_RenderFlush(r_);
      const Source source = sourceOf(tex, src, to);
      drawScaled(source.pixels, source.part, to, screen_, view(), paint, source.map, mirrorX, mirrorY);
      return;
    }
    from = {0, 0, shown.width(), shown.height()};
    at = {shown.x0, shown.y0, shown.width(), shown.height()};
  }
  if (warming_) return;
  SDL_SetTextureColorMod(t, paint.r, paint.g, paint.b);
  SDL_SetTextureAlphaMod(t, paint.a);
  const AlphaMap* map = tex.alphaMap();
  if (paint.compose == Compose::Add) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_ADD);
    SDL_RenderCopy(r_, t, &from, &at);
  } else if (tex.isOpaque() && paint.a == 255) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(r_, t, &from, &at);
  } else if (!map || !drawTiled(t, from, at, dst, *map, src, paint.a == 255)) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_RenderCopy(r_, t, &from, &at);
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(t, 255, 255, 255);
  SDL_SetTextureAlphaMod(t, 255);
}

void SdlRenderer::drawTurned(const SdlTexture& tex, const SDL_Rect& src, const Point c[4],
                             const Paint& paint) {
  int x = 0, y = 0;
  SDL_Texture* turned = turnedCopy(tex, src, c, x, y);
  if (warming_) return;
  if (turned) {
    // From its kept copy, which holds it as drawn, on the same whole pixels.
    int tw = 0, th = 0;
    SDL_QueryTexture(turned, nullptr, nullptr, &tw, &th);
    const SDL_Rect to{x, y, tw, th};
    SDL_SetTextureBlendMode(turned, paint.compose == Compose::Add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(turned, paint.r, paint.g, paint.b);
    SDL_SetTextureAlphaMod(turned, paint.a);
    SDL_RenderCopy(r_, turned, nullptr, &to);
    return;
  }
  SDL_RenderFlush(r_);
  drawMapped(tex.pixels(), {src.x, src.y, src.x + src.w, src.y + src.h}, c[0], c[1], c[3], screen_, view(),
             paint, tex.alphaMap());
}

bool SdlRenderer::drawTiled(SDL_Texture* t, const SDL_Rect& from, const SDL_Rect& at, const SDL_Rect& dst,
                            const AlphaMap& map, const SDL_Rect& src, bool solidCopies) {
  // Only the part on the screen (within the clip), in squares aligned on the image's corner.
  const PixelRect v = view();
  const int vx0 = std::max(at.x, v.x0), vy0 = std::max(at.y, v.y0);
  const int vx1 = std::min(at.x + at.w, v.x1), vy1 = std::min(at.y + at.h, v.y1);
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
    const SDL_Rect part{from.x + (x0 - at.x), from.y + (y0 - at.y), x1 - x0, y1 - y0};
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
  if (!warming_) {
    it->second.frame = frame_;
    it->second.ahead = false;
  }
  return it->second.tex;
}

void SdlRenderer::keepCached(const CacheKey& key, SDL_Texture* t, int w, int h) {
  const size_t bytes = size_t(w) * size_t(h) * 4;
  cache_[key] = Cached{t, bytes, ++useClock_, frame_, warming_};
  cachedBytes_ += bytes;
  trim();
}

bool SdlRenderer::stillSince(const CacheKey& key) {
  // A drawing asked for in the frame before this one too stands still, and a copy pays; one
  // that changes from frame to frame (a zoom, a turn, the title growing) never repeats in two
  // frames running, even where it passes through sizes it had before. Asked for twice in one
  // frame only (two images alike) it does not pay either.
  auto [it, fresh] = asked_.try_emplace(key, frame_);
  if (fresh || it->second == frame_) return false;
  const bool still = it->second + 1 == frame_;
  it->second = frame_;
  if (still) asked_.erase(it);
  // Keys asked for once and never again are forgotten now and then.
  if (asked_.size() >= 256)
    for (auto k = asked_.begin(); k != asked_.end();)
      k = k->second + 1 < frame_ ? asked_.erase(k) : std::next(k);
  return still;
}

void SdlRenderer::dropCaches() {
  for (auto& [k, c] : cache_) SDL_DestroyTexture(c.tex);
  cache_.clear();
  cachedBytes_ = 0;
  asked_.clear();
}

SDL_Texture* SdlRenderer::drawnCopy(const CacheKey& key, int w, int h, bool coversAll,
                                    const std::function<void(const PixelView&)>& draw) {
  if (SDL_Texture* t = cached(key)) return t;
  const long long area = static_cast<long long>(w) * h;
  if (warming_) {
    // Made ahead, the first time asked for, within what is left of the budget.
    if (area > warmLeft_) {
      warmShort_ = true;
      return nullptr;
    }
    warmLeft_ -= area;
  } else {
    if (!stillSince(key)) return nullptr;
    // A frame makes copies over at most a quarter of the screen (and always one): when a screen
    // of scaled images comes to rest at once, the copying is spread over a few frames.
    if (copiedPx_ > 0 && copiedPx_ + area > static_cast<long long>(screenWidth()) * screenHeight() / 4) {
      asked_[key] = frame_;
      return nullptr;
    }
    copiedPx_ += area;
  }
  SDL_Texture* t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
  void* px = nullptr;
  int pitch = 0;
  if (!t || SDL_LockTexture(t, nullptr, &px, &pitch) != 0) {
    if (t) SDL_DestroyTexture(t);
    return nullptr;
  }
  const PixelView copy{static_cast<uint32_t*>(px), w, h, pitch / 4};
  if (!coversAll)
    for (int y = 0; y < h; ++y) std::memset(copy.row(y), 0, sizeof(uint32_t) * size_t(w));
  draw(copy);
  SDL_UnlockTexture(t);
  keepCached(key, t, w, h);
  return t;
}

SDL_Texture* SdlRenderer::scaledCopy(const SdlTexture& tex, const SDL_Rect& src, const PixelRect& to,
                                     const PixelRect& shown, bool mirrorX, bool mirrorY) {
  const int w = shown.width(), h = shown.height();
  if (size_t(w) * size_t(h) * 4 > kLargestScaledCopy) return nullptr;
  // The image's place relative to the part kept.
  const PixelRect placed{to.x0 - shown.x0, to.y0 - shown.y0, to.x1 - shown.x0, to.y1 - shown.y0};
  const CacheKey key{0,
                     tex.serial(),
                     int64_t(src.x) << 32 | Uint32(src.y),
                     int64_t(src.w) << 32 | Uint32(src.h),
                     int64_t(placed.x0) << 32 | Uint32(placed.y0),
                     int64_t(placed.x1) << 32 | Uint32(placed.y1),
                     w,
                     h,
                     mirrorX,
                     mirrorY};
  return drawnCopy(key, w, h, true, [&](const PixelView& copy) {
    const Source from = sourceOf(tex, src, placed);
    drawScaled(from.pixels, from.part, placed, copy, {0, 0, w, h},
               Paint{255, 255, 255, 255, Compose::Replace}, from.map, mirrorX, mirrorY);
  });
}

SDL_Texture* SdlRenderer::turnedCopy(const SdlTexture& tex, const SDL_Rect& src, const Point c[4], int& x,
                                     int& y) {
  // The copy spans the whole pixels the image touches, and holds it as it is drawn there: a
  // turned image that stays as it is (a level's fixed pieces) is then only copied. It stands
  // for the same turn and size at the same fraction of a pixel anywhere.
  const Bounds b = boundsOf(c, 4);
  x = static_cast<int>(std::floor(b.xMin));
  y = static_cast<int>(std::floor(b.yMin));
  const int w = static_cast<int>(std::ceil(b.xMax)) - x + 1, h = static_cast<int>(std::ceil(b.yMax)) - y + 1;
  if (size_t(w) * size_t(h) * 4 > kLargestTurnedCopy) return nullptr;
  const Point at[4] = {
      {c[0].x - x, c[0].y - y}, {c[1].x - x, c[1].y - y}, {c[2].x - x, c[2].y - y}, {c[3].x - x, c[3].y - y}};
  const CacheKey key{2,
                     tex.serial(),
                     int64_t(src.x) << 32 | Uint32(src.y),
                     int64_t(src.w) << 32 | Uint32(src.h),
                     bitsOf(at[0].x),
                     bitsOf(at[0].y),
                     bitsOf(at[1].x),
                     bitsOf(at[1].y),
                     bitsOf(at[3].x),
                     bitsOf(at[3].y)};
  return drawnCopy(key, w, h, false, [&](const PixelView& copy) {
    drawMapped(tex.pixels(), {src.x, src.y, src.x + src.w, src.y + src.h}, at[0], at[1], at[3], copy,
               {0, 0, w, h}, Paint{255, 255, 255, 255, Compose::Replace}, tex.alphaMap());
  });
}

void SdlRenderer::drawGradient(const Point c[4], const Color& top, const Color& bottom, double alpha) {
  // Upright, not mirrored: the software renderer fills triangles that blend colours slowly, so
  // the gradient is drawn once into an image one screen wide and copied from then on.
  const bool upright = std::abs(c[0].y - c[1].y) < 1e-6 && std::abs(c[0].x - c[3].x) < 1e-6 &&
                       c[1].x > c[0].x && c[3].y > c[0].y;
  const int sw = screenWidth();
  const SDL_Rect dst{edge(c[0].x), edge(c[0].y), edge(c[1].x) - edge(c[0].x), edge(c[3].y) - edge(c[0].y)};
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
  const CacheKey key{1, pack(t8), pack(b8), sw, dst.h};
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
  if (warming_) return;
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
PixelRect SdlRenderer::visibleArea() const { return display_.screenPixels(); }
double SdlRenderer::pixelScale() const { return display_.pixelScale(); }

}  // namespace engine
