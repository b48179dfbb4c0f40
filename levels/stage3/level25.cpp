// Level 25 (1620 x 1900, the glass towers). A stepped tower with a rooftop garden; the cat works down its
// face from lamp to lamp, the gusts pushing it about, to the landing beam under the crane.

#include "levels/Kit.hpp"

namespace levels {
namespace {
// The foreground layer holds just the three coins, each given as type, x and y, with y growing
// downwards. They lie inside the 1620 x 1900 bounds that level25 passes on. Adding or dropping a
// coin also means changing the 3 in the static_assert below.
constexpr Placement kFg[] = {
    {ObjType::CatCoin, 1264.5, 1353},
    {ObjType::CatCoin, 1009.5, 744},
    {ObjType::CatCoin, 202.5, 1042},
};

// Each vine is a stack of Ivy pieces, so its pieces must move together: two 89 apart near x 711,
// three 105 apart near 816, three 132 apart near 1010, and two 50 apart from 1084 to 1101. Two
// right gusts stand at the very end of the list, away from the other four, so retuning the wind
// means looking in both places: there are six right and six left gusts in all.
constexpr Placement kMg[] = {
    // the landing beam under the crane
    {ObjType::BeamLZ, 1459, 1619},
    // the start lamp, then the two upper storeys of lamps
    {ObjType::Light, 336.5, 415.5},
    {ObjType::Light, 206.5, 567.5},
    {ObjType::Light, 470, 612.5},
    {ObjType::Light, 600, 658.5},
    {ObjType::Light, 365, 640},
    {ObjType::Light, 560, 840.5},
    {ObjType::Light, 735, 882.5},
    {ObjType::Light, 890, 860.5},
    // four vines down the face
    {ObjType::Ivy, 711, 650.5},
    {ObjType::Ivy, 714, 739.5},
    {ObjType::Ivy, 816, 867.5},
    {ObjType::Ivy, 817, 972.5},
    {ObjType::Ivy, 816, 1077.5},
    {ObjType::Ivy, 1010, 897.5},
    {ObjType::Ivy, 1012, 1029.5},
    {ObjType::Ivy, 1011, 1161.5},
    {ObjType::Ivy, 1084, 869.5},
    {ObjType::Ivy, 1101, 919.5},
    // the lower storeys of lamps
    {ObjType::Light, 480, 1096.5},
    {ObjType::Light, 905, 1132.5},
    {ObjType::Light, 1070, 1110.5},
    {ObjType::Light, 250, 1310.5},
    {ObjType::Light, 640, 1320.5},
    {ObjType::Light, 960, 1328.5},
    {ObjType::Light, 1130, 1315.5},
    {ObjType::Light, 1180, 1318.5},
    {ObjType::Light, 380, 1530.5},
    {ObjType::Light, 700, 1533.5},
    {ObjType::Light, 1050, 1532.5},
    {ObjType::Light, 1307.5, 1531.5},
    {ObjType::Light, 300, 1749.5},
    {ObjType::Light, 560, 1751.5},
    {ObjType::Light, 980, 1750.5},
    {ObjType::Light, 1200, 1750.5},
    // gusts: four along the left side, the first under the start lamp
    {ObjType::WindGustRight, 343, 432.5},
    {ObjType::WindGustRight, 288, 905.5},
    {ObjType::WindGustRight, 372, 1205.5},
    {ObjType::WindGustRight, 300, 1620.5},
    {ObjType::WindGustLeft, 647, 505.5},
    {ObjType::WindGustLeft, 1150, 575.5},
    {ObjType::WindGustLeft, 905, 770.5},
    {ObjType::WindGustLeft, 1260, 1005.5},
    {ObjType::WindGustLeft, 760, 1215.5},
    {ObjType::WindGustLeft, 1447, 1383.5},
    // dishes; three stand in a column near the bottom
    {ObjType::SatDish2, 210, 741.5},
    {ObjType::SatDish2, 600, 985.5},
    {ObjType::SatDish2, 1270, 1205.5},
    {ObjType::SatDish2, 780, 1507.5},
    {ObjType::SatDish2, 795, 1670.5},
    {ObjType::SatDish2, 808, 1830.5},
    {ObjType::SatDish, 1340.5, 1415.5},
    {ObjType::SatDish, 309.5, 708.5},
    {ObjType::SatDish, 700, 1588.5},
    {ObjType::SatDish, 500, 1400.5},
    {ObjType::SatDish, 1000, 955.5},
    {ObjType::SatDish, 1150, 1250.5},
    {ObjType::WindGustRight, 1195, 728.5},
    {ObjType::WindGustRight, 555, 1779.5},
};

// The glass columns at x 352, 653, 955 and 1257 start at y 488, 706, 924 and 1142, so each is one
// panel, 218, lower than its left neighbour. The caps keep the same step, 122.5 above their
// column's top panel (488 - 365.5), and the fences sit 66 above the caps (583.5 - 517.5). Changing
// a column's height therefore means moving its cap, fence and plants too. The row at 2015 lies
// past YMax, and the crane and exit sign belong with the BeamLZ in kMg.
constexpr Decoration kBg[] = {
    // rooftop garden
    deco("Sprites/Bush1.png", 733, 547.5),
    deco("Sprites/Bush1.png", 1000, 765.5),
    deco("Sprites/Bush2.png", 549, 513.5),
    deco("Sprites/Bush3.png", 617.5, 536.5),
    deco("Sprites/Bush1.png", 1167, 983.5),
    deco("Sprites/Flower2.png", 536.5, 551),
    deco("Sprites/Flower2.png", 600, 554),
    deco("Sprites/Flower2.png", 778.5, 552),
    deco("Sprites/Flower.png", 720.5, 553),
    deco("Sprites/Flower.png", 753.5, 553),
    deco("Sprites/Bush3.png", 861.5, 754.5),
    deco("Sprites/Fence2.png", 549, 517.5),
    deco("Sprites/Fence2.png", 851, 735.5),
    deco("Sprites/Fence2.png", 1155, 953.5),
    // the stepped glass tower
    deco("Sprites/Glass.png", 352, 488),
    deco("Sprites/Glass.png", 352, 706),
    deco("Sprites/Glass.png", 352, 924),
    deco("Sprites/Glass.png", 352, 1142),
    deco("Sprites/Glass.png", 352, 1360),
    deco("Sprites/Glass.png", 352, 1578),
    deco("Sprites/Glass.png", 352, 1796),
    deco("Sprites/Glass.png", 653, 1796),
    deco("Sprites/Glass.png", 955, 1796),
    deco("Sprites/Glass.png", 1257, 1796),
    deco("Sprites/Glass.png", 352, 2015),
    deco("Sprites/Glass.png", 653, 2015),
    deco("Sprites/Glass.png", 955, 2015),
    deco("Sprites/Glass.png", 1257, 2015),
    deco("Sprites/Glass.png", 653, 706),
    deco("Sprites/Glass.png", 653, 924),
    deco("Sprites/Glass.png", 653, 1142),
    deco("Sprites/Glass.png", 653, 1360),
    deco("Sprites/Glass.png", 653, 1578),
    deco("Sprites/Glass.png", 955, 924),
    deco("Sprites/Glass.png", 955, 1142),
    deco("Sprites/Glass.png", 955, 1360),
    deco("Sprites/Glass.png", 955, 1578),
    deco("Sprites/Glass.png", 1257, 1142),
    deco("Sprites/Glass.png", 1257, 1360),
    deco("Sprites/Glass.png", 1257, 1578),
    // roof caps
    deco("Sprites/Top.png", 350.5, 365.5),
    deco("Sprites/Top.png", 353.5, 365.5),
    deco("Sprites/Top.png", 651.5, 583.5),
    deco("Sprites/Top.png", 654.5, 583.5),
    deco("Sprites/Top.png", 953.5, 801.5),
    deco("Sprites/Top.png", 956.5, 801.5),
    deco("Sprites/Top.png", 1255.5, 1019.5),
    deco("Sprites/Top.png", 1258.5, 1019.5),
    deco("Sprites/Crane.png", 1495, 1314),
    deco("Sprites/Exit.png", 1393, 1739.5),
};

// Stops the build when an entry is lost or added by accident. It sees counts only, so a mistyped
// coordinate or type still compiles.
static_assert(std::size(kFg) == 3 && std::size(kMg) == 59 && std::size(kBg) == 50);

}  // namespace

// Stands outside the unnamed namespace so that it has external linkage, while the three arrays
// stay private to this file and can share their names with those of other levels.
LevelRecordPtr level25(LoadLevels& kit) {
  // The cat starts at (339, 343.5), 72 above the first lamp at (336.5, 415.5); move both together
  // or the start no longer fits its support. The catType of 1 agrees with catTypeOf(25) in
  // screens/common.cpp, where 25 is the first level of stage 3.
  return kit.build({.catType = 1,
                    .XMax = 1620,
                    .YMax = 1900,
                    .catX = 339,
                    .catY = 343.5,
                    .fg = kFg,
                    .mg = kMg,
                    .bg = kBg,
                    .levelNumber = 25});
}

}  // namespace levels

// Namespace levels is already closed here, hence the qualified name. The number is written
// separately from levelNumber above, so keep both at 25.
TUMBIX_LEVEL(25, levels::level25)
