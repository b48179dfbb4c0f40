// The twelve suburb levels: what every build must show whatever the level designer moves
// (sizes, starts, goals, counts, the placements the game depends on, the street, the sills,
// the Exit signs) and that each builds through the kit and leaves nothing behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "levels/LevelFacts.hpp"

using namespace levels;
using namespace fixture;

namespace {

using T = ObjType;

// One row of expectations per suburb level. The counts in typed add up to fg + mg (level 1: ten
// placements, 6 + 4), and bg equals the sum of the level's row in DecorationCountsPerImage, so
// adding or removing one placement means changing several numbers together.
struct Header {
  // Also the key into the per-level maps inside the tests. Several of them are read with at(),
  // which throws on a missing level, so a new row here needs an entry there too.
  int n;
  double XMax, YMax, catX, catY;
  // Has to be Bush5 or TaxiBase, the two types the goal search below looks for.
  T goal;
  double goalX, goalY;
  int fg, mg, bg;
  // Key of the first placement in each layer. A key is the layer digit followed by an index of at
  // least two digits that runs down to 00, so six fg placements start at objects005 and thirteen
  // in mg start at objects212. Changing a count therefore changes the first key as well.
  const char* firstKeys[3];  // fg, mg, bg
  // Compared as a whole map: a type the level does not have is left out of the row, not listed
  // with 0, and a type that turns up without an entry fails just like a wrong count.
  std::map<T, int> typed;
};

// The table is built on the first call and shared afterwards. The test parameters are copies of
// its rows; the const char* keys stay valid in those copies because they point at string literals.
const std::vector<Header>& headers() {
  static const std::vector<Header> h = {
      {1,
       850,
       1200,
       540,
       711.5,
       T::Bush5,
       589,
       1084.5,
       6,
       4,
       9,
       {"objects005", "objects203", "objects308"},
       {{T::Bush2, 1}, {T::Bush3, 1}, {T::Bush5, 1}, {T::CatCoin, 3}, {T::Ground, 3}, {T::Ledge, 1}}},
      {2,
       850,
       1200,
       304,
       486.5,
       T::Bush5,
       550,
       1084.5,
       4,
       13,
       10,
       {"objects003", "objects212", "objects309"},
       {{T::Birds, 4},
        {T::Bush3, 1},
        {T::Bush4, 1},
        {T::Bush5, 1},
        {T::CatCoin, 3},
        {T::Ground, 3},
        {T::Ledge, 4}}},
      {3,
       850,
       1200,
       367,
       486.5,
       T::Bush5,
       550,
       1084.5,
       7,
       11,
       11,
       {"objects006", "objects210", "objects310"},
       {{T::Bush1, 2},
        {T::Bush5, 1},
        {T::CatCoin, 3},
        {T::Ground, 3},
        {T::Ledge, 4},
        {T::Light, 1},
        {T::Tree, 1},
        {T::Window, 3}}},
      {4,
       850,
       1200,
       304,
       486.5,
       T::Bush5,
       550,
       1084.5,
       6,
       10,
       15,
       {"objects005", "objects209", "objects314"},
       {{T::Bush1, 1},
        {T::Bush3, 1},
        {T::Bush5, 1},
        {T::CatCoin, 3},
        {T::Ground, 3},
        {T::Ledge, 2},
        {T::Light, 1},
        {T::SatDish, 2},
        {T::SatDish2, 2}}},
      {5,
       850,
       1200,
       307,
       484.5,
       T::Bush5,
       765,
       1084.5,
       6,
       19,
       18,
       {"objects005", "objects218", "objects317"},
       {{T::Bush2, 1},
        {T::Bush5, 1},
        {T::CatCoin, 3},
        {T::Ground, 3},
        {T::Ledge, 2},
        {T::Light, 2},
        {T::SatDish, 6},
        {T::SatDish2, 5},
        {T::Tree2, 1},
        {T::Window, 1}}},
      {6,
       1600,
       1200,
       376,
       520.5,
       T::Bush5,
       1292,
       1084.5,
       8,
       46,
       28,
       {"objects007", "objects245", "objects327"},
       {{T::Birds, 4},
        {T::Bush1, 1},
        {T::Bush3, 1},
        {T::Bush5, 1},
        {T::CatCoin, 3},
        {T::Fence, 1},
        {T::Ground, 4},
        {T::GutterLg, 5},
        {T::GutterMed, 14},
        {T::HouseRoof, 2},
        {T::Ledge, 5},
        {T::Light, 2},
        {T::SatDish, 3},
        {T::SatDish2, 5},
        {T::Tree2, 1},
        {T::Window, 2}}},
      {7,
       1550,
       1200,
       669,
       709.5,
       T::Bush5,
       1391,
       1084.5,
       9,
       27,
       31,
       {"objects008", "objects226", "objects330"},
       {{T::Bush2, 2},
        {T::Bush3, 1},
        {T::Bush5, 1},
        {T::CatCoin, 3},
        {T::Ground, 4},
        {T::GutterLg, 4},
        {T::GutterMed, 3},
        {T::GutterSm, 1},
        {T::Ledge, 2},
        {T::Light, 2},
        {T::SatDish, 7},
        {T::SatDish2, 3},
        {T::Tree, 1},
        {T::Window, 2}}},
      {8,
       1550,
       1200,
       424,
       718.5,
       T::Bush5,
       1417,
       1084.5,
       5,
       49,
       25,
       {"objects004", "objects248", "objects324"},
       {{T::Birds, 3},
        {T::Bush1, 1},
        {T::Bush5, 1},
        {T::CatCoin, 3},
        {T::Electricity, 7},
        {T::Ground, 4},
        {T::GutterLg, 2},
        {T::Ledge, 8},
        {T::Light, 3},
        {T::SatDish, 3},
        {T::SatDish2, 3},
        {T::TransBox, 2},
        {T::Window, 5},
        {T::WireAcross, 3},
        {T::WireUp, 6}}},
      {9,
       2000,
       1200,
       296,
       621.5,
       T::Bush5,
       1684,
       1083.5,
       8,
       63,
       41,
       {"objects007", "objects262", "objects340"},
       {{T::Birds, 7},       {T::Bush1, 1},     {T::Bush3, 1},   {T::Bush5, 1},  {T::CatCoin, 3},
        {T::Electricity, 5}, {T::Fence, 1},     {T::Flower2, 1}, {T::Ground, 5}, {T::GutterLg, 3},
        {T::GutterMed, 3},   {T::HouseRoof, 2}, {T::Ivy, 3},     {T::Ledge, 6},  {T::Light, 7},
        {T::SatDish, 6},     {T::SatDish2, 6},  {T::Tree, 1},    {T::Window, 3}, {T::WireAcross, 2},
        {T::WireUp, 4}}},
      {10,
       2000,
       1200,
       281,
       492.5,
       T::Bush5,
       1123,
       1082.5,
       6,
       60,
       53,
       {"objects005", "objects259", "objects352"},
       {{T::Bush4, 2},
        {T::Bush5, 1},
        {T::CatCoin, 3},
        {T::Electricity, 3},
        {T::Ground, 5},
        {T::GutterLg, 6},
        {T::GutterMed, 5},
        {T::GutterSm, 3},
        {T::HouseRoof, 1},
        {T::Ivy, 3},
        {T::Ledge, 9},
        {T::Light, 4},
        {T::SatDish, 5},
        {T::SatDish2, 4},
        {T::Window, 5},
        {T::WireAcross, 3},
        {T::WireUp, 4}}},
      {11,
       2600,
       1200,
       313,
       472.5,
       T::Bush5,
       2275,
       1085.5,
       11,
       71,
       42,
       {"objects010", "objects270", "objects341"},
       {{T::Bush1, 1},       {T::Bush2, 2},     {T::Bush4, 2},    {T::Bush5, 1},  {T::CatCoin, 3},
        {T::Electricity, 5}, {T::Fence, 1},     {T::Fence2, 1},   {T::Ground, 6}, {T::GutterLg, 2},
        {T::GutterMed, 5},   {T::HouseRoof, 2}, {T::Ivy, 1},      {T::Ledge, 10}, {T::Light, 5},
        {T::SatDish, 5},     {T::SatDish2, 9},  {T::TransBox, 1}, {T::Window, 3}, {T::WireAcross, 14},
        {T::WireUp, 3}}},
      {12,
       2600,
       1201,
       2007,
       850.5,
       T::TaxiBase,
       2270.5,
       1101.5,
       12,
       72,
       58,
       {"objects011", "objects271", "objects357"},
       {{T::Birds, 11},   {T::Bush2, 1},      {T::Bush3, 1},    {T::Bush4, 1},    {T::CatCoin, 3},
        {T::Fence, 1},    {T::Fence2, 1},     {T::Ground, 6},   {T::GutterLg, 4}, {T::GutterMed, 5},
        {T::GutterSm, 1}, {T::HouseRoof, 2},  {T::Ivy, 2},      {T::Ledge, 8},    {T::Light, 9},
        {T::SatDish, 6},  {T::SatDish2, 8},   {T::TaxiBase, 1}, {T::TaxiMain, 1}, {T::Tree, 2},
        {T::Window, 5},   {T::WireAcross, 1}, {T::WireUp, 4}}},
  };
  return h;
}

// Gives the parameterised suite a name of its own. The built level (rec), the kit and the helpers
// that list placements come from BuiltLevel, and the row for the level under test is read with
// GetParam().
class Stage1Level : public BuiltLevel<Header> {};

// The goal is found by its type and not by its key, so its rank in the fg list is free as far as
// this test goes, while its type and coordinates must match the row exactly.
TEST_P(Stage1Level, HeaderSizeStartGoalAndCounts) {
  const Header& h = GetParam();
  expectSizeAndStart(*rec, h.n, h.XMax, h.YMax, 2, h.catX, h.catY);
  expectLayersKeyedDown(*rec, {h.fg, h.mg, h.bg}, h.firstKeys);
  EXPECT_EQ(typedCounts(*rec), h.typed);

  // Exactly one goal, in fg; three coins, all in fg.
  std::vector<PlacedObject*> goals;
  for (auto* p : all(LayerId::Fg))
    if (p->is(T::Bush5) || p->is(T::TaxiBase)) goals.push_back(p);
  // Stops the test when there is no goal or more than one, because the next lines read goals[0].
  ASSERT_EQ(goals.size(), 1u);
  EXPECT_EQ(*goals[0]->type, h.goal);
  EXPECT_EQ(goals[0]->object->x(), h.goalX);
  EXPECT_EQ(goals[0]->object->y(), h.goalY);
  // With one goal found in fg, an mg without either goal type makes it the single goal of both
  // layers. The key in the message tells which placement broke the rule.
  for (auto* p : all(LayerId::Mg)) EXPECT_FALSE(p->is(T::Bush5) || p->is(T::TaxiBase)) << p->key;
  expectThreeCoinsInFg(*rec);
  // The floor belongs to levels whose goal is a dumpster. Suburb goals are a bush or the taxi, so
  // fg must not hold one.
  EXPECT_FALSE(rec->fg->has("DumpsterFloor"));
}

TEST_P(Stage1Level, BodiesFollowTheCatalogue) {
  for (auto* p : typedOnes()) {
    // The body type is compared when the helper hands back a body; the checks after this block run
    // for each typed placement either way.
    if (const b2Body* body = expectBodyAndFieldsOfItsType(*p)) {
      // Flower2, which stands in level 9 alone, is the one type that physics may move. A dynamic
      // body on any other type would let contacts and forces push the scenery out of the place the
      // tables state.
      EXPECT_EQ(body->GetType(), p->is(T::Flower2) ? b2_dynamicBody : b2_staticBody) << p->key;
    }
    EXPECT_FALSE(p->power || p->fallHeight) << p->key;
    // The movable pass records where flocks (and the flower) stood.
    if (p->is(T::Birds) || p->is(T::Flower2)) {
      // Nothing has moved yet right after the build, so the recorded start must equal the present
      // position exactly, without a tolerance.
      EXPECT_EQ(p->xStart, p->object->x());
      EXPECT_EQ(p->yStart, p->object->y());
    }
  }
}

// Checks the street three ways: one height for all pieces, a row that reaches past both sides of
// the level without gaps, and a fixed place for the run in the mg list.
TEST_P(Stage1Level, StreetOfGroundPiecesAtOneHeight) {
  const Header& h = GetParam();
  const double y = h.n == 10 ? 1249 : h.n == 12 ? 1247 : 1251;
  const auto ground = ofType(T::Ground);
  std::vector<double> xs;
  for (auto* g : ground) {
    EXPECT_EQ(g->layer, LayerId::Mg);
    EXPECT_EQ(g->object->y(), y);
    xs.push_back(g->object->x());
  }
  // The list may hold the pieces in either direction: the first mg placement of level 12 is its
  // leftmost piece, while the last one of level 1 is. Sorting makes front, back and neighbours
  // mean left, right and adjacent.
  std::sort(xs.begin(), xs.end());
  ASSERT_FALSE(xs.empty());
  // Takes 300 as half the width of a piece. In level 9 the leftmost centre 129 gives an edge at
  // -171, left of 0, and the rightmost 2512 gives 2812, past the XMax of 2000.
  EXPECT_LT(xs.front() - 300, 0);
  EXPECT_GT(xs.back() + 300, h.XMax);
  // Centres less than 600 apart make pieces of that width overlap, here by 2 to 11 units, so there
  // is no gap to fall through. Level 1 has steps of 597 (-27 to 570) and 594 (570 to 1164).
  for (size_t i = 1; i < xs.size(); ++i) {
    EXPECT_GE(xs[i] - xs[i - 1], 589);
    EXPECT_LE(xs[i] - xs[i - 1], 598);
  }
  // Levels 1 to 9 state each centre. For 10 to 12 the leftmost one is pinned further down, and the
  // spacing and reach checks above hold the rest.
  static const std::map<int, std::vector<double>> exact = {
      {1, {-27, 570, 1164}},      {2, {-27, 570, 1164}},      {3, {-27, 570, 1164}},
      {4, {-27, 570, 1164}},      {5, {-27, 570, 1164}},      {6, {-1, 596, 1190, 1781}},
      {7, {-1, 596, 1190, 1781}}, {8, {-1, 596, 1190, 1781}}, {9, {129, 726, 1320, 1917, 2512}}};
  if (auto it = exact.find(h.n); it != exact.end()) {
    EXPECT_EQ(xs, it->second);
  }
  if (h.n == 10) {
    EXPECT_EQ(xs.front(), 119);
  }
  if (h.n >= 11) {
    EXPECT_EQ(xs.front(), -190);
  }

  // Where the run stands in the mg list: last (1), after the four ledges (2), after the window,
  // its sill and the start ledge (5), in the middle (4), first (3, 6 to 12).
  const auto mg = all(LayerId::Mg);
  // Index of the first street piece in the mg list. The loop stops at mg.size() when there is
  // none.
  size_t first = 0;
  while (first < mg.size() && !mg[first]->is(T::Ground)) ++first;
  // The pieces must follow one another in the list: as many entries as there are Ground pieces,
  // counted from the first one, all have to be Ground.
  for (size_t i = first; i < first + ground.size(); ++i)
    EXPECT_TRUE(mg[i]->is(T::Ground)) << "run broken at " << i;
  // These positions count placements in front of the run, so a new mg placement ahead of the
  // street moves first and the matching case has to follow.
  switch (h.n) {
    case 1: EXPECT_EQ(first + ground.size(), mg.size()); break;
    case 2:
      EXPECT_EQ(first, 4u);
      for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(mg[i]->is(T::Ledge));
      break;
    case 4: EXPECT_TRUE(first > 0 && first + ground.size() < mg.size()); break;
    case 5:
      EXPECT_EQ(first, 3u);
      for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(mg[i]->is(T::Ledge) || mg[i]->is(T::Window));
      break;
    default: EXPECT_EQ(first, 0u);
  }
}

// Every cat-lady window stands on a ledge of its own placed before it; every other ledge is the
// sill of a Window5 decoration or one of the few free-standing ones.
TEST_P(Stage1Level, WindowsAndLedgesStandOnSills) {
  // Sorts each ledge of the level into one of three kinds: sill of a cat-lady window,
  // free-standing, or sill of a Window5 picture. Windows claim theirs first, and the rest is
  // judged by position.
  const int n = GetParam().n;
  const auto order = typedOnes();
  // Index of a placement among the typed ones, used to tell which of two came first.
  auto pos = [&](PlacedObject* p) { return std::find(order.begin(), order.end(), p) - order.begin(); };

  // Ledges already claimed by a window. Without it two windows at one spot could share a single
  // ledge and still pass.
  std::set<PlacedObject*> windowSills;
  for (auto* w : ofType(T::Window)) {
    const double wx = w->object->x(), wy = w->object->y();
    // The usual drop from window centre to ledge centre is 51.5; this one window of level 9 has
    // its ledge at y 730.5, which is 49.5 below it.
    const double drop = (n == 9 && wx == 1465 && wy == 681) ? 49.5 : 51.5;
    // This window of level 10 has its ledge one unit to the left, at x 1639.
    const double dx = (n == 10 && wx == 1640 && wy == 994) ? -1 : 0;
    PlacedObject* sill = nullptr;
    // Coordinates are compared exactly. Where several unclaimed ledges match, the last one in the
    // list is taken. Example from level 3: the window at (245, 612) needs a ledge at (245, 663.5).
    for (auto* l : ofType(T::Ledge))
      if (l->object->x() == wx + dx && l->object->y() == wy + drop && !windowSills.count(l)) sill = l;
    // Ends the test for this level on a missing sill, because pos(sill) below needs a real
    // placement.
    ASSERT_NE(sill, nullptr) << "window at " << wx << ", " << wy;
    windowSills.insert(sill);
    EXPECT_LT(pos(sill), pos(w));
    // Level 3 is stricter: the sill comes directly before its window, as objects207 (ledge) and
    // objects206 (window) do.
    if (n == 3) {
      EXPECT_EQ(pos(sill) + 1, pos(w));
    }
  }

  // Ledges with neither a window nor a Window5 picture above them. Levels without an entry may not
  // have any, so a stray ledge there fails as no sill.
  static const std::map<int, std::vector<std::pair<double, double>>> freeLedges = {
      {6, {{860, 1008.5}}},
      {8, {{493, 1061.5}}},
      {9, {{956, 1052.5}}},
      {10, {{934, 1056.5}, {1308, 1035.5}}},
      {11, {{1320, 1034.5}, {1466, 1034.5}}},
      {12, {{275, 996.5}}}};
  int w5Sills = 0, free = 0;
  for (auto* l : ofType(T::Ledge)) {
    if (windowSills.count(l)) continue;
    const double lx = l->object->x(), ly = l->object->y();
    // This drop of 45.5 lies outside the 49.5 to 51.5 accepted for Window5 sills below, so the
    // ledge is checked by itself and enters neither counter. That is why level 4 has two ledges
    // but a Window5 sill count of 1.
    if (n == 4 && lx == 570 && ly == 969.5) {  // carries the bush, 45.5 under its Window5
      EXPECT_EQ(decorations("Sprites/Window5.png").size() > 0, true);
      bool found = false;
      for (auto* d : decorations("Sprites/Window5.png"))
        found |= d->object->x() == 570 && d->object->y() == 924;
      EXPECT_TRUE(found);
      continue;
    }
    bool isFree = false;
    if (auto it = freeLedges.find(n); it != freeLedges.end())
      for (auto [fx, fy] : it->second) isFree |= lx == fx && ly == fy;
    // A free ledge is recognised by its exact position before the picture search, so moving one
    // even slightly sends it into the sill check.
    if (isFree) {
      ++free;
      continue;
    }
    bool w5 = false;
    // Pictures are matched more loosely than real windows: up to 3 units sideways and a drop of
    // 49.5 to 51.5.
    for (auto* d : decorations("Sprites/Window5.png")) {
      const double drop = ly - d->object->y();
      w5 |= std::fabs(d->object->x() - lx) <= 3 && drop >= 49.5 && drop <= 51.5;
    }
    EXPECT_TRUE(w5) << "ledge at " << lx << ", " << ly << " is no sill";
    ++w5Sills;
  }
  // Comparing the number catches a listed ledge that is gone, which the loop alone would not
  // notice.
  if (auto it = freeLedges.find(n); it != freeLedges.end()) {
    EXPECT_EQ(free, static_cast<int>(it->second.size()));
  }
  // Together with the window sills and the free ledges these account for the Ledge count in the
  // header. Level 11: 3 windows + 2 free + 5 here = 10. Change one and the others must still add
  // up.
  static const std::map<int, int> w5SillCount = {{1, 1}, {2, 4}, {3, 1}, {4, 1},  {5, 1},  {6, 2},
                                                 {7, 0}, {8, 2}, {9, 2}, {10, 2}, {11, 5}, {12, 2}};
  EXPECT_EQ(w5Sills, w5SillCount.at(n));
}

// Looks for the perch at its exact spot, then makes sure no other ledge or light would catch the
// cat on the way down.
TEST_P(Stage1Level, CatStartsJustAboveItsPerch) {
  struct Perch {
    T type;
    double x, y;
  };
  // Most perches are ledges close under the start. Level 7 has a much longer drop, from y 709.5 to
  // a tree centred at 979.5, and level 12 starts over a lamp.
  static const std::map<int, Perch> perches = {
      {1, {T::Ledge, 540, 739.5}},  {2, {T::Ledge, 304, 515.5}},  {3, {T::Ledge, 362, 513.5}},
      {4, {T::Ledge, 304, 515.5}},  {5, {T::Ledge, 307, 518.5}},  {6, {T::Ledge, 374, 557.5}},
      {7, {T::Tree, 640, 979.5}},   {8, {T::Ledge, 423, 750.5}},  {9, {T::Ledge, 292, 656.5}},
      {10, {T::Ledge, 281, 522.5}}, {11, {T::Ledge, 311, 504.5}}, {12, {T::Light, 2001.5, 922.5}}};
  const Perch want = perches.at(GetParam().n);
  bool found = false;
  for (auto* p : ofType(want.type)) found |= p->object->x() == want.x && p->object->y() == want.y;
  EXPECT_TRUE(found);
  // Nothing solid between the cat and the perch it drops onto.
  const double cx = rec->cat->sprite->x(), cy = rec->cat->sprite->y();
  for (auto* p : typedOnes()) {
    if (p->object->x() == want.x && p->object->y() == want.y) continue;
    // Ledges and lights are the two types looked at here; other types in the path do not fail this
    // check.
    if (!p->is(T::Ledge) && !p->is(T::Light)) continue;
    // Screen y grows downward, so a larger y is lower. An object counts when its centre lies
    // strictly between cat and perch: the level 12 lamp at y 500.5 is above the cat at 850.5 and
    // is passed over.
    const bool below = p->object->y() > cy && p->object->y() < want.y;
    // 53 units to either side is the width of the column that has to be free. A ledge 60 units to
    // the side passes, one 50 units away fails.
    EXPECT_FALSE(below && std::fabs(p->object->x() - cx) < 53) << p->key;
  }
}

// The order of the bg list is the drawing order, later over earlier, so this test guards what
// hides what as well as the positions.
TEST_P(Stage1Level, BackgroundInOrderWithExitSignOnTop) {
  const Header& h = GetParam();
  const auto bg = all(LayerId::Bg);
  // Gives each image its layer in the drawing order, lowest first. Calling rfind with position 0
  // tests for a prefix, so all House and all MissingCatPoster variants share a rank. An image not
  // named here falls into rank 2.
  auto rank = [](const std::string& img) {
    if (img == "Sprites/BackgroundBushes.png") return 0;
    if (img.rfind("Sprites/House", 0) == 0) return 1;
    if (img.rfind("Sprites/MissingCatPoster", 0) == 0) return 3;
    if (img == "Sprites/Birds.png") return 4;
    if (img == "Sprites/Exit.png") return 5;
    return 2;  // doors, Window5 windows, the shop sign
  };
  // Ranks may repeat but not drop from one placement to the next. Houses then doors then posters
  // passes; a door after a poster (2 after 3) fails.
  for (size_t i = 1; i < bg.size(); ++i) EXPECT_LE(rank(bg[i - 1]->image), rank(bg[i]->image)) << bg[i]->key;
  // Posters come in one group per image.
  std::vector<std::string> groups;
  // Notes an image name each time it changes among the posters. An order of A, A, B, A gives three
  // groups but two distinct names, and the comparison below fails.
  for (auto* p : bg)
    if (rank(p->image) == 3 && (groups.empty() || groups.back() != p->image)) groups.push_back(p->image);
  EXPECT_EQ(std::set<std::string>(groups.begin(), groups.end()).size(), groups.size());
  if (h.n >= 5 && h.n <= 9 && !groups.empty()) {
    EXPECT_EQ(groups.front(), "Sprites/MissingCatPoster2.png");
  }
  // The last two houses in the list are drawn over the earlier ones, so the ends of the row cover
  // their neighbours where they overlap.
  if (h.n >= 5 && h.n <= 9) {  // the two end facades last among the houses
    std::vector<std::string> houses;
    for (auto* p : bg)
      if (rank(p->image) == 1) houses.push_back(p->image);
    EXPECT_EQ(houses[houses.size() - 1], "Sprites/House1.png");
    EXPECT_EQ(houses[houses.size() - 2], "Sprites/House1.png");
  }
  for (auto* p : bg) {
    if (rank(p->image) != 3) continue;
    // Height band for the poster centres: 900 to 1090.5 in levels 1 to 4, 916.5 to 1090.5 in 5 to
    // 9, and 909.5 to 1088.5 in 10 to 12.
    const double lo = h.n <= 4 ? 900 : h.n <= 9 ? 916.5 : 909.5, hi = h.n <= 9 ? 1090.5 : 1088.5;
    EXPECT_GE(p->object->y(), lo) << p->key;
    EXPECT_LE(p->object->y(), hi) << p->key;
  }

  // The facades: House1 at both ends, beyond the level's sides in 5 to 9.
  std::vector<double> house1;
  // Both end facades are checked for size, and level 12 uses a picture one unit larger each way.
  // Their x values are sorted first because the list order does not say which end is left.
  for (auto* p : decorations("Sprites/House1.png")) {
    house1.push_back(p->object->x());
    EXPECT_EQ(p->object->width(), h.n == 12 ? 521 : 520);
    EXPECT_EQ(p->object->height(), h.n == 12 ? 800 : 799);
  }
  std::sort(house1.begin(), house1.end());
  static const std::map<int, std::pair<double, double>> ends = {
      {1, {-114, 970}},  {2, {-114, 970}},   {3, {-114, 970}},  {4, {-114, 970}},
      {5, {-114, 948}},  {6, {-62, 1636}},   {7, {-62, 1636}},  {8, {-62, 1636}},
      {9, {-107, 2070}}, {10, {-119, 2103}}, {11, {-90, 2600}}, {12, {-89.5, 2588.5}}};
  ASSERT_EQ(house1.size(), 2u);
  EXPECT_EQ(std::make_pair(house1[0], house1[1]), ends.at(h.n));

  // The Exit sign: the builder's last placement, drawn over every decoration, above the goal.
  auto* exitSign = rec->bg->find("objects300");
  ASSERT_NE(exitSign, nullptr);
  EXPECT_EQ(placedOf(exitSign)->image, "Sprites/Exit.png");
  EXPECT_EQ(rec->bg->child(rec->bg->numChildren() - 1), exitSign);
  EXPECT_EQ(decorations("Sprites/Exit.png").size(), 1u);
  // Positive values mean the sign is above and to the left of the goal. Level 1: 1084.5 - 1019.5 =
  // 65 above and 589 - 579 = 10 left. In level 10 left is -1, so the sign sits one unit to the
  // right.
  const double above = h.goalY - exitSign->y(), left = h.goalX - exitSign->x();
  struct Off {
    double aboveLo, aboveHi, leftLo, leftHi;
  };
  // Levels 5 to 9 share a range, the others state exact offsets by giving the same low and high
  // value. Moving a goal therefore means moving its sign too.
  static const std::map<int, Off> offsets = {
      {1, {65, 65, 10, 10}}, {2, {65, 65, 0, 0}},    {3, {80, 80, 44, 44}},  {4, {66, 66, 9, 9}},
      {5, {59, 76, 1, 22}},  {6, {59, 76, 1, 22}},   {7, {59, 76, 1, 22}},   {8, {59, 76, 1, 22}},
      {9, {59, 76, 1, 22}},  {10, {58, 58, -1, -1}}, {11, {90, 90, 34, 34}}, {12, {116, 116, 39.5, 39.5}}};
  const Off o = offsets.at(h.n);
  EXPECT_GE(above, o.aboveLo);
  EXPECT_LE(above, o.aboveHi);
  EXPECT_GE(left, o.leftLo);
  EXPECT_LE(left, o.leftHi);
}

// The table is turned into a map of the images that occur, then compared with what was built, so
// an image outside the thirteen columns fails as an extra entry.
TEST_P(Stage1Level, DecorationCountsPerImage) {
  // Columns: BackgroundBushes, House1, House2, House3, House4, Door4, Window5, StoreSignDentist,
  // MissingCatPoster, MissingCatPoster2, MissingCatPoster3, Birds, Exit.
  static const char* images[] = {"Sprites/BackgroundBushes.png",
                                 "Sprites/House1.png",
                                 "Sprites/House2.png",
                                 "Sprites/House3.png",
                                 "Sprites/House4.png",
                                 "Sprites/Door4.png",
                                 "Sprites/Window5.png",
                                 "Sprites/StoreSignDentist.png",
                                 "Sprites/MissingCatPoster.png",
                                 "Sprites/MissingCatPoster2.png",
                                 "Sprites/MissingCatPoster3.png",
                                 "Sprites/Birds.png",
                                 "Sprites/Exit.png"};
  // Each row holds one number per entry of images, in the same order, because the loop below pairs
  // them by index. A new image needs a column in all twelve rows.
  static const std::map<int, std::vector<int>> table = {
      {1, {1, 2, 0, 0, 1, 0, 4, 0, 0, 0, 0, 0, 1}},    {2, {1, 2, 0, 0, 1, 0, 4, 0, 0, 1, 0, 0, 1}},
      {3, {1, 2, 0, 0, 1, 0, 3, 0, 0, 1, 2, 0, 1}},    {4, {1, 2, 0, 0, 1, 0, 4, 0, 1, 3, 2, 0, 1}},
      {5, {1, 2, 0, 0, 1, 0, 3, 0, 2, 6, 2, 0, 1}},    {6, {2, 2, 0, 1, 1, 0, 6, 0, 5, 6, 4, 0, 1}},
      {7, {2, 2, 0, 1, 1, 0, 7, 0, 7, 7, 3, 0, 1}},    {8, {2, 2, 0, 1, 1, 0, 4, 0, 4, 7, 3, 0, 1}},
      {9, {2, 2, 1, 1, 1, 0, 12, 0, 6, 5, 10, 0, 1}},  {10, {2, 2, 1, 1, 1, 0, 12, 0, 6, 5, 10, 12, 1}},
      {11, {3, 2, 2, 1, 1, 0, 14, 0, 0, 10, 8, 0, 1}}, {12, {3, 2, 2, 1, 1, 1, 17, 1, 5, 12, 12, 0, 1}}};
  const auto& row = table.at(GetParam().n);
  std::map<std::string, int> want;
  int total = 0;
  for (size_t i = 0; i < std::size(images); ++i) {
    // Zeros are dropped, because images a level does not use are absent from the counts it is
    // compared with.
    if (row[i] > 0) want[images[i]] = row[i];
    total += row[i];
  }
  EXPECT_EQ(decorationCounts(*rec), want);
  // Ties the row to the header. Level 1: 1 + 2 + 1 + 4 + 1 = 9, its bg count.
  EXPECT_EQ(total, GetParam().bg);
}

TEST_P(Stage1Level, SheetsKeptAreThoseOfThePlacedTypes) {
  // Follows the typed placements, not the pictures: level 10 shows twelve Birds.png decorations
  // but has no placement of type Birds, so Birds is missing from its set.
  static const std::map<int, std::set<T>> kept = {{1, {}},
                                                  {2, {T::Birds}},
                                                  {3, {T::Window}},
                                                  {4, {}},
                                                  {5, {T::Window}},
                                                  {6, {T::Birds, T::Window}},
                                                  {7, {T::Window}},
                                                  {8, {T::Birds, T::TransBox, T::Electricity, T::Window}},
                                                  {9, {T::Birds, T::Electricity, T::Window}},
                                                  {10, {T::Electricity, T::Window}},
                                                  {11, {T::Electricity, T::Window, T::TransBox}},
                                                  {12, {T::Window, T::Birds}}};
  expectSheetsKept(*kit, kept.at(GetParam().n));
}

INSTANTIATE_TEST_SUITE_P(Suburb, Stage1Level, ::testing::ValuesIn(headers()), levelName<Header>);

// The placements the game and its players depend on, by key where the key is fixed ("" = any
// placement of that layer).
const std::vector<Telling>& tellings() {
  using L = LayerId;
  // A row gives level, layer, key, type or image, then x and y; a trailing number such as -55 is
  // the rotation. Rows that differ in the key alone, like the two Birds of level 2 at (517, 767),
  // stand for two placements at one spot, so neither is a slip to be removed.
  static const std::vector<Telling> t = {
      {1, L::Fg, "objects005", T::Bush5, "", 589, 1084.5},
      {1, L::Fg, "objects004", T::CatCoin, "", 600.5, 876},
      {1, L::Fg, "objects000", T::Bush3, "", 410.5, 1091.5},
      {1, L::Mg, "objects203", T::Ledge, "", 540, 739.5},
      {1, L::Mg, "objects202", T::Ground, "", -27, 1251},
      {1, L::Bg, "objects300", {}, "Sprites/Exit.png", 579, 1019.5},
      {2, L::Mg, "objects203", T::Birds, "", 517, 767},
      {2, L::Mg, "objects202", T::Birds, "", 517, 767},
      {2, L::Mg, "objects201", T::Bush3, "", 75.5, 1093.5},
      {2, L::Mg, "", T::Ledge, "", 521, 780.5},
      {3, L::Mg, "objects207", T::Ledge, "", 245, 663.5},
      {3, L::Mg, "objects206", T::Window, "", 245, 612},
      {3, L::Fg, "objects006", T::Tree, "", 726, 981.5},
      {3, L::Mg, "", T::Light, "", 303.5, 927.5},
      {4, L::Mg, "objects206", T::Light, "", 570.5, 742.5},
      {4, L::Mg, "objects208", T::SatDish2, "", 265, 715.5},
      {4, L::Mg, "", T::Ledge, "", 570, 969.5},
      {5, L::Fg, "objects004", T::Bush5, "", 765, 1084.5},
      {5, L::Fg, "objects003", T::CatCoin, "", 361.5, 891},
      {5, L::Fg, "objects000", T::Bush2, "", 215, 1070.5},
      {5, L::Bg, "objects300", {}, "Sprites/Exit.png", 762, 1025.5},
      {6, L::Mg, "objects241", T::GutterLg, "", 526.5, 619, {}, {}, -55},
      {6, L::Mg, "", T::Window, "", 876, 656},
      {6, L::Mg, "", T::Ledge, "", 860, 1008.5},
      {6, L::Fg, "", T::Tree2, "", 1480.5, 984.5},
      {7, L::Fg, "objects006", T::Ledge, "", 896, 619.5},
      {7, L::Mg, "", T::Window, "", 896, 568},
      {7, L::Fg, "", T::Tree, "", 640, 979.5},
      {7, L::Mg, "", T::GutterSm, "", 978.5, 869.5},
      {8, L::Mg, "objects243", T::Ledge, "", 667, 912.5},
      {8, L::Mg, "objects242", T::Window, "", 667, 861},
      {8, L::Mg, "", T::Ledge, "", 493, 1061.5},
      {9, L::Mg, "objects243", T::Flower2, "", 820.5, 1069},
      {9, L::Mg, "objects242", T::WireUp, "", 1413, 669.5},
      {9, L::Mg, "objects241", T::WireUp, "", 1413, 669.5},
      {9, L::Mg, "", T::Window, "", 1465, 681},
      {9, L::Mg, "", T::GutterMed, "", 1910, 410.5},
      {10, L::Bg, "objects310", {}, "Sprites/Birds.png", 807, 661},
      {10, L::Bg, "objects309", {}, "Sprites/Birds.png", 807, 661},
      {10, L::Bg, "objects308", {}, "Sprites/Birds.png", 807, 661},
      {10, L::Fg, "", T::Bush4, "", 468, 1097.5},
      {10, L::Fg, "", T::Bush4, "", 1746, 1097.5},
      {10, L::Mg, "", T::GutterMed, "", 342, 759.5},
      {10, L::Mg, "", T::GutterSm, "", 1240.5, 830.5},
      {10, L::Mg, "", T::Window, "", 1640, 994},
      {11, L::Mg, "objects205", T::TransBox, "", 1881, 589},
      {11, L::Fg, "objects001", T::Fence2, "", 2432, 1073.5},
      {12, L::Fg, "objects011", T::CatCoin, "", 275.5, 439},
      {12, L::Fg, "", T::CatCoin, "", 275.5, 958},
      {12, L::Fg, "", T::CatCoin, "", 1925.5, 608},
      {12, L::Fg, "objects004", T::Bush2, "", 429, 1067.5},
      {12, L::Fg, "objects001", T::TaxiBase, "", 2270.5, 1101.5},
      {12, L::Fg, "objects000", T::TaxiMain, "", 2269, 1061},
      {12, L::Mg, "objects271", T::Ground, "", -190, 1247},
      {12, L::Mg, "objects265", T::Ledge, "", 1669, 751.5},
      {12, L::Mg, "objects264", T::Window, "", 1669, 700},
      {12, L::Mg, "objects263", T::GutterMed, "", 2192.5, 923, {}, {}, -90},
      {12, L::Mg, "objects202", T::Birds, "", 589, 740},
      {12, L::Mg, "objects201", T::Birds, "", 589, 740},
      {12, L::Mg, "", T::Light, "", 1927.5, 500.5},
      {12, L::Mg, "", T::Light, "", 370.5, 418.5},
      {12, L::Mg, "", T::Light, "", 588.5, 799.5},
      {12, L::Mg, "", T::GutterSm, "", 2125.5, 1037.5},
      {12, L::Mg, "", T::Ledge, "", 275, 996.5},
      {12, L::Bg, "objects350", {}, "Sprites/House1.png", -89.5, 724},
      {12, L::Bg, "objects300", {}, "Sprites/Exit.png", 2231, 985.5},
  };
  return t;
}

class Stage1Telling : public LevelTables {};

TEST_F(Stage1Telling, PlacementsStandWhereTheGameNeedsThem) { expectTellings(tellings()); }

// Each block builds its own level and checks a relation between several objects that a single row
// of the table above cannot express.
TEST_F(Stage1Telling, RulesOfSingleLevels) {
  {  // Level 1: the coin trail between the start and the goal spans exactly its stated box.
    auto rec = build(1);
    // The limits start far outside any level, so the first coin replaces them all. With no coins
    // they would stay and the comparison below would fail.
    double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
    for (auto* o : rec->fg->ofType(T::CatCoin)) {
      x0 = std::min(x0, o->x()), x1 = std::max(x1, o->x());
      y0 = std::min(y0, o->y()), y1 = std::max(y1, o->y());
    }
    EXPECT_EQ(std::vector<double>({x0, x1, y0, y1}), std::vector<double>({563.5, 609.5, 786, 965}));
  }
  {  // Level 2: the two bushes outside fg stand in mg; a scan of fg misses them.
    auto rec = build(2);
    EXPECT_TRUE(rec->fg->ofType(T::Bush3).empty());
    EXPECT_TRUE(rec->fg->ofType(T::Bush4).empty());
    EXPECT_EQ(rec->mg->ofType(T::Bush3).size(), 1u);
    EXPECT_EQ(rec->mg->ofType(T::Bush4).size(), 1u);
    for (auto* b : rec->mg->ofType(T::Birds)) EXPECT_EQ(b->y(), 767);
    EXPECT_EQ(rec->mg->ofType(T::Ledge).size(), 4u);
    // Adds the result of the comparison as 0 or 1, which counts the ledges at x 304, the one the
    // cat starts on among them.
    int atX304 = 0;
    for (auto* l : rec->mg->ofType(T::Ledge)) atX304 += l->x() == 304;
    EXPECT_EQ(atX304, 2);
  }
  {  // Level 4: the bush on the ledge at (570, 969.5) stands on it.
    auto rec = build(4);
    auto bushes = rec->fg->ofType(T::Bush1);
    ASSERT_EQ(bushes.size(), 1u);
    EXPECT_EQ(bushes[0]->x(), 570);
    // The foot of the bush, its centre plus half its height, must be 8 above the centre of the
    // ledge, at y 961.5.
    EXPECT_EQ(bushes[0]->y() + bushes[0]->height() / 2, 969.5 - 8);
  }
  {  // Level 7: the one fg ledge is missed by a scan of mg.
    auto rec = build(7);
    // That fg ledge, at (896, 619.5), is the sill of the mg window at (896, 568). A search for
    // sills therefore has to look in both layers.
    EXPECT_EQ(rec->fg->ofType(T::Ledge).size(), 1u);
    EXPECT_EQ(rec->mg->ofType(T::Ledge).size(), 1u);
  }
  {  // Level 9: the flower is the only dynamic body, the two wires are separate objects.
    auto rec = build(9);
    auto* a = rec->mg->find("objects242");
    auto* b = rec->mg->find("objects241");
    ASSERT_TRUE(a && b);
    // Both wires stand at (1413, 669.5). Sharing a position must not make them share a body.
    EXPECT_NE(engine::bodyOf(*a), engine::bodyOf(*b));
  }
  {  // Level 10: twelve bird images in a column covered by the two ivies at x 806.
    auto rec = build(10);
    std::vector<engine::DisplayObject*> ivy;
    for (auto* i : rec->mg->ofType(T::Ivy))
      if (i->x() == 806) ivy.push_back(i);
    ASSERT_EQ(ivy.size(), 2u);
    int birds = 0;
    double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
    for (const auto& e : rec->bg->entries()) {
      // Entries without a record are passed over before the image is read.
      if (!e.record || e.record->image != "Sprites/Birds.png") continue;
      ++birds;
      auto* o = e.object;
      x0 = std::min(x0, o->x()), x1 = std::max(x1, o->x());
      y0 = std::min(y0, o->y()), y1 = std::max(y1, o->y());
      bool covered = false;
      // Treats a bird as a box reaching 10 to each side and 5 up and down from its centre, and
      // asks that one ivy contain the whole box. Being half under each of the two ivies is not
      // enough.
      for (auto* i : ivy)
        covered |= std::fabs(o->y() - i->y()) + 5 <= i->height() / 2 &&
                   std::fabs(o->x() - i->x()) + 10 <= i->width() / 2;
      EXPECT_TRUE(covered) << e.key;
    }
    EXPECT_EQ(birds, 12);
    EXPECT_EQ(std::vector<double>({x0, x1, y0, y1}), std::vector<double>({802, 814, 435, 661}));
  }
  {  // Level 11: the Fence2 is made after the goal bush and covers all but its lowest 2 units.
    auto rec = build(11);
    auto* bush = rec->fg->find("objects010");
    auto* fence = rec->fg->find("objects001");
    ASSERT_TRUE(bush && fence);
    EXPECT_TRUE(isType(*bush, T::Bush5));
    const auto& kids = rec->fg->children();
    // Index among the children of fg. Later children are drawn over earlier ones, so the fence has
    // to have the larger index to hide the bush.
    auto at = [&](engine::DisplayObject* o) {
      return std::find_if(kids.begin(), kids.end(), [&](const auto& k) { return k.get() == o; }) -
             kids.begin();
    };
    EXPECT_LT(at(bush), at(fence));
    EXPECT_EQ((bush->y() + bush->height() / 2) - (fence->y() + fence->height() / 2), 2);
  }
  {  // Level 12: three flocks on three lamps; the gutters round the start and the taxi.
    auto rec = build(12);
    // Groups the birds by exact height, so a bird one unit off its flock would open a fourth group
    // and fail the size check.
    std::map<double, std::vector<double>> flocks;  // y -> xs
    for (auto* b : rec->mg->ofType(T::Birds)) flocks[b->y()].push_back(b->x());
    ASSERT_EQ(flocks.size(), 3u);
    auto span = [&](double y) {
      auto& xs = flocks[y];
      return std::make_tuple(xs.size(), *std::min_element(xs.begin(), xs.end()),
                             *std::max_element(xs.begin(), xs.end()));
    };
    // Each flock is centred over a lamp and 59.5 above it: the birds at y 441 between x 1915 and
    // 1941 belong to the lamp at (1927.5, 500.5). Moving a lamp means moving its flock.
    EXPECT_EQ(span(441), std::make_tuple(size_t{4}, 1915.0, 1941.0));
    EXPECT_EQ(span(359), std::make_tuple(size_t{4}, 357.0, 383.0));
    EXPECT_EQ(span(740), std::make_tuple(size_t{3}, 589.0, 595.0));
    for (T g : {T::GutterLg, T::GutterMed, T::GutterSm})
      for (auto* o : rec->mg->ofType(g)) {
        EXPECT_GE(o->x(), 1978);
        EXPECT_LE(o->x(), 2293);
      }
  }
}

// The turned gutters of each level use exactly the stated angles.
TEST_F(Stage1Telling, GutterAnglesPerLevel) {
  // A multiset ignores the order of the gutters but keeps repeats, so four at -90 in level 6 must
  // be exactly four. Gutters without a rotation are not collected: level 7 has eight gutters and
  // seven angles.
  static const std::map<int, std::multiset<double>> angles = {
      {6, {-90, -90, -90, -90, -55, -150, -150, -95, -95, -95, -45, -45, -15, -15, 30, 45, 45, 50, 70}},
      {7, {72, -30, -50, -90, 40, 20, -45}},
      {8, {35, -35}},
      {9, {40, 35, -75, 20, -90}},
      {10, {-90, -90, -70, -45, -40, -30, 35, 45, 45, 70, 75, 90}},
      {11, {-55, -25, -15, -15, 15, 35, 90}},
      {12, {-90, -90, -70, -60, -60, 15, 45, 45, 90}}};
  for (int n = 1; n <= 12; ++n) {
    auto rec = build(n);
    std::multiset<double> got;
    for (T g : {T::GutterLg, T::GutterMed, T::GutterSm})
      for (auto* o : rec->mg->ofType(g))
        if (auto* p = placedOf(o); p->rotation) got.insert(*p->rotation);
    // A level without an entry, such as 1 to 5, is expected to have no turned gutters at all.
    auto it = angles.find(n);
    EXPECT_EQ(got, it == angles.end() ? std::multiset<double>{} : it->second) << "level " << n;
  }
}

// Sparks sit on the wires they crackle on.
TEST_F(Stage1Telling, SparksLieOnWires) {
  // These are the four suburb levels that place Electricity.
  for (int n = 8; n <= 11; ++n) {
    auto rec = build(n);
    // The sparks of levels 8 and 9 may lie up to 9 units off a wire, those of 10 and 11 no more
    // than 1.5.
    const double tol = n <= 9 ? 9 : 1.5;
    for (auto* s : rec->mg->ofType(T::Electricity)) {
      double best = 1e9;
      for (T w : {T::WireUp, T::WireAcross})
        for (auto* o : rec->mg->ofType(w)) {
          // Distance from the centre of the spark to the rectangle of the wire, 0 when inside. For
          // a wire 10 wide at x 100 and a spark at x 112 on its height, dx is 12 - 5 = 7 and dy is
          // 0; that passes in level 8 and fails in level 10.
          const double dx = std::max(0.0, std::fabs(s->x() - o->x()) - o->width() / 2);
          const double dy = std::max(0.0, std::fabs(s->y() - o->y()) - o->height() / 2);
          best = std::min(best, std::hypot(dx, dy));
        }
      EXPECT_LE(best, tol) << "level " << n << " spark at " << s->x() << ", " << s->y();
    }
  }
}

TEST_F(Stage1Telling, EveryLevelBuildsAndCleansUp) {
  // The function gives the number of dumpster floors to expect for a level, which is none
  // throughout the suburb.
  expectEachBuildsAndCleansUp(1, 12, [](int) { return 0; });
}

}  // namespace
