// Level 26 (1500 x 1675, the glass towers). The first start on a beam and the first fog; two strong gusts by
// the top edge, a gust corridor in the lower middle, the landing beam at the lower right.

#include "levels/Kit.hpp"

namespace levels {
namespace {
// Each coin hangs over a lamp of kMg: (935.5, 1532) is 88.5 above the lamp at (936.5, 1620.5),
// (338.5, 1492) is 100.5 above the one at (337.5, 1592.5), and (1310.5, 190) is 82.5 above
// (1310.5, 272.5). Moving one of these lamps without its coin changes how the coin is reached. The
// other four entries are fog.
constexpr Placement kFg[] = {
    {ObjType::CatCoin, 935.5, 1532}, {ObjType::CatCoin, 338.5, 1492}, {ObjType::CatCoin, 1310.5, 190},
    {ObjType::Fog1, 407.5, 1608.5},  {ObjType::Fog2, 730.5, 715.5},   {ObjType::Fog2, 824.5, 777.5},
    {ObjType::Fog1, 303.5, 20.5},
};

// Two gusts call pow, with 1.5 and 2.3, and so have to be written as a full Placement, because a
// bare brace list has no member to call; the others keep the default strength. The stronger one,
// at (331, 307.5), is 67.5 to the right of the first lamp and 37 lower. In the corridor the right
// gusts at x 762 to 907 face the left gusts at x 1117 to 1209, which leaves 210 between the
// nearest two columns. One dish, at y 1683.5, lies 8.5 below YMax, so positions need not stay
// inside the bounds.
constexpr Placement kMg[] = {
    {ObjType::Beam, 112, 128},
    {ObjType::BeamLZ, 1374, 1415},
    {ObjType::Light, 263.5, 270.5},
    {ObjType::Light, 420, 272},
    {ObjType::Light, 640, 271.5},
    {ObjType::Light, 960, 272.5},
    {ObjType::Light, 158.5, 1300.5},
    {ObjType::Light, 420, 488.5},
    {ObjType::Light, 604, 760.5},
    {ObjType::Light, 936.5, 1620.5},
    {ObjType::Light, 835.5, 560.5},
    {ObjType::Light, 1310.5, 272.5},
    {ObjType::Light, 1329.5, 460.5},
    {ObjType::Light, 990, 880.5},
    {ObjType::Light, 300, 800.5},
    {ObjType::Light, 500, 960.5},
    {ObjType::Light, 260, 1050.5},
    {ObjType::Light, 560, 1180.5},
    {ObjType::Light, 380, 1250.5},
    {ObjType::Light, 200, 1420.5},
    {ObjType::Light, 580, 1420.5},
    {ObjType::Light, 470, 640.5},
    {ObjType::Light, 337.5, 1592.5},
    {ObjType::SatDish, 220.5, 900.5},
    {ObjType::SatDish, 450, 1294.5},
    {ObjType::SatDish, 350, 690.5},
    {ObjType::SatDish, 1052.5, 494.5},
    {ObjType::SatDish, 1052.5, 702.5},
    {ObjType::SatDish, 915, 650.5},
    Placement{ObjType::WindGustRight, 586, 70.5}.pow(1.5),
    {ObjType::WindGustRight, 900, 70.5},
    {ObjType::WindGustRight, 282, 1000.5},
    {ObjType::WindGustRight, 520, 1230.5},
    {ObjType::WindGustRight, 762, 1044.5},
    {ObjType::WindGustRight, 907, 1140.5},
    {ObjType::WindGustRight, 800, 1240.5},
    {ObjType::WindGustRight, 880, 1340.5},
    Placement{ObjType::WindGustRight, 331, 307.5}.pow(2.3),
    {ObjType::WindGustLeft, 755, 600.5},
    {ObjType::WindGustLeft, 1330, 505.5},
    {ObjType::WindGustLeft, 1117, 969.5},
    {ObjType::WindGustLeft, 1209, 1100.5},
    {ObjType::WindGustLeft, 1150, 1240.5},
    {ObjType::WindGustLeft, 1180, 1377.5},
    {ObjType::WindGustRight, 780, 1440.5},
    {ObjType::SatDish2, 160, 539.5},
    {ObjType::SatDish2, 168, 827.5},
    {ObjType::SatDish2, 164, 1115.5},
    {ObjType::SatDish2, 755, 347.5},
    {ObjType::SatDish2, 757, 671.5},
    {ObjType::SatDish2, 756, 930.5},
    {ObjType::SatDish2, 560, 1000.5},
    {ObjType::SatDish2, 300, 1470.5},
    {ObjType::SatDish2, 1000, 780.5},
    {ObjType::SatDish2, 1170, 1633.5},
    {ObjType::SatDish2, 1068, 1671.5},
    {ObjType::SatDish2, 1131, 1683.5},
    {ObjType::SatDish2, 880, 420.5},
};

// The facade is a grid of four columns, 302 apart from x 303, and eight rows, 218 apart from y 108
// to 1634. The extra rows at -110 and 1850 lie outside the level's 0 to 1675, so the glass goes on
// past both edges. That gives 32 + 4 + 4 panels, and the crane and exit sign make 42. These last
// two go with the BeamLZ at (1374, 1415), which is in kMg, so moving the landing means editing
// both arrays.
constexpr Decoration kBg[] = {
    // glass facade, column by column, then the rows beyond the top and bottom edges
    deco("Sprites/Glass.png", 303, 108),   deco("Sprites/Glass.png", 303, 326),
    deco("Sprites/Glass.png", 303, 544),   deco("Sprites/Glass.png", 303, 762),
    deco("Sprites/Glass.png", 303, 980),   deco("Sprites/Glass.png", 303, 1198),
    deco("Sprites/Glass.png", 303, 1416),  deco("Sprites/Glass.png", 303, 1634),
    deco("Sprites/Glass.png", 605, 108),   deco("Sprites/Glass.png", 605, 326),
    deco("Sprites/Glass.png", 605, 544),   deco("Sprites/Glass.png", 605, 762),
    deco("Sprites/Glass.png", 605, 980),   deco("Sprites/Glass.png", 605, 1198),
    deco("Sprites/Glass.png", 605, 1416),  deco("Sprites/Glass.png", 605, 1634),
    deco("Sprites/Glass.png", 907, 108),   deco("Sprites/Glass.png", 907, 326),
    deco("Sprites/Glass.png", 907, 544),   deco("Sprites/Glass.png", 907, 762),
    deco("Sprites/Glass.png", 907, 980),   deco("Sprites/Glass.png", 907, 1198),
    deco("Sprites/Glass.png", 907, 1416),  deco("Sprites/Glass.png", 907, 1634),
    deco("Sprites/Glass.png", 1209, 108),  deco("Sprites/Glass.png", 1209, 326),
    deco("Sprites/Glass.png", 1209, 544),  deco("Sprites/Glass.png", 1209, 762),
    deco("Sprites/Glass.png", 1209, 980),  deco("Sprites/Glass.png", 1209, 1198),
    deco("Sprites/Glass.png", 1209, 1416), deco("Sprites/Glass.png", 1209, 1634),
    deco("Sprites/Glass.png", 303, -110),  deco("Sprites/Glass.png", 605, -110),
    deco("Sprites/Glass.png", 907, -110),  deco("Sprites/Glass.png", 1209, -110),
    deco("Sprites/Glass.png", 303, 1850),  deco("Sprites/Glass.png", 605, 1850),
    deco("Sprites/Glass.png", 907, 1850),  deco("Sprites/Glass.png", 1209, 1850),
    deco("Sprites/Crane.png", 1409, 1200), deco("Sprites/Exit.png", 1324, 1522.5),
};

// The three counts must be updated together with the arrays, since any mismatch is a compile error
// and not a wrong level at run time.
static_assert(std::size(kFg) == 7 && std::size(kMg) == 58 && std::size(kBg) == 42);

}  // namespace

// The arrays are constants with static storage, so they stay valid for the whole run and the
// record may refer to them after this call returns.
LevelRecordPtr level26(LoadLevels& kit) {
  // The start point (183, 269.5) is tied to the Beam at (112, 128), 71 to its right and 141.5
  // lower, and is nearly level with the first lamp at y 270.5. Designated initializers must follow
  // the order in which the fields are declared, so a new field cannot go just anywhere in this
  // list.
  return kit.build({.catType = 1,
                    .XMax = 1500,
                    .YMax = 1675,
                    .catX = 183,
                    .catY = 269.5,
                    .fg = kFg,
                    .mg = kMg,
                    .bg = kBg,
                    .levelNumber = 26});
}

}  // namespace levels

// The 26 here and the levelNumber in the record are two separate literals, and nothing in this
// file compares them; a level copied from this one needs both changed.
TUMBIX_LEVEL(26, levels::level26)
