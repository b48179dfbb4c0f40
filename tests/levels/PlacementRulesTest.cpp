// Where things hang, checked by rule over the built levels: in the suburb, where we place the
// objects ourselves, everything that hangs on a house hangs on a wall of one inside the level
// (windows, sills and posters whole and clear of the corner boards, lamps and dishes by their
// mount, gutter pieces along their whole length); the town's decorative windows lie whole on its
// facade tiles; no cat lady's window covers a decorative one, no vent a shop window; and nothing
// drawn above the goal's EXIT sign covers it. Positions that a level's layout fixes and that
// break a rule are named below with the reason; a new breach anywhere else fails.

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "levels/KitHarness.hpp"

using namespace levels;
using fixture::KitHarness;
using fixture::placed;

namespace {

// One placed thing, as the rules see it.
struct Thing {
  std::string what;  // type name, or the decoration's image stem
  LayerId layer;
  double x, y, w, h, rotation;
  std::string image = "";  // the image file it shows ("" for a sprite)
  int order = 0;           // drawing order over the whole level: a higher one is drawn over a lower
};

std::string stem(const std::string& image) {
  const auto a = image.rfind('/') + 1;
  return image.substr(a, image.rfind('.') - a);
}

std::vector<Thing> things(const LevelRecord& rec) {
  std::vector<Thing> out;
  // Fg is drawn over mg over bg, and within a layer each placement over the ones before it.
  int layerBase = 3000;
  for (LayerId l : {LayerId::Fg, LayerId::Mg, LayerId::Bg}) {
    layerBase -= 1000;
    int drawn = layerBase;
    for (PlacedObject* p : placed(rec.layer(l))) {
      const auto& o = *p->object;
      out.push_back({p->type ? std::string(toString(*p->type)) : stem(p->image), l, o.x(), o.y(), o.width(),
                     o.height(), p->rotationOr0(), p->image, ++drawn});
    }
  }
  return out;
}

struct Rect {
  double l, t, r, b;
  bool holds(double x, double y) const { return x >= l && x <= r && y >= t && y <= b; }
};

// How opaque a built image is, pixel by pixel (its 1x file, read once).
struct Alpha {
  int w = 0, h = 0;
  std::vector<unsigned char> a;
};
const Alpha& alphaOf(const std::string& image) {
  static std::map<std::string, Alpha> cache;
  auto [it, fresh] = cache.try_emplace(image);
  if (!fresh) return it->second;
  SDL_Surface* raw = IMG_Load((std::string(TUMBIX_ASSETS_DIR) + "/" + image).c_str());
  EXPECT_TRUE(raw) << image << ": " << IMG_GetError();
  if (!raw) return it->second;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  Alpha& m = it->second;
  m.w = rgba->w;
  m.h = rgba->h;
  for (int y = 0; y < m.h; ++y)
    for (int x = 0; x < m.w; ++x)
      m.a.push_back(static_cast<const unsigned char*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3]);
  SDL_FreeSurface(rgba);
  return m;
}

// A facade as the eye sees it: the drawn part of its image, so the sky beside a sloped roof or
// above a ragged roof line is not wall. `inset` keeps a point that far in from its sides (the
// corner boards of the suburb's houses).
struct Face {
  const Thing* t;
  const Alpha* alpha;
  double inset;
  bool shows(double x, double y) const {
    const double lx = x - (t->x - t->w / 2), ly = y - (t->y - t->h / 2);
    if (lx < inset || lx > t->w - inset || ly < 0 || ly > t->h) return false;
    if (!alpha) return true;  // boards a poster is pinned across, gaps and all
    if (alpha->a.empty()) return false;
    const int px = std::clamp(static_cast<int>(lx * alpha->w / t->w), 0, alpha->w - 1);
    const int py = std::clamp(static_cast<int>(ly * alpha->h / t->h), 0, alpha->h - 1);
    return alpha->a[static_cast<size_t>(py * alpha->w + px)] >= 128;
  }
};

