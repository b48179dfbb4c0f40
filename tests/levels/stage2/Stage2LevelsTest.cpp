// The twelve old-town levels: what every build must show (sizes, starts, goals, counts per layer
// and per type, keys, the street, the lids and the Exit sign, the vents, the turned gutters, the
// placements the game depends on) and that each builds through the kit and leaves nothing behind.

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

// A placement named by its key, with the position it must have.
struct Pos {
  const char* key;
  double x, y;
};

// One row of expectations per old-town level. The counts per type and per image are kept in two
// tables of their own, typedTable and decorationTable, which have to agree with fg, mg and bg
// here.
struct Header {
  int n;
  double XMax, YMax, catX, catY;
  // The ledge under the cat. It is looked up by key in mg, so placements added after it in the
  // list shift its key even when it has not moved.
  Pos startLedge;
  int fg, mg, bg;
  // The index after the layer digit grows to three digits past a hundred placements: 102 in bg
  // start at objects3101 in level 21, and 102 in mg start at objects2101 in level 24.
  const char* firstKeys[3];  // fg, mg, bg
  Pos goal;                  // the Dumpster, or the TaxiBase in level 24
  double streetY;
  // Selects one of three fixed sets of street positions in the street test, so it must be 188, 130
  // or 80.
  double streetX0;  // x of the leftmost of the four Ground pieces
  // The two lids stand 30 to 33 units to either side of the dumpster and 69 to 75 above it. Their
  // order here is that of their keys: the right one comes first in levels 13, 16, 20, 21 and 23,
  // the left one in the others that have lids.
  Pos lids[2];      // key "" when the level has none
  // Left empty for level 19, whose last bg placement is a poster instead.
  std::optional<std::pair<double, double>> exitSign;
  // Number of typed placements that carry a rotation. It can be lower than the number of gutters:
  // level 21 has 35 gutters, 31 of them turned.
  int rotatedGutters;
};

// Built on the first call and shared afterwards. The rows are copied into the test parameters, and
// their keys stay valid because they point at string literals.
const std::vector<Header>& headers() {
  static const std::vector<Header> h = {
      {13,
       1350,
       1700,
       792,
       716.5,
       {"objects240", 790, 751.5},
       5,
       50,
       69,
       {"objects004", "objects249", "objects368"},
       {"objects000", 365, 1596.5},
       1751,
       188,
       {{"objects242", 396, 1521.5}, {"objects241", 335, 1521.5}},
       std::pair{321.0, 1459.5},
       23},
      {14,
       1650,
       1300,
       391,
       783.5,
       {"objects219", 391, 817.5},
       7,
       27,
       86,
       {"objects006", "objects226", "objects385"},
       {"objects006", 1349, 1197.5},
       1351,
       130,
       {{"objects222", 1318, 1126.5}, {"objects221", 1381, 1126.5}},
       std::pair{1299.0, 1043.5},
       0},
      {15,
       2000,
       1300,
       741,
       962.5,
       {"objects235", 739, 992.5},
       5,
       57,
       86,
       {"objects004", "objects256", "objects385"},
       {"objects004", 1116, 1194.5},
       1351,
       80,
       {{"objects252", 1086, 1125.5}, {"objects251", 1149, 1125.5}},
       std::pair{1096.0, 1051.5},
       2},
      {16,
       1350,
       1600,
       273,
       1172.5,
       {"objects210", 273, 1208.5},
       11,
       51,
       84,
       {"objects010", "objects250", "objects383"},
       {"objects007", 1234, 1501.5},
       1655,
       188,
       {{"objects246", 1265, 1426.5}, {"objects245", 1204, 1426.5}},
       std::pair{1258.0, 1355.5},
       7},
      {17,
       1600,
       1350,
       956,
       568.5,
       {"objects200", 951, 600.5},
       4,
       51,
       79,
       {"objects003", "objects250", "objects378"},
       {"objects003", 1299, 1239.5},
       1396,
       80,
       {{"objects240", 1268, 1166.5}, {"objects239", 1331, 1166.5}},
       std::pair{1238.0, 1101.5},
       4},
      {18,
       2000,
       1350,
       259,
       695.5,
       {"objects219", 254, 729.5},
       7,
       70,
       89,
       {"objects006", "objects269", "objects388"},
       {"objects006", 1673, 1242.5},
       1395,
       80,
       {{"objects248", 1641, 1169.5}, {"objects247", 1704, 1169.5}},
       std::pair{1623.0, 1098.5},
       16},
      {19,
       1600,
       1350,
       1173,
       547.5,
       {"objects226", 1173, 580.5},
       6,
       50,
       62,
       {"objects005", "objects249", "objects361"},
       {"objects003", 1299, 1218.5},
       1375,
       80,
       {{"objects234", 1268, 1145.5}, {"objects233", 1331, 1145.5}},
       std::nullopt,
       0},
      {20,
       1350,
       2100,
       359,
       1485.5,
       {"objects259", 359, 1513.5},
       7,
       66,
       83,
       {"objects006", "objects265", "objects382"},
       {"objects006", 497, 1991.5},
       2151,
       188,
       {{"objects254", 528, 1916.5}, {"objects253", 467, 1916.5}},
       std::pair{484.0, 1837.5},
       5},
      {21,
       1350,
       2100,
       380,
       537.5,
       {"objects243", 390, 572.5},
       4,
       44,
       102,
       {"objects003", "objects243", "objects3101"},
       {"objects003", 601, 1997.5},
       2151,
       188,
       {{"objects238", 632, 1922.5}, {"objects237", 571, 1922.5}},
       std::pair{550.0, 1837.5},
       31},
      {22,
       1600,
       1300,
       286,
       634.5,
       {"objects212", 281, 669.5},
       5,
       39,
       77,
       {"objects004", "objects238", "objects376"},
       {"objects003", 1235, 1194.5},
       1351,
       80,
       {{"objects214", 1204, 1121.5}, {"objects213", 1267, 1121.5}},
       std::pair{1170.0, 1058.5},
       4},
      {23,
       1350,
       1700,
       788,
       821.5,
       {"objects255", 787, 896.5},
       7,
       63,
       66,
       {"objects006", "objects262", "objects365"},
       {"objects001", 365, 1596.5},
       1751,
       188,
       {{"objects258", 396, 1521.5}, {"objects257", 335, 1521.5}},
       std::pair{293.0, 1439.5},
       3},
      {24,
       1350,
       2000,
       700,
       365.5,
       {"objects2100", 699, 397.5},
       6,
       102,
       83,
       {"objects005", "objects2101", "objects382"},
       {"objects001", 344.5, 1908.5},
       2055,
       188,
       {{"", 0, 0}, {"", 0, 0}},
       std::pair{336.0, 1764.5},
       52},
  };
  return h;
}

