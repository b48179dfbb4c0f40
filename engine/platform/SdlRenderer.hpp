#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/display/Raster.hpp"
#include "engine/display/Renderer.hpp"

namespace engine {

class Display;
class SdlTexture;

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
  // Whether the font's file is cut off (looked at once, and said once).
  bool cutOff(const std::string& name);
  // The first font of the game's table, other than `name`, whose file is whole.
  const std::string* standIn(const std::string& name);
  std::string dir_;
  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
  std::set<std::string> reported_;
  std::set<std::string> checked_, damaged_;  // font files looked at, and those cut off
};

// Draws display objects with an SDL renderer (hardware in a window, software offscreen). On the
// software renderer it scales and turns images itself, straight into the frame's pixels.
class SdlRenderer : public Renderer {
 public:
  // `screen` is the surface a software renderer made for it draws into (none for a window's).
  SdlRenderer(SDL_Renderer* r, const Display& display, FontCache& fonts, SDL_Surface* screen = nullptr);
  ~SdlRenderer() override;

  TexturePtr texture(const std::string& path) override;
  // Images loaded ahead for the next screen, asked for after beginAhead(): kept, whatever the
  // budget, until the images of the screen after it are asked for.
  void beginAhead() { ++aheadBatch_; }
  void loadAhead(const std::string& path);
  TexturePtr textTexture(const std::string& font, double pixelSize, const std::string& text) override;
  TexturePtr textHaloTexture(const std::string& font, double pixelSize, const std::string& text,
                             int radius) override;
  void drawTriangles(Texture* tex, const Vertex* v, int nv, const int* idx, int ni, BlendMode mode) override;
  void drawQuad(Texture* tex, const Point corners[4], const Color& tint, double alpha, double u0, double v0,
                double u1, double v1, BlendMode mode) override;
  void drawGradient(const Point corners[4], const Color& top, const Color& bottom, double alpha) override;
  void setClip(const PixelRect* area) override;
  int screenWidth() const override;
  int screenHeight() const override;
  PixelRect visibleArea() const override;
  double pixelScale() const override;

  SDL_Renderer* sdl() const { return r_; }
  // Whether what is drawn stays on the screen until drawn over (the software renderer's own
  // frame), so that a frame may be drawn only where it differs.
  bool keepsFrame() const { return software_; }
  // Drops every cached image (they reload when next drawn).
  void purgeTextures() {
    textures_.clear();
    kept_.clear();
    keptBytes_ = 0;
    dropCaches();
  }
  // The image files read so far, in order (a file read again after it was let go is listed again).
  const std::vector<std::string>& filesRead() const { return filesRead_; }
  // Bytes of the images kept loaded.
  size_t keptBytes() const { return keptBytes_; }
  // Bytes held by the kept drawings (scaled and turned copies of images, gradients).
  size_t cachedBytes() const { return cachedBytes_; }
  // A new frame begins.
  void newFrame();
  // Draws nothing: makes the kept copies (scaled and turned images, gradients) that what `draw`
  // draws would be drawn from, over at most `budgetPx` of their pixels, so that a scene drawn
  // ahead of showing it shows at once from copies. False when the budget left some unmade.
  // `screen` names the screen drawn ahead: copies made ahead for another one before it are no
  // longer kept for it.
  bool warmCopies(const void* screen, long long budgetPx, const std::function<void(Renderer&)>& draw);