// The facades of a level that things hang on: the suburb's houses and the gables set on them, the
// town's wall tiles, roof copings and water towers, and the street fences posters are pinned to.
const std::set<std::string>& facadeKinds() {
  static const std::set<std::string> kinds = {"House1",    "House2",     "House3",         "House4",
                                              "HouseRoof", "Brick",      "Brick2",         "Glass",
                                              "Top",       "WaterTower", "BackgroundFence"};
  return kinds;
}
constexpr double kCornerBoard = 18;
std::vector<Face> faces(const std::vector<Thing>& all, double inset) {
  std::vector<Face> out;
  for (const Thing& t : all)
    if ((t.layer == LayerId::Bg || t.what == "HouseRoof") && facadeKinds().count(t.what))
      out.push_back({&t, t.what == "BackgroundFence" ? nullptr : &alphaOf(t.image),
                     t.what.rfind("House", 0) == 0 ? inset : 0});
  return out;
}

bool onAny(const std::vector<Face>& fs, double x, double y) {
  return std::any_of(fs.begin(), fs.end(), [&](const Face& f) { return f.shows(x, y); });
}

bool onAny(const std::vector<Rect>& rs, double x, double y) {
  for (const Rect& r : rs)
    if (r.holds(x, y)) return true;
  return false;
}

enum class Hang { Whole, Mount, Along };
Hang hangOf(const std::string& what, bool& hangs) {
  static const std::set<std::string> whole = {
      "Window", "Window5",         "MissingCatPoster", "MissingCatPoster2", "MissingCatPoster3",
      "Door4",  "StoreSignDentist"};
  static const std::set<std::string> mount = {"Light", "SatDish", "SatDish2", "Ledge"};
  static const std::set<std::string> along = {"GutterLg", "GutterMed", "GutterSm"};
  hangs = true;
  if (whole.count(what)) return Hang::Whole;
  if (mount.count(what)) return Hang::Mount;
  if (along.count(what)) return Hang::Along;
  hangs = false;
  return Hang::Whole;
}

// The points of a thing that must lie on a wall.
std::vector<std::pair<double, double>> hangPoints(const Thing& t, Hang how) {
  std::vector<std::pair<double, double>> pts;
  if (how == Hang::Mount) {
    pts.emplace_back(t.x, t.y);
  } else if (how == Hang::Along) {
    const double a = t.rotation * M_PI / 180;
    for (double s : {-1.0, -0.5, 0.0, 0.5, 1.0})
      pts.emplace_back(t.x + s * t.w / 2 * std::cos(a), t.y + s * t.w / 2 * std::sin(a));
  } else {
    for (double dx : {-1.0, -0.5, 0.0, 0.5, 1.0})
      for (double dy : {-1.0, 0.0, 1.0}) pts.emplace_back(t.x + dx * t.w / 2, t.y + dy * t.h / 2);
  }
  return pts;
}

struct Exception {
  int level;
  const char* what;
  double x, y;
  const char* why;
};

bool excepted(const std::vector<Exception>& list, int n, const Thing& t) {
  for (const Exception& e : list)
    if (e.level == n && t.what == e.what && t.x == e.x && t.y == e.y) return true;
  return false;
}

// A level built afresh, and its placed things.
class PlacementRules : public KitHarness {
 protected:
  struct Built {
    LevelRecordPtr rec;
    std::vector<Thing> all;
  };
  Built build(int n) {
    load(false);
    Built b{kit->levels(n), {}};
    if (b.rec) b.all = things(*b.rec);
    return b;
  }
};

// Positions the suburb's layout fixes that cannot hang on a wall.
const std::vector<Exception>& suburbExceptions() {
  static const std::vector<Exception> list = {
      {9, "Window5", 292, 605, "the window over the cat's start ledge, both fixed, on the corner board"},
      {10, "GutterSm", 1240.5, 830.5, "a fixed flat piece between two houses"},
  };
  return list;
}

// The facades of one level, seen three ways: windows and posters keep off the corner boards, a
// lamp's or a dish's plate as well, gutters may run down a corner.
struct Walls {
  explicit Walls(const std::vector<Thing>& all)
      : whole(faces(all, kCornerBoard)), mounts(faces(all, kCornerBoard + 2)), along(faces(all, 0)) {}
  std::vector<Face> whole, mounts, along;
  const std::vector<Face>& forHang(Hang how) const {
    return how == Hang::Whole ? whole : how == Hang::Mount ? mounts : along;
  }
};

