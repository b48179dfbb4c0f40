// The art of the level objects, the kit sheets, the cats and the van: every file is rendered at
// the size the game draws it (sheets in whole frames), and what the cat stands on is drawn where
// the bodies put the standing surface.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::string kSprites = std::string(TUMBIX_ASSETS_DIR) + "/Sprites/";

struct PngSize {
  bool ok = false;
  int w = 0;
  int h = 0;
};

// Width and height straight from the PNG's IHDR chunk.
PngSize readPngSize(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char hdr[24] = {};
  if (!in.read(reinterpret_cast<char*>(hdr), sizeof hdr)) return {};
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  for (int i = 0; i < 8; ++i)
    if (hdr[i] != sig[i]) return {};
  auto be32 = [&](int o) {
    return int((uint32_t(hdr[o]) << 24) | (uint32_t(hdr[o + 1]) << 16) | (uint32_t(hdr[o + 2]) << 8) |
               hdr[o + 3]);
  };
  return {true, be32(16), be32(20)};
}

struct Art {
  const char* stem;
  int w, h;        // display size, or frame size of a sheet
  int frames = 0;  // 0: a plain image; else the frames the game's sequences reach
};

// Every file this art set provides: plain images at their display size, sheets by frame.
const std::vector<Art> kArt = {
    {"Awning1", 98, 62},
    {"Awning3", 307, 131},
    {"Awning4", 307, 131},
    {"Beam", 200, 396},
    {"BeamLZ", 200, 396},
    {"Bush1", 70, 47},
    {"Bush2", 74, 115},
    {"Bush3", 101, 69},
    {"Bush4", 130, 57},
    {"Bush5", 146, 87},
    {"Dumpster", 146, 87},
    {"Fence", 506, 64},
    {"Fence2", 506, 107},
    {"Flower2", 25, 40},
    {"Fog1", 753, 387},
    {"Fog2", 835, 419},
    {"Fog3", 855, 485},
    {"Ground", 600, 250},
    {"GutterJoint", 25, 20},
    {"GutterLg", 147, 19},
    {"GutterMed", 78, 18},
    {"GutterSm", 38, 15},
    {"HouseRoof", 245, 116},
    {"Ivy", 62, 167},
    {"Ledge", 68, 21},
    {"SatDish", 79, 101},
    {"SatDish2", 78, 101},
    {"SecurityCamera", 45, 52},
    {"TaxiBase", 319, 71},
    {"TaxiMain", 358, 118},
    {"Tree", 284, 293},
    {"Tree2", 241, 285},
    {"Window8", 65, 131},
    {"WindowWash", 110, 240},
    {"WireAcross", 139, 32},
    {"WireUp", 14, 119},
    // kit sheets
    {"CatCoin", 37, 48, 15},
    {"Light", 78, 108, 2},
    {"ElecArcUpDown", 29, 124, 8},
    {"ElecArcLeftRight", 124, 29, 8},
    {"TransBox", 122, 131, 8},
    {"Electricity", 50, 51, 12},
    {"WindGustRight", 175, 75, 15},
    {"WindGustLeft", 175, 75, 15},
    {"Window", 58, 82, 4},
    {"Window4", 65, 131, 4},
    {"Sewer", 102, 58, 10},
    {"Birds", 20, 10, 24},
    {"VentIn", 100, 109, 5},
    {"VentOut", 100, 109, 5},
    {"DumpsterLid", 59, 63, 2},
    // the cat
    {"Cat1", 50, 52, 26},
    {"Cat2", 50, 52, 26},
    {"Cat3", 50, 57, 26},
    {"Impact", 67, 34, 4},
    {"Shadow", 75, 71},
    {"Arrow", 25, 63},
    // the van
    {"AnimalControl", 377, 189},
    {"AnimalControlBase", 364, 82},
    {"Screetch", 101, 29, 5},
    {"Wheel", 62, 62, 4},
    {"Siren", 110, 110, 5},
};