// Placements per type over fg and mg together. The numbers of a level add up to fg + mg in its
// header (level 13: 55 = 5 + 50). The dumpster's floor has no type and is not part of the sum.
const std::map<int, std::map<T, int>>& typedTable() {
  static const std::map<int, std::map<T, int>> m = {
      {13,
       {{T::Awning1, 1},
        {T::Awning3, 1},
        {T::Bush1, 1},
        {T::CatCoin, 3},
        {T::Dumpster, 1},
        {T::DumpsterLid, 2},
        {T::Electricity, 1},
        {T::Ground, 4},
        {T::GutterLg, 3},
        {T::GutterMed, 13},
        {T::GutterSm, 7},
        {T::Ivy, 2},
        {T::Ledge, 4},
        {T::Light, 1},
        {T::SatDish, 3},
        {T::SatDish2, 4},
        {T::Window, 2},
        {T::WireAcross, 2}}},
      {14,
       {{T::Awning1, 5},
        {T::Bush2, 2},
        {T::CatCoin, 3},
        {T::Dumpster, 1},
        {T::DumpsterLid, 2},
        {T::Ground, 4},
        {T::Ledge, 4},
        {T::Light, 5},
        {T::SatDish, 3},
        {T::SatDish2, 2},
        {T::Tree, 1},
        {T::Window, 2}}},
      {15,
       {{T::Awning1, 4},
        {T::Awning3, 1},
        {T::Awning4, 1},
        {T::Birds, 8},
        {T::CatCoin, 3},
        {T::Dumpster, 1},
        {T::DumpsterLid, 2},
        {T::Ground, 4},
        {T::GutterLg, 1},
        {T::GutterMed, 1},
        {T::Ledge, 5},
        {T::Light, 5},
        {T::SatDish, 3},
        {T::SatDish2, 6},
        {T::TransBox, 1},
        {T::Tree2, 1},
        {T::Window, 4},
        {T::WireAcross, 2},
        {T::WireUp, 9}}},
      {16,
       {{T::Bush1, 5},
        {T::Bush4, 1},
        {T::CatCoin, 3},
        {T::Dumpster, 1},
        {T::DumpsterLid, 2},
        {T::Electricity, 5},
        {T::Ground, 4},
        {T::GutterJoint, 1},
        {T::GutterLg, 4},
        {T::GutterMed, 2},
        {T::Ivy, 3},
        {T::Ledge, 10},
        {T::SatDish, 3},
        {T::SatDish2, 3},
        {T::Sewer, 2},
        {T::Tree2, 1},
        {T::Window, 3},
        {T::WireAcross, 6},
        {T::WireUp, 3}}},
      {17,
       {{T::CatCoin, 3},
        {T::Dumpster, 1},
        {T::DumpsterLid, 2},
        {T::Ground, 4},
        {T::GutterLg, 2},
        {T::GutterMed, 2},
        {T::Ivy, 2},
        {T::Ledge, 10},
        {T::Light, 4},
        {T::SatDish, 2},
        {T::SatDish2, 2},
        {T::Sewer, 2},
        {T::Window, 3},
        {T::WireAcross, 1},
        {T::WireUp, 15}}},
      {18, {{T::Awning1, 1},     {T::Birds, 8},  {T::CatCoin, 3},   {T::Dumpster, 1},  {T::DumpsterLid, 2},
            {T::Electricity, 5}, {T::Ground, 4}, {T::GutterLg, 10}, {T::GutterMed, 7}, {T::Ivy, 2},
            {T::Ledge, 5},       {T::Light, 5},  {T::SatDish, 5},   {T::SatDish2, 1},  {T::Sewer, 2},
            {T::Tree, 2},        {T::VentIn, 3}, {T::VentOut, 3},   {T::Window, 2},    {T::WireAcross, 2},
            {T::WireUp, 4}}},
      {19,
       {{T::CatCoin, 3},
        {T::Dumpster, 1},
        {T::DumpsterLid, 2},
        {T::Electricity, 2},
        {T::Ground, 4},
        {T::Ivy, 2},
        {T::Ledge, 1},
        {T::Light, 7},
        {T::SecurityCamera, 2},
        {T::Tree, 2},
        {T::VentIn, 13},
        {T::VentOut, 13},
        {T::WireAcross, 1},
        {T::WireUp, 3}}},
      {20, {{T::Awning1, 1},     {T::Birds, 2},   {T::Bush1, 2},    {T::CatCoin, 3},    {T::Dumpster, 1},
            {T::DumpsterLid, 2}, {T::Ground, 4},  {T::GutterLg, 3}, {T::GutterMed, 4},  {T::Ivy, 5},
            {T::Ledge, 13},      {T::Light, 3},   {T::SatDish, 4},  {T::SatDish2, 3},   {T::Tree, 1},
            {T::VentIn, 4},      {T::VentOut, 4}, {T::Window, 9},   {T::WireAcross, 4}, {T::WireUp, 1}}},
      {21,
       {{T::CatCoin, 3},
        {T::Dumpster, 1},
        {T::DumpsterLid, 2},
        {T::Ground, 4},
        {T::GutterLg, 1},
        {T::GutterMed, 34},
        {T::Ledge, 2},
        {T::Window, 1}}},
      {22,
       {{T::Awning1, 1},
        {T::Birds, 2},
        {T::CatCoin, 3},
        {T::Dumpster, 1},
        {T::DumpsterLid, 2},
        {T::Ground, 4},
        {T::GutterMed, 5},
        {T::Ledge, 6},
        {T::Light, 1},
        {T::SatDish, 4},
        {T::SatDish2, 2},
        {T::Sewer, 2},
        {T::Tree, 1},
        {T::VentIn, 1},
        {T::VentOut, 1},
        {T::Window, 3},
        {T::WireUp, 5}}},
      {23, {{T::Awning1, 1}, {T::Bush1, 1},    {T::CatCoin, 3},   {T::Dumpster, 1}, {T::DumpsterLid, 2},
            {T::Ground, 4},  {T::GutterLg, 1}, {T::GutterMed, 1}, {T::GutterSm, 1}, {T::Ivy, 1},
            {T::Ledge, 12},  {T::Light, 3},    {T::SatDish, 5},   {T::SatDish2, 6}, {T::Sewer, 2},
            {T::Tree2, 2},   {T::VentIn, 1},   {T::VentOut, 1},   {T::Window, 10},  {T::WireAcross, 4},
            {T::WireUp, 8}}},
      {24,
       {{T::Awning1, 1},  {T::Birds, 2},        {T::Bush1, 1},     {T::CatCoin, 3},    {T::Electricity, 3},
        {T::Ground, 4},   {T::GutterJoint, 16}, {T::GutterLg, 23}, {T::GutterMed, 13}, {T::GutterSm, 1},
        {T::Ivy, 5},      {T::Ledge, 6},        {T::Light, 6},     {T::SatDish, 7},    {T::SatDish2, 6},
        {T::TaxiBase, 1}, {T::TaxiMain, 1},     {T::Window, 3},    {T::Window5, 1},    {T::WireAcross, 3},
        {T::WireUp, 2}}},
  };
  return m;
}

