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
};

std::string stem(const std::string& image) {
  const auto a = image.rfind('/') + 1;
  return image.substr(a, image.rfind('.') - a);
}

std::vector<Thing> things(const LevelRecord& rec) {
  std::vector<Thing> out;
  for (LayerId l : {LayerId::Fg, LayerId::Mg, LayerId::Bg})
    for (PlacedObject* p : placed(rec.layer(l))) {
      const auto& o = *p->object;
      out.push_back({p->type ? std::string(toString(*p->type)) : stem(p->image), l, o.x(), o.y(), o.width(),
                     o.height(), p->rotationOr0(), p->image});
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

// The facades of a level that things hang on: the suburb's houses and the town's wall tiles.
const std::set<std::string>& facadeKinds() {
  static const std::set<std::string> kinds = {"House1", "House2", "House3", "House4",         "Brick",
                                              "Brick2", "Glass",  "Top",    "BackgroundFence"};
  return kinds;
}
constexpr double kCornerBoard = 18;
std::vector<Face> faces(const std::vector<Thing>& all, double inset) {
  std::vector<Face> out;
  for (const Thing& t : all)
    if (t.layer == LayerId::Bg && facadeKinds().count(t.what))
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
      {14, "MissingCatPoster", 144, 1129, "backdrop: a poster over the fence's left end"},
      {15, "GutterLg", 211.5, 656, "stated gutter over the facade's left edge"},
      {15, "Window", 232, 848, "stated cat-lady window over the facade's left edge"},
      {16, "MissingCatPoster", 1144, 1433, "backdrop: a poster over the fence's end"},
      {17, "SatDish2", 331, 586.5, "stated dish over the roof line"},
      {18, "GutterLg", 1048, 569, "stated gutter over the roof line"},
      {18, "MissingCatPoster3", 1000, 1191, "backdrop: a poster over the fence's end"},
      {18, "MissingCatPoster3", 1036, 1173, "backdrop: a poster over the fence's end"},
      {18, "MissingCatPoster3", 1754, 1173, "backdrop: a poster over the fence's end"},
      {18, "MissingCatPoster3", 1790, 1191, "backdrop: a poster over the fence's end"},
      {20, "SatDish", 1301.5, 1714.5, "stated dish in a gap between blocks"},
      {20, "MissingCatPoster", 1144, 1929, "backdrop: a poster over the fence's end"},
      {23, "SatDish", 1285.5, 628.5, "stated dish in a gap between blocks"},
      {23, "SatDish", 1285.5, 1298.5, "stated dish in a gap between blocks"},
      {23, "SatDish", 1007.5, 575.5, "stated dish in a gap between blocks"},
      {23, "SatDish2", 61, 843.5, "stated dish in a gap between blocks"},
      {23, "MissingCatPoster", 1164, 1529, "backdrop: a poster over the fence's end"},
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

// The town's decorative and shop windows lie whole on the facade tiles and inside the level (the
// old town's backdrops are ours; so are the windows of the towers of levels 30 and 32 that their
// layouts leave free; the other tower levels are laid out apart).
TEST_F(PlacementRules, TownWindowsLieWholeOnTheFacadeTilesInsideTheLevel) {
  static const std::set<std::string> windows = {"Window5", "Window2", "Window3", "Window6", "Window7"};
  static const std::set<std::string> tiles = {"Brick", "Brick2", "Glass"};
  for (int n : {13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 30, 32}) {
    const auto [rec, all] = build(n);
    ASSERT_TRUE(rec) << n;
    std::vector<Rect> brick;
    for (const Thing& t : all)
      if (tiles.count(t.what)) brick.push_back({t.x - t.w / 2, t.y - t.h / 2, t.x + t.w / 2, t.y + t.h / 2});
    for (const Thing& t : all) {
      if (t.layer != LayerId::Bg || !windows.count(t.what)) continue;
      const bool inLevel = t.x - t.w / 2 >= 0 && t.x + t.w / 2 <= rec->XMax && t.y - t.h / 2 >= 0;
      bool onBrick = true;
      for (auto [px, py] : hangPoints(t, Hang::Whole)) onBrick &= onAny(brick, px, py);
      EXPECT_TRUE(inLevel && onBrick)
          << "level " << n << ": " << t.what << " at (" << t.x << ", " << t.y << ") "
          << (inLevel ? "hangs off the facade" : "lies outside the level");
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

// Objects of the fixed layouts that the layout itself puts over the EXIT sign.
const std::vector<Exception>& exitExceptions() {
  static const std::vector<Exception> list = {
      {11, "Fence2", 2432, 1073.5, "the fence is fixed in front of the goal bush and the sign above it"},
      {13, "GutterSm", 369, 1423, "fixed gutter beside the fixed sign"},
      {17, "Light", 1228.5, 1033.5, "fixed lamp beside the fixed sign"},
      {20, "GutterMed", 550, 1798.5, "fixed gutter beside the fixed sign"},
      {23, "SatDish2", 253, 1480.5, "fixed dish beside the fixed sign"},
      {23, "VentIn", 364.5, 1435, "fixed vent beside the fixed sign"},
      {27, "Light", 1469.5, 1578.5, "the lamp the layout sets against the goal from the left"},
      {30, "Fog2", 6.5, 1365.5, "fixed fog bank over the fixed goal"},
      {30, "SatDish2", 360, 1414.5, "fixed dish beside the fixed sign"},
      {31, "Fog2", 1192.5, 1414.5, "fixed fog bank over the fixed goal"},
      {32, "Light", 1504.5, 1202.5, "fixed lamp under the fixed sign"},
      {33, "GutterMed", 669.5, 906.5, "a piece of the fixed gutter ring round the goal"},
      {33, "GutterMed", 594, 886.5, "a piece of the fixed gutter ring round the goal"},
  };
  return list;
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
      if (t.layer == LayerId::Bg || goalParts.count(t.what) || excepted(exitExceptions(), n, t)) continue;
      EXPECT_FALSE(overlaps(t, *exit))
          << "level " << n << ": " << t.what << " at (" << t.x << ", " << t.y << ") covers the EXIT sign";
    }
  }
  EXPECT_EQ(signs, 35);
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

}  // namespace