TEST(LevelArt, EveryFileHasItsSizeAtOneAndTwoTimes) {
  for (const Art& a : kArt) {
    for (int scale : {1, 2}) {
      SCOPED_TRACE(std::string(a.stem) + (scale == 2 ? "_2x" : ""));
      const PngSize s = readPngSize(kSprites + a.stem + (scale == 2 ? "_2x.png" : ".png"));
      ASSERT_TRUE(s.ok) << "missing or not a PNG";
      const int fw = a.w * scale, fh = a.h * scale;
      if (a.frames == 0) {
        EXPECT_EQ(s.w, fw);
        EXPECT_EQ(s.h, fh);
        continue;
      }
      // whole frames only, and enough cells for every frame a sequence shows
      EXPECT_EQ(s.w % fw, 0) << "sheet width " << s.w << " is not whole frames of " << fw;
      EXPECT_EQ(s.h % fh, 0) << "sheet height " << s.h << " is not whole frames of " << fh;
      EXPECT_GE((s.w / fw) * (s.h / fh), a.frames);
    }
  }
}

// ---------------------------------------------------------------- pixels

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Image = std::unique_ptr<SDL_Surface, SurfaceFree>;

Image load(const std::string& stem) {
  SDL_Surface* raw = IMG_Load((kSprites + stem + ".png").c_str());
  if (!raw) return nullptr;
  Image img(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0));
  SDL_FreeSurface(raw);
  return img;
}

int alphaAt(const SDL_Surface* s, int x, int y) {
  if (x < 0 || y < 0 || x >= s->w || y >= s->h) return 0;
  const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
  return row[x * 4 + 3];
}

// Share of pixels of row y between x0 and x1 that are mostly opaque.
double opaqueShare(const SDL_Surface* s, int y, int x0, int x1) {
  int n = 0, hit = 0;
  for (int x = x0; x <= x1; ++x, ++n)
    if (alphaAt(s, x, y) > 128) ++hit;
  return n ? double(hit) / n : 0.0;
}

struct Perch {
  const char* stem;
  int frameW, frameH;  // the frame (or the whole image) the body is centred in
  double surfaceUp;    // standing surface: this far above the centre (negative: below)
  double left, right;  // the strip's ends, from the centre
};

// The strips of the perch bodies; the art's top must sit on them.
const Perch kPerches[] = {
    {"Ledge", 68, 21, 8, -35, 35},           {"Light", 78, 108, 52, -20, 20},
    {"SecurityCamera", 45, 52, 23, -15, 20}, {"Tree", 284, 293, 115, -115, 115},
    {"Tree2", 241, 285, 114, -95, 75},       {"Ground", 600, 250, 122, -300, 300},
    {"WindowWash", 110, 240, -113, -54, 54}, {"Beam", 200, 396, -175, -100, 100},
    {"BeamLZ", 200, 396, -175, -100, 100},   {"Awning1", 98, 62, 22, -48, 48},
    {"Awning3", 307, 131, 48, -153, 153},    {"Awning4", 307, 131, 48, -153, 153},
};

TEST(LevelArt, PerchesShowTheirTopWhereTheBodyIs) {
  for (const Perch& p : kPerches) {
    SCOPED_TRACE(p.stem);
    Image img = load(p.stem);
    ASSERT_TRUE(img) << IMG_GetError();
    const double cx = p.frameW / 2.0, cy = p.frameH / 2.0;
    const int surface = int(cy - p.surfaceUp + 0.5);
    // inset from the strip's ends, where rounded corners and outlines may thin out
    const int x0 = int(cx + p.left) + 3, x1 = int(cx + p.right) - 3;
    // solid just under the surface along the strip...
    EXPECT_GT(opaqueShare(img.get(), surface + 1, x0, x1), 0.9);
    // ...and open sky a little above it (a perch whose top floats above its body would fail)
    EXPECT_LT(opaqueShare(img.get(), surface - 3, x0, x1), 0.25);
  }
}

// A fog bank lies over the play at any size: it must fade to nothing at every edge (no straight
// side or corner shows), and still be fog in the middle.
TEST(LevelArt, FogFadesOutAtEveryEdge) {
  for (const char* stem : {"Fog1", "Fog2", "Fog3", "Fog1_2x", "Fog2_2x", "Fog3_2x"}) {
    SCOPED_TRACE(stem);
    Image img = load(stem);
    ASSERT_TRUE(img) << IMG_GetError();
    const int w = img->w, h = img->h;
    int edge = 0;
    for (int x = 0; x < w; ++x)
      edge = std::max({edge, alphaAt(img.get(), x, 0), alphaAt(img.get(), x, h - 1)});
    for (int y = 0; y < h; ++y)
      edge = std::max({edge, alphaAt(img.get(), 0, y), alphaAt(img.get(), w - 1, y)});
    EXPECT_LE(edge, 2);
    EXPECT_GT(alphaAt(img.get(), w / 2, h / 2), 150);
  }
}