// Why a thing that hangs does not hang on a wall inside the level, or nothing when it does.
std::optional<std::string> hangBreach(const Thing& t, const Walls& walls, double xMax, double yMax) {
  bool hangs = false;
  const Hang how = hangOf(t.what, hangs);
  if (!hangs) return std::nullopt;
  for (auto [px, py] : hangPoints(t, how)) {
    const bool inLevel = px >= 0 && px <= xMax && py >= 0 && py <= yMax;
    if (!inLevel || !onAny(walls.forHang(how), px, py)) {
      std::ostringstream why;
      why << t.what << " at (" << t.x << ", " << t.y << ") "
          << (inLevel ? "hangs off the walls" : "lies outside the level") << " at (" << px << ", " << py
          << ")";
      return why.str();
    }
  }
  return std::nullopt;
}

TEST_F(PlacementRules, SuburbObjectsHangOnAHouseWallInsideTheLevel) {
  for (int n = 1; n <= 12; ++n) {
    const auto [rec, all] = build(n);
    ASSERT_TRUE(rec) << n;
    const Walls walls(all);
    for (const Thing& t : all) {
      if (excepted(suburbExceptions(), n, t)) continue;
      if (auto why = hangBreach(t, walls, rec->XMax, rec->YMax))
        ADD_FAILURE() << "level " << n << ": " << *why;
    }
  }
}

// Stated positions in the town and the towers that hang off every facade, and backdrop pieces of
// the old town that still do (its backdrops wait on its windows being put back in place).
const std::vector<Exception>& townExceptions() {
  static const std::vector<Exception> list = {
      {18, "GutterLg", 1048, 569, "stated gutter over the roof line"},
      {24, "GutterLg", 1134, 1447.5, "stated gutter in a gap between blocks"},
      {24, "GutterLg", 1098.5, 1595, "stated gutter in a gap between blocks"},
      {26, "SatDish2", 1131, 1683.5, "stated dish centred below the level's bottom edge"},
  };
  return list;
}

// The same rule over the town's and the towers' facades: their tiles, roof copings and the street
// fences the posters are pinned to, by the tiles' drawn pixels. Their decorative windows keep to
// the tiles by a rule of their own.
TEST_F(PlacementRules, TownObjectsHangOnAFacadeInsideTheLevel) {
  for (int n = 13; n <= 36; ++n) {
    const auto [rec, all] = build(n);
    ASSERT_TRUE(rec) << n;
    const Walls walls(all);
    for (const Thing& t : all) {
      if ((t.layer == LayerId::Bg && t.what.rfind("Window", 0) == 0) || excepted(townExceptions(), n, t))
        continue;
      if (auto why = hangBreach(t, walls, rec->XMax, rec->YMax))
        ADD_FAILURE() << "level " << n << ": " << *why;
    }
  }
}

bool overlaps(const Thing& a, const Thing& b) {
  return std::fabs(a.x - b.x) * 2 < a.w + b.w && std::fabs(a.y - b.y) * 2 < a.h + b.h;
}

// The facade tiles of a level, as rectangles.
std::vector<Rect> tilesOf(const std::vector<Thing>& all) {
  static const std::set<std::string> tiles = {"Brick", "Brick2", "Glass"};
  std::vector<Rect> out;
  for (const Thing& t : all)
    if (tiles.count(t.what)) out.push_back({t.x - t.w / 2, t.y - t.h / 2, t.x + t.w / 2, t.y + t.h / 2});
  return out;
}

bool wholeOn(const std::vector<Rect>& tiles, const Thing& t) {
  for (auto [px, py] : hangPoints(t, Hang::Whole))
    if (!onAny(tiles, px, py)) return false;
  return true;
}

// The town's decorative and shop windows lie whole on the facade tiles; a side facade's windows
// may reach past the level's edge with the tiles they hang on (the old town's backdrops are ours;
// so are the windows of the towers of levels 30 and 32 that their layouts leave free; the other
// tower levels are laid out apart).
TEST_F(PlacementRules, TownWindowsLieWholeOnTheFacadeTiles) {
  static const std::set<std::string> windows = {"Window5", "Window2", "Window3", "Window6", "Window7"};
  for (int n : {13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 30, 32}) {
    const auto [rec, all] = build(n);
    ASSERT_TRUE(rec) << n;
    const auto tiles = tilesOf(all);
    for (const Thing& t : all) {
      if (t.layer != LayerId::Bg || !windows.count(t.what)) continue;
      EXPECT_TRUE(wholeOn(tiles, t)) << "level " << n << ": " << t.what << " at (" << t.x << ", " << t.y
                                     << ") hangs off the facade";
    }
  }
}