// Pictures in bg per image; the numbers of a level add up to bg in its header (level 13: 69). The
// names resemble types but count separately: level 16 has five placements of type Bush1 and,
// besides them, one Bush1.png picture.
const std::map<int, std::map<std::string, int>>& decorationTable() {
  static const std::map<int, std::map<std::string, int>> m = {
      {13,
       {{"Sprites/BackgroundFence.png", 2},
        {"Sprites/Brick.png", 22},
        {"Sprites/Door.png", 2},
        {"Sprites/Exit.png", 1},
        {"Sprites/MissingCatPoster.png", 2},
        {"Sprites/MissingCatPoster2.png", 1},
        {"Sprites/MissingCatPoster3.png", 1},
        {"Sprites/Top.png", 8},
        {"Sprites/WaterTower.png", 1},
        {"Sprites/Window2.png", 1},
        {"Sprites/Window5.png", 28}}},
      {14,
       {{"Sprites/BackgroundFence.png", 2},
        {"Sprites/Brick.png", 22},
        {"Sprites/Door.png", 2},
        {"Sprites/Exit.png", 1},
        {"Sprites/MissingCatPoster.png", 4},
        {"Sprites/MissingCatPoster2.png", 5},
        {"Sprites/MissingCatPoster3.png", 6},
        {"Sprites/Top.png", 9},
        {"Sprites/WaterTower.png", 2},
        {"Sprites/Window5.png", 33}}},
      {15,
       {{"Sprites/BackgroundFence.png", 5},
        {"Sprites/Brick.png", 23},
        {"Sprites/Door.png", 2},
        {"Sprites/Door3.png", 2},
        {"Sprites/Exit.png", 1},
        {"Sprites/MissingCatPoster2.png", 2},
        {"Sprites/MissingCatPoster3.png", 4},
        {"Sprites/StoreSignButcher.png", 1},
        {"Sprites/StoreSignTailor.png", 1},
        {"Sprites/Top.png", 8},
        {"Sprites/WaterTower.png", 2},
        {"Sprites/Window5.png", 33},
        {"Sprites/Window6.png", 2}}},
      {16,
       {{"Sprites/BackgroundBushes.png", 1},
        {"Sprites/BackgroundFence.png", 2},
        {"Sprites/Brick.png", 22},
        {"Sprites/Bush1.png", 1},
        {"Sprites/Bush2.png", 2},
        {"Sprites/Bush3.png", 2},
        {"Sprites/Bush4.png", 2},
        {"Sprites/Door.png", 2},
        {"Sprites/Door3.png", 1},
        {"Sprites/Exit.png", 1},
        {"Sprites/MissingCatPoster.png", 3},
        {"Sprites/MissingCatPoster2.png", 3},
        {"Sprites/MissingCatPoster3.png", 3},
        {"Sprites/Top.png", 8},
        {"Sprites/WaterTower.png", 2},
        {"Sprites/Window3.png", 1},
        {"Sprites/Window5.png", 28}}},
      {17,
       {{"Sprites/BackgroundFence.png", 2},
        {"Sprites/Brick.png", 22},
        {"Sprites/Door.png", 2},
        {"Sprites/Door3.png", 1},
        {"Sprites/Exit.png", 1},
        {"Sprites/MissingCatPoster.png", 5},
        {"Sprites/MissingCatPoster2.png", 1},
        {"Sprites/MissingCatPoster3.png", 3},
        {"Sprites/StoreSignButcher.png", 1},
        {"Sprites/Top.png", 9},
        {"Sprites/WaterTower.png", 2},
        {"Sprites/Window2.png", 2},
        {"Sprites/Window5.png", 28}}},
      {18,
       {{"Sprites/BackgroundFence.png", 5},
        {"Sprites/Brick.png", 23},
        {"Sprites/Door.png", 2},
        {"Sprites/Exit.png", 1},
        {"Sprites/MissingCatPoster.png", 2},
        {"Sprites/MissingCatPoster2.png", 2},
        {"Sprites/MissingCatPoster3.png", 10},
        {"Sprites/Top.png", 8},
        {"Sprites/WaterTower.png", 2},
        {"Sprites/Window5.png", 34}}},
      {19,
       {{"Sprites/BackgroundFence.png", 2},
        {"Sprites/Brick.png", 22},
        {"Sprites/Door.png", 1},
        {"Sprites/Door3.png", 1},
        {"Sprites/MissingCatPoster2.png", 5},
        {"Sprites/MissingCatPoster3.png", 6},
        {"Sprites/StoreSignLaundry.png", 1},
        {"Sprites/Top.png", 9},
        {"Sprites/WaterTower.png", 4},
        {"Sprites/Window5.png", 9},
        {"Sprites/Window6.png", 2}}},
      {20,
       {{"Sprites/BackgroundFence.png", 2},
        {"Sprites/Brick.png", 30},
        {"Sprites/Door.png", 1},
        {"Sprites/Door3.png", 1},
        {"Sprites/Exit.png", 1},
        {"Sprites/MissingCatPoster.png", 3},
        {"Sprites/MissingCatPoster2.png", 5},
        {"Sprites/MissingCatPoster3.png", 1},
        {"Sprites/StoreSignPizza.png", 1},
        {"Sprites/Top.png", 6},
        {"Sprites/WaterTower.png", 2},
        {"Sprites/Window5.png", 29},
        {"Sprites/Window6.png", 1}}},
      {21,
       {{"Sprites/BackgroundFence.png", 2},
        {"Sprites/Brick.png", 29},
        {"Sprites/Door.png", 1},
        {"Sprites/Door3.png", 1},
        {"Sprites/Exit.png", 1},
        {"Sprites/MissingCatPoster.png", 5},
        {"Sprites/MissingCatPoster2.png", 2},
        {"Sprites/MissingCatPoster3.png", 1},
        {"Sprites/StoreSignDentist.png", 1},
        {"Sprites/Top.png", 6},
        {"Sprites/WaterTower.png", 1},
        {"Sprites/Window5.png", 50},
        {"Sprites/Window6.png", 2}}},
      {22,
       {{"Sprites/BackgroundFence.png", 2},
        {"Sprites/Brick.png", 22},
        {"Sprites/Door.png", 2},
        {"Sprites/Exit.png", 1},
        {"Sprites/MissingCatPoster.png", 4},
        {"Sprites/MissingCatPoster2.png", 2},
        {"Sprites/MissingCatPoster3.png", 1},
        {"Sprites/Top.png", 9},
        {"Sprites/WaterTower.png", 2},
        {"Sprites/Window5.png", 32}}},
      {23,
       {{"Sprites/BackgroundFence.png", 2},
        {"Sprites/Brick.png", 22},
        {"Sprites/Door.png", 2},
        {"Sprites/Exit.png", 1},
        {"Sprites/MissingCatPoster.png", 5},
        {"Sprites/MissingCatPoster2.png", 1},
        {"Sprites/MissingCatPoster3.png", 6},
        {"Sprites/Top.png", 8},
        {"Sprites/WaterTower.png", 2},
        {"Sprites/Window5.png", 16},
        {"Sprites/Window6.png", 1}}},
      {24,
       {{"Sprites/BackgroundFence.png", 2},
        {"Sprites/Brick.png", 31},
        {"Sprites/Cat2LZ.png", 1},
        {"Sprites/Door3.png", 1},
        {"Sprites/Exit.png", 1},
        {"Sprites/MissingCatPoster.png", 2},
        {"Sprites/MissingCatPoster2.png", 4},
        {"Sprites/MissingCatPoster3.png", 1},
        {"Sprites/StoreSignTailor.png", 1},
        {"Sprites/Top.png", 6},
        {"Sprites/WaterTower.png", 1},
        {"Sprites/Window5.png", 30},
        {"Sprites/Window6.png", 2}}},
  };
  return m;
}