// The play turns a dish about its centre when it wobbles (24 degrees each way): whatever hangs far
// below the centre (a pole, a foot) would swing through the wall, so the dish keeps to its mount.
TEST(LevelArt, DishesHangOnAMountAtTheirCentre) {
  for (const char* stem : {"SatDish", "SatDish2"}) {
    SCOPED_TRACE(stem);
    Image img = load(stem);
    ASSERT_TRUE(img) << IMG_GetError();
    int lowest = -1;
    for (int y = 0; y < img->h; ++y)
      for (int x = 0; x < img->w; ++x)
        if (alphaAt(img.get(), x, y) > 64) lowest = y;
    EXPECT_LE(lowest - img->h / 2, 16) << "reaches " << lowest - img->h / 2 << " below the centre";
  }
}

struct CatFrames {
  const char* stem;
  int frameH;
  double feet;  // bottom of the body box in the frame
};

TEST(LevelArt, CatFramesStandOnTheirBoxAndFrame24IsEmpty) {
  for (const CatFrames c :
       {CatFrames{"Cat1", 52, 41}, CatFrames{"Cat2", 52, 43}, CatFrames{"Cat3", 57, 46.5}}) {
    SCOPED_TRACE(c.stem);
    Image img = load(c.stem);
    ASSERT_TRUE(img) << IMG_GetError();
    const int cols = img->w / 50;
    auto frameBox = [&](int n, int& ox, int& oy) {
      ox = ((n - 1) % cols) * 50;
      oy = ((n - 1) / cols) * c.frameH;
    };
    for (int n = 1; n <= 26; ++n) {
      SCOPED_TRACE("frame " + std::to_string(n));
      int ox, oy;
      frameBox(n, ox, oy);
      int opaque = 0, lowest = -1;
      for (int y = 0; y < c.frameH; ++y)
        for (int x = 0; x < 50; ++x)
          if (alphaAt(img.get(), ox + x, oy + y) > 128) {
            ++opaque;
            lowest = y;
          }
      if (n == 24) {
        EXPECT_EQ(opaque, 0) << "frame 24 shows the cat invisible";
        continue;
      }
      EXPECT_GT(opaque, 150) << "every other frame shows the cat";
      if (n <= 4) {
        // standing: the paws rest on the bottom of the body box
        EXPECT_NEAR(lowest + 1, c.feet, 2.0);
      }
    }
  }
}

TEST(LevelArt, CatsDifferInCoatButShareTheirBody) {
  // The standing frame of each cat: same silhouette width, clearly different main colour.
  struct Coat {
    const char* stem;
    int frameH;
    double feet;
  };
  std::vector<SDL_Color> body;
  std::vector<int> width;
  for (const Coat c : {Coat{"Cat1", 52, 41}, Coat{"Cat2", 52, 43}, Coat{"Cat3", 57, 46.5}}) {
    SCOPED_TRACE(c.stem);
    Image img = load(c.stem);
    ASSERT_TRUE(img) << IMG_GetError();
    // the flank of the body, left of the chest
    const int y = int(c.feet - 9);
    const auto* row = static_cast<const uint8_t*>(img->pixels) + y * img->pitch;
    const int x = 14;
    body.push_back(SDL_Color{row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]});
    int l = 50, r = -1;
    for (int xx = 0; xx < 50; ++xx)
      if (alphaAt(img.get(), xx, y) > 128) {
        l = std::min(l, xx);
        r = std::max(r, xx);
      }
    width.push_back(r - l);
  }
  ASSERT_EQ(body.size(), 3u);
  EXPECT_EQ(width[0], width[1]);
  EXPECT_EQ(width[1], width[2]);
  auto dist = [](SDL_Color a, SDL_Color b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
  };
  EXPECT_GT(dist(body[0], body[1]), 120);  // grey tabby vs ginger
  EXPECT_GT(dist(body[0], body[2]), 120);  // grey tabby vs black
  EXPECT_GT(dist(body[1], body[2]), 120);  // ginger vs black
  // ginger is warm, black is dark
  EXPECT_GT(body[1].r, body[1].b + 80);
  EXPECT_LT(body[2].r + body[2].g + body[2].b, 200);
}

}  // namespace