// How many of the old town's small windows each facade carries: the column of tiles across the
// level's left edge, the one across its right edge, and the buildings between them.
struct Range {
  int least, most;
};
constexpr Range exactly(int n) { return {n, n}; }
constexpr Range atLeast(int n) { return {n, 1000}; }
struct FacadeWindows {
  int level;
  Range left, middle, right;
};

// A window belongs to a side facade when its centre lies on a tile of the outermost column, one
// that crosses the level's edge.
std::map<char, int> windowsPerFacade(const std::vector<Thing>& all, double XMax) {
  std::vector<const Thing*> bricks;
  for (const Thing& t : all)
    if (t.what == "Brick") bricks.push_back(&t);
  double leftX = 1e9, rightX = -1e9;
  for (const Thing* b : bricks) {
    leftX = std::min(leftX, b->x);
    rightX = std::max(rightX, b->x);
  }
  auto onColumn = [&](const Thing& w, double x, bool crosses) {
    if (!crosses) return false;
    for (const Thing* b : bricks)
      if (b->x == x && std::fabs(w.x - b->x) <= b->w / 2 && std::fabs(w.y - b->y) <= b->h / 2) return true;
    return false;
  };
  const double half = bricks.empty() ? 0 : bricks.front()->w / 2;
  std::map<char, int> out = {{'L', 0}, {'M', 0}, {'R', 0}};
  for (const Thing& t : all) {
    if (t.layer != LayerId::Bg || t.what != "Window5") continue;
    if (onColumn(t, leftX, leftX - half < 0))
      ++out['L'];
    else if (onColumn(t, rightX, rightX + half > XMax))
      ++out['R'];
    else
      ++out['M'];
  }
  return out;
}

TEST_F(PlacementRules, OldTownFacadesCarryTheirCountsOfWindows) {
  static const FacadeWindows table[] = {
      {13, atLeast(1), atLeast(1), atLeast(1)},  // narrow buildings at the edges with rows of windows
      {14, atLeast(1), atLeast(1), atLeast(1)},
      {15, atLeast(2), atLeast(1), atLeast(2)},  // a column of windows on each side facade
      {16, atLeast(2), atLeast(1), atLeast(2)},
      {17, exactly(4), exactly(19), exactly(5)},  // four on the left, five on the right
      {18, exactly(4), exactly(25), exactly(5)},
      {19, atLeast(1), exactly(0), atLeast(1)},   // windows only at the edges
      {20, atLeast(1), exactly(20), atLeast(1)},  // twenty over the tall building's face
      {21, atLeast(2), atLeast(7), atLeast(2)},   // seven rows on the tower
      {22, atLeast(2), exactly(23), atLeast(2)},  // 23 set irregularly over the row of buildings
      {23, atLeast(1), atLeast(1), atLeast(1)},   // windows on all three
      {24, atLeast(1), atLeast(1), atLeast(1)},
  };
  for (const FacadeWindows& row : table) {
    const auto [rec, all] = build(row.level);
    ASSERT_TRUE(rec) << row.level;
    const auto count = windowsPerFacade(all, rec->XMax);
    for (auto [side, want] :
         {std::pair{'L', row.left}, std::pair{'M', row.middle}, std::pair{'R', row.right}}) {
      const int got = count.at(side);
      EXPECT_TRUE(got >= want.least && got <= want.most)
          << "level " << row.level << ", facade " << side << ": " << got << " windows";
    }
  }
}

// The cat lady's windows stand alone on their walls, and no vent blows over a shop window.
TEST_F(PlacementRules, CatLadyWindowsAndVentsKeepClearOfTheDecorativeWindows) {
  static const std::set<std::string> decorative = {"Window5", "Window7", "Window2", "Window3", "Window6"};
  static const std::set<std::string> shop = {"Window2", "Window3", "Window6"};
  for (int n = 1; n <= 36; ++n) {
    const auto [rec, all] = build(n);
    ASSERT_TRUE(rec) << n;
    for (const Thing& a : all) {
      const bool catLady = a.what == "Window" || a.what == "Window4";
      const bool vent = a.what == "VentIn" || a.what == "VentOut";
      if (a.layer == LayerId::Bg || (!catLady && !vent)) continue;
      for (const Thing& d : all) {
        if (d.layer != LayerId::Bg || !(catLady ? decorative : shop).count(d.what)) continue;
        EXPECT_FALSE(overlaps(a, d)) << "level " << n << ": " << a.what << " at (" << a.x << ", " << a.y
                                     << ") over " << d.what << " at (" << d.x << ", " << d.y << ")";
      }
    }
  }
}

