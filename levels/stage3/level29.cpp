// Level 29 (1800 x 1675, the glass towers). A field of lamps and twenty gusts between the start beam at the
// top right and the landing beam below it; the fog hides much of the way.

#include "levels/Kit.hpp"

namespace levels {
namespace {
// Two SatDish2 dishes sit in this layer among the coins and fog, while kMg has only the SatDish
// kind, so a search for the level's dishes must cover both arrays. The total is three coins, two
// dishes and seven fog patches. The coin at (755.5, 284) hangs 89.5 above the lamp at (752.5,
// 373.5) in kMg and should move with it.
constexpr Placement kFg[] = {
    {ObjType::CatCoin, 599.5, 828}, {ObjType::SatDish2, 162, 750.5}, {ObjType::SatDish2, 756, 1168.5},
    {ObjType::CatCoin, 755.5, 284}, {ObjType::CatCoin, 1358.5, 690}, {ObjType::Fog2, 1243.5, 1207.5},
    {ObjType::Fog1, 188.5, 66.5},   {ObjType::Fog1, 302.5, 1535.5},  {ObjType::Fog2, 907.5, 662.5},
    {ObjType::Fog2, 1682.5, 337.5}, {ObjType::Fog2, 356.5, 1515.5},  {ObjType::Fog3, 222.5, 989.5},
};

// The start Beam lies at y -33, above the top edge, though the cat itself starts inside the level.
// The last four right gusts form a descending line towards the landing side: (235, 1256.5), (515,
// 1341.5), (914, 1454.5), (1177, 1491.5), each further right and lower than the one before.
// Shifting one of them breaks that line. Lamps and gusts are mixed in the list, so find an entry
// by its coordinates, not by its neighbours; there are 22 lamps, with 11 left and 9 right gusts.
constexpr Placement kMg[] = {
    {ObjType::Beam, 1510, -33},
    {ObjType::BeamLZ, 1590, 1403},
    {ObjType::Light, 1121.5, 1142.5},
    {ObjType::Light, 166.5, 1035.5},
    {ObjType::Light, 162.5, 916.5},
    {ObjType::Light, 1337.5, 489.5},
    {ObjType::Light, 1394.5, 1142.5},
    {ObjType::Light, 967.5, 1142.5},
    {ObjType::SatDish, 1167.5, 989.5},
    {ObjType::SatDish, 1046.5, 828.5},
    {ObjType::Light, 754.5, 1433.5},
    {ObjType::Light, 753.5, 1310.5},
    {ObjType::WindGustLeft, 967, 600.5},
    {ObjType::Light, 171.5, 1218.5},
    {ObjType::Light, 1001.5, 1360.5},
    {ObjType::Light, 450.5, 768.5},
    {ObjType::Light, 1250, 768.5},
    {ObjType::Light, 1357.5, 1013.5},
    {ObjType::Light, 755.5, 934.5},
    {ObjType::Light, 689.5, 490.5},
    {ObjType::Light, 752.5, 373.5},
    {ObjType::Light, 1096.5, 489.5},
    {ObjType::Light, 301.5, 487.5},
    {ObjType::Light, 491.5, 488.5},
    {ObjType::Light, 1433.5, 1361.5},
    {ObjType::Light, 1370.5, 1634.5},
    {ObjType::WindGustLeft, 1249, 127.5},
    {ObjType::WindGustLeft, 1521, 321.5},
    {ObjType::WindGustLeft, 1521, 321.5},
    {ObjType::WindGustLeft, 894, 165.5},
    {ObjType::WindGustLeft, 475, 270.5},
    {ObjType::WindGustRight, 150, 396.5},
    {ObjType::WindGustRight, 578, 509.5},
    {ObjType::WindGustRight, 581, 700.5},
    {ObjType::WindGustRight, 411, 815.5},
    {ObjType::WindGustRight, 1089, 652.5},
    {ObjType::Light, 560, 1013.5},
    {ObjType::WindGustLeft, 1521, 815.5},
    {ObjType::WindGustLeft, 1265, 525.5},
    {ObjType::WindGustLeft, 1249, 869.5},
    {ObjType::WindGustLeft, 563, 1050.5},
    {ObjType::WindGustLeft, 850, 297.5},
    {ObjType::WindGustRight, 235, 1256.5},
    {ObjType::WindGustRight, 515, 1341.5},
    {ObjType::WindGustRight, 914, 1454.5},
    {ObjType::WindGustRight, 1177, 1491.5},
};

// Five columns, at x 302, 603, 905, 1207 and 1509, carry eight rows each, 218 apart from y 108 to
// 1634, which makes 40 panels. One row at -111 and one at 1849 add ten more beyond the edges, and
// the crane and exit sign bring the total to 52. The column steps are 301 or 302, so a new column
// should be set against its neighbour and not computed from a single fixed step. The crane and
// sign follow the BeamLZ at (1590, 1403).
constexpr Decoration kBg[] = {
    // glass facade, column by column, then the rows beyond the top and bottom edges
    deco("Sprites/Glass.png", 302, 108),   deco("Sprites/Glass.png", 302, 326),
    deco("Sprites/Glass.png", 302, 544),   deco("Sprites/Glass.png", 302, 762),
    deco("Sprites/Glass.png", 302, 980),   deco("Sprites/Glass.png", 302, 1198),
    deco("Sprites/Glass.png", 302, 1416),  deco("Sprites/Glass.png", 302, 1634),
    deco("Sprites/Glass.png", 603, 108),   deco("Sprites/Glass.png", 603, 326),
    deco("Sprites/Glass.png", 603, 544),   deco("Sprites/Glass.png", 603, 762),
    deco("Sprites/Glass.png", 603, 980),   deco("Sprites/Glass.png", 603, 1198),
    deco("Sprites/Glass.png", 603, 1416),  deco("Sprites/Glass.png", 603, 1634),
    deco("Sprites/Glass.png", 905, 108),   deco("Sprites/Glass.png", 905, 326),
    deco("Sprites/Glass.png", 905, 544),   deco("Sprites/Glass.png", 905, 762),
    deco("Sprites/Glass.png", 905, 980),   deco("Sprites/Glass.png", 905, 1198),
    deco("Sprites/Glass.png", 905, 1416),  deco("Sprites/Glass.png", 905, 1634),
    deco("Sprites/Glass.png", 1207, 108),  deco("Sprites/Glass.png", 1207, 326),
    deco("Sprites/Glass.png", 1207, 544),  deco("Sprites/Glass.png", 1207, 762),
    deco("Sprites/Glass.png", 1207, 980),  deco("Sprites/Glass.png", 1207, 1198),
    deco("Sprites/Glass.png", 1207, 1416), deco("Sprites/Glass.png", 1207, 1634),
    deco("Sprites/Glass.png", 1509, 108),  deco("Sprites/Glass.png", 1509, 326),
    deco("Sprites/Glass.png", 1509, 544),  deco("Sprites/Glass.png", 1509, 762),
    deco("Sprites/Glass.png", 1509, 980),  deco("Sprites/Glass.png", 1509, 1198),
    deco("Sprites/Glass.png", 1509, 1416), deco("Sprites/Glass.png", 1509, 1634),
    deco("Sprites/Glass.png", 302, -111),  deco("Sprites/Glass.png", 603, -111),
    deco("Sprites/Glass.png", 905, -111),  deco("Sprites/Glass.png", 1207, -111),
    deco("Sprites/Glass.png", 1509, -111), deco("Sprites/Glass.png", 302, 1849),
    deco("Sprites/Glass.png", 603, 1849),  deco("Sprites/Glass.png", 905, 1849),
    deco("Sprites/Glass.png", 1207, 1849), deco("Sprites/Glass.png", 1509, 1849),
    deco("Sprites/Crane.png", 1625, 1190), deco("Sprites/Exit.png", 1533, 1515.5),
};

// Moving an entry from one array to another, such as a dish from the foreground to the middle,
// changes two of these numbers at once.
static_assert(std::size(kFg) == 12 && std::size(kMg) == 46 && std::size(kBg) == 52);

}  // namespace

// Takes all its data from the constants above and keeps no state of its own, so the only input
// that can vary is the kit.
LevelRecordPtr level29(LoadLevels& kit) {
  // The cat starts at (1466, 110.5), 44 to the left of the start Beam and 143.5 below it. If the
  // beam moves, these two values must follow, because nothing here derives them from it.
  return kit.build({.catType = 1,
                    .XMax = 1800,
                    .YMax = 1675,
                    .catX = 1466,
                    .catY = 110.5,
                    .fg = kFg,
                    .mg = kMg,
                    .bg = kBg,
                    .levelNumber = 29});
}

}  // namespace levels

// The function is named in full because this line stands at global scope, after namespace levels
// has ended.
TUMBIX_LEVEL(29, levels::level29)
