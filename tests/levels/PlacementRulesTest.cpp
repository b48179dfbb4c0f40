// Where things hang, checked by rule over the built levels: in the suburb, where we place the
// objects ourselves, everything that hangs on a house hangs on a wall of one inside the level
// (windows, sills and posters whole and clear of the corner boards, lamps and dishes by their
// mount, gutter pieces along their whole length); the town's decorative windows lie whole on its
// facade tiles; no cat lady's window covers a decorative one, no vent a shop window; and nothing
// drawn above the goal's EXIT sign covers it. Positions that a level's layout fixes and that
// break a rule are named below with the reason; a new breach anywhere else fails.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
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
                     o.height(), p->rotationOr0()});
    }
  return out;
}

struct Rect {
  double l, t, r, b;
  bool holds(double x, double y) const { return x >= l && x <= r && y >= t && y <= b; }
};

// The houses' walls: the whole facade image but for the corner boards down both sides.
constexpr double kCornerBoard = 18;
std::vector<Rect> walls(const std::vector<Thing>& all, double inset) {
  static const std::set<std::string> houses = {"House1", "House2", "House3", "House4"};
  std::vector<Rect> out;
  for (const Thing& t : all)
    if (houses.count(t.what))
      out.push_back({t.x - t.w / 2 + inset, t.y - t.h / 2, t.x + t.w / 2 - inset, t.y + t.h / 2});
  return out;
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

TEST_F(PlacementRules, SuburbObjectsHangOnAHouseWallInsideTheLevel) {
  for (int n = 1; n <= 12; ++n) {
    const auto [rec, all] = build(n);
    ASSERT_TRUE(rec) << n;
    const auto wallsOff = walls(all, kCornerBoard);    // windows and posters keep off the corner boards
    const auto mounts = walls(all, kCornerBoard + 2);  // a lamp's or a dish's plate as well
    const auto whole = walls(all, 0);                  // gutters may run down a corner
    for (const Thing& t : all) {
      bool hangs = false;
      const Hang how = hangOf(t.what, hangs);
      if (!hangs || excepted(suburbExceptions(), n, t)) continue;
      const auto& on = how == Hang::Whole ? wallsOff : how == Hang::Mount ? mounts : whole;
      for (auto [px, py] : hangPoints(t, how)) {
        const bool inLevel = px >= 0 && px <= rec->XMax && py >= 0 && py <= rec->YMax;
        if (!inLevel || !onAny(on, px, py)) {
          ADD_FAILURE() << "level " << n << ": " << t.what << " at (" << t.x << ", " << t.y << ") "
                        << (inLevel ? "hangs off the walls" : "lies outside the level") << " at (" << px
                        << ", " << py << ")";
          break;
        }
      }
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

// The rule sees a breach: a window hung in the gap between two houses and a dish over the roof
// line fail it, the same window moved onto a wall passes.
TEST(PlacementRuleCheck, SeesAWindowInAGapAndADishInTheSky) {
  const std::vector<Thing> street = {
      {"House4", LayerId::Bg, 410, 728, 520, 799, 0},
      {"House1", LayerId::Bg, 970, 728, 520, 799, 0},
  };
  const auto w = walls(street, kCornerBoard);
  auto hangsOnWall = [&](const Thing& t) {
    bool hangs = false;
    const Hang how = hangOf(t.what, hangs);
    for (auto [px, py] : hangPoints(t, how))
      if (!onAny(w, px, py)) return false;
    return true;
  };
  EXPECT_FALSE(hangsOnWall({"Window5", LayerId::Bg, 700, 509, 58, 82, 0}));  // in the gap 670..710
  EXPECT_FALSE(hangsOnWall({"Window5", LayerId::Bg, 640, 509, 58, 82, 0}));  // half on the corner board
  EXPECT_TRUE(hangsOnWall({"Window5", LayerId::Bg, 620, 509, 58, 82, 0}));
  EXPECT_FALSE(hangsOnWall({"SatDish", LayerId::Mg, 300, 290, 79, 101, 0}));  // over the roof line at 328.5
  EXPECT_TRUE(hangsOnWall({"SatDish", LayerId::Mg, 300, 334, 79, 101, 0}));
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