// The box a thing covers on the screen, turned as it is drawn.
Rect boundsOf(const Thing& t) {
  const double a = t.rotation * M_PI / 180;
  const double hw = (std::fabs(std::cos(a)) * t.w + std::fabs(std::sin(a)) * t.h) / 2;
  const double hh = (std::fabs(std::sin(a)) * t.w + std::fabs(std::cos(a)) * t.h) / 2;
  return {t.x - hw, t.y - hh, t.x + hw, t.y + hh};
}

// The box of what a thing draws: its image's opaque pixels' bounds; a sprite's, over every frame
// of its sheet (the file named as its type, frames of its size left to right, then down).
Rect drawnBox(const Thing& t) {
  const Rect frame = boundsOf(t);
  if (t.rotation != 0) return frame;
  const std::string file = t.image.empty() ? "Sprites/" + t.what + ".png" : t.image;
  if (t.image.empty() && !std::filesystem::exists(std::string(TUMBIX_ASSETS_DIR) + "/" + file)) return frame;
  const int fw = static_cast<int>(std::lround(t.w)), fh = static_cast<int>(std::lround(t.h));
  static std::map<std::string, Rect> drawn;  // in the pixels of one image or frame
  auto [it, fresh] = drawn.try_emplace(file, Rect{0, 0, -1, -1});
  const Alpha& a = alphaOf(file);
  const int cw = t.image.empty() ? fw : a.w, ch = t.image.empty() ? fh : a.h;
  if (fresh && cw > 0 && ch > 0) {
    Rect& d = it->second;
    d = {static_cast<double>(cw), static_cast<double>(ch), -1, -1};
    for (int y = 0; y < a.h; ++y)
      for (int x = 0; x < a.w; ++x)
        if (a.a[static_cast<size_t>(y * a.w + x)] >= 128)
          d = {std::min(d.l, 1.0 * (x % cw)), std::min(d.t, 1.0 * (y % ch)), std::max(d.r, x % cw + 1.0),
               std::max(d.b, y % ch + 1.0)};
  }
  const Rect& d = it->second;
  if (d.r < 0) return {t.x, t.y, t.x, t.y};
  const double sx = t.w / cw, sy = t.h / ch;
  return {frame.l + d.l * sx, frame.t + d.t * sy, frame.l + d.r * sx, frame.t + d.b * sy};
}

// How much of a face a thing covers: the width and height of the part they share.
struct Cover {
  double w, h;
};
Cover coverOf(const Thing& t, const Rect& face) {
  const Rect a = drawnBox(t);
  return {std::max(0.0, std::min(a.r, face.r) - std::max(a.l, face.l)),
          std::max(0.0, std::min(a.b, face.b) - std::max(a.t, face.t))};
}

// A thing a level's fixed layout draws over something that must show, with the most of it the
// thing may cover (width x height of the shared part).
struct Allowance {
  int level;
  const char* what;
  double x, y;
  Cover most;
  const char* why;
};

// What is wrong with a thing drawn over a face, or nothing: it covers none of it, or no more than
// its allowance.
std::optional<std::string> coverBreach(int n, const Thing& t, const Rect& face, const std::string& faceName,
                                       const std::vector<Allowance>& allowed) {
  const Cover c = coverOf(t, face);
  if (c.w <= 0 || c.h <= 0) return std::nullopt;
  for (const Allowance& e : allowed)
    if (e.level == n && t.what == e.what && t.x == e.x && t.y == e.y && c.w <= e.most.w + 0.5 &&
        c.h <= e.most.h + 0.5)
      return std::nullopt;
  std::ostringstream why;
  why << "level " << n << ": " << t.what << " at (" << t.x << ", " << t.y << ") covers " << c.w << " x "
      << c.h << " of " << faceName;
  return why.str();
}

