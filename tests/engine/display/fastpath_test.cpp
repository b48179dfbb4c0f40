// The drawing shortcuts (opaque images copied without blending, scaled images and gradients
// kept from frame to frame, backdrops hiding what is under them) must not change what is seen.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/display/Display.hpp"
#include "engine/platform/SdlRenderer.hpp"
#include "support/Headless.hpp"
#include "support/Pixels.hpp"

using namespace engine;
using testing_support::Headless;
using testing_support::TempDir;

namespace {

constexpr int kW = 640, kH = 960;  // every content unit is 2 pixels

std::vector<Uint32> readPixels(SDL_Renderer* r) { return testing_support::screenPixels(r, kW, kH); }

// Three frames, drawn directly, then keeping copies, then from the copies: each within `most`
// steps of a channel of `expected`.
void expectThreeFramesLike(Headless& h, const std::vector<Uint32>& expected, int most) {
  for (int frame = 0; frame < 3; ++frame) {
    h.platform.renderFrame();
    const auto diff =
        testing_support::largestDifference(readPixels(h.platform.renderer().sdl()), expected, kW);
    EXPECT_LE(diff.most, most) << "frame " << frame << " at " << diff.x << ", " << diff.y;
  }
}

// SDL drawing the same things directly, with blending and triangles: what the game drew
// before the shortcuts.
struct Reference {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
  std::vector<SDL_Texture*> textures;
  Reference() {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
  }
  ~Reference() {
    for (auto* t : textures) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
  }
  void fill(SDL_Color c, SDL_FRect px) {
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(r, &px);
  }
  // `halved`: the image made half its size by SDL first.
  void image(const std::string& file, SDL_FRect px, Uint8 alpha = 255, bool halved = false) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    if (halved) {
      SDL_Surface* half =
          SDL_CreateRGBSurfaceWithFormat(0, conv->w / 2, conv->h / 2, 32, SDL_PIXELFORMAT_ARGB8888);
      SDL_SoftStretchLinear(conv, nullptr, half, nullptr);
      SDL_FreeSurface(conv);
      conv = half;
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, conv);
    SDL_FreeSurface(conv);
    SDL_FreeSurface(loaded);
    textures.push_back(t);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(t, alpha);
    // Placed on whole pixels by rounding its edges, as the game places it.
    const auto edge = [](float v) { return int(std::floor(v + 0.5f)); };
    const SDL_Rect at{edge(px.x), edge(px.y), edge(px.x + px.w) - edge(px.x), edge(px.y + px.h) - edge(px.y)};
    SDL_RenderCopy(r, t, nullptr, &at);
  }
  void turned(const std::string& file, SDL_FRect px, double angle, SDL_RendererFlip flip) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, conv);
    SDL_FreeSurface(conv);
    SDL_FreeSurface(loaded);
    textures.push_back(t);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_RenderCopyExF(r, t, nullptr, &px, angle, nullptr, flip);
  }
  void gradient(SDL_Color top, SDL_Color bottom, SDL_FRect px) {
    const SDL_Vertex v[4] = {{{px.x, px.y}, top, {0, 0}},
                             {{px.x + px.w, px.y}, top, {0, 0}},
                             {{px.x + px.w, px.y + px.h}, bottom, {0, 0}},
                             {{px.x, px.y + px.h}, bottom, {0, 0}}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(r, nullptr, v, 4, idx, 6);
  }
};

// How far a drawing is from the reference: the pixels with a channel more than `by` apart.
int pixelsApart(const std::vector<Uint32>& got, const std::vector<Uint32>& want, int by) {
  int n = 0;
  for (size_t i = 0; i < got.size() && i < want.size(); ++i)
    for (int sh = 0; sh < 32; sh += 8)
      if (std::abs(int((got[i] >> sh) & 255) - int((want[i] >> sh) & 255)) > by) {
        ++n;
        break;
      }
  return n;
}