 private:
  // A drawing kept from frame to frame (software renderer only): an image scaled to the size
  // it is drawn at, an image turned as it is drawn, or a gradient. Later frames only copy it.
  struct Cached {
    SDL_Texture* tex = nullptr;
    size_t bytes = 0;
    uint64_t lastUse = 0;
    uint64_t frame = 0;  // the last frame it was drawn in (or made in)
    bool ahead = false;  // made ahead for the next screen and not drawn since
  };
  using CacheKey = std::array<int64_t, 10>;
  SDL_Texture* cached(const CacheKey& key);
  void keepCached(const CacheKey& key, SDL_Texture* t, int w, int h);
  void dropCaches();
  // Whether the drawing was asked for in the frame before this one too.
  bool stillSince(const CacheKey& key);
  // The kept copy of a drawing, made by `draw` into w x h pixels once the drawing stands still
  // (cleared first unless `draw` writes them all); null while it does not.
  SDL_Texture* drawnCopy(const CacheKey& key, int w, int h, bool coversAll,
                         const std::function<void(const PixelView&)>& draw);
  // A copy of the part `src` of an image drawn at `to`, of its pixels `shown`.
  SDL_Texture* scaledCopy(const SdlTexture& tex, const SDL_Rect& src, const PixelRect& to,
                          const PixelRect& shown, bool mirrorX, bool mirrorY);
  // A copy of the part `src` of an image drawn on the corners c, and the screen pixel of its
  // top left corner.
  SDL_Texture* turnedCopy(const SdlTexture& tex, const SDL_Rect& src, const Point c[4], int& x, int& y);
  // An image's texture made from pixels in the renderer's order, with the pixels its own
  // drawing reads where it can.
  SDL_Texture* makeTexture(SDL_Surface* s, PixelView& pixels);
  // A text's letters in white on a clear ground (ARGB8888); null when the font is missing.
  SDL_Surface* letters(const std::string& font, double pixelSize, const std::string& text);
  // A blended texture of a surface, which it frees; null for a null surface.
  TexturePtr blendedTexture(SDL_Surface* s);
  // A PNG file decoded straight into the texture that keeps it, with its map; null when libpng
  // cannot read it.
  SDL_Texture* decodePng(const std::string& file, PixelView& pixels, std::unique_ptr<AlphaMap>& alpha);
  // The software renderer's own drawing of an image upright on the screen (maybe mirrored) over
  // the pixels `to`, and of a turned one.
  void drawStraight(const SdlTexture& tex, const SDL_Rect& src, const PixelRect& to, const Paint& paint,
                    bool mirrorX, bool mirrorY);
  void drawTurned(const SdlTexture& tex, const SDL_Rect& src, const Point c[4], const Paint& paint);
  bool drawRectangles(Texture* tex, const Vertex* v, int nv, const int* idx, int ni, BlendMode mode);
  // Draws the part `from` of t at `at` (the same size) square by square by what the image file
  // has there (its part `src`, drawn whole at dst): false when the image covers too little of
  // the screen for that.
  bool drawTiled(SDL_Texture* t, const SDL_Rect& from, const SDL_Rect& at, const SDL_Rect& dst,
                 const AlphaMap& map, const SDL_Rect& src, bool solidCopies);
  // The part of the screen drawn to.
  PixelRect view() const;
  // The pixels of the frame the software renderer draws into, when its own drawing can write them.
  PixelView frameSurface() const;
  bool software_ = false;
  // Whether it draws images itself, and the frame's pixels it draws them into (empty when not).
  bool ownDrawing_ = false;
  SDL_Surface* screenSurface_ = nullptr;
  PixelView screen_;
  // The part of the screen drawn to (the whole screen when nothing is set).
  std::optional<PixelRect> clip_;
  std::map<CacheKey, Cached> cache_;
  // Drawings asked for and not kept yet, with the frame they were last asked for in.
  std::map<CacheKey, uint64_t> asked_;
  uint64_t frame_ = 0;
  long long copiedPx_ = 0;  // pixels of the copies made in this frame
  // Copies are being made ahead (warmCopies), with the pixels still allowed, and whether some
  // were left for want of them.
  bool warming_ = false;
  long long warmLeft_ = 0;
  bool warmShort_ = false;
  const void* aheadFor_ = nullptr;
  size_t cachedBytes_ = 0;
  uint64_t useClock_ = 0;

  SDL_Renderer* r_;
  const Display& display_;
  FontCache& fonts_;
  std::shared_ptr<bool> alive_;
  // Every image loaded and still alive, by file.
  std::map<std::string, std::weak_ptr<Texture>> textures_;
  // Images kept loaded when nothing shows them (the last scene's, those warmed for the next),
  // as long as all kept fit the budget; the ones asked for least recently go first.
  struct Kept {
    TexturePtr tex;
    size_t bytes = 0;
    uint64_t lastUse = 0;
    uint64_t ahead = 0;  // the batch loaded ahead it was asked for in last (0: none)
  };
  uint64_t aheadBatch_ = 0;
  void keep(const std::string& path, const TexturePtr& tex);
  // Whether nothing draws it now, and so it may be let go.
  bool spare(const Kept& k) const;
  bool spare(const Cached& c) const;
  // Lets go of the least recently used of what may be let go until it fits the budget.
  void trim();
  std::map<std::string, Kept> kept_;
  size_t keptBytes_ = 0;
  std::vector<std::string> filesRead_;
  std::set<std::string> reported_;
};

}  // namespace engine