// Objects of the fixed layouts that the layout itself puts over the EXIT sign.
const std::vector<Allowance>& exitAllowances() {
  static const std::vector<Allowance> list = {
      {11,
       "Fence2",
       2432,
       1073.5,
       {68, 6},
       "the fence is fixed in front of the goal bush and the sign above it"},
      {12, "GutterMed", 2192.5, 923, {4.5, 7}, "the fixed downpipe beside the taxi's sign"},
      {13, "GutterSm", 369, 1423, {6.5, 10}, "fixed gutter beside the fixed sign"},
      {20, "GutterMed", 550, 1798.5, {7, 0.5}, "fixed gutter beside the fixed sign"},
      {23, "SatDish2", 253, 1480.5, {33, 40}, "fixed dish over the fixed sign"},
      {23, "VentIn", 364.5, 1435, {12.5, 61}, "fixed vent beside the fixed sign"},
      {24, "GutterMed", 295.5, 1716, {2.5, 21}, "fixed gutter beside the fixed sign"},
      {27, "Light", 1469.5, 1578.5, {4.5, 16.5}, "the lamp the layout sets against the goal from the left"},
      {30, "Fog2", 6.5, 1365.5, {68, 61}, "fixed fog bank over the fixed goal"},
      {30, "SatDish2", 360, 1414.5, {13, 61}, "fixed dish beside the fixed sign"},
      {31, "Fog2", 1192.5, 1414.5, {68, 43}, "fixed fog bank over the fixed goal"},
      {32,
       "Light",
       1504.5,
       1202.5,
       {54.5, 13.5},
       "fixed lamp just above the fixed sign, its arm over the sign's hanger"},
      {33, "GutterMed", 594, 886.5, {68, 0.5}, "a piece of the fixed gutter ring round the goal"},
  };
  return list;
}

std::optional<std::string> exitBreach(int n, const Thing& t, const Thing& sign) {
  return coverBreach(n, t, boundsOf(sign), "the EXIT sign", exitAllowances());
}

// A cat lady's window as the player must see it: the frame she leans out of, with its sill.
Rect catLadyFace(const Thing& window, const std::vector<Thing>& all) {
  Rect face = boundsOf(window);
  for (const Thing& s : all)
    if (s.what == "Ledge" && std::fabs(s.x - window.x) <= 4 && s.y - window.y >= 40 && s.y - window.y <= 60)
      face.b = std::max(face.b, boundsOf(s).b);
  return face;
}

// Stated awnings and coins that the town's and the towers' layouts draw over a stated cat lady's
// window. The awnings' canvas ends with their bounce strip and the lady leans out low in her frame,
// so she shows below them.
const std::vector<Allowance>& catLadyAllowances() {
  static const std::vector<Allowance> list = {
      {14, "CatCoin", 894.5, 802, {37, 48}, "the coin the layout sets on the window"},
      {14, "Awning1", 893, 776, {58, 22}, "the awning the layout sets over the window"},
      {18, "Awning1", 1294, 578, {58, 24}, "the awning the layout sets over the window"},
      {20, "Awning1", 1056, 1691, {58, 18}, "the awning the layout sets over the window"},
      {21, "CatCoin", 872.5, 1253, {37, 48}, "the coin the layout sets on the window"},
      {23, "Light", 1039.5, 1071.5, {33.5, 68.5}, "the lamp the layout sets beside the window"},
      {23, "CatCoin", 304.5, 817, {37, 48}, "the coin the layout sets on the window"},
      {23, "Awning1", 316, 1202, {58, 17}, "the awning the layout sets over the window"},
      {32, "CatCoin", 539.5, 240, {37, 48}, "the coin the layout sets on the window"},
      {34, "Awning1", 396, 574, {65, 20}, "the awning the layout sets over the window"},
      {34, "Awning1", 574, 857, {65, 25}, "the awning the layout sets over the window"},
      {34, "Awning1", 1280, 857, {65, 29}, "the awning the layout sets over the window"},
      {35, "CatCoin", 228.5, 144, {37, 48}, "the coin the layout sets on the window"},
      {35, "Awning1", 975, 344, {65, 26}, "the awning the layout sets over the window"},
  };
  return list;
}

