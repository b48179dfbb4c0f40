// Level 7 (1550 x 1200, the suburb). The cat starts over a tree; two lamps and a dish by the kerb lead to the
// bush.

#include "levels/Kit.hpp"

namespace levels {
namespace {

// The ledge at (896, 619.5) is in this list while its window, 51.5 higher at 568, is in kMg;
// moving one means an edit in both lists.
constexpr Placement kFg[] = {
    {ObjType::Tree, 640, 979.5},   {ObjType::Bush5, 1391, 1084.5}, {ObjType::Ledge, 896, 619.5},
    {ObjType::CatCoin, 760, 760},  {ObjType::CatCoin, 925, 785},   {ObjType::CatCoin, 1160, 887},
    {ObjType::Bush2, 230, 1071.5}, {ObjType::Bush2, 1530, 1071.5}, {ObjType::Bush3, 880, 1094.5},
};

// Only the turned gutters need the full Placement name, for the call of rot(); the GutterSm has no
// turn and stays a plain braced entry. The ground pieces follow each other at distances of 597,
// 594 and 591, and the last one, at 1781, lies past XMax. Keep a similar distance when adding one
// for a wider level.
constexpr Placement kMg[] = {
    {ObjType::Ground, -1, 1251},
    {ObjType::Ground, 596, 1251},
    {ObjType::Ground, 1190, 1251},
    {ObjType::Ground, 1781, 1251},
    {ObjType::Window, 896, 568},
    {ObjType::Ledge, 1200, 700.5},
    {ObjType::Window, 1200, 649},
    Placement{ObjType::GutterLg, 750, 564.5}.rot(72),
    Placement{ObjType::GutterLg, 706.5, 373}.rot(-30),
    Placement{ObjType::GutterLg, 1267, 408.5}.rot(-50),
    Placement{ObjType::GutterLg, 1310, 679.5}.rot(-90),
    Placement{ObjType::GutterMed, 46, 362}.rot(40),
    Placement{ObjType::GutterMed, 450.5, 487.5}.rot(20),
    Placement{ObjType::GutterMed, 1506.5, 364.5}.rot(-45),
    {ObjType::GutterSm, 978.5, 869.5},
    {ObjType::Light, 860, 980},
    {ObjType::Light, 1060, 1040},
    {ObjType::SatDish, 98, 353},
    {ObjType::SatDish, 330, 352.5},
    {ObjType::SatDish, 322, 648.5},
    {ObjType::SatDish, 980, 352},
    {ObjType::SatDish, 1250, 352},
    {ObjType::SatDish, 1500, 700},
    {ObjType::SatDish, 460, 700},
    {ObjType::SatDish2, 1200, 1060},
    {ObjType::SatDish2, 700, 352.5},
    {ObjType::SatDish2, 1476, 353},
};

// The Exit picture stands 11 to the left of Bush5 of kFg and 64 above it, so the two have to be
// moved together. The Window5 at (669, 694) shares its x with the start of the cat.
constexpr Decoration kBg[] = {
    deco("Sprites/BackgroundBushes.png", 450, 953),
    deco("Sprites/BackgroundBushes.png", 1250, 953),
    deco("Sprites/House4.png", 520, 728),
    deco("Sprites/House3.png", 1080, 727.5),
    deco("Sprites/House1.png", -62, 728.5),
    deco("Sprites/House1.png", 1636, 728.5),
    deco("Sprites/Window5.png", 380, 480),
    deco("Sprites/Window5.png", 669, 694),
    deco("Sprites/Window5.png", 520, 480),
    deco("Sprites/Window5.png", 1000, 480),
    deco("Sprites/Window5.png", 1080, 640),
    deco("Sprites/Window5.png", 1292, 560),
    deco("Sprites/Window5.png", 1440, 480),
    deco("Sprites/MissingCatPoster2.png", 60, 1030.5),
    deco("Sprites/MissingCatPoster2.png", 164, 990.5),
    deco("Sprites/MissingCatPoster2.png", 350, 1060.5),
    deco("Sprites/MissingCatPoster2.png", 470, 1030.5),
    deco("Sprites/MissingCatPoster2.png", 854, 990.5),
    deco("Sprites/MissingCatPoster2.png", 1150, 1060.5),
    deco("Sprites/MissingCatPoster2.png", 1500, 1030.5),
    deco("Sprites/MissingCatPoster.png", 130, 1000.5),
    deco("Sprites/MissingCatPoster.png", 294, 1070.5),
    deco("Sprites/MissingCatPoster.png", 540, 950.5),
    deco("Sprites/MissingCatPoster.png", 746, 1000.5),
    deco("Sprites/MissingCatPoster.png", 980, 1070.5),
    deco("Sprites/MissingCatPoster.png", 1230, 950.5),
    deco("Sprites/MissingCatPoster.png", 1450, 1000.5),
    deco("Sprites/MissingCatPoster3.png", 410, 1088.5),
    deco("Sprites/MissingCatPoster3.png", 1050, 940.5),
    deco("Sprites/MissingCatPoster3.png", 1310, 1088.5),
    deco("Sprites/Exit.png", 1380, 1020.5),
};

}  // namespace

LevelRecordPtr level7(LoadLevels& kit) {
  // No ledge in either list stands at the x of the start, 669; the nearest is at 896. The tree at
  // (640, 979.5) is 270 lower and 29 to the left, so a change to catX or to the tree changes how
  // the cat meets it.
  return kit.build({.catType = 2,
                    .XMax = 1550,
                    .YMax = 1200,
                    .catX = 669,
                    .catY = 709.5,
                    .fg = kFg,
                    .mg = kMg,
                    .bg = kBg,
                    .levelNumber = 7});
}

}  // namespace levels

TUMBIX_LEVEL(7, levels::level7)