// Gives the old-town suite a name of its own; the built level and the lookup helpers come from
// BuiltLevel.
class Stage2Level : public BuiltLevel<Header> {};

// Compares both tables as whole maps, so an unexpected type or image fails as well as a wrong
// number. A level missing from a table makes at() throw, which fails the test too.
TEST_P(Stage2Level, SizeStartAndCountsPerLayerAndType) {
  const Header& h = GetParam();
  expectSizeAndStart(*rec, h.n, h.XMax, h.YMax, 3, h.catX, h.catY);
  expectLayersKeyedDown(*rec, {h.fg, h.mg, h.bg}, h.firstKeys);
  EXPECT_EQ(typedCounts(*rec), typedTable().at(h.n));
  EXPECT_EQ(decorationCounts(*rec), decorationTable().at(h.n));
  expectThreeCoinsInFg(*rec);
}

TEST_P(Stage2Level, CatStartsJustAboveItsLedge) {
  const Header& h = GetParam();
  auto* ledge = keyed(*rec, LayerId::Mg, h.startLedge.key);
  // Ends the test when the key is not there, since the lines below read through the pointer.
  ASSERT_NE(ledge, nullptr);
  EXPECT_TRUE(ledge->is(T::Ledge));
  EXPECT_EQ(ledge->object->x(), h.startLedge.x);
  EXPECT_EQ(ledge->object->y(), h.startLedge.y);
  // Worked out from the row alone; the ledge was compared with the row just above, and the cat is
  // compared with it in the size and start test.
  const double above = h.startLedge.y - h.catY;
  // Level 23 is the one long drop, 896.5 - 821.5 = 75.
  if (h.n == 23) {
    EXPECT_EQ(above, 75);
  } else {
    // Both limits are reached: level 20 starts 28 above its ledge and level 16 starts 36 above.
    EXPECT_GE(above, 28);
    EXPECT_LE(above, 36);
  }
  // Keeps the start over the ledge. Level 21 uses the whole allowance, with the cat at x 380 and
  // the ledge at 390.
  EXPECT_LE(std::fabs(h.catX - h.startLedge.x), 10);
}