// What hides a cat lady's window or its sill where it is drawn over them (an awning, a coin, a
// lamp or another cat lady's window), or muddles it from behind (a painted window under the
// frame or the sill); the faults found, one line each.
std::vector<std::string> catLadyBreaches(int n, const std::vector<Thing>& all) {
  static const std::set<std::string> hiders = {"Awning1", "Awning3", "Awning4", "CatCoin",
                                               "Light",   "Window",  "Window4"};
  static const std::set<std::string> painted = {"Window2", "Window3", "Window5", "Window6", "Window7"};
  std::vector<std::string> out;
  for (const Thing& w : all) {
    if (w.what != "Window" && w.what != "Window4") continue;
    const Rect face = catLadyFace(w, all);
    for (const Thing& t : all) {
      const bool over = t.order > w.order && hiders.count(t.what);
      const bool behind = t.layer == LayerId::Bg && painted.count(t.what);
      if (&t != &w && (over || behind))
        if (auto why = coverBreach(n, t, face, "the cat lady's window", catLadyAllowances()))
          out.push_back(*why);
    }
  }
  return out;
}

TEST_F(PlacementRules, NothingHidesACatLadysWindow) {
  for (int n = 1; n <= 36; ++n) {
    const auto [rec, all] = build(n);
    ASSERT_TRUE(rec) << n;
    for (const auto& why : catLadyBreaches(n, all)) ADD_FAILURE() << why;
  }
}

// Level 14's window under its awning and a coin: the coin drawn over the glass and an awning a
// little lower than its allowance fail, the same awning drawn under the window passes, and so
// does a painted window behind it only when clear of the sill.
TEST(PlacementRuleCheck, SeesWhatHidesACatLadysWindow) {
  const Thing window = {"Window", LayerId::Mg, 894, 801, 58, 82, 0, "", 1010};
  const Thing sill = {"Ledge", LayerId::Mg, 894, 852.5, 68, 21, 0, "Sprites/Ledge.png", 1009};
  const Thing awning = {"Awning1", LayerId::Mg, 893, 776, 98, 62, 0, "Sprites/Awning1.png", 1020};
  auto breaches = [&](std::vector<Thing> over) {
    over.insert(over.begin(), {window, sill});
    return catLadyBreaches(14, over).size();
  };
  EXPECT_EQ(breaches({awning}), 0u);
  Thing lower = awning;
  lower.y += 10;
  EXPECT_EQ(breaches({lower}), 1u);
  lower.order = 1000;  // drawn under the window
  EXPECT_EQ(breaches({lower}), 0u);
  EXPECT_EQ(breaches({{"CatCoin", LayerId::Fg, 894.5, 840, 37, 48, 0, "", 2001}}), 1u);
  // a painted window just under the sill muddles it from behind; a little lower it stands clear
  EXPECT_EQ(breaches({{"Window5", LayerId::Bg, 894, 900, 58, 82, 0, "Sprites/Window5.png", 10}}), 1u);
  EXPECT_EQ(breaches({{"Window5", LayerId::Bg, 894, 906, 58, 82, 0, "Sprites/Window5.png", 10}}), 0u);
}

TEST_F(PlacementRules, NothingDrawnAboveTheExitSignCoversIt) {
  static const std::set<std::string> goalParts = {"Bush5",  "TaxiBase", "TaxiMain",    "Dumpster",
                                                  "BeamLZ", "Window8",  "DumpsterLid", "CatCoin"};
  int signs = 0;
  for (int n = 1; n <= 36; ++n) {
    const auto [rec, all] = build(n);
    ASSERT_TRUE(rec) << n;
    const Thing* exit = nullptr;
    for (const Thing& t : all)
      if (t.what == "Exit") exit = &t;
    if (!exit) continue;  // level 19 has none
    ++signs;
    for (const Thing& t : all) {
      if (t.layer == LayerId::Bg || goalParts.count(t.what)) continue;
      if (auto why = exitBreach(n, t, *exit)) ADD_FAILURE() << *why;
    }
  }
  EXPECT_EQ(signs, 35);
}