// Content rectangle (left, top, width, height) to screen pixels.
SDL_FRect px(double l, double t, double w, double h) {
  return {float(l * 2), float(t * 2), float(w * 2), float(h * 2)};
}

// The game's screen and SDL's, both with a blue ground over the whole screen.
struct OverGround {
  explicit OverGround(const std::string& resources) : h(kW, kH, resources) {
    ground = h.eng.display().newRect(nullptr, 0, 0, 320, 480);
    ground->setFillColor(Color::rgb255(40, 90, 200));
    ref.fill({40, 90, 200, 255}, px(0, 0, 320, 480));
  }
  Headless h;
  Reference ref;
  std::shared_ptr<Rect> ground;
};

// An opaque wall and a see-through blob to draw over the ground.
struct WallAndBlob {
  TempDir dir;
  bool written = (testing_support::writeTestImage(dir.file("wall.png"), 100, 80, true),
                  testing_support::writeTestImage(dir.file("blob.png"), 60, 40, false), true);
  OverGround scene{dir.path};
};

TEST(FastPaths, ImagesAndGradientsLookAsSdlDrawsThemDirectly) {
  TempDir dir;
  testing_support::writeTestImage(dir.file("wall.png"), 100, 80, true);
  testing_support::writeTestImage(dir.file("blob.png"), 60, 40, false);
  testing_support::writeTestImage(dir.file("big.png"), 420, 360,
                                  false);  // large enough to be drawn in squares
  Headless h(kW, kH, dir.path);
  auto& d = h.eng.display();
  Reference ref;

  // A see-through gradient over a colour, and an opaque one.
  auto ground = d.newRect(nullptr, 0, 0, 320, 200);
  ground->setFillColor(Color::rgb255(200, 40, 40));
  ref.fill({200, 40, 40, 255}, px(0, 0, 320, 200));
  auto g1 = d.newRect(nullptr, -30.25, 10.5, 400, 150.5);
  g1->setGradient(Color::rgb255(24, 148, 255, 0.2), Color::rgb255(235, 244, 242, 0.9));
  ref.gradient({24, 148, 255, 51}, {235, 244, 242, 230}, px(-30.25, 10.5, 400, 150.5));
  auto g2 = d.newRect(nullptr, 20, 250, 100, 200);
  g2->setGradient(Color::rgb255(0, 0, 0), Color::rgb255(255, 255, 255));
  ref.gradient({0, 0, 0, 255}, {255, 255, 255, 255}, px(20, 250, 100, 200));
  // Opaque images: at their size, scaled, half see-through, and over the screen's edge.
  struct Shown {
    const char* file;
    double l, t, w, hgt, alpha;
  };
  const Shown shown[] = {
      {"wall.png", 30, 20, 50, 40, 1},
      {"wall.png", 150.3, 40.7, 61.5, 47.25, 1},
      {"wall.png", 200, 120, 50, 40, 0.5},
      {"wall.png", -20.4, 300, 73, 51, 1},
      {"blob.png", 40, 30, 30, 20, 1},
      {"blob.png", 100.25, 90.75, 47, 33.5, 1},
      {"blob.png", 290.6, 440.2, 81, 57, 1},
      {"blob.png", 180, 200, 30, 20, 0.4},
      // At its size, at its size over the edge, half see-through, and scaled.
      {"big.png", 100, 150, 210, 180, 1},
      {"big.png", -60.5, 380.5, 210, 180, 1},
      {"big.png", 150, 20, 210, 180, 0.6},
      {"big.png", 180.3, 250.6, 231.5, 197, 1},
  };
  for (const auto& s : shown) {
    auto img = d.newImage(nullptr, s.file, s.w, s.hgt);
    img->setReferencePoint(RefPoint::TopLeft);
    img->setPosition(s.l, s.t);
    img->setAlpha(s.alpha);
    ref.image(dir.file(s.file), px(s.l, s.t, s.w, s.hgt), Uint8(std::lround(s.alpha * 255)));
  }
  h.ticks(1);
  const auto expected = readPixels(ref.r);
  // SDL's scaler weighs the neighbouring pixels more coarsely and drops the remainder, ours
  // rounds: a few steps of a channel apart.
  expectThreeFramesLike(h, expected, 4);
  EXPECT_GT(h.platform.renderer().cachedBytes(), 0u);
}

