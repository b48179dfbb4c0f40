// The level decorations as the build renders them: every file at its display size and at twice
// that size, and the facade tiles joining without a seam when laid side by side or stacked.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

namespace {

struct Decor {
  const char* name;
  int w;
  int h;
};

// Every decoration image the levels place as an untyped background piece, at its display size.
constexpr std::array<Decor, 36> kDecor{{
    {"908VK", 98, 69},
    {"BackgroundBushes", 900, 352},
    {"BackgroundFence", 200, 150},
    {"BackgroundLowRise", 1024, 788},
    {"Brick", 304, 220},
    {"Brick2", 304, 221},
    {"Cat2LZ", 26, 27},
    {"Cat3LZ", 29, 43},
    {"Crane", 350, 690},
    {"Door", 79, 183},
    {"Door2", 152, 182},
    {"Door3", 71, 159},
    {"Door4", 69, 159},
    {"Exit", 68, 61},
    {"Flower", 25, 38},
    {"Glass", 304, 220},
    {"House1", 520, 799},
    {"House2", 520, 799},
    {"House3", 520, 799},
    {"House4", 520, 799},
    {"MissingCatPoster", 30, 37},
    {"MissingCatPoster2", 29, 37},
    {"MissingCatPoster3", 23, 33},
    {"Rope", 4, 344},
    {"StoreSignButcher", 171, 53},
    {"StoreSignDentist", 171, 53},
    {"StoreSignLaundry", 171, 53},
    {"StoreSignPizza", 171, 53},
    {"StoreSignTailor", 171, 53},
    {"Top", 301, 25},
    {"WaterTower", 195, 240},
    {"Window2", 250, 150},
    {"Window3", 250, 150},
    {"Window5", 58, 82},
    {"Window6", 250, 150},
    {"Window7", 65, 131},
}};

std::string spritePath(const std::string& stem) {
  return std::string(TUMBIX_ASSETS_DIR) + "/Sprites/" + stem + ".png";
}

// Width and height from the PNG's IHDR chunk, or nothing if the file is missing or not a PNG.
std::optional<std::pair<uint32_t, uint32_t>> pngSize(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::array<unsigned char, 24> head{};
  if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return std::nullopt;
  static constexpr unsigned char kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  for (int i = 0; i < 8; ++i)
    if (head[i] != kSig[i]) return std::nullopt;
  if (std::string(reinterpret_cast<char*>(&head[12]), 4) != "IHDR") return std::nullopt;
  auto be32 = [&](int at) {
    return (uint32_t(head[at]) << 24) | (uint32_t(head[at + 1]) << 16) | (uint32_t(head[at + 2]) << 8) |
           uint32_t(head[at + 3]);
  };
  return std::make_pair(be32(16), be32(20));
}

TEST(DecorArt, EveryImageHasItsSizeAtOneAndTwoTimes) {
  for (const Decor& d : kDecor) {
    SCOPED_TRACE(d.name);
    auto one = pngSize(spritePath(d.name));
    ASSERT_TRUE(one.has_value()) << "missing or not a PNG: " << spritePath(d.name);
    EXPECT_EQ(one->first, uint32_t(d.w));
    EXPECT_EQ(one->second, uint32_t(d.h));
    auto two = pngSize(spritePath(std::string(d.name) + "_2x"));
    ASSERT_TRUE(two.has_value()) << "missing or not a PNG: " << spritePath(std::string(d.name) + "_2x");
    EXPECT_EQ(two->first, uint32_t(2 * d.w));
    EXPECT_EQ(two->second, uint32_t(2 * d.h));
  }
}

TEST(DecorArt, SizeReaderRejectsWhatIsNotAPng) {
  EXPECT_FALSE(pngSize(spritePath("NoSuchDecoration")).has_value());
  EXPECT_FALSE(pngSize(std::string(TUMBIX_SOURCE_DIR) + "/CMakeLists.txt").has_value());
}

// Pixels of a rendered image as RGBA bytes.
struct Pixels {
  int w = 0, h = 0;
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> s{nullptr, SDL_FreeSurface};
  const uint8_t* at(int x, int y) const {
    return static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
  }
};

Pixels load(const std::string& path) {
  Pixels p;
  SDL_Surface* raw = IMG_Load(path.c_str());
  if (!raw) return p;
  p.s.reset(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0));
  SDL_FreeSurface(raw);
  if (p.s) {
    p.w = p.s->w;
    p.h = p.s->h;
  }
  return p;
}

bool close(const uint8_t* a, const uint8_t* b, int tolerance) {
  for (int c = 0; c < 4; ++c)
    if (std::abs(int(a[c]) - int(b[c])) > tolerance) return false;
  return true;
}

// Share of the pixels of line `a` that differ from those of line `b`; lines are columns when
// `columns`, rows otherwise.
double lineMismatch(const Pixels& p, bool columns, int a, int b) {
  int bad = 0;
  const int n = columns ? p.h : p.w;
  for (int i = 0; i < n; ++i) {
    const uint8_t* pa = columns ? p.at(a, i) : p.at(i, a);
    const uint8_t* pb = columns ? p.at(b, i) : p.at(i, b);
    if (!close(pa, pb, 24)) ++bad;
  }
  return double(bad) / n;
}

// How badly copies laid side by side (columns) or stacked (rows) show their seam: the last line
// meets the first one of the next copy, and neither edge line may stand out from the line next to
// it (an outline drawn round the whole tile matches itself across the seam, but not its inside).
double seamMismatch(const Pixels& p, bool columns) {
  const int last = (columns ? p.w : p.h) - 1;
  return std::max({lineMismatch(p, columns, last, 0), lineMismatch(p, columns, 0, 1),
                   lineMismatch(p, columns, last, last - 1)});
}