// The goal is made of parts in two layers, the dumpster and its floor in fg and the lids in mg, so
// moving it means moving all of them and the sign in bg.
TEST_P(Stage2Level, GoalWithItsLidsFloorAndExitSign) {
  const Header& h = GetParam();
  // Level 24 ends at the taxi, which takes the place of dumpster, lids and floor.
  const T goalType = h.n == 24 ? T::TaxiBase : T::Dumpster;
  auto* goal = keyed(*rec, LayerId::Fg, h.goal.key);
  ASSERT_NE(goal, nullptr);
  EXPECT_TRUE(goal->is(goalType));
  EXPECT_EQ(goal->object->x(), h.goal.x);
  EXPECT_EQ(goal->object->y(), h.goal.y);

  // The floor is found by its own name instead of a numbered key.
  auto* floor = rec->fg->find("DumpsterFloor");
  if (h.n == 24) {
    EXPECT_EQ(floor, nullptr);
    EXPECT_TRUE(ofType(T::Dumpster).empty());
    EXPECT_TRUE(ofType(T::DumpsterLid).empty());
    // The body of the taxi is the last fg placement, after the TaxiBase at objects001, and is
    // therefore drawn over it.
    auto* taxi = keyed(*rec, LayerId::Fg, "objects000");
    ASSERT_NE(taxi, nullptr);
    EXPECT_TRUE(taxi->is(T::TaxiMain));
    EXPECT_EQ(taxi->object->x(), 343);
    EXPECT_EQ(taxi->object->y(), 1866);
  } else {
    // A missing floor ends the test here, because its position is read next.
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->x(), h.goal.x);
    // The floor's centre is 17.5 below that of the dumpster. In level 13 that is 1596.5 + 17.5 =
    // 1614.
    EXPECT_EQ(floor->y(), h.goal.y + 17.5);
    // The floor is drawn above every fg placement.
    EXPECT_EQ(rec->fg->children().back().get(), floor);
    EXPECT_EQ(ofType(T::Dumpster).size(), 1u);
    for (const Pos& lid : h.lids) {
      auto* p = keyed(*rec, LayerId::Mg, lid.key);
      ASSERT_NE(p, nullptr) << lid.key;
      EXPECT_TRUE(p->is(T::DumpsterLid));
      EXPECT_EQ(p->object->x(), lid.x);
      EXPECT_EQ(p->object->y(), lid.y);
    }
  }

  // The key objects300 belongs to the last placement in bg, the one drawn over the other pictures.
  auto* last = keyed(*rec, LayerId::Bg, "objects300");
  ASSERT_NE(last, nullptr);
  if (h.exitSign) {
    EXPECT_EQ(last->image, "Sprites/Exit.png");
    EXPECT_EQ(last->object->x(), h.exitSign->first);
    EXPECT_EQ(last->object->y(), h.exitSign->second);
    // A positive dx means the sign is to the right of the goal. Level 13: 1596.5 - 1459.5 = 137
    // above and 321 - 365 = -44. The four limits are met by levels 22 (136), 21 (160), 23 (-72)
    // and 16 (24), so there is no slack in them.
    const double above = h.goal.y - h.exitSign->second, dx = h.exitSign->first - h.goal.x;
    EXPECT_TRUE(above >= 136 && above <= 160 && dx >= -72 && dx <= 24) << above << " " << dx;
  } else {
    // Level 19 closes its bg list with a poster; this keeps a sign from being added there
    // unnoticed.
    EXPECT_EQ(last->image, "Sprites/MissingCatPoster2.png");
  }
}

TEST_P(Stage2Level, StreetOfFourGroundPiecesAtOneHeight) {
  const Header& h = GetParam();
  const auto ground = ofType(T::Ground);
  ASSERT_EQ(ground.size(), 4u);
  std::vector<double> xs;
  for (auto* g : ground) {
    EXPECT_EQ(g->layer, LayerId::Mg);
    EXPECT_EQ(g->object->y(), h.streetY);
    xs.push_back(g->object->x());
  }
  // The pieces may come in either order in the list; sorting lets them be compared with the sets
  // below, which run from left to right.
  std::sort(xs.begin(), xs.end());
  // The first set has steps of 597, 594 and 591, the other two have even steps of 600. The key is
  // the leftmost x and is looked up exactly, so a different value in the header throws.
  const std::map<double, std::vector<double>> sets = {
      {188, {188, 785, 1379, 1970}}, {130, {130, 730, 1330, 1930}}, {80, {80, 680, 1280, 1880}}};
  EXPECT_EQ(xs, sets.at(h.streetX0));
  // The centre of the street lies below the bottom edge of the level. Level 19 is the closest with
  // 1375 - 1350 = 25, levels 16 and 24 the furthest with 55.
  EXPECT_GE(h.streetY - h.YMax, 25);
  EXPECT_LE(h.streetY - h.YMax, 55);
}

TEST_P(Stage2Level, BodiesAndExtraFieldsFollowTheCatalogue) {
  const Header& h = GetParam();
  int rotated = 0;
  for (auto* p : typedOnes()) {
    if (const b2Body* body = expectBodyAndFieldsOfItsType(*p)) {
      // No old-town level places the Flower2 that needs a dynamic body in the suburb, so here
      // there is no exception.
      EXPECT_EQ(body->GetType(), b2_staticBody) << p->key;
    }
    // Adds 0 or 1 per placement, whatever its type, so a rotation given to something other than a
    // gutter also upsets the total.
    rotated += p->rotation.has_value();
    EXPECT_FALSE(p->power || p->fallHeight) << p->key;
    if (p->is(T::Birds)) {
      // Right after the build a bird is still where it was placed, so both pairs of numbers must
      // be equal.
      EXPECT_EQ(p->xStart, p->object->x());
      EXPECT_EQ(p->yStart, p->object->y());
    }
  }
  EXPECT_EQ(rotated, h.rotatedGutters);
  // A vent entrance holds the position of its exit, and the exit is placed ahead of it. In level
  // 18 the VentIn objects253 points to (481, 913.5), where the VentOut objects254 stands, one
  // place earlier in the list.
  expectVentsLeadToTheExitBeforeThem(*rec);
  // Entrances and exits come in pairs. Two entrances that lead to one spot, as in level 19, still
  // have an exit each.
  EXPECT_EQ(ofType(T::VentIn).size(), ofType(T::VentOut).size());
}

// Every cat-lady window (and level 24's window image with a body) stands 51.5 above a ledge of
// its own at its x (level 14's upper window 1 left of it); where the level is built sill by sill,
// each sill is placed just before its window.
TEST_P(Stage2Level, WindowsStandOnTheirSills) {
  const int n = GetParam().n;
  // Levels in which the sill must come directly before its window. In the others a matching ledge
  // anywhere in the list will do.
  const bool sillThenWindow = n == 15 || n == 20 || n == 21 || n == 23 || n == 24;
  const auto order = typedOnes();
  // Ledges already taken, so that no two windows can pass on the strength of one ledge.
  std::set<const PlacedObject*> sills;
  for (size_t i = 0; i < order.size(); ++i) {
    auto* w = order[i];
    if (!w->is(T::Window) && !w->is(T::Window5)) continue;
    // For this one window of level 14 the ledge is expected one unit to the right of the window.
    const double dx = n == 14 && w->key == "objects215" ? 1 : 0;
    const PlacedObject* sill = nullptr;
    // Positions are compared exactly, and among several free matches the last one wins. In level
    // 21 the window at (870, 1246) needs a ledge at (870, 1297.5).
    for (auto* l : ofType(T::Ledge))
      if (l->object->x() == w->object->x() + dx && l->object->y() == w->object->y() + 51.5 && !sills.count(l))
        sill = l;
    ASSERT_NE(sill, nullptr) << w->key;
    sills.insert(sill);
    if (sillThenWindow) {
      // The test on i keeps the first entry of the list from reading in front of it; a window in
      // that place fails because it has no sill before it.
      EXPECT_TRUE(i > 0 && order[i - 1] == sill) << w->key;
    }
  }
}