TEST(FastPaths, TurnedImagesLookAsSdlTurnsThem) {
  WallAndBlob f;
  auto& dir = f.dir;
  auto& scene = f.scene;
  auto& h = scene.h;
  auto& d = h.eng.display();
  auto& ref = scene.ref;
  struct Turned {
    const char* file;
    double cx, cy, w, hgt, rotation;
    bool mirrored;
  };
  const Turned turned[] = {
      {"blob.png", 60.3, 50.8, 60, 40, 30, false},       {"wall.png", 200, 100, 50, 40, -70, false},
      {"blob.png", 150.5, 300.25, 45.5, 31, 135, false}, {"wall.png", 5, 420, 73, 51, 15, false},
      {"blob.png", 250, 250, 60, 40, 0, true},           {"wall.png", 100, 200, 40, 30, 90, false},
  };
  for (const auto& t : turned) {
    auto img = d.newImage(nullptr, t.file, t.w, t.hgt);
    img->setPosition(t.cx, t.cy);
    img->setRotation(t.rotation);
    if (t.mirrored) img->setXScale(-1);
    const SDL_FRect at{float(t.cx * 2 - t.w), float(t.cy * 2 - t.hgt), float(t.w * 2), float(t.hgt * 2)};
    if (t.mirrored)
      ref.turned(dir.file(t.file), at, 180, SDL_FLIP_VERTICAL);
    else
      ref.turned(dir.file(t.file), at, t.rotation, SDL_FLIP_NONE);
  }
  h.ticks(1);
  const auto expected = readPixels(ref.r);
  // Drawn directly, then kept, then drawn from the kept copies.
  for (int frame = 0; frame < 3; ++frame) {
    h.platform.renderFrame();
    // Inside, the colours are SDL's; the outlines may lie up to half a pixel from where SDL's
    // turning puts them (it places the turned image on whole pixels), which leaves fewer than
    // a quarter of the outline pixels (about 2200 here) far apart. An image a pixel off
    // leaves several times as many.
    const auto got = readPixels(h.platform.renderer().sdl());
    EXPECT_LE(pixelsApart(got, expected, 16), 600) << "frame " << frame;
  }
  EXPECT_GT(h.platform.renderer().cachedBytes(), 0u);
}