struct Tile {
  const char* name;
  bool sideBySide;
  bool stacked;
  bool opaque;     // a facade must not show the sky through it
  double allowed;  // share of edge pixels that may differ (smoothing at a crown's edge)
};

constexpr Tile kTiles[] = {
    {"Brick", true, true, true, 0.0}, {"Brick2", true, true, true, 0.0},
    {"Glass", true, true, true, 0.0}, {"Top", true, false, true, 0.0},
    {"Rope", false, true, true, 0.0}, {"BackgroundBushes", true, false, false, 0.05},
};

TEST(DecorArt, FacadeTilesJoinWithoutASeam) {
  for (const Tile& t : kTiles) {
    for (const char* suffix : {"", "_2x"}) {
      const std::string stem = std::string(t.name) + suffix;
      SCOPED_TRACE(stem);
      Pixels p = load(spritePath(stem));
      ASSERT_TRUE(p.s) << IMG_GetError();
      if (t.sideBySide) {
        EXPECT_LE(seamMismatch(p, true), t.allowed);
      }
      if (t.stacked) {
        EXPECT_LE(seamMismatch(p, false), t.allowed);
      }
      if (t.opaque) {
        int holes = 0;
        for (int y = 0; y < p.h; ++y)
          for (int x = 0; x < p.w; ++x)
            if (p.at(x, y)[3] != 255) ++holes;
        EXPECT_EQ(holes, 0);
      }
    }
  }
}

// Tiles that the levels set over each other by a few units (the towers' brick lies 297 to 304
// apart across and 216 to 221 down) must join as well at every overlap, whichever copy is drawn
// on top: the line where the lower copy disappears meets the upper copy's edge line.
TEST(DecorArt, OverlappingTilesJoinWithoutASeam) {
  struct Overlap {
    const char* name;
    int across, down;  // the most the levels overlap two copies, in content units
  };
  for (const Overlap o : {Overlap{"Brick2", 7, 5}}) {
    for (const int scale : {1, 2}) {
      const std::string stem = std::string(o.name) + (scale == 2 ? "_2x" : "");
      Pixels p = load(spritePath(stem));
      ASSERT_TRUE(p.s) << IMG_GetError();
      for (const bool columns : {true, false}) {
        const int last = (columns ? p.w : p.h) - 1;
        for (int k = 0; k <= (columns ? o.across : o.down) * scale; ++k) {
          SCOPED_TRACE(stem + (columns ? " across, " : " down, ") + std::to_string(k) + " px over");
          EXPECT_EQ(lineMismatch(p, columns, last - k, 0), 0.0) << "the later copy on top";
          EXPECT_EQ(lineMismatch(p, columns, last, k), 0.0) << "the earlier copy on top";
        }
      }
    }
  }
}

// Mean colour of a rectangle of opaque pixels.
struct Mean {
  double r = 0, g = 0, b = 0;
};
Mean meanColour(const Pixels& p, int x0, int y0, int x1, int y1) {
  Mean m;
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (const uint8_t* px = p.at(x, y); px[3] > 128) {
        m.r += px[0];
        m.g += px[1];
        m.b += px[2];
        ++n;
      }
  if (n) m = {m.r / n, m.g / n, m.b / n};
  return m;
}

// Scenery must not pass for what the cat meets: the missing-cat notices carry nothing of the
// coins' red band, and the painted windows stay cool, empty glass while the cat lady's shut
// window (frame 4 of its sheet) glows warm behind her lace.
TEST(DecorArt, ScenerySetsItselfApartFromCoinsAndTheCatLadysWindow) {
  for (const char* poster : {"MissingCatPoster", "MissingCatPoster2", "MissingCatPoster3"}) {
    SCOPED_TRACE(poster);
    Pixels p = load(spritePath(poster));
    ASSERT_TRUE(p.s) << IMG_GetError();
    int red = 0;
    for (int y = 0; y < p.h; ++y)
      for (int x = 0; x < p.w; ++x)
        if (const uint8_t* px = p.at(x, y); px[3] > 128 && px[0] - std::max(px[1], px[2]) > 80) ++red;
    EXPECT_EQ(red, 0) << "pixels in the coins' red";
  }
  struct Glass {
    const char* stem;
    int frameW, frameH;
    int frame;  // 0: a plain image; else the frame of its sheet
    bool warm;
  };
  for (const Glass g : {Glass{"Window", 58, 82, 4, true}, Glass{"Window4", 65, 131, 4, true},
                        Glass{"Window5", 58, 82, 0, false}, Glass{"Window7", 65, 131, 0, false}}) {
    SCOPED_TRACE(g.stem);
    Pixels p = load(spritePath(g.stem));
    ASSERT_TRUE(p.s) << IMG_GetError();
    const int cols = p.w / g.frameW;
    const int ox = g.frame ? ((g.frame - 1) % cols) * g.frameW : 0;
    const int oy = g.frame ? ((g.frame - 1) / cols) * g.frameH : 0;
    // the glass: inside the frame, above the sill
    const Mean m = meanColour(p, ox + 8, oy + 8, ox + g.frameW - 8, oy + g.frameH - 20);
    if (g.warm) {
      EXPECT_GT(m.r, m.b + 40) << "the cat lady's window should glow warm";
    } else {
      EXPECT_GT(m.b, m.r + 10) << "a painted window should be cool glass";
    }
  }
}

// The seam check itself must see a seam: a house's roof line does not meet its foundation.
TEST(DecorArt, SeamCheckFindsAnEdgeThatDoesNotMatch) {
  Pixels p = load(spritePath("House1"));
  ASSERT_TRUE(p.s) << IMG_GetError();
  EXPECT_GT(seamMismatch(p, false), 0.5);
}

}  // namespace