TEST_P(Stage2Level, SheetsKeptAreThoseOfThePlacedTypes) {
  // The lids bring their sheet into levels 13 to 23, while level 24 has none. Not each type adds
  // an entry: the two SecurityCamera of level 19 and the Window5 of level 24 do not appear here.
  static const std::map<int, std::set<T>> kept = {
      {13, {T::Electricity, T::Window, T::DumpsterLid}},
      {14, {T::Window, T::DumpsterLid}},
      {15, {T::TransBox, T::Window, T::Birds, T::DumpsterLid}},
      {16, {T::Electricity, T::Window, T::Sewer, T::DumpsterLid}},
      {17, {T::Window, T::Sewer, T::DumpsterLid}},
      {18, {T::Electricity, T::Window, T::Sewer, T::Birds, T::VentIn, T::VentOut, T::DumpsterLid}},
      {19, {T::Electricity, T::VentIn, T::VentOut, T::DumpsterLid}},
      {20, {T::Window, T::Birds, T::VentIn, T::VentOut, T::DumpsterLid}},
      {21, {T::Window, T::DumpsterLid}},
      {22, {T::Window, T::Sewer, T::Birds, T::VentIn, T::VentOut, T::DumpsterLid}},
      {23, {T::Window, T::Sewer, T::VentIn, T::VentOut, T::DumpsterLid}},
      {24, {T::Electricity, T::Window, T::Birds}}};
  expectSheetsKept(*kit, kept.at(GetParam().n));
}

// Runs each Stage2Level test once per row of headers(), with levelName supplying the readable part
// of the test name.
INSTANTIATE_TEST_SUITE_P(OldTown, Stage2Level, ::testing::ValuesIn(headers()), levelName<Header>);

// The placements the game and its players depend on, by key.
const std::vector<Telling>& tellings() {
  using L = LayerId;
  // Same layout as in the suburb table, with two more numbers at the end of a VentIn row: the
  // position its exit must have. Level 22 sends objects215 to (803, 631.5). Rows alike in all but
  // the key, such as the WireUp pair of level 22, are separate placements.
  static const std::vector<Telling> t = {
      {13, L::Mg, "objects235", T::GutterLg, "", 563, 880.5, {}, {}, -90},
      {13, L::Mg, "objects246", T::Electricity, "", 758.5, 905},
      {13, L::Mg, "objects200", T::GutterSm, "", 411.5, 1060.5, {}, {}, -20},
      {13, L::Fg, "objects004", T::Bush1, "", 1079, 1249.5},
      {14, L::Fg, "objects000", T::Tree, "", 161, 1081.5},
      {14, L::Fg, "objects003", T::CatCoin, "", 1385.5, 538},
      {15, L::Mg, "objects207", T::Birds, "", 1213, 690},
      {15, L::Mg, "objects206", T::Birds, "", 1213, 690},
      {15, L::Mg, "objects204", T::Birds, "", 1225, 690},
      {15, L::Mg, "objects203", T::Birds, "", 1225, 690},
      {15, L::Mg, "objects200", T::Birds, "", 1225, 690},
      {15, L::Mg, "objects213", T::TransBox, "", 1523, 788},
      {15, L::Mg, "objects218", T::Awning4, "", 1341.5, 1093.5},
      {15, L::Mg, "objects223", T::GutterLg, "", 211.5, 656, {}, {}, 80},
      {16, L::Mg, "objects211", T::GutterJoint, "", 1018.5, 806.5, {}, {}, -30},
      {18, L::Fg, "objects004", T::SatDish, "", 770.5, 1078.5},
      {18, L::Mg, "objects269", T::Birds, "", 1573, 800},
      {18, L::Mg, "objects253", T::VentIn, "", 1148.5, 472, {}, {}, {}, 481, 913.5},
      {18, L::Mg, "objects254", T::VentOut, "", 481, 913.5},
      {18, L::Mg, "objects238", T::GutterMed, "", 1226, 1187.5},
      {19, L::Mg, "objects217", T::VentOut, "", 1173, 480.5},
      {19, L::Mg, "objects213", T::VentOut, "", 1173, 480.5},
      {19, L::Mg, "objects216", T::VentIn, "", 765.5, 750, {}, {}, {}, 1173, 480.5},
      {19, L::Mg, "objects212", T::VentIn, "", 570.5, 906, {}, {}, {}, 1173, 480.5},
      {19, L::Mg, "objects244", T::SecurityCamera, "", 847.5, 1090},
      {19, L::Mg, "objects243", T::SecurityCamera, "", 470.5, 1064},
      {19, L::Mg, "objects235", T::Ground, "", 1880, 1375},
      {20, L::Mg, "objects243", T::VentIn, "", 304.5, 939, {}, {}, {}, 954, 1844.5},
      {20, L::Mg, "objects207", T::GutterMed, "", 550, 1798.5},
      {20, L::Mg, "objects203", T::GutterLg, "", 565, 1540.5},
      {20, L::Mg, "objects201", T::Birds, "", 478, 533},
      {20, L::Fg, "objects001", T::Bush1, "", 936, 997.5},
      {21, L::Mg, "objects224", T::GutterMed, "", 739, 1426.5, {}, {}, -180},
      {21, L::Mg, "objects225", T::GutterMed, "", 893, 1675.5, {}, {}, -180},
      {21, L::Mg, "objects206", T::GutterLg, "", 403.5, 1124.5, {}, {}, 90},
      {21, L::Mg, "objects216", T::GutterMed, "", 811, 1489.5, {}, {}, 5},
      {21, L::Mg, "objects207", T::Window, "", 870, 1246},
      {21, L::Fg, "objects002", T::CatCoin, "", 872.5, 1253},
      {22, L::Mg, "objects230", T::WireUp, "", 1118, 652.5},
      {22, L::Mg, "objects229", T::WireUp, "", 1118, 652.5},
      {22, L::Mg, "objects215", T::VentIn, "", 259.5, 989, {}, {}, {}, 803, 631.5},
      {22, L::Mg, "objects205", T::GutterMed, "", 1196, 1008.5},
      {23, L::Mg, "objects201", T::VentIn, "", 364.5, 1435, {}, {}, {}, 617, 1071.5},
      {24, L::Mg, "objects220", T::Window5, "", 407, 996},
      {24, L::Mg, "objects219", T::Awning1, "", 408, 974},
      {24, L::Mg, "objects234", T::GutterSm, "", 845.5, 1651.5},
      {24, L::Mg, "objects209", T::GutterJoint, "", 296.5, 1675.5, {}, {}, 97},
      {24, L::Mg, "objects296", T::Ground, "", 1970, 2055},
      {24, L::Bg, "objects301", {}, "Sprites/Cat2LZ.png", 322, 1859.5},
  };
  return t;
}