TEST(FastPaths, AHiddenSceneWarmedAheadShowsFromCopiesMadeWithoutTouchingTheScreen) {
  WallAndBlob f;
  Headless& h = f.scene.h;
  Display& d = h.eng.display();
  Reference& ref = f.scene.ref;
  // A scene built behind a card: a scaled, a mirrored and a turned image, and a gradient.
  auto hidden = d.newGroup();
  hidden->setVisible(false);
  auto g = d.newRect(hidden.get(), 10, 300, 120, 150);
  g->setGradient(Color::rgb255(0, 0, 0), Color::rgb255(255, 255, 255));
  ref.gradient({0, 0, 0, 255}, {255, 255, 255, 255}, px(10, 300, 120, 150));
  auto scaled = d.newImage(hidden.get(), "wall.png", 61.5, 47.25);
  scaled->setReferencePoint(RefPoint::TopLeft);
  scaled->setPosition(150.3, 40.7);
  ref.image(f.dir.file("wall.png"), px(150.3, 40.7, 61.5, 47.25), 255);
  auto mirrored = d.newImage(hidden.get(), "blob.png", 47, 33.5);
  mirrored->setReferencePoint(RefPoint::TopLeft);
  mirrored->setPosition(100.25, 190.75);
  mirrored->setYScale(-1);
  auto turned = d.newImage(hidden.get(), "blob.png", 60, 40);
  turned->setPosition(250.3, 350.8);
  turned->setRotation(30);
  ref.turned(f.dir.file("blob.png"), {float(250.3 * 2 - 60), float(350.8 * 2 - 40), 120, 80}, 30,
             SDL_FLIP_NONE);
  h.platform.renderFrame();
  const auto before = readPixels(h.platform.renderer().sdl());
  d.warmDrawing(hidden);
  h.ticks(2);
  auto& r = h.platform.renderer();
  const size_t warmed = r.cachedBytes();
  EXPECT_GT(warmed, 0u);
  EXPECT_EQ(readPixels(r.sdl()), before) << "drawing ahead must leave the screen alone";

  // Shown, the first frame draws from the copies: none are made in the frames after it.
  hidden->setVisible(true);
  const auto expected = readPixels(ref.r);
  std::vector<Uint32> first;
  for (int frame = 0; frame < 2; ++frame) {
    h.platform.renderFrame();
    const auto got = readPixels(r.sdl());
    if (frame == 0) first = got;
    EXPECT_EQ(got, first) << "frame " << frame;
    EXPECT_EQ(r.cachedBytes(), warmed) << "frame " << frame;
  }
  // Where the mirrored image is not, the frame is SDL's own (the turned image's outline aside).
  mirrored->setVisible(false);
  h.platform.renderFrame();
  EXPECT_LE(pixelsApart(readPixels(r.sdl()), expected, 16), 600);
}

TEST(FastPaths, TilesThatMeetLeaveNoSkyBetweenThemAtAnyZoom) {
  TempDir dir;
  testing_support::writeTestImage(dir.file("wall.png"), 100, 80, true);
  constexpr double kTileW = 23.3, kTileH = 17.9, kLeft = 3.7, kTop = 5.35;
  constexpr int kCols = 9, kRows = 3;
  const Uint32 sky = 0xff285ac8u;
  for (double zoom : {1.0, 0.731, 0.5, 0.37, 1.618}) {
    Headless h(kW, kH, dir.path);
    auto& d = h.eng.display();
    auto ground = d.newRect(nullptr, 0, 0, 320, 480);
    ground->setFillColor(Color::rgb255(40, 90, 200));
    auto group = d.newGroup();
    group->setPosition(10.15, 20.45);
    group->setScale(zoom);
    for (int row = 0; row < kRows; ++row)
      for (int col = 0; col < kCols; ++col) {
        auto tile = d.newImage(group.get(), "wall.png", kTileW, kTileH);
        tile->setReferencePoint(RefPoint::TopLeft);
        tile->setPosition(kLeft + col * kTileW, kTop + row * kTileH);
      }
    h.ticks(1);
    // The screen pixels well inside the tiles' outline, across and down their middle.
    const auto screen = [&](double v, double at) { return 2 * (at + zoom * v); };
    const int x0 = int(std::ceil(screen(kLeft, 10.15))) + 1,
              x1 = std::min(kW, int(screen(kLeft + kCols * kTileW, 10.15)) - 1);
    const int y0 = int(std::ceil(screen(kTop, 20.45))) + 1,
              y1 = std::min(kH, int(screen(kTop + kRows * kTileH, 20.45)) - 1);
    const int midY = (y0 + y1) / 2, midX = (x0 + x1) / 2;
    // Drawn directly, then kept, then drawn from the kept copies.
    for (int frame = 0; frame < 3; ++frame) {
      h.platform.renderFrame();
      const auto got = readPixels(h.platform.renderer().sdl());
      int skyAcross = 0, skyDown = 0;
      for (int x = x0; x < x1; ++x) skyAcross += got[size_t(midY) * kW + x] == sky;
      for (int y = y0; y < y1; ++y) skyDown += got[size_t(y) * kW + midX] == sky;
      EXPECT_EQ(skyAcross, 0) << "zoom " << zoom << ", frame " << frame;
      EXPECT_EQ(skyDown, 0) << "zoom " << zoom << ", frame " << frame;
    }
  }
}