// An allowance is for the overlap it states: level 13's gutter piece beside the sign passes where
// it stands, and fails moved 10 further over the sign; a lamp with no allowance fails at once where
// its lantern reaches the sign, and passes where only the empty lower part of its frame would.
TEST(PlacementRuleCheck, AnExitAllowanceCoversOnlyItsOverlap) {
  const Thing sign = {"Exit", LayerId::Bg, 321, 1459.5, 68, 61, 0, "Sprites/Exit.png"};
  EXPECT_FALSE(exitBreach(13, {"GutterSm", LayerId::Mg, 369, 1423, 38, 15, 30}, sign));
  EXPECT_TRUE(exitBreach(13, {"GutterSm", LayerId::Mg, 369, 1433, 38, 15, 30}, sign));
  EXPECT_TRUE(exitBreach(13, {"Light", LayerId::Mg, 321, 1470, 78, 108, 0}, sign));
  EXPECT_FALSE(exitBreach(13, {"Light", LayerId::Mg, 321, 1420, 78, 108, 0}, sign));
}

// The hanging rule sees what the eye sees: level 5's street of a gabled house between two hipped
// ones. A window in the gap between two houses or half on a corner board fails, and so does a dish
// in the sky beside the hipped roof's slope; on the wall they pass.
TEST(PlacementRuleCheck, SeesAWindowInAGapAndADishInTheSky) {
  const std::vector<Thing> street = {
      {"House4", LayerId::Bg, 417, 727.5, 520, 799, 0, "Sprites/House4.png"},
      {"House1", LayerId::Bg, -114, 728.5, 520, 799, 0, "Sprites/House1.png"},
      {"House1", LayerId::Bg, 948, 728.5, 520, 799, 0, "Sprites/House1.png"},
  };
  const Walls walls(street);
  struct Case {
    Thing t;
    bool hangs;
  };
  const Case cases[] = {
      {{"Window5", LayerId::Bg, 682, 600, 58, 82, 0}, false},  // in the gap 677..688
      {{"Window5", LayerId::Bg, 650, 600, 58, 82, 0}, false},  // half on the corner board
      {{"Window5", LayerId::Bg, 620, 600, 58, 82, 0}, true},
      {{"SatDish2", LayerId::Mg, 100, 334, 78, 101, 0}, false},  // in the sky beside the slope
      {{"SatDish2", LayerId::Mg, 100, 600, 78, 101, 0}, true},
      {{"SatDish", LayerId::Mg, 417, 320, 79, 101, 0}, false},   // over the gable's ridge
      {{"SatDish", LayerId::Mg, 417, 340, 79, 101, 0}, true},    // on the gable
      {{"GutterLg", LayerId::Mg, 100, 420, 147, 19, 0}, false},  // runs off the slope into the sky
      {{"GutterLg", LayerId::Mg, 300, 482, 147, 19, 0}, true},   // along the eave
  };
  for (const Case& c : cases)
    EXPECT_EQ(!hangBreach(c.t, walls, 850, 1200), c.hangs)
        << c.t.what << " at (" << c.t.x << ", " << c.t.y << ")";
}

// A side facade's window may reach past the level's edge on its tile, never past the tile's own
// inner edge; it counts on the side facade, a window of the buildings between on the middle.
TEST(PlacementRuleCheck, SeesATownWindowOffItsTileAndCountsItsFacade) {
  const std::vector<Thing> street = {
      {"Brick", LayerId::Bg, -90, 500, 304, 220, 0},
      {"Brick", LayerId::Bg, 400, 500, 304, 220, 0},
      {"Brick", LayerId::Bg, 1090, 500, 304, 220, 0},
      {"Window5", LayerId::Bg, 24, 500, 58, 82, 0},  // -5..53 on the tile -242..62
      {"Window5", LayerId::Bg, 400, 480, 58, 82, 0},
      {"Window5", LayerId::Bg, 976, 520, 58, 82, 0},
  };
  const auto tiles = tilesOf(street);
  for (size_t i = 3; i < street.size(); ++i) EXPECT_TRUE(wholeOn(tiles, street[i])) << i;
  EXPECT_FALSE(wholeOn(tiles, {"Window5", LayerId::Bg, 40, 500, 58, 82, 0}));   // over the inner edge at 62
  EXPECT_FALSE(wholeOn(tiles, {"Window5", LayerId::Bg, 400, 590, 58, 82, 0}));  // below the tile
  const std::map<char, int> want = {{'L', 1}, {'M', 1}, {'R', 1}};
  EXPECT_EQ(windowsPerFacade(street, 1000), want);
}

}  // namespace