class Stage2Telling : public LevelTables {};

TEST_F(Stage2Telling, PlacementsStandWhereTheGameNeedsThem) { expectTellings(tellings()); }

// Each block builds its level afresh and checks how several objects relate, which the rows above
// cannot state.
TEST_F(Stage2Telling, RulesOfSingleLevels) {
  {  // Level 15: a flock of eight at one height; the ones at one spot are separate bodies.
    auto rec = build(15);
    auto birds = rec->mg->ofType(T::Birds);
    ASSERT_EQ(birds.size(), 8u);
    // Collects the address of each bird's body. Several birds share a spot, for example three at
    // (1225, 690), and a shared body would leave fewer than eight addresses.
    std::set<const void*> bodies;
    for (auto* b : birds) {
      EXPECT_EQ(b->y(), 690);
      EXPECT_GE(b->x(), 1213);
      EXPECT_LE(b->x(), 1229);
      bodies.insert(engine::bodyOf(*b));
    }
    EXPECT_EQ(bodies.size(), 8u);
  }
  {  // Level 18: the fg dish is missed by a scan of mg.
    auto rec = build(18);
    // One dish in fg and four in mg make up the five of typedTable; a dish moved to the other
    // layer keeps that sum but fails here.
    EXPECT_EQ(rec->fg->ofType(T::SatDish).size(), 1u);
    EXPECT_EQ(rec->mg->ofType(T::SatDish).size(), 4u);
    // These two neighbours in the list are the same window picture at the same position, and both
    // have to be there.
    auto* a = placedOf(rec->bg->find("objects320"));
    auto* b = placedOf(rec->bg->find("objects319"));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->image, "Sprites/Window5.png");
    EXPECT_EQ(b->image, "Sprites/Window5.png");
    EXPECT_EQ(a->object->x(), b->object->x());
    EXPECT_EQ(a->object->y(), b->object->y());
  }
  {  // Level 18: posters run in a line up the middle shaft (between its walls at x 1073 and 1135)
     // and along the curved run under it; the others stand in two clusters at street level.
    auto rec = build(18);
    std::vector<engine::DisplayObject*> run;
    // The four gutters that form the curved run, found by key. Placements added behind them in the
    // mg list would shift these numbers.
    for (const char* k : {"objects241", "objects240", "objects238", "objects239"})
      run.push_back(rec->mg->find(k));
    int inShaft = 0, alongRun = 0;
    std::vector<double> street;
    for (auto* p : placed(*rec->bg)) {
      // Matches by the start of the name, so the plain poster and its numbered variants all count.
      if (p->image.rfind("Sprites/MissingCatPoster", 0) != 0) continue;
      const double x = p->object->x(), y = p->object->y();
      bool onRun = false;
      // A poster follows the run when it is at most 45 to the side of one gutter and less than or
      // exactly 45 above it. Over objects238 at (1226, 1187.5), a poster at (1240, 1160) is 14
      // aside and 27.5 above, so it counts.
      for (auto* g : run) onRun |= std::fabs(x - g->x()) <= 45 && g->y() - y > 0 && g->y() - y <= 45;
      // The shaft is tested before the run, so a poster that fits both is counted once, as part of
      // the shaft.
      if (x > 1073 && x < 1135 && y < 1076) {
        ++inShaft;
      } else if (onRun) {
        ++alongRun;
      } else {
        // What belongs to neither must be at street level, so a poster left hanging elsewhere
        // fails here.
        EXPECT_GE(y, 1150) << p->key;
        street.push_back(x);
      }
    }
    EXPECT_GE(inShaft, 3);
    EXPECT_GE(alongRun, 3);
    std::sort(street.begin(), street.end());
    int clusters = street.empty() ? 0 : 1;
    // With the x values sorted, a gap of more than 150 begins a new cluster. For 100, 150 and 400
    // the gaps are 50 and 250, which makes two clusters.
    for (size_t i = 1; i < street.size(); ++i) clusters += street[i] - street[i - 1] > 150;
    EXPECT_EQ(clusters, 2);
  }
  {  // Level 21: the tower's three roof caps carry the water tower; its face (x 223 to 1129)
     // carries seven rows of windows.
    auto rec = build(21);
    int caps = 0;
    // Counts the caps at the exact height of the tower's roof; level 21 has six Top.png pictures
    // in all, and the rest must not lie at this height.
    for (auto* p : placed(*rec->bg)) caps += p->image == "Sprites/Top.png" && p->object->y() == 491.5;
    EXPECT_EQ(caps, 3);
    std::vector<double> ys;
    // Takes the windows between the two edges of the tower and leaves out those of the buildings
    // beside it.
    for (auto* p : decorations(*rec, "Sprites/Window5.png"))
      if (p->object->x() > 223 && p->object->x() < 1129) ys.push_back(p->object->y());
    std::sort(ys.begin(), ys.end());
    int rows = ys.empty() ? 0 : 1;
    // Windows whose heights differ by 20 or less from the one before count as the same row, so
    // slight unevenness does not split it.
    for (size_t i = 1; i < ys.size(); ++i) rows += ys[i] - ys[i - 1] > 20;
    EXPECT_EQ(rows, 7);
    for (auto* p : placed(*rec->bg))
      if (p->image == "Sprites/WaterTower.png") {
        // The foot of the water tower must be at y 479, which is 12.5 above the centre of the
        // caps.
        EXPECT_EQ(p->object->y() + p->object->height() / 2, 491.5 - 12.5);
      }
  }
  {  // Level 19: no Exit sign at all; two exits at one spot, each with its own body.
    auto rec = build(19);
    // Searches the whole layer, since the check on objects300 would miss a sign placed earlier in
    // the list.
    for (auto* p : placed(*rec->bg)) EXPECT_NE(p->image, "Sprites/Exit.png") << p->key;
    auto* a = rec->mg->find("objects217");
    auto* b = rec->mg->find("objects213");
    ASSERT_TRUE(a && b);
    // Both exits stand at (1173, 480.5) and serve two different entrances, so each has to remain
    // an object with a body of its own.
    EXPECT_NE(engine::bodyOf(*a), engine::bodyOf(*b));
  }
  {  // Level 22: the two wires at one spot are separate objects with separate bodies.
    auto rec = build(22);
    auto* a = rec->mg->find("objects230");
    auto* b = rec->mg->find("objects229");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_NE(engine::bodyOf(*a), engine::bodyOf(*b));
  }
  {  // Level 24: the window image with a body of its own is a solid rectangle of the image; the
     // lid sheet goes with the build, and the cat picture is drawn under the taxi.
    auto rec = build(24);
    auto* w = rec->mg->find("objects220");
    ASSERT_NE(w, nullptr);
    // The type Window5 gives this picture a body, unlike the Window5.png decorations in bg. A
    // sensor would let the cat pass through, so the fixture must be a solid one.
    auto* f = onlyFixture(*w);
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->IsSensor());
    // Box2D links the fixtures of a body in a list; no successor means that there is just this
    // one.
    EXPECT_EQ(f->GetNext(), nullptr);
    // The bounds come back in the lengths of the physics world, and multiplying by 80 gives level
    // units. They are slightly wider than the shape, hence the allowance of 2 around 58 by 82.
    const b2AABB box = f->GetAABB(0);
    EXPECT_NEAR((box.upperBound.x - box.lowerBound.x) * 80, 58, 2);  // the box plus its skin
    EXPECT_NEAR((box.upperBound.y - box.lowerBound.y) * 80, 82, 2);
    // Level 24 places no DumpsterLid, so the kit must not go on holding that sheet after the
    // build.
    EXPECT_FALSE(kit->holdsSheet(T::DumpsterLid));
    // The same number as fg in the header: with the taxi as goal there is no floor, and six keyed
    // placements are all there is.
    EXPECT_EQ(rec->fg->keyedCount(), 6u);
  }
}