TEST(FastPaths, ImagesDrawnUnderSeventyOnePercentOfTheirSizeLookAsSdlDrawsThemHalvedFirst) {
  TempDir dir;
  testing_support::writeTestImage(dir.file("big.png"), 420, 360, false);
  testing_support::writeTestImage(dir.file("wide.png"), 640, 300, true);
  OverGround scene(dir.path);
  auto& h = scene.h;
  auto& d = h.eng.display();
  auto& ref = scene.ref;
  struct Shown {
    const char* file;
    double l, t, w, hgt;
  };
  // Under half, far under, over the screen's edge, a large opaque one, and two thirds.
  const Shown shown[] = {
      {"big.png", 100.25, 150.5, 100, 85}, {"big.png", 330, 10, 280, 240},  {"big.png", 20, 20, 40, 30},
      {"big.png", -30.5, 300.25, 90, 70},  {"wide.png", 150, 380, 150, 70},
  };
  for (const auto& s : shown) {
    auto img = d.newImage(nullptr, s.file, s.w, s.hgt);
    img->setReferencePoint(RefPoint::TopLeft);
    img->setPosition(s.l, s.t);
    ref.image(dir.file(s.file), px(s.l, s.t, s.w, s.hgt), 255, true);
  }
  h.ticks(1);
  const auto expected = readPixels(ref.r);
  // SDL drops the remainder both when it halves and when it scales, the game rounds: a few
  // steps of a channel apart (drawn from the whole image, many pixels would be far apart).
  expectThreeFramesLike(h, expected, 8);
}

// The same pattern as a PNG file without alpha (RGB) or of a palette with a see-through entry.
void writeKindOfImage(const std::string& path, int w, int h, bool palette) {
  SDL_Surface* s = palette ? SDL_CreateRGBSurfaceWithFormat(0, w, h, 8, SDL_PIXELFORMAT_INDEX8)
                           : SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
  if (palette) {
    SDL_Color colours[16];
    for (int i = 0; i < 16; ++i)
      colours[i] = {Uint8(i * 16), Uint8(255 - i * 9), Uint8(i * 5), Uint8(i ? 255 : 0)};
    SDL_SetPaletteColors(s->format->palette, colours, 0, 16);
  }
  SDL_LockSurface(s);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * (palette ? 1 : 3);
      if (palette)
        *p = Uint8((x / 3 + y / 5) % 16);
      else
        p[0] = Uint8(x * 255 / w), p[1] = Uint8(y * 255 / h), p[2] = Uint8((x * y) % 256);
    }
  SDL_UnlockSurface(s);
  IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
}

TEST(FastPaths, ImageFilesOfEveryKindShowAsSdlsLoaderReadsThem) {
  TempDir dir;
  testing_support::writeTestImage(dir.file("rgba.png"), 70, 50, false);
  writeKindOfImage(dir.file("rgb.png"), 300, 270, false);  // large enough for a half-size copy
  writeKindOfImage(dir.file("palette.png"), 90, 60, true);
  OverGround scene(dir.path);
  auto& d = scene.h.eng.display();
  struct Shown {
    const char* file;
    double l, t, w, hgt;
  };
  const Shown shown[] = {
      {"rgba.png", 10, 10, 35, 25}, {"rgb.png", 10, 60, 150, 135}, {"palette.png", 200, 10, 45, 30}};
  for (const auto& s : shown) {
    auto img = d.newImage(nullptr, s.file, s.w, s.hgt);
    img->setReferencePoint(RefPoint::TopLeft);
    img->setPosition(s.l, s.t);
    scene.ref.image(dir.file(s.file), px(s.l, s.t, s.w, s.hgt));
  }
  scene.h.ticks(1);
  // At their size: the same pixels, but for the rounding of the soft blob's blended edge.
  expectThreeFramesLike(scene.h, readPixels(scene.ref.r), 1);
}

