// The glass and brick towers: what every build of these levels must show whatever the level
// designer moves (sizes, starts, goals, counts, keys, the placements play depends on, the
// fields that change play, the Exit sign by the goal) and that each builds afresh and leaves
// nothing behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "levels/LevelFacts.hpp"

using namespace levels;
using namespace fixture;

namespace {

using T = ObjType;

// One expected row per level, the parameter of the Stage3Level tests. The row states totals and
// key positions rather than a copy of the level's table, so the free placements can move without
// touching it. Adding or removing a placement in a level changes several fields at once: the layer
// count, the first key of that layer, the goal key if the goal comes before the change, and the
// typed map when the object has a type.
struct Header {
  int n;
  // Level size and the cat's start point. The y axis grows downwards, so a larger y is lower on
  // the screen, and the checks below rely on that sign when they compare heights.
  double XMax, YMax, catX, catY;
  T goal;
  // The goal's key follows from its place in the layer. In 25 the goal is the first mg placement
  // and has the first mg key, objects258; in 31 the keys start at objects263 and the goal is
  // objects261, the third one. Inserting an object after the goal raises this key by one.
  const char* goalKey;
  double goalX, goalY;
  // Number of placements in each layer. Together with firstKeys these must agree: the digit after
  // "objects" is 0 for fg, 2 for mg and 3 for bg, and the rest is an index of at least two digits
  // that runs down to 00. So 50 bg placements start at objects349, and the 128 of level 28 start
  // at objects3127.
  int fg, mg, bg;
  const char* firstKeys[3];  // fg, mg, bg
  // The values add up to fg + mg, because both layers hold typed objects alone. For 25 that is
  // 1+3+24+10+6+6+6+6 = 62 = 3+59, a quick check to make after editing a row.
  std::map<T, int> typed;    // fg and mg together
  // One mg placement that takes a key of its own instead of the next of the countdown:
  // its position in the layer and its index.
  int ownKeyAt = -1, ownKeyIndex = -1;
};

// The expected rows for levels 25 to 36. The vector is built on the first call and handed out by
// reference, so later calls see the same rows. A new row adds a run of each Stage3Level test
// without further code.
const std::vector<Header>& headers() {
  // Columns follow the field order of Header, since this is aggregate initialisation: a swapped
  // pair of numbers still compiles. The last two fields are left out except in 36, where position
  // 38 takes index 63. There 64 mg placements use 63 countdown keys, 62 to 0, plus that one.
  // Counting positions from 0, position 37 gets 25, position 38 gets 63 and position 39 continues
  // with 24.
  static const std::vector<Header> h = {
      {25,
       1620,
       1900,
       339,
       343.5,
       T::BeamLZ,
       "objects258",
       1459,
       1619,
       3,
       59,
       50,
       {"objects002", "objects258", "objects349"},
       {{T::BeamLZ, 1},
        {T::CatCoin, 3},
        {T::Light, 24},
        {T::Ivy, 10},
        {T::WindGustRight, 6},
        {T::WindGustLeft, 6},
        {T::SatDish2, 6},
        {T::SatDish, 6}}},
      {26,
       1500,
       1675,
       183,
       269.5,
       T::BeamLZ,
       "objects256",
       1374,
       1415,
       7,
       58,
       42,
       {"objects006", "objects257", "objects341"},
       {{T::CatCoin, 3},
        {T::Fog1, 2},
        {T::Fog2, 2},
        {T::Beam, 1},
        {T::BeamLZ, 1},
        {T::Light, 21},
        {T::SatDish, 6},
        {T::WindGustRight, 10},
        {T::WindGustLeft, 6},
        {T::SatDish2, 13}}},
      {27,
       1800,
       1675,
       871,
       232.5,
       T::BeamLZ,
       "objects233",
       1590,
       1403,
       10,
       35,
       76,
       {"objects009", "objects234", "objects375"},
       {{T::CatCoin, 3},
        {T::Fog2, 4},
        {T::Fog1, 3},
        {T::Beam, 1},
        {T::BeamLZ, 1},
        {T::WindowWash, 3},
        {T::SatDish, 2},
        {T::WindGustRight, 3},
        {T::Light, 13},
        {T::SatDish2, 5},
        {T::WindGustLeft, 3},
        {T::WireUp, 2},
        {T::Electricity, 2}}},
      {28,
       1800,
       1675,
       378,
       279.5,
       T::BeamLZ,
       "objects219",
       1590,
       1409,
       10,
       28,
       128,
       {"objects009", "objects227", "objects3127"},
       {{T::CatCoin, 3},
        {T::Fog2, 7},
        {T::WindowWash, 16},
        {T::SatDish2, 6},
        {T::Beam, 1},
        {T::BeamLZ, 1},
        {T::SatDish, 4}}},
      {29,
       1800,
       1675,
       1466,
       110.5,
       T::BeamLZ,
       "objects244",
       1590,
       1403,
       12,
       46,
       52,
       {"objects011", "objects245", "objects351"},
       {{T::CatCoin, 3},
        {T::SatDish2, 2},
        {T::Fog2, 4},
        {T::Fog1, 2},
        {T::Fog3, 1},
        {T::Beam, 1},
        {T::BeamLZ, 1},
        {T::Light, 22},
        {T::SatDish, 2},
        {T::WindGustLeft, 11},
        {T::WindGustRight, 9}}},
      {30,
       1800,
       1675,
       1686,
       122.5,
       T::Window8,
       "objects270",
       345.5,
       1521.5,
       10,
       71,
       77,
       {"objects009", "objects270", "objects376"},
       {{T::CatCoin, 3},
        {T::Fog3, 2},
        {T::Fog1, 2},
        {T::Fog2, 2},
        {T::Bush1, 1},
        {T::Window8, 1},
        {T::Beam, 1},
        {T::Light, 15},
        {T::Ledge, 7},
        {T::Window4, 4},
        {T::SatDish2, 5},
        {T::SatDish, 5},
        {T::WireUp, 2},
        {T::WindGustLeft, 5},
        {T::Ivy, 4},
        {T::WireAcross, 16},
        {T::WindGustRight, 5},
        {T::WindowWash, 1}}},
      {31,
       1800,
       1450,
       933,
       671.5,
       T::Window8,
       "objects261",
       1508.5,
       1316.5,
       10,
       64,
       73,
       {"objects009", "objects263", "objects372"},
       {{T::CatCoin, 3},
        {T::Fog1, 2},
        {T::Fog2, 4},
        {T::Fog3, 1},
        {T::WireUp, 2},
        {T::Window8, 1},
        {T::Ledge, 15},
        {T::Ivy, 2},
        {T::Window4, 8},
        {T::SatDish2, 9},
        {T::SatDish, 2},
        {T::Light, 5},
        {T::Awning1, 2},
        {T::ElecArcUpDown, 4},
        {T::ElecArcLeftRight, 2},
        {T::WindGustRight, 1},
        {T::WireAcross, 5},
        {T::VentOut, 3},
        {T::VentIn, 3}}},
      {32,
       1800,
       1450,
       1606,
       609.5,
       T::Window8,
       "objects261",
       1508.5,
       1316.5,
       15,
       62,
       70,
       {"objects014", "objects261", "objects369"},
       {{T::CatCoin, 3},       {T::Fog1, 3},
        {T::Fog2, 9},          {T::Window8, 1},
        {T::Ledge, 12},        {T::SatDish2, 6},
        {T::WindGustRight, 2}, {T::GutterLg, 7},
        {T::GutterMed, 3},     {T::Light, 4},
        {T::Ivy, 3},           {T::SatDish, 3},
        {T::Window4, 5},       {T::ElecArcLeftRight, 1},
        {T::WireAcross, 4},    {T::ElecArcUpDown, 2},
        {T::VentOut, 3},       {T::VentIn, 3},
        {T::WindGustLeft, 2},  {T::WireUp, 1}}},
      {33,
       1500,
       1600,
       236,
       357.5,
       T::Window8,
       "objects245",
       599.5,
       1021.5,
       7,
       46,
       92,
       {"objects006", "objects245", "objects391"},
       {{T::CatCoin, 3},
        {T::Fog1, 4},
        {T::Window8, 1},
        {T::VentOut, 4},
        {T::VentIn, 4},
        {T::Ledge, 5},
        {T::WindGustLeft, 2},
        {T::GutterMed, 18},
        {T::Awning1, 2},
        {T::WindGustRight, 2},
        {T::GutterLg, 3},
        {T::SatDish2, 2},
        {T::Light, 1},
        {T::SatDish, 2}}},
      {34,
       1800,
       1450,
       941,
       151.5,
       T::Window8,
       "objects2101",
       1585.5,
       1162.5,
       6,
       102,
       91,
       {"objects005", "objects2101", "objects390"},
       {{T::CatCoin, 3},
        {T::Bush1, 3},
        {T::Window8, 1},
        {T::SatDish2, 7},
        {T::SatDish, 4},
        {T::Ivy, 2},
        {T::Window4, 8},
        {T::Ledge, 43},
        {T::WindGustLeft, 2},
        {T::WindGustRight, 4},
        {T::Awning1, 9},
        {T::WireUp, 8},
        {T::WireAcross, 7},
        {T::ElecArcUpDown, 4},
        {T::ElecArcLeftRight, 3}}},
      {35,
       1800,
       1450,
       1583,
       150.5,
       T::Window8,
       "objects2110",
       1580.5,
       1194.5,
       3,
       111,
       73,
       {"objects002", "objects2110", "objects372"},
       {{T::CatCoin, 3},
        {T::Window8, 1},
        {T::Ledge, 31},
        {T::Window4, 19},
        {T::WireAcross, 5},
        {T::WireUp, 11},
        {T::SatDish2, 3},
        {T::SatDish, 5},
        {T::ElecArcLeftRight, 8},
        {T::ElecArcUpDown, 6},
        {T::Light, 2},
        {T::WindGustRight, 3},
        {T::WindGustLeft, 1},
        {T::Awning1, 5},
        {T::Ivy, 1},
        {T::GutterLg, 1},
        {T::VentOut, 4},
        {T::VentIn, 4},
        {T::TransBox, 1}}},
      // The two cameras share one key in the level's data: the first takes the free index 63.
      {36,
       2100,
       1430,
       755,
       542.5,
       T::TaxiBase,
       "objects002",
       1188.5,
       1357.5,
       6,
       64,
       102,
       {"objects005", "objects262", "objects3101"},
       {{T::CatCoin, 3},       {T::TaxiBase, 1},      {T::TaxiMain, 1},
        {T::Bush1, 1},         {T::Ground, 5},        {T::Ivy, 1},
        {T::Light, 7},         {T::SatDish, 4},       {T::SatDish2, 6},
        {T::Ledge, 10},        {T::Sewer, 3},         {T::Awning1, 7},
        {T::VentOut, 2},       {T::VentIn, 2},        {T::SecurityCamera, 2},
        {T::Window4, 2},       {T::WindGustRight, 1}, {T::ElecArcLeftRight, 2},
        {T::ElecArcUpDown, 6}, {T::WireAcross, 2},    {T::WireUp, 2}},
       38,
       63},
  };
  return h;
}

// Runs the seven TEST_P cases below once for each row of headers(). The base supplies the built
// level as rec and the kit that built it, and GetParam() gives the row to compare with. The class
// is empty and exists so that these cases have a suite name of their own to instantiate.
class Stage3Level : public BuiltLevel<Header> {};

// Compares the level with its row as a whole: size and start, then the number and keys of the
// placements, then the counts by type. The other cases look placements up by key, so a failure
// here often explains failures there.
TEST_P(Stage3Level, HeaderCountsAndKeys) {
  const Header& h = GetParam();
  expectSizeAndStart(*rec, h.n, h.XMax, h.YMax, 1, h.catX, h.catY);
  // Passes the exceptional position and index along with the counts. For the rows that leave them
  // at -1 no position in a layer can match, and the plain countdown applies.
  expectLayersKeyedDown(*rec, {h.fg, h.mg, h.bg}, h.firstKeys, {h.ownKeyAt, h.ownKeyIndex});
  // Comparing the maps whole works in both directions: a type missing from the level, a type the
  // row does not list and a wrong count each fail.
  EXPECT_EQ(typedCounts(*rec), h.typed);
  decorationCounts(*rec);  // every decoration untyped and without a body
  EXPECT_FALSE(rec->fg->has("DumpsterFloor"));
  // Only the last level has a street: five pieces in a row 50 below the bottom edge.
  for (auto* p : typedOnes()) {
    // The loop judges where ground stands, not how much there is; it passes if no ground is found.
    // The number comes from the typed map, which lists five for 36 and no Ground entry for the
    // other levels.
    if (!p->is(T::Ground)) continue;
    EXPECT_EQ(h.n, 36) << p->key;
    // The height is YMax + 50 of level 36: 1430 + 50 = 1480. It is written as a plain number, so
    // changing that level's YMax means changing this too.
    EXPECT_EQ(p->object->y(), 1480) << p->key;
  }
}

// Finds the goal by key and checks its type and exact place, then that there is no second goal,
// and last the sign's offset from it. The offset limits depend on the goal's type, as the sign
// stands below a BeamLZ but above a Window8 or TaxiBase.
TEST_P(Stage3Level, GoalAndExitSign) {
  const Header& h = GetParam();
  // A TaxiBase goal stands in fg, the other two goal types in mg. Looking in the wrong layer would
  // find nothing, since the layer digit is part of the key.
  const LayerGroup& goalLayer = h.goal == T::TaxiBase ? *rec->fg : *rec->mg;
  auto* goal = goalLayer.find(h.goalKey);
  // Must be fatal: the next lines dereference the pointer.
  ASSERT_NE(goal, nullptr);
  EXPECT_TRUE(placedOf(*goal)->is(h.goal));
  // Exact comparison is fine here, because the coordinates in the table are whole or half numbers,
  // which a double holds without rounding.
  EXPECT_EQ(goal->x(), h.goalX);
  EXPECT_EQ(goal->y(), h.goalY);
  int goals = 0;
  // Each placement adds at most one, because the || chain gives a single bool. All three goal
  // types are counted in every level, so a leftover goal of another type is caught too, not just a
  // second one of the row's own type.
  for (auto* p : typedOnes()) goals += p->is(T::BeamLZ) || p->is(T::Window8) || p->is(T::TaxiBase);
  EXPECT_EQ(goals, 1);

  // The sign: the last bg placement, the only one of its kind, standing by the goal.
  auto* sign = rec->bg->find("objects300");
  ASSERT_NE(sign, nullptr);
  EXPECT_EQ(placedOf(*sign)->image, "Sprites/Exit.png");
  // Index 00 belongs to the last placement of the countdown, so the key objects300 and the last
  // child have to be the same object. Adding a bg decoration after the sign would give it that key
  // and break this.
  EXPECT_EQ(rec->bg->child(rec->bg->numChildren() - 1), sign);
  // Counted by image and not by key, so that a second sign under another key is noticed.
  int signs = 0;
  for (auto* p : all(LayerId::Bg)) signs += p->image == "Sprites/Exit.png";
  EXPECT_EQ(signs, 1);
  // Both offsets are positive when the sign is to the left of the goal and lower than it. In 25
  // the goal is at (1459, 1619) and the sign at (1393, 1739.5), which gives left = 66 and below =
  // 120.5. A negative below means the sign stands above the goal, so the branches for those goals
  // negate it.
  const double left = h.goalX - sign->x(), below = sign->y() - h.goalY;
  if (h.goal == T::BeamLZ) {
    // The limits are the extremes of levels 25 to 29, both ends included. Level 26 gives the
    // smallest left, 1374 - 1324 = 50, and 25 the largest, 66; 28 gives the smallest below, 1514.5
    // - 1409 = 105.5, and 25 the largest, 120.5. There is no slack, so moving the sign further out
    // in one of these levels needs new limits.
    EXPECT_GE(left, 50);
    EXPECT_LE(left, 66);
    EXPECT_GE(below, 105.5);
    EXPECT_LE(below, 120.5);
  } else if (h.goal == T::Window8) {
    // Height above the window: 1316.5 - 1220.5 = 96 in level 32 and 1521.5 - 1414.5 = 107 in level
    // 30 are the two ends.
    EXPECT_GE(-below, 96);
    EXPECT_LE(-below, 107);
    // In 30 the sign is clearly to one side of the window, 345.5 - 300 = 45.5, while the other
    // window levels have it nearly centred. A shared limit wide enough for 30 would say nothing
    // useful about the rest.
    if (h.n == 30) {
      EXPECT_EQ(left, 45.5);
    } else {
      // The absolute value is needed because the sign may be on either side: in 32 it is 4.5 to
      // the left, in 34 it is 0.5 to the right, where left is -0.5.
      EXPECT_LE(std::fabs(left), 4.5);
    }
  } else {
    // The taxi goal of 36: 1357.5 - 1209.5 = 148. The sideways offset is not judged here; the
    // Exit.png row for 36 in regions() holds x at 1192.
    EXPECT_EQ(-below, 148);
  }
}

// Splits the fg layer into the indexes of the coins and the indexes of what must follow them, then
// compares the two. The layer order is what counts here; positions on the map play no part.
TEST_P(Stage3Level, CoinsComeBeforeTheFog) {
  const auto fg = all(LayerId::Fg);
  // Both lists fill in ascending order because the layer is walked once from the front. That is
  // why the last coin alone can stand for all of them at the end. An fg object that belongs to
  // neither list, such as the SatDish2 pieces of 29, is passed over and may stand before or
  // between the coins.
  std::vector<size_t> coins, cover;
  for (size_t i = 0; i < fg.size(); ++i) {
    if (fg[i]->is(T::CatCoin))
      coins.push_back(i);
    else if (isFog(*fg[i]->type) || fg[i]->is(T::Bush1) || fg[i]->is(T::TaxiBase) || fg[i]->is(T::TaxiMain))
      cover.push_back(i);
  }
  // Fatal, because coins.back() on an empty vector would be undefined.
  ASSERT_EQ(coins.size(), 3u);
  if (GetParam().n == 29) {
    // In 29 two SatDish2 pieces take fg positions 1 and 2, so the second and third coins move to 3
    // and 4. Elsewhere the coins are the first three placements.
    EXPECT_EQ(coins, (std::vector<size_t>{0, 3, 4}));
  } else {
    EXPECT_EQ(coins, (std::vector<size_t>{0, 1, 2}));
  }
  for (size_t c : cover) EXPECT_GT(c, coins.back());
}

// Bodies, fields and the movable pass: fog and bushes have no body, every other typed object a
// static one; each extra field only on the types it means something to.
TEST_P(Stage3Level, BodiesAndFields) {
  // Walks the typed objects of the level, and for each one checks body, body type and the
  // remembered start position. Bg decorations have no type and do not come up here.
  for (auto* p : typedOnes()) {
    // A null body means there is no body type to check, and the object goes straight on to the
    // start position check below.
    if (const b2Body* body = expectBodyAndFieldsOfItsType(*p)) {
      EXPECT_EQ(body->GetType(), b2_staticBody) << p->key;
    }
    // Objects whose start position is recorded: landing beams and window washing platforms in mg.
    // The Window8 and TaxiBase goals are not among them, so in levels 31 to 36, which have no
    // platforms either, no object may carry one.
    const bool movable = p->layer == LayerId::Mg && (p->is(T::BeamLZ) || p->is(T::WindowWash));
    // Checked in both directions: a movable object without a start fails, and so does a fixed
    // object that has one.
    EXPECT_EQ(p->xStart.has_value(), movable) << p->key;
    if (movable) {
      // In a level that has just been built nothing has moved yet, so the stored start equals the
      // current position. Running a simulation step before this could make the two differ.
      EXPECT_EQ(*p->xStart, p->object->x());
      EXPECT_EQ(*p->yStart, p->object->y());
    }
  }
  expectVentsLeadToTheExitBeforeThem(*rec);
}

// The cat drops straight onto its start perch: a lamp 5 above its surface (25), a beam plank
// 22.5 to 33.5 below (26 to 30), a ledge 34 to 44 below (31 on).
TEST_P(Stage3Level, CatStartsOnItsPerch) {
  // Searches for the nearest surface under the cat and then checks what it is and how far down.
  // Looking by position and not by key lets the perch change its place in the table, while an
  // object slipped in between cat and perch is found first and fails the check.
  const Header& h = GetParam();
  PlacedObject* perch = nullptr;
  // A starting distance larger than any drop in these levels, so the first surface that qualifies
  // replaces it.
  double best = 1e9;
  for (auto* p : all(LayerId::Mg)) {
    if (!(p->is(T::Light) || p->is(T::Beam) || p->is(T::Ledge))) continue;
    // Height of the surface the cat lands on, from the object's centre: 52 above it for a lamp, 8
    // above it for a ledge, but 175 below it for a beam, whose plank is low in the picture. For 25
    // the lamp at y 415.5 has its surface at 363.5, and the cat starts at 343.5, so the drop is
    // 20.
    const double top = p->is(T::Light)  ? p->object->y() - 52
                       : p->is(T::Beam) ? p->object->y() + 175
                                        : p->object->y() - 8;
    // Half the width the cat can land on. A beam uses a fixed 100 to either side in place of its
    // object's width. In 26 the cat at x 183 is 71 from the beam at 112 and so counts as over it.
    const double halfW = p->is(T::Beam) ? 100 : p->object->width() / 2;
    // Skips a surface that is not under the cat's x, one that is higher than the cat, and one no
    // nearer than the best so far. With two at the same height the earlier in the layer stays.
    if (std::fabs(p->object->x() - h.catX) > halfW || top < h.catY || top - h.catY >= best) continue;
    best = top - h.catY;
    perch = p;
  }
  // Fatal, since the branches below read the perch's type. It fails when none of the three kinds
  // lies under the start point.
  ASSERT_NE(perch, nullptr);
  if (h.n == 25) {
    EXPECT_TRUE(perch->is(T::Light));
    EXPECT_EQ(best, 20);
  } else if (h.n <= 30) {
    EXPECT_TRUE(perch->is(T::Beam));
    // The ends come from two levels: in 30 the plank is at -30 + 175 = 145 and the cat at 122.5, a
    // drop of 22.5; in 26 it is 128 + 175 = 303 against 269.5, a drop of 33.5.
    EXPECT_GE(best, 22.5);
    EXPECT_LE(best, 33.5);
  } else {
    EXPECT_TRUE(perch->is(T::Ledge));
    // Adding 8 turns the drop to the ledge's top back into the distance to its centre, which is
    // what the limits are stated in. Level 36 gives 576.5 - 542.5 = 34 and level 31 gives 715.5 -
    // 671.5 = 44.
    EXPECT_GE(best + 8, 34);
    EXPECT_LE(best + 8, 44);
  }
}

TEST_P(Stage3Level, SheetsKeptAreThoseOfThePlacedTypes) {
  // A set, because a type placed many times still needs its sheet once. It is filled from the
  // built level and not from the row, so the expectation follows what was really placed.
  std::set<T> placedTypes;
  for (auto* p : typedOnes()) placedTypes.insert(*p->type);
  expectSheetsKept(*kit, placedTypes);
}

// Builds the same level a second time from the same kit while the first is still there, then takes
// both down and looks at what the kit still holds.
TEST_P(Stage3Level, EachBuildIsNewAndCleansUp) {
  auto again = kit->levels(GetParam().n);
  ASSERT_TRUE(again);
  // Both levels are alive at this point, so different addresses prove two objects. After a release
  // the comparison would mean nothing, since memory can be used again.
  EXPECT_NE(again.get(), rec.get());
  // A second build that added its placements to the first one's layers, or found them already used
  // up, would show a different count.
  EXPECT_EQ(placed(*again->mg).size(), all(LayerId::Mg).size());
  // Each level is removed first and its pointer released afterwards, as removeSelf needs a live
  // object. The kit is cleaned last, when neither level is left.
  again->removeSelf();
  again.reset();
  rec->removeSelf();
  rec.reset();
  kit->cleanLevel();
  // The presets and the cat belong to the kit and not to a level object, so they are checked on
  // the kit after cleanLevel().
  EXPECT_FALSE(kit->hasPresets());
  EXPECT_EQ(kit->cat(), nullptr);
}

// Ties the rows to the cases above. Without it the TEST_P bodies would have no parameters to run
// with. levelName builds the readable part of each test's name from its row.
INSTANTIATE_TEST_SUITE_P(Towers, Stage3Level, ::testing::ValuesIn(headers()), levelName<Header>);

// The placements play depends on, by key, with the fields they carry.
const std::vector<Telling>& tellings() {
  using L = LayerId;
  // Each row starts with level, layer, key, type, image, x and y. Typed objects leave the image
  // empty; bg decorations give {} for the type and are known by image. After the position come
  // optional values, with {} for one not stated: a gust's power, a platform's fall height, a value
  // used here by gutters, and a pair used by VentIn. So {}, 400 is a platform with a fall height
  // of 400 and no power.
  static const std::vector<Telling> t = {
      {25, L::Mg, "objects257", T::Light, "", 336.5, 415.5},
      {25, L::Mg, "objects223", T::WindGustRight, "", 343, 432.5},
      {25, L::Mg, "objects207", T::SatDish, "", 1340.5, 1415.5},
      {25, L::Fg, "objects002", T::CatCoin, "", 1264.5, 1353},
      {25, L::Bg, "objects325", {}, "Sprites/Glass.png", 352, 2015},
      {25, L::Bg, "objects326", {}, "Sprites/Glass.png", 1257, 1796},
      {25, L::Bg, "objects301", {}, "Sprites/Crane.png", 1495, 1314},
      {25, L::Bg, "objects308", {}, "Sprites/Top.png", 353.5, 365.5},
      {26, L::Mg, "objects257", T::Beam, "", 112, 128},
      {26, L::Mg, "objects228", T::WindGustRight, "", 586, 70.5, 1.5},
      {26, L::Mg, "objects220", T::WindGustRight, "", 331, 307.5, 2.3},
      {26, L::Mg, "objects248", T::Light, "", 936.5, 1620.5},
      {26, L::Mg, "objects201", T::SatDish2, "", 1131, 1683.5},
      {26, L::Fg, "objects000", T::Fog1, "", 303.5, 20.5},
      {26, L::Bg, "objects309", {}, "Sprites/Glass.png", 303, -110},
      {27, L::Mg, "objects232", T::WindowWash, "", 682, 131, {}, 400},
      {27, L::Mg, "objects214", T::WindowWash, "", 286, 1426, {}, -475},
      {27, L::Mg, "objects213", T::WindowWash, "", 286, 135, {}, 300},
      {27, L::Mg, "objects229", T::WindGustRight, "", 682, 1432.5, 1.5},
      {27, L::Mg, "objects217", T::WindGustLeft, "", 831, 1308.5, 1.3},
      {27, L::Mg, "objects212", T::WindGustLeft, "", 1329, 739.5, 2},
      {27, L::Mg, "objects203", T::Electricity, "", 1058.5, 655},
      {27, L::Fg, "objects004", T::Fog2, "", 1436.5, -0.5},
      {27, L::Fg, "objects003", T::Fog2, "", 1436.5, -0.5},
      {27, L::Bg, "objects313", {}, "Sprites/Rope.png", 327, 1606},
      {27, L::Bg, "objects312", {}, "Sprites/Rope.png", 639, 28},
      {28, L::Mg, "objects210", T::WindowWash, "", 299, 1017},
      {28, L::Mg, "objects209", T::WindowWash, "", 868, 50, {}, 570},
      {28, L::Mg, "objects225", T::WindowWash, "", 868, 1296, {}, -600},
      {28, L::Mg, "objects204", T::WindowWash, "", 1590, 146, {}, 600},
      {28, L::Mg, "objects220", T::Beam, "", 302, 128},
      {28, L::Bg, "objects3106", {}, "Sprites/Glass.png", 302, 1634},
      {28, L::Bg, "objects3100", {}, "Sprites/Glass.png", 603, 1416},
      {28, L::Bg, "objects310", {}, "Sprites/Rope.png", 256, 1838},
      {28, L::Bg, "objects316", {}, "Sprites/Rope.png", 1547, 20},
      {28, L::Bg, "objects301", {}, "Sprites/Rope.png", 1417, 1861},
      {29, L::Fg, "objects010", T::SatDish2, "", 162, 750.5},
      {29, L::Mg, "objects218", T::WindGustLeft, "", 1521, 321.5},
      {29, L::Mg, "objects217", T::WindGustLeft, "", 1521, 321.5},
      {29, L::Mg, "objects220", T::Light, "", 1370.5, 1634.5},
      {29, L::Mg, "objects240", T::Light, "", 1337.5, 489.5},
      {29, L::Bg, "objects344", {}, "Sprites/Glass.png", 302, 1634},
      {30, L::Mg, "objects269", T::Beam, "", 1724, -30},
      {30, L::Mg, "objects200", T::WindowWash, "", 304, 288, {}, 400},
      {30, L::Mg, "objects214", T::Ledge, "", 347, 1597.5},
      {30, L::Mg, "objects249", T::Ivy, "", 937, 762.5},
      {30, L::Mg, "objects248", T::Ivy, "", 937, 762.5},
      {30, L::Mg, "objects225", T::WireAcross, "", 564.5, 1166},
      {30, L::Mg, "objects222", T::WireAcross, "", 564.5, 1166},
      {30, L::Fg, "objects000", T::Bush1, "", 457, 705.5},
      {30, L::Bg, "objects376", {}, "Sprites/Brick2.png", 300, 1871.5},
      {30, L::Bg, "objects332", {}, "Sprites/Glass.png", 1507, 108},
      {30, L::Bg, "objects322", {}, "Sprites/Window7.png", 456.5, 662.5},
      {31, L::Mg, "objects260", T::Ledge, "", 934, 715.5},
      {31, L::Mg, "objects229", T::Ledge, "", 1508, 1390.5},
      {31, L::Mg, "objects204", T::VentIn, "", 964.5, 1337, {}, {}, {}, 284, 360.5},
      {31, L::Mg, "objects202", T::VentIn, "", 1107.5, 643, {}, {}, {}, 316, 955.5},
      {31, L::Mg, "objects200", T::VentIn, "", 1579.5, 481, {}, {}, {}, 405, 94.5},
      {31, L::Mg, "objects220", T::Window4, "", 1294.5, 979.5},
      {31, L::Bg, "objects301", {}, "Sprites/Window7.png", 540.5, -0.5},
      {31, L::Bg, "objects346", {}, "Sprites/Brick2.png", 303, 100.5},
      {31, L::Bg, "objects347", {}, "Sprites/Brick2.png", 1508, 1426.5},
      {32, L::Mg, "objects260", T::Ledge, "", 1605, 650.5},
      {32, L::Mg, "objects255", T::GutterLg, "", 176.5, 962.5, {}, {}, 90},
      {32, L::Mg, "objects253", T::GutterMed, "", 196, 1219, {}, {}, 60},
      {32, L::Mg, "objects252", T::GutterMed, "", 251.5, 1275.5, {}, {}, 30},
      {32, L::Mg, "objects251", T::GutterMed, "", 326, 1294.5},
      {32, L::Mg, "objects209", T::VentIn, "", 739.5, 263, {}, {}, {}, 997, 615.5},
      {32, L::Mg, "objects205", T::VentIn, "", 1438.5, 165, {}, {}, {}, 1523, 298.5},
      {32, L::Mg, "objects241", T::Ledge, "", 1510, 1392.5},
      {32, L::Fg, "objects014", T::CatCoin, "", 1522.5, 342},
      {32, L::Bg, "objects324", {}, "Sprites/Brick2.png", 1508, 100.5},
      {32, L::Bg, "objects307", {}, "Sprites/Brick2.png", 1508, 542.5},
      {32, L::Bg, "objects306", {}, "Sprites/Window7.png", 1605.5, 574.5},
      {33, L::Mg, "objects203", T::Ledge, "", 238, 401.5},
      {33, L::Mg, "objects241", T::Ledge, "", 599, 1097.5},
      {33, L::Mg, "objects243", T::VentIn, "", 1260.5, 1501, {}, {}, {}, 841, 891.5},
      {33, L::Mg, "objects236", T::VentIn, "", 1143.5, 122, {}, {}, {}, 1128, 997.5},
      {33, L::Mg, "objects234", T::VentIn, "", 236.5, 546, {}, {}, {}, 221, 1378.5},
      {33, L::Mg, "objects232", T::VentIn, "", 764.5, 474, {}, {}, {}, 238, 210.5},
      {33, L::Mg, "objects231", T::WindGustLeft, "", 1032, 1145.5, 3},
      {33, L::Mg, "objects219", T::WindGustRight, "", 298, 1511.5, 2},
      {33, L::Mg, "objects238", T::WindGustLeft, "", 906, 38.5},
      {33, L::Mg, "objects230", T::GutterMed, "", 440.5, 1041, {}, {}, 90},
      {33, L::Mg, "objects227", T::GutterMed, "", 593, 1193.5},
      {33, L::Mg, "objects222", T::GutterMed, "", 594, 886.5, {}, {}, -180},
      {33, L::Mg, "objects220", T::GutterMed, "", 517, 908.5, {}, {}, 150},
      {33, L::Mg, "objects216", T::GutterLg, "", 719.5, 1563},
      {33, L::Mg, "objects212", T::GutterMed, "", 1046, 1457, {}, {}, -40},
      {33, L::Mg, "objects211", T::GutterMed, "", 1243, 1287.5, {}, {}, -60},
      {33, L::Mg, "objects208", T::GutterMed, "", 1303.5, 1064, {}, {}, -90},
      {33, L::Mg, "objects224", T::Awning1, "", 710, 1381},
      {33, L::Mg, "objects200", T::SatDish, "", 484.5, 390.5},
      {33, L::Fg, "objects004", T::CatCoin, "", 709.5, 1038},
      {33, L::Fg, "objects000", T::Fog1, "", 286.5, 16.5},
      {33, L::Bg, "objects338", {}, "Sprites/Window7.png", 238.5, 325.5},
      {33, L::Bg, "objects386", {}, "Sprites/Brick2.png", 306, 1651.5},
      {33, L::Bg, "objects351", {}, "Sprites/Brick2.png", 1207, -555.5},
      {33, L::Bg, "objects346", {}, "Sprites/Brick2.png", 1208, 1872.5},
      {34, L::Mg, "objects275", T::Ledge, "", 940, 190.5},
      {34, L::Mg, "objects237", T::Ledge, "", 1586, 1234.5},
      {34, L::Mg, "objects251", T::Ledge, "", 574, 975.5},
      {34, L::Mg, "objects299", T::SatDish2, "", 197, 663.5},
      {34, L::Mg, "objects290", T::SatDish, "", 544.5, 1399.5},
      {34, L::Mg, "objects288", T::Ivy, "", 572, 1164.5},
      {34, L::Mg, "objects280", T::Window4, "", 1113.5, 1160.5},
      {34, L::Mg, "objects283", T::Window4, "", 397.5, 625.5},
      {34, L::Mg, "objects225", T::Awning1, "", 396, 574},
      {34, L::Mg, "objects235", T::WindGustLeft, "", 1765, 876.5},
      {34, L::Mg, "objects231", T::WindGustRight, "", 88, 759.5},
      {34, L::Fg, "objects003", T::CatCoin, "", 1582.5, 145},
      {34, L::Fg, "objects000", T::Bush1, "", 1284, 937.5},
      {34, L::Bg, "objects341", {}, "Sprites/Window7.png", 939.5, 114.5},
      {34, L::Bg, "objects301", {}, "Sprites/Window7.png", 1118.5, 1440.5},
      {34, L::Bg, "objects385", {}, "Sprites/Brick2.png", 302, 1426.5},
      {34, L::Bg, "objects346", {}, "Sprites/Brick2.png", 1508, 542.5},
      {35, L::Mg, "objects2100", T::Ledge, "", 1583, 192.5},
      {35, L::Mg, "objects264", T::Ledge, "", 1579, 1271.5},
      {35, L::Mg, "objects299", T::WireAcross, "", 1577.5, 227},
      {35, L::Mg, "objects225", T::ElecArcUpDown, "", 1480.5, 1197},
      {35, L::Mg, "objects210", T::GutterLg, "", 336, 192.5, {}, {}, 90},
      {35, L::Mg, "objects208", T::VentIn, "", 1566.5, 496, {}, {}, {}, 482, 108.5},
      {35, L::Mg, "objects206", T::VentIn, "", 1236.5, 1058, {}, {}, {}, 316, 908.5},
      {35, L::Mg, "objects204", T::VentIn, "", 228.5, 785, {}, {}, {}, 1566, 324.5},
      {35, L::Mg, "objects202", T::VentIn, "", 315.5, 1185, {}, {}, {}, 1380, 1066.5},
      {35, L::Mg, "objects227", T::WindGustRight, "", -13, 681.5},
      {35, L::Mg, "objects201", T::TransBox, "", 714, 977},
      {35, L::Mg, "objects200", T::WireUp, "", 749, 905.5},
      {35, L::Fg, "objects002", T::CatCoin, "", 692.5, 784},
      {35, L::Bg, "objects327", {}, "Sprites/Window7.png", 1582.5, 115.5},
      {35, L::Bg, "objects301", {}, "Sprites/Window7.png", 1584.5, 1450.5},
      {35, L::Bg, "objects372", {}, "Sprites/Brick2.png", 302, 321.5},
      {36, L::Fg, "objects001", T::TaxiMain, "", 1186, 1315},
      {36, L::Fg, "objects000", T::Bush1, "", 1395, 346.5},
      {36, L::Mg, "objects238", T::Ledge, "", 755, 576.5},
      {36, L::Mg, "objects258", T::Ground, "", -286, 1480},
      {36, L::Mg, "objects225", T::VentIn, "", 1391.5, 105, {}, {}, {}, 1902, 1159.5},
      {36, L::Mg, "objects222", T::VentIn, "", 837.5, 164, {}, {}, {}, 339, 746.5},
      {36, L::Mg, "objects263", T::SecurityCamera, "", 154.5, 1175},
      {36, L::Mg, "objects224", T::SecurityCamera, "", 154.5, 1105},
      {36, L::Mg, "objects212", T::WindGustRight, "", 477, 273.5},
      {36, L::Mg, "objects200", T::WireUp, "", 524, 1247.5},
      {36, L::Bg, "objects3101", {}, "Sprites/BackgroundLowRise.png", 1647, 970},
      {36, L::Bg, "objects362", {}, "Sprites/Brick2.png", 1808, -79.5},
      {36, L::Bg, "objects315", {}, "Sprites/Window7.png", 259.5, 755.5},
      {36, L::Bg, "objects314", {}, "Sprites/Window7.png", 259.5, 755.5},
      {36, L::Bg, "objects307", {}, "Sprites/Window7.png", 421.5, 755.5},
      {36, L::Bg, "objects301", {}, "Sprites/Cat2LZ.png", 1162, 1308.5},
  };
  return t;
}

// Fixture for the checks that are not tied to one row. These cases build the levels they need
// themselves, several in turn in one test, and therefore also have to take each one down before
// the next.
class Stage3Telling : public LevelTables {};

// Pins chosen placements exactly by key, where the region check further down merely bounds a
// group. Because keys count down, inserting an object into a layer shifts the keys of those before
// it, and their rows here need the new numbers even though nothing moved.
TEST_F(Stage3Telling, PlacementsCarryTheirPositionsAndFields) { expectTellings(tellings()); }

// Where each group of a level may stand: the smallest and largest centres of the group, by layer
// and type (or image, in bg). The free placements of the level designer stay inside them.
struct Region {
  // Level, layer and what together are the lookup key. They should be unique in the table, as the
  // search takes the first row that matches and a second one would have no effect.
  int n;
  LayerId layer;
  const char* what;  // type, or the image of a bg decoration
  // Limits for the object's centre, both ends included. A group with a single placement has equal
  // ends, which fixes it exactly: the BeamLZ of 25 has x 1459 to 1459 and y 1619 to 1619.
  double xMin, xMax, yMin, yMax;
};

// The table is shared by reference, and the search below depends on that: it takes begin() and
// end() from separate calls, which must refer to the same vector.
const std::vector<Region>& regions() {
  using L = LayerId;
  // Limits may lie outside the level's size, as decorations and some objects reach over the edge:
  // Glass.png in 26 runs from y -110 to 1850, while YMax is 1675. A new type or image in a level
  // needs a row here before the region test passes, even if it is placed once.
  static const std::vector<Region> r = {
      {25, L::Fg, "CatCoin", 202.5, 1264.5, 744, 1353},
      {25, L::Mg, "BeamLZ", 1459, 1459, 1619, 1619},
      {25, L::Mg, "Light", 206.5, 1307.5, 415.5, 1751.5},
      {25, L::Mg, "Ivy", 711, 1101, 650.5, 1161.5},
      {25, L::Mg, "WindGustRight", 288, 1195, 432.5, 1779.5},
      {25, L::Mg, "WindGustLeft", 647, 1447, 505.5, 1383.5},
      {25, L::Mg, "SatDish2", 210, 1270, 741.5, 1830.5},
      {25, L::Mg, "SatDish", 309.5, 1340.5, 708.5, 1588.5},
      {25, L::Bg, "Sprites/Bush1.png", 733, 1167, 547.5, 983.5},
      {25, L::Bg, "Sprites/Bush2.png", 549, 549, 513.5, 513.5},
      {25, L::Bg, "Sprites/Bush3.png", 617.5, 861.5, 536.5, 754.5},
      {25, L::Bg, "Sprites/Flower2.png", 536.5, 778.5, 551, 554},
      {25, L::Bg, "Sprites/Flower.png", 720.5, 753.5, 553, 553},
      {25, L::Bg, "Sprites/Fence2.png", 549, 1155, 517.5, 953.5},
      {25, L::Bg, "Sprites/Glass.png", 352, 1257, 488, 2015},
      {25, L::Bg, "Sprites/Top.png", 350.5, 1258.5, 365.5, 1019.5},
      {25, L::Bg, "Sprites/Crane.png", 1495, 1495, 1314, 1314},
      {25, L::Bg, "Sprites/Exit.png", 1393, 1393, 1739.5, 1739.5},
      {26, L::Fg, "CatCoin", 338.5, 1310.5, 190, 1532},
      {26, L::Fg, "Fog1", 303.5, 407.5, 20.5, 1608.5},
      {26, L::Fg, "Fog2", 730.5, 824.5, 715.5, 777.5},
      {26, L::Mg, "Beam", 112, 112, 128, 128},
      {26, L::Mg, "BeamLZ", 1374, 1374, 1415, 1415},
      {26, L::Mg, "Light", 158.5, 1329.5, 270.5, 1620.5},
      {26, L::Mg, "SatDish", 220.5, 1052.5, 494.5, 1294.5},
      {26, L::Mg, "WindGustRight", 282, 995, 70.5, 1440.5},
      {26, L::Mg, "WindGustLeft", 755, 1330, 505.5, 1377.5},
      {26, L::Mg, "SatDish2", 160, 1170, 347.5, 1683.5},
      {26, L::Bg, "Sprites/Glass.png", 303, 1209, -110, 1850},
      {26, L::Bg, "Sprites/Crane.png", 1409, 1409, 1200, 1200},
      {26, L::Bg, "Sprites/Exit.png", 1324, 1324, 1522.5, 1522.5},
      {27, L::Fg, "CatCoin", 285.5, 1051.5, 194, 1152},
      {27, L::Fg, "Fog2", 862.5, 1436.5, -0.5, 501.5},
      {27, L::Fg, "Fog1", 127.5, 1201.5, 269.5, 1634.5},
      {27, L::Mg, "Beam", 919, 919, 81, 81},
      {27, L::Mg, "BeamLZ", 1590, 1590, 1403, 1403},
      {27, L::Mg, "WindowWash", 286, 682, 131, 1426},
      {27, L::Mg, "SatDish", 533.5, 765.5, 651.5, 733.5},
      {27, L::Mg, "WindGustRight", 174, 1490, 382.5, 1432.5},
      {27, L::Mg, "Light", 165.5, 1469.5, 269.5, 1578.5},
      {27, L::Mg, "SatDish2", 426, 1280, 200.5, 1520.5},
      {27, L::Mg, "WindGustLeft", 831, 1661, 506.5, 1308.5},
      {27, L::Mg, "WireUp", 1057, 1058, 651.5, 858.5},
      {27, L::Mg, "Electricity", 1055.5, 1058.5, 655, 872},
      {27, L::Bg, "Sprites/Glass.png", 302, 1509, -111, 1849},
      {27, L::Bg, "Sprites/Crane.png", 1625, 1625, 1202, 1202},
      {27, L::Bg, "Sprites/Rope.png", 243, 723, 28, 1606},
      {27, L::Bg, "Sprites/Exit.png", 1533, 1533, 1511.5, 1511.5},
      {28, L::Fg, "CatCoin", 298.5, 1000.5, 297, 1440},
      {28, L::Fg, "Fog2", -15.5, 1475.5, -2.5, 1598.5},
      {28, L::Mg, "WindowWash", 299, 1590, 50, 1403},
      {28, L::Mg, "SatDish2", 433, 1058, 419.5, 1088.5},
      {28, L::Mg, "Beam", 302, 302, 128, 128},
      {28, L::Mg, "BeamLZ", 1590, 1590, 1409, 1409},
      {28, L::Mg, "SatDish", 450.5, 1000.5, 211.5, 1585.5},
      {28, L::Bg, "Sprites/Glass.png", 302, 1509, -109, 1851},
      {28, L::Bg, "Sprites/Crane.png", 1625, 1625, 1202, 1202},
      {28, L::Bg, "Sprites/Rope.png", 256, 1631, 20, 1861},
      {28, L::Bg, "Sprites/Exit.png", 1535, 1535, 1514.5, 1514.5},
      {29, L::Fg, "CatCoin", 599.5, 1358.5, 284, 828},
      {29, L::Fg, "SatDish2", 162, 756, 750.5, 1168.5},
      {29, L::Fg, "Fog2", 356.5, 1682.5, 337.5, 1515.5},
      {29, L::Fg, "Fog1", 188.5, 302.5, 66.5, 1535.5},
      {29, L::Fg, "Fog3", 222.5, 222.5, 989.5, 989.5},
      {29, L::Mg, "Beam", 1510, 1510, -33, -33},
      {29, L::Mg, "BeamLZ", 1590, 1590, 1403, 1403},
      {29, L::Mg, "Light", 162.5, 1433.5, 373.5, 1634.5},
      {29, L::Mg, "SatDish", 1046.5, 1167.5, 828.5, 989.5},
      {29, L::Mg, "WindGustLeft", 475, 1521, 127.5, 1050.5},
      {29, L::Mg, "WindGustRight", 150, 1177, 396.5, 1491.5},
      {29, L::Bg, "Sprites/Glass.png", 302, 1509, -111, 1849},
      {29, L::Bg, "Sprites/Crane.png", 1625, 1625, 1190, 1190},
      {29, L::Bg, "Sprites/Exit.png", 1533, 1533, 1515.5, 1515.5},
      {30, L::Fg, "CatCoin", 300.5, 1357.5, 667, 1490},
      {30, L::Fg, "Fog3", 836.5, 1419.5, 1606.5, 1642.5},
      {30, L::Fg, "Fog1", 62.5, 374.5, 85.5, 817.5},
      {30, L::Fg, "Fog2", 6.5, 1609.5, 641.5, 1365.5},
      {30, L::Fg, "Bush1", 457, 457, 705.5, 705.5},
      {30, L::Mg, "Window8", 345.5, 345.5, 1521.5, 1521.5},
      {30, L::Mg, "Beam", 1724, 1724, -30, -30},
      {30, L::Mg, "Light", 455.5, 1622.5, 163.5, 1606.5},
      {30, L::Mg, "Ledge", 300, 1609, 624.5, 1597.5},
      {30, L::Mg, "Window4", 300.5, 1609.5, 548.5, 1406.5},
      {30, L::Mg, "SatDish2", 360, 1243, 423.5, 1414.5},
      {30, L::Mg, "SatDish", 438.5, 1321.5, 532.5, 1258.5},
      {30, L::Mg, "WireUp", 1357, 1359, 628.5, 861.5},
      {30, L::Mg, "WindGustLeft", 737, 1598, 70.5, 1100.5},
      {30, L::Mg, "Ivy", 934, 937, 762.5, 1042.5},
      {30, L::Mg, "WireAcross", 474.5, 1563.5, 231, 1456},
      {30, L::Mg, "WindGustRight", 86, 1143, 193.5, 1328.5},
      {30, L::Mg, "WindowWash", 304, 304, 288, 288},
      {30, L::Bg, "Sprites/Brick2.png", 300, 1508, 325.5, 1871.5},
      {30, L::Bg, "Sprites/Glass.png", 300, 1507, -110, 980},
      {30, L::Bg, "Sprites/Window7.png", 216.5, 1600.5, 298.5, 1472.5},
      {30, L::Bg, "Sprites/Rope.png", 261, 345, 323, 663},
      {30, L::Bg, "Sprites/Exit.png", 300, 300, 1414.5, 1414.5},
      {31, L::Fg, "CatCoin", 262.5, 1436.5, 92, 739},
      {31, L::Fg, "Fog1", 250.5, 1288.5, -45.5, 1077.5},
      {31, L::Fg, "Fog2", 263.5, 1192.5, 787.5, 1470.5},
      {31, L::Fg, "Fog3", 1669.5, 1669.5, 487.5, 487.5},
      {31, L::Mg, "WireUp", 372, 820, 96.5, 508.5},
      {31, L::Mg, "Window8", 1508.5, 1508.5, 1316.5, 1316.5},
      {31, L::Mg, "Ledge", 249, 1508, 168.5, 1390.5},
      {31, L::Mg, "Ivy", 935, 935, 356.5, 496.5},
      {31, L::Mg, "Window4", 316.5, 1489.5, 184.5, 1195.5},
      {31, L::Mg, "SatDish2", 354, 1295, 175.5, 1035.5},
      {31, L::Mg, "SatDish", 526.5, 1630.5, 341.5, 686.5},
      {31, L::Mg, "Light", 404.5, 1599.5, 239.5, 1024.5},
      {31, L::Mg, "Awning1", 573, 730, 392, 512},
      {31, L::Mg, "ElecArcUpDown", 1025.5, 1418.5, 640, 1022},
      {31, L::Mg, "ElecArcLeftRight", 1102, 1280, 568.5, 900.5},
      {31, L::Mg, "WindGustRight", 509, 509, 1178.5, 1178.5},
      {31, L::Mg, "WireAcross", 709.5, 1406.5, 609, 1146},
      {31, L::Mg, "VentOut", 284, 405, 94.5, 955.5},
      {31, L::Mg, "VentIn", 964.5, 1579.5, 481, 1337},
      {31, L::Bg, "Sprites/Brick2.png", 302, 1508, -120.5, 1642.5},
      {31, L::Bg, "Sprites/Window7.png", 248.5, 1523.5, -0.5, 1354.5},
      {31, L::Bg, "Sprites/Exit.png", 1507, 1507, 1217.5, 1217.5},
      {32, L::Fg, "CatCoin", 539.5, 1522.5, 240, 1318},
      {32, L::Fg, "Fog1", 63.5, 763.5, -39.5, 1054.5},
      {32, L::Fg, "Fog2", -172.5, 1759.5, 1.5, 1466.5},
      {32, L::Mg, "Window8", 1508.5, 1508.5, 1316.5, 1316.5},
      {32, L::Mg, "Ledge", 219, 1605, 230.5, 1392.5},
      {32, L::Mg, "SatDish2", 178, 1210, 578.5, 1181.5},
      {32, L::Mg, "WindGustRight", 558, 652, 598.5, 1325.5},
      {32, L::Mg, "GutterLg", 176.5, 1293.5, 962.5, 1393},
      {32, L::Mg, "GutterMed", 196, 326, 1219, 1294.5},
      {32, L::Mg, "Light", 1214.5, 1516.5, 301.5, 1202.5},
      {32, L::Mg, "Ivy", 1602, 1605, 735.5, 1003.5},
      {32, L::Mg, "SatDish", 453.5, 1072.5, 441.5, 985.5},
      {32, L::Mg, "Window4", 539.5, 1309.5, 154.5, 753.5},
      {32, L::Mg, "ElecArcLeftRight", 1517, 1517, 376.5, 376.5},
      {32, L::Mg, "WireAcross", 245.5, 1571.5, 116, 340},
      {32, L::Mg, "ElecArcUpDown", 440.5, 1175.5, 216, 1325},
      {32, L::Mg, "VentOut", 353, 1523, 99.5, 615.5},
      {32, L::Mg, "VentIn", 739.5, 1438.5, 165, 764},
      {32, L::Mg, "WindGustLeft", 1342, 1364, 461.5, 615.5},
      {32, L::Mg, "WireUp", 1462, 1462, 293.5, 293.5},
      {32, L::Bg, "Sprites/Brick2.png", 302, 1508, -120.5, 1642.5},
      {32, L::Bg, "Sprites/Window7.png", 219.5, 1605.5, 80.5, 1250.5},
      {32, L::Bg, "Sprites/Exit.png", 1504, 1504, 1220.5, 1220.5},
      {33, L::Fg, "CatCoin", 687.5, 1278.5, 88, 1038},
      {33, L::Fg, "Fog1", 139.5, 1286.5, 16.5, 1139.5},
      {33, L::Mg, "Window8", 599.5, 599.5, 1021.5, 1021.5},
      {33, L::Mg, "VentOut", 221, 1128, 210.5, 1378.5},
      {33, L::Mg, "VentIn", 236.5, 1260.5, 122, 1501},
      {33, L::Mg, "Ledge", 238, 1280, 166.5, 1508.5},
      {33, L::Mg, "WindGustLeft", 906, 1032, 38.5, 1145.5},
      {33, L::Mg, "GutterMed", 440.5, 1303.5, 886.5, 1556},
      {33, L::Mg, "Awning1", 382, 710, 522, 1381},
      {33, L::Mg, "WindGustRight", 298, 527, 186.5, 1511.5},
      {33, L::Mg, "GutterLg", 430.5, 719.5, 1563, 1563},
      {33, L::Mg, "SatDish2", 436, 930, 302.5, 344.5},
      {33, L::Mg, "Light", 767.5, 767.5, 375.5, 375.5},
      {33, L::Mg, "SatDish", 484.5, 1013.5, 221.5, 390.5},
      {33, L::Bg, "Sprites/Brick2.png", 2, 1208, -555.5, 1872.5},
      {33, L::Bg, "Sprites/Window7.png", 236.5, 1283.5, 90.5, 1433.5},
      {33, L::Bg, "Sprites/Exit.png", 597, 597, 925.5, 925.5},
      {34, L::Fg, "CatCoin", 320.5, 1582.5, 145, 1183},
      {34, L::Fg, "Bush1", 398, 1284, 157.5, 1204.5},
      {34, L::Mg, "Window8", 1585.5, 1585.5, 1162.5, 1162.5},
      {34, L::Mg, "SatDish2", 167, 1355, 165.5, 933.5},
      {34, L::Mg, "SatDish", 544.5, 1349.5, 303.5, 1399.5},
      {34, L::Mg, "Ivy", 572, 572, 1061.5, 1164.5},
      {34, L::Mg, "Window4", 232.5, 1587.5, 113.5, 1160.5},
      {34, L::Mg, "Ledge", 233, 1586, 189.5, 1236.5},
      {34, L::Mg, "WindGustLeft", 1551, 1765, 772.5, 876.5},
      {34, L::Mg, "WindGustRight", 88, 1065, 759.5, 1084.5},
      {34, L::Mg, "Awning1", 396, 1449, 321, 1115},
      {34, L::Mg, "WireUp", 839, 1419, 115.5, 1154.5},
      {34, L::Mg, "WireAcross", 395.5, 1586.5, 206, 1001},
      {34, L::Mg, "ElecArcUpDown", 482.5, 1036.5, 379, 1163},
      {34, L::Mg, "ElecArcLeftRight", 927, 1587, 238.5, 749.5},
      {34, L::Bg, "Sprites/Brick2.png", 302, 1508, -119.5, 1643.5},
      {34, L::Bg, "Sprites/Window7.png", 234.5, 1586.5, 114.5, 1444.5},
      {34, L::Bg, "Sprites/Exit.png", 1586, 1586, 1060.5, 1060.5},
      {35, L::Fg, "CatCoin", 228.5, 1097.5, 144, 908},
      {35, L::Mg, "Window8", 1580.5, 1580.5, 1194.5, 1194.5},
      {35, L::Mg, "Ledge", 230, 1583, 192.5, 1271.5},
      {35, L::Mg, "Window4", 231.5, 1573.5, 116.5, 1195.5},
      {35, L::Mg, "WireAcross", 233.5, 1577.5, 227, 764},
      {35, L::Mg, "WireUp", 497, 1465, 53.5, 1301.5},
      {35, L::Mg, "SatDish2", 455, 1441, 422.5, 846.5},
      {35, L::Mg, "SatDish", 485.5, 1276.5, 372.5, 1331.5},
      {35, L::Mg, "ElecArcLeftRight", 229, 1176, 225.5, 1057.5},
      {35, L::Mg, "ElecArcUpDown", 640.5, 1480.5, 120, 1206},
      {35, L::Mg, "Light", 692.5, 879.5, 257.5, 867.5},
      {35, L::Mg, "WindGustRight", -13, 980, 380.5, 1103.5},
      {35, L::Mg, "WindGustLeft", 1796, 1796, 821.5, 821.5},
      {35, L::Mg, "Awning1", 395, 975, 343, 604},
      {35, L::Mg, "Ivy", 229, 229, 274.5, 274.5},
      {35, L::Mg, "GutterLg", 336, 336, 192.5, 192.5},
      {35, L::Mg, "VentOut", 316, 1566, 108.5, 1066.5},
      {35, L::Mg, "VentIn", 228.5, 1566.5, 496, 1185},
      {35, L::Mg, "TransBox", 714, 714, 977, 977},
      {35, L::Bg, "Sprites/Brick2.png", 302, 1508, -119.5, 1643.5},
      {35, L::Bg, "Sprites/Window7.png", 228.5, 1584.5, 114.5, 1450.5},
      {35, L::Bg, "Sprites/Exit.png", 1581, 1581, 1098.5, 1098.5},
      {36, L::Fg, "CatCoin", 589.5, 1903.5, 117, 924},
      {36, L::Fg, "TaxiBase", 1188.5, 1188.5, 1357.5, 1357.5},
      {36, L::Fg, "TaxiMain", 1186, 1186, 1315, 1315},
      {36, L::Fg, "Bush1", 1395, 1395, 346.5, 346.5},
      {36, L::Mg, "Ground", -286, 2091, 1480, 1480},
      {36, L::Mg, "Ivy", 1723, 1723, 899.5, 899.5},
      {36, L::Mg, "Light", 311.5, 1902.5, 226.5, 1277.5},
      {36, L::Mg, "SatDish", 1265.5, 1916.5, 241.5, 897.5},
      {36, L::Mg, "SatDish2", 194, 1522, 295.5, 1038.5},
      {36, L::Mg, "Ledge", 583, 1726, 158.5, 818.5},
      {36, L::Mg, "Sewer", 361.5, 1809.5, 1341, 1341},
      {36, L::Mg, "Awning1", 364, 1726, 440, 921},
      {36, L::Mg, "SecurityCamera", 154.5, 154.5, 1105, 1175},
      {36, L::Mg, "Window4", 581.5, 1722.5, 82.5, 494.5},
      {36, L::Mg, "WindGustRight", 477, 477, 273.5, 273.5},
      {36, L::Mg, "ElecArcLeftRight", 1718, 1722, 381.5, 1189.5},
      {36, L::Mg, "ElecArcUpDown", 524.5, 1783.5, 86, 1140},
      {36, L::Mg, "WireAcross", 1555.5, 1716.5, 176, 185},
      {36, L::Mg, "WireUp", 524, 524, 1029.5, 1247.5},
      {36, L::Bg, "Sprites/BackgroundLowRise.png", 187, 1647, 644, 970},
      {36, L::Bg, "Sprites/Brick2.png", 300, 1808, -79.5, 1244.5},
      {36, L::Bg, "Sprites/Top.png", 765.5, 1372.5, 695.5, 695.5},
      {36, L::Bg, "Sprites/Glass.png", 767, 1371, 811, 1248},
      {36, L::Bg, "Sprites/Door2.png", 1002, 1135, 1264, 1264},
      {36, L::Bg, "Sprites/908VK.png", 1069, 1069, 994.5, 994.5},
      {36, L::Bg, "Sprites/Window7.png", 194.5, 1874.5, 82.5, 1179.5},
      {36, L::Bg, "Sprites/Cat3LZ.png", 1184.5, 1184.5, 1308.5, 1308.5},
      {36, L::Bg, "Sprites/Cat2LZ.png", 1162, 1162, 1308.5, 1308.5},
      {36, L::Bg, "Sprites/Exit.png", 1192, 1192, 1209.5, 1209.5},
  };
  return r;
}

// The groups placed one by one in the level's own table, without a region.
bool placedByTellingOnly(int n, const PlacedObject& p) {
  // The vents of 36 have no row in regions(), and the region test would stop at the first one
  // without this exception. Vents of the other levels are not excepted and have their rows.
  return n == 36 && (p.is(T::VentIn) || p.is(T::VentOut));
}

// The group name used by both the region and the repeat check: the type's name if there is one,
// otherwise the image path. The strings in those tables must match toString() letter for letter,
// so renaming a type's text means changing the rows as well.
std::string whatOf(const PlacedObject& p) { return p.type ? std::string(toString(*p.type)) : p.image; }

// Takes every placement of the twelve levels and looks for the row of its group, then checks the
// centre against it. This limits where things stand and says nothing of how many there are; the
// counts are checked in HeaderCountsAndKeys.
TEST_F(Stage3Telling, EveryPlacementStandsInsideItsRegion) {
  for (int n = 25; n <= 36; ++n) {
    auto rec = build(n);
    ASSERT_TRUE(rec) << n;
    for (LayerId layer : {LayerId::Fg, LayerId::Mg, LayerId::Bg})
      for (auto* p : placed(rec->layer(layer))) {
        if (placedByTellingOnly(n, *p)) continue;
        // The coordinates in a failure message do not tell which object is meant, so the trace
        // adds level, layer, key and group. It lives for one pass of the inner loop and is
        // replaced for the next placement.
        SCOPED_TRACE("level " + std::to_string(n) + " " + toString(layer) + " " + p->key + " " + whatOf(*p));
        const auto it = std::find_if(regions().begin(), regions().end(), [&](const Region& g) {
          return g.n == n && g.layer == layer && whatOf(*p) == g.what;
        });
        // Fatal, because the lines below read through the iterator and end() must not be
        // dereferenced. It ends the whole test, so one missing row hides the results for later
        // placements and levels.
        ASSERT_NE(it, regions().end()) << "no region for this group";
        EXPECT_GE(p->object->x(), it->xMin);
        EXPECT_LE(p->object->x(), it->xMax);
        EXPECT_GE(p->object->y(), it->yMin);
        EXPECT_LE(p->object->y(), it->yMax);
      }
    // The level and the kit's data for it are cleared before the next number is built, so that
    // each pass starts from an empty kit.
    rec->removeSelf();
    kit->cleanLevel();
  }
}

// Two placements of one image at one spot in one layer come only where the level means them to:
// the fog pair over a corner of 27, the gusts of 29, the ivy and wires of 30, the windows of 36.
TEST_F(Stage3Telling, NoPlacementRepeatsButTheStatedPairs) {
  using Spot = std::tuple<int, LayerId, std::string, double, double>;
  // The pairs that may share a spot. The comparison is exact, so the numbers have to be those of
  // the level's table: a copy moved by half a unit is a different spot and no longer a pair.
  const std::set<Spot> stated = {
      {27, LayerId::Fg, "Fog2", 1436.5, -0.5},
      {29, LayerId::Mg, "WindGustLeft", 1521, 321.5},
      {30, LayerId::Mg, "Ivy", 937, 762.5},
      {30, LayerId::Mg, "WireAcross", 564.5, 1166},
      {36, LayerId::Bg, "Sprites/Window7.png", 259.5, 755.5},
      {36, LayerId::Bg, "Sprites/Window7.png", 421.5, 755.5},
  };
  // Counts placements per spot over all twelve levels. The level number is part of the key, so the
  // same image at the same place in two levels does not count as a repeat, nor does it across two
  // layers.
  std::map<Spot, int> seen;
  for (int n = 25; n <= 36; ++n) {
    auto rec = build(n);
    ASSERT_TRUE(rec) << n;
    for (LayerId layer : {LayerId::Fg, LayerId::Mg, LayerId::Bg})
      for (auto* p : placed(rec->layer(layer)))
        ++seen[{n, layer, whatOf(*p), p->object->x(), p->object->y()}];
    rec->removeSelf();
    kit->cleanLevel();
  }
  std::set<Spot> repeated;
  for (const auto& [spot, count] : seen) {
    // A spot used once is the normal case and is of no interest further on.
    if (count < 2) continue;
    repeated.insert(spot);
    // Exactly two, also for the stated spots: a third copy on top of a permitted pair would pass
    // the set comparison below, so it is caught here. Level 29 has the gusts objects218 and
    // objects217 at (1521, 321.5), which gives 2.
    EXPECT_EQ(count, 2) << "level " << std::get<0>(spot) << " " << std::get<2>(spot) << " at ("
                        << std::get<3>(spot) << ", " << std::get<4>(spot) << ")";
  }
  // The sets are compared in both directions in two loops, and not with one equality, so that the
  // message names the level and the spot at fault. This direction finds an accidental duplicate.
  for (const Spot& s : repeated)
    EXPECT_TRUE(stated.count(s)) << "level " << std::get<0>(s) << " repeats " << std::get<2>(s) << " at ("
                                 << std::get<3>(s) << ", " << std::get<4>(s) << ")";
  // The other direction: a stated pair that has lost one of its two, or had one moved away, fails
  // as well. The list therefore cannot keep entries that the levels no longer have.
  for (const Spot& s : stated)
    EXPECT_TRUE(repeated.count(s)) << "level " << std::get<0>(s) << " lost its pair of " << std::get<2>(s);
}

// Only the stated gusts push harder and only the stated platforms stay put.
TEST_F(Stage3Telling, PowerAndFallHeightOnlyWhereStated) {
  // Number of mg objects that carry a power. The map is also the list of levels to run, which is
  // why those with 0 are written out: leaving one out would leave it unchecked.
  const std::map<int, int> powered = {{25, 0}, {26, 2}, {27, 3}, {28, 0}, {29, 0}, {30, 0},
                                      {31, 0}, {32, 0}, {33, 2}, {34, 0}, {35, 0}, {36, 0}};
  // First the number of platforms, then the number of objects with a fall height. Level 28 has 16
  // and 13, so three of its platforms have none, objects210 among them. Levels not listed expect 0
  // of both.
  const std::map<int, std::pair<int, int>> platforms = {{27, {3, 3}}, {28, {16, 13}}, {30, {1, 1}}};
  for (auto [n, want] : powered) {
    auto rec = build(n);
    ASSERT_TRUE(rec) << n;
    int power = 0, wash = 0, falls = 0;
    for (const auto& e : rec->mg->entries()) {
      // Layer entries without a placement record have no fields to count.
      if (!e.record) continue;
      // Adds 1 when a power is present, whatever its value. The values themselves, such as 1.5 and
      // 2.3 in level 26, are compared through tellings().
      power += e.record->power.has_value();
      wash += e.record->is(T::WindowWash);
      // Counted on all mg objects and not on platforms alone, so a fall height given by mistake to
      // another type raises this number and fails.
      falls += e.record->fallHeight.has_value();
    }
    EXPECT_EQ(power, want) << n;
    const auto pl = platforms.count(n) ? platforms.at(n) : std::make_pair(0, 0);
    // Comparing the pair at once prints both numbers on a failure, which shows whether a platform
    // is missing or one has lost its fall height.
    EXPECT_EQ(std::make_pair(wash, falls), pl) << n;
    rec->removeSelf();
    kit->cleanLevel();
  }
}

// The softer awning over the chute of 33 differs from the other only in its bounce; the van
// waits on the street of 36 and off the top right of every other tower.
TEST_F(Stage3Telling, SofterAwningAndWhereTheVanWaits) {
  // Level 33 holds both awnings to compare: objects224 at (710, 1381) is the softer one,
  // objects202 the ordinary one.
  auto rec = build(33);
  ASSERT_TRUE(rec);
  // Gives the first fixture of the body behind a key. It checks with EXPECT and returns null when
  // the key is missing, because an ASSERT returns without a value and would not compile in a
  // lambda that returns a pointer. The caller makes the failure fatal.
  auto fixtureOf = [&](const char* key) {
    auto* obj = rec->mg->find(key);
    EXPECT_NE(obj, nullptr) << key;
    return obj ? engine::bodyOf(*obj)->raw()->GetFixtureList() : nullptr;
  };
  b2Fixture* soft = fixtureOf("objects224");
  b2Fixture* plain = fixtureOf("objects202");
  ASSERT_TRUE(soft && plain);
  // A restitution above 1 sends the cat off faster than it came in, so 1.01 hardly adds speed and
  // 1.07 adds clearly more. Box2D keeps the value as a float, which cannot hold 1.01 exactly,
  // hence the small tolerance.
  EXPECT_NEAR(soft->GetRestitution(), 1.01, 1e-6);
  EXPECT_NEAR(plain->GetRestitution(), 1.07, 1e-6);
  // A sensor reports contacts but does not push back, so the bounce has an effect only on a
  // fixture that is not one.
  EXPECT_FALSE(soft->IsSensor());
  EXPECT_EQ(soft->GetShape()->GetType(), plain->GetShape()->GetType());
  // The fixtures are raw pointers into this level's bodies, so their checks are finished before it
  // is taken down.
  rec->removeSelf();
  kit->cleanLevel();

  // Level 36 is the one with a street, and 35 stands for the towers without.
  for (int n : {35, 36}) {
    auto r = build(n);
    ASSERT_TRUE(r) << n;
    auto van = kit->createAnimalControl(*r);
    ASSERT_TRUE(van) << n;
    // A y of -480 is above the top edge, out of the level, while 1300 in 36 lies inside its height
    // of 1430.
    EXPECT_EQ(van->y(), n == 36 ? 1300 : -480) << n;
    if (n != 36) {
      // Measured from the level's own right edge, so it follows the width: 1800 + 377 = 2177 in
      // level 35. For 36 the x is not checked.
      EXPECT_EQ(van->x(), r->XMax + 377);
    }
    // The van was created for this level, so it goes first, with its own cleanup, and the level
    // and its data after it.
    van->removeSelf();
    kit->cleanAC();
    r->removeSelf();
    kit->cleanLevel();
  }
}

}  // namespace