// The shop windows stand at street level, their foot just above the top of the street.
TEST_F(Stage2Telling, ShopWindowsStandAtStreetLevel) {
  // The three pictures treated as shop windows. Levels 14, 18 and 22 have none of them and pass
  // without a comparison.
  static const std::set<std::string> shop = {"Sprites/Window2.png", "Sprites/Window3.png",
                                             "Sprites/Window6.png"};
  for (int n = 13; n <= 24; ++n) {
    auto rec = build(n);
    ASSERT_TRUE(rec) << n;
    const auto ground = rec->mg->ofType(T::Ground);
    ASSERT_FALSE(ground.empty());
    // Top edge of the street, taken from the first piece; the street test makes sure that all
    // pieces have the same height.
    const double streetTop = ground.front()->y() - ground.front()->height() / 2;
    for (auto* p : placed(*rec->bg)) {
      if (!shop.count(p->image)) continue;
      // Positive when the foot of the window is above the street. With the street top at 1300, a
      // foot at 1290 gives 10 and passes, while one at 1305 gives -5 and fails.
      const double above = streetTop - (p->object->y() + p->object->height() / 2);
      EXPECT_TRUE(above >= 0 && above <= 20)
          << "level " << n << " " << p->key << " stands " << above << " above the street";
    }
  }
}

// The turned pieces of level 21 join end to end into their runs: each run's pieces meet within
// 6 units when turned clockwise on the screen (y down).
TEST_F(Stage2Telling, GutterRunsOfTheTowerJoin) {
  auto rec = kit->levels(21);
  ASSERT_TRUE(rec);
  // The numbers are mg keys without the word objects, in the order in which the pieces join. All
  // 35 gutters of the level appear once, so a change to the mg list that shifts keys means
  // renumbering these runs.
  const std::vector<std::vector<int>> runs = {{215, 214, 213, 212},
                                              {202, 203, 204, 205},
                                              {200, 201, 206, 221, 220, 219, 218, 217},
                                              {209, 210, 211, 216},
                                              {224, 222, 223, 236, 235, 234, 233},
                                              {225, 226, 227, 228, 229, 230, 231, 232}};
  // Gives the two end points of a gutter from its centre, its length and its rotation, with
  // unturned pieces taken as 0 degrees.
  auto ends = [&](int idx) {
    auto* o = rec->mg->find("objects" + std::to_string(idx));
    auto* p = placedOf(o);
    // Half the length of a piece along its axis: 73.5 for GutterLg, 39 for the other gutters used
    // here.
    const double half = p->is(T::GutterLg) ? 73.5 : 39;
    const double a = p->rotationOr0() * M_PI / 180;
    // With y pointing down, a positive angle turns clockwise on the screen. The GutterLg
    // objects206 at (403.5, 1124.5), turned by 90, ends at (403.5, 1051) and (403.5, 1198).
    return std::pair{std::pair{o->x() - half * std::cos(a), o->y() - half * std::sin(a)},
                     std::pair{o->x() + half * std::cos(a), o->y() + half * std::sin(a)}};
  };
  auto dist = [](std::pair<double, double> a, std::pair<double, double> b) {
    return std::hypot(a.first - b.first, a.second - b.second);
  };
  for (const auto& run : runs)
    for (size_t i = 1; i < run.size(); ++i) {
      auto [a0, a1] = ends(run[i - 1]);
      auto [b0, b1] = ends(run[i]);
      // Tries all four pairings of ends, because a piece can be turned either way round: at -180
      // its first end lies on the right. The closest pair is the joint.
      const double best = std::min({dist(a0, b0), dist(a0, b1), dist(a1, b0), dist(a1, b1)});
      // The allowance covers small steps between pieces placed by hand-set numbers; a wider gap
      // shows a piece that was moved or turned without its neighbours.
      EXPECT_LE(best, 6) << "objects" << run[i - 1] << " and objects" << run[i];
    }
}

// Every level but the taxi's has the dumpster's floor.
TEST_F(Stage2Telling, EveryLevelBuildsAndCleansUp) {
  // The function gives the number of dumpster floors expected for a level: none in level 24, one
  // in the rest.
  expectEachBuildsAndCleansUp(13, 24, [](int n) { return n == 24 ? 0 : 1; });
}

}  // namespace
