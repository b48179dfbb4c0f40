// Level 6 (1600 x 1200, the suburb). Gutters and roofs: the steep gutter right of the start slides the cat
// down to the ledge below it; a dish beside the street throws it on into the bush.

#include "levels/Kit.hpp"

namespace levels {
namespace {

// The coin at (860, 960) hangs 48.5 above the ledge at (860, 1008.5) in kMg. Bush5 has the Exit
// picture of kBg 69 above it and 12 to its left. Only these numbers tie the entries together.
constexpr Placement kFg[] = {
    {ObjType::Tree2, 1480.5, 984.5}, {ObjType::Bush5, 1292, 1084.5}, {ObjType::CatCoin, 500, 600},
    {ObjType::CatCoin, 860, 960},    {ObjType::CatCoin, 1150, 820},  {ObjType::Fence, 700, 1097},
    {ObjType::Bush1, 420, 1105.5},   {ObjType::Bush3, 1000, 1094.5},
};

// Turned entries spell out Placement because rot() has to be called on an object, which a bare
// braced list is not. The array is constexpr, so rot() must stay usable in a constant expression.
// The four Birds belong to the ledge at (876, 707.5): they stand 13 above it and 16 apart, and
// 852, 868, 884 and 900 are centred on 876. Moving that ledge means moving the birds and the
// window at 656 as well.
constexpr Placement kMg[] = {
    {ObjType::Ground, -1, 1251},
    {ObjType::Ground, 596, 1251},
    {ObjType::Ground, 1190, 1251},
    {ObjType::Ground, 1781, 1251},
    Placement{ObjType::GutterLg, 526.5, 619}.rot(-55),
    Placement{ObjType::GutterLg, 750, 640}.rot(-90),
    Placement{ObjType::GutterLg, 850, 791.5}.rot(-90),
    Placement{ObjType::GutterLg, 1310, 655.5}.rot(-90),
    Placement{ObjType::GutterLg, 1406, 568.5}.rot(-90),
    Placement{ObjType::GutterMed, 50, 356.5}.rot(-150),
    Placement{ObjType::GutterMed, 723.5, 487.5}.rot(-15),
    Placement{ObjType::GutterMed, 675, 403}.rot(45),
    Placement{ObjType::GutterMed, 850, 533}.rot(-95),
    Placement{ObjType::GutterMed, 614, 356}.rot(30),
    Placement{ObjType::GutterMed, 675, 458}.rot(-45),
    Placement{ObjType::GutterMed, 1174, 355.5}.rot(-150),
    Placement{ObjType::GutterMed, 1275.5, 487}.rot(-15),
    Placement{ObjType::GutterMed, 1232.5, 405}.rot(50),
    Placement{ObjType::GutterMed, 1313, 426}.rot(-95),
    Placement{ObjType::GutterMed, 1310, 770.5}.rot(70),
    Placement{ObjType::GutterMed, 1456.5, 378.5}.rot(-45),
    Placement{ObjType::GutterMed, 1556.5, 419.5}.rot(45),
    Placement{ObjType::GutterMed, 1406, 854}.rot(-95),
    {ObjType::HouseRoof, 520, 270},
    {ObjType::HouseRoof, 1080, 270},
    {ObjType::Ledge, 374, 557.5},
    {ObjType::Ledge, 470, 780.5},
    {ObjType::Ledge, 860, 1008.5},
    {ObjType::Ledge, 876, 707.5},
    {ObjType::Window, 876, 656},
    {ObjType::Ledge, 1150, 640.5},
    {ObjType::Window, 1150, 589},
    {ObjType::Birds, 852, 694.5},
    {ObjType::Birds, 868, 694.5},
    {ObjType::Birds, 884, 694.5},
    {ObjType::Birds, 900, 694.5},
    {ObjType::Light, 690, 1010},
    {ObjType::Light, 1250, 600},
    {ObjType::SatDish, 300, 352.5},
    {ObjType::SatDish, 1000, 352},
    {ObjType::SatDish, 1400, 760},
    {ObjType::SatDish2, 960, 990},
    {ObjType::SatDish2, 98, 353},
    {ObjType::SatDish2, 600, 352.5},
    {ObjType::SatDish2, 1250, 352},
    {ObjType::SatDish2, 1520, 520},
};

// The ledges at (374, 557.5) and (470, 780.5) get their windows here as pictures, 51.5 higher at
// 506 and 729, while those at x 876 and 1150 have Window entries in kMg. The bushes picture
// appears twice, 800 apart, where the 850-wide levels use it once.
constexpr Decoration kBg[] = {
    deco("Sprites/BackgroundBushes.png", 450, 953),
    deco("Sprites/BackgroundBushes.png", 1250, 953),
    deco("Sprites/House4.png", 520, 728),
    deco("Sprites/House3.png", 1080, 727.5),
    deco("Sprites/House1.png", -62, 728.5),
    deco("Sprites/House1.png", 1636, 728.5),
    deco("Sprites/Window5.png", 374, 506),
    deco("Sprites/Window5.png", 470, 729),
    deco("Sprites/Window5.png", 400, 620),
    deco("Sprites/Window5.png", 640, 460),
    deco("Sprites/Window5.png", 1000, 470),
    deco("Sprites/Window5.png", 1160, 760),
    deco("Sprites/MissingCatPoster2.png", 80, 1030.5),
    deco("Sprites/MissingCatPoster2.png", 294, 990.5),
    deco("Sprites/MissingCatPoster2.png", 560, 1060.5),
    deco("Sprites/MissingCatPoster2.png", 746, 1030.5),
    deco("Sprites/MissingCatPoster2.png", 1040, 990.5),
    deco("Sprites/MissingCatPoster2.png", 1410, 1060.5),
    deco("Sprites/MissingCatPoster.png", 150, 1000.5),
    deco("Sprites/MissingCatPoster.png", 420, 1070.5),
    deco("Sprites/MissingCatPoster.png", 650, 950.5),
    deco("Sprites/MissingCatPoster.png", 1180, 1000.5),
    deco("Sprites/MissingCatPoster.png", 1540, 1070.5),
    deco("Sprites/MissingCatPoster3.png", 300, 1088.5),
    deco("Sprites/MissingCatPoster3.png", 900, 940.5),
    deco("Sprites/MissingCatPoster3.png", 1200, 1088.5),
    deco("Sprites/MissingCatPoster3.png", 1450, 940.5),
    deco("Sprites/Exit.png", 1280, 1015.5),
};

}  // namespace

LevelRecordPtr level6(LoadLevels& kit) {
  // The cat starts 37 above the ledge at (374, 557.5) and 2 to the right of its x. The catType of
  // 2 equals what catTypeOf gives for levels 1 to 12, which also picks the badge on the level
  // select screen, so a change to one should reach the other.
  return kit.build({.catType = 2,
                    .XMax = 1600,
                    .YMax = 1200,
                    .catX = 376,
                    .catY = 520.5,
                    .fg = kFg,
                    .mg = kMg,
                    .bg = kBg,
                    .levelNumber = 6});
}

}  // namespace levels

TUMBIX_LEVEL(6, levels::level6)