// A renderer that records what is drawn, with images whose opacity the test decides.
class Recorder : public Renderer {
 public:
  struct Tex : Texture {
    bool opaque;
    explicit Tex(bool o) : opaque(o) {}
    int pixelWidth() const override { return 64; }
    int pixelHeight() const override { return 64; }
    bool isOpaque() const override { return opaque; }
  };
  TexturePtr texture(const std::string& path) override {
    return std::make_shared<Tex>(path.find("opaque") != std::string::npos);
  }
  TexturePtr textTexture(const std::string&, double, const std::string&) override { return nullptr; }
  void drawTriangles(Texture*, const Vertex*, int, const int*, int, BlendMode) override { ++drawn; }
  int screenWidth() const override { return 640; }
  int screenHeight() const override { return 960; }
  double pixelScale() const override { return 2; }
  int drawn = 0;
};

TEST(FastPaths, OnlyAnOpaqueBackdropOverTheWholeScreenHidesWhatIsUnderIt) {
  struct Case {
    const char* what;
    const char* file;
    double w, h, rotation, alpha, groupAlpha;
    BlendMode blend;
    bool hides;
  };
  const Case cases[] = {
      {"opaque, larger than the screen", "opaque.png", 400, 600, 0, 1, 1, BlendMode::Normal, true},
      {"opaque, exactly the screen", "opaque.png", 320, 480, 0, 1, 1, BlendMode::Normal, true},
      {"opaque, a little short", "opaque.png", 319, 480, 0, 1, 1, BlendMode::Normal, false},
      {"with see-through pixels", "soft.png", 400, 600, 0, 1, 1, BlendMode::Normal, false},
      {"turned", "opaque.png", 400, 600, 5, 1, 1, BlendMode::Normal, false},
      {"faded", "opaque.png", 400, 600, 0, 0.99, 1, BlendMode::Normal, false},
      {"in a faded group", "opaque.png", 400, 600, 0, 1, 0.5, BlendMode::Normal, false},
      {"added on", "opaque.png", 400, 600, 0, 1, 1, BlendMode::Additive, false},
  };
  for (const auto& c : cases) {
    Engine eng(EngineConfig{});
    eng.display().setWindowSize(640, 960);
    auto group = eng.display().newGroup();
    group->setAlpha(c.groupAlpha);
    auto under = eng.display().newRect(group.get(), 10, 10, 50, 50);
    auto underImg = eng.display().newImage(group.get(), "opaque.png", 50, 50);
    underImg->setPosition(100, 100);
    auto back = eng.display().newImage(group.get(), c.file, c.w, c.h);
    back->setPosition(160, 240);
    back->setRotation(c.rotation);
    back->setAlpha(c.alpha);
    back->blend = c.blend;
    auto over = eng.display().newRect(group.get(), 10, 10, 50, 50);
    Recorder rec;
    eng.render(rec);
    EXPECT_EQ(rec.drawn, c.hides ? 2 : 4) << c.what;
  }
  // A plain rectangle over the whole screen hides too; a rounded one does not.
  for (double radius : {0.0, 8.0}) {
    Engine eng(EngineConfig{});
    eng.display().setWindowSize(640, 960);
    eng.display().newRect(nullptr, 10, 10, 50, 50);
    auto back = eng.display().newRect(nullptr, -10, -10, 340, 500);
    back->setCornerRadius(radius);
    Recorder rec;
    eng.render(rec);
    EXPECT_EQ(rec.drawn, radius > 0 ? 2 : 1) << radius;
  }
}

}  // namespace
