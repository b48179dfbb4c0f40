// Level 8 (1550 x 1200, the suburb). Live wires and transformer boxes: a wall of wire in the middle of the
// street, and a dish that throws the cat over it.

#include "levels/Kit.hpp"

namespace levels {
namespace {

constexpr Placement kFg[] = {
    {ObjType::Bush5, 1417, 1084.5}, {ObjType::CatCoin, 475, 622},  {ObjType::CatCoin, 745, 872},
    {ObjType::CatCoin, 1175, 845},  {ObjType::Bush1, 200, 1105.5},
};

// A wire and its Electricity are separate entries, matched by position alone. A WireAcross has one
// at its own centre, as at (1300, 760), or two, 30 to each side, as at 730 and 790 around 760. The
// stacked WireUp pairs at y 800 and 919 share one at 860, about halfway between them. In mid
// street, the WireUp at (1000, 979) has its Electricity at 960 and a TransBox below it at 1060.
// Whoever moves a wire has to move these entries by the same amount.
constexpr Placement kMg[] = {
    {ObjType::Ground, -1, 1251},
    {ObjType::Ground, 596, 1251},
    {ObjType::Ground, 1190, 1251},
    {ObjType::Ground, 1781, 1251},
    {ObjType::Ledge, 423, 750.5},
    {ObjType::Ledge, 667, 912.5},
    {ObjType::Window, 667, 861},
    {ObjType::Ledge, 308, 640.5},
    {ObjType::Window, 308, 589},
    {ObjType::Ledge, 980, 640.5},
    {ObjType::Window, 980, 589},
    {ObjType::Ledge, 1230, 600.5},
    {ObjType::Window, 1230, 549},
    {ObjType::Ledge, 1424, 700.5},
    {ObjType::Window, 1424, 649},
    {ObjType::Ledge, 308, 900.5},
    {ObjType::Ledge, 493, 1061.5},
    {ObjType::Birds, 400, 324},
    {ObjType::Birds, 440, 324},
    {ObjType::Birds, 470, 324},
    {ObjType::WireAcross, 760, 760},
    {ObjType::WireUp, 1232, 700},
    {ObjType::WireUp, 1000, 979},
    {ObjType::WireAcross, 1300, 760},
    {ObjType::WireUp, 120, 800},
    {ObjType::WireUp, 120, 919},
    {ObjType::WireAcross, 560, 500},
    {ObjType::WireUp, 1520, 800},
    {ObjType::WireUp, 1520, 919},
    {ObjType::TransBox, 1000, 1060},
    {ObjType::TransBox, 120, 1040},
    {ObjType::Electricity, 730, 760},
    {ObjType::Electricity, 790, 760},
    {ObjType::Electricity, 1000, 960},
    {ObjType::Electricity, 1300, 760},
    {ObjType::Electricity, 120, 860},
    {ObjType::Electricity, 560, 500},
    {ObjType::Electricity, 1520, 860},
    Placement{ObjType::GutterLg, 330, 378.5}.rot(35),
    Placement{ObjType::GutterLg, 1214, 394}.rot(-35),
    {ObjType::Light, 630, 980},
    {ObjType::Light, 1070, 1000},
    {ObjType::Light, 80, 600},
    {ObjType::SatDish, 300, 352.5},
    {ObjType::SatDish, 900, 352},
    {ObjType::SatDish, 1476, 353},
    {ObjType::SatDish2, 800, 1010},
    {ObjType::SatDish2, 1160, 1060},
    {ObjType::SatDish2, 98, 353},
};

// The ledges at (423, 750.5) and (308, 900.5) take their windows from this list, 51.5 higher at
// 699 and 849. The ledge at (493, 1061.5) has no window in any list.
constexpr Decoration kBg[] = {
    deco("Sprites/BackgroundBushes.png", 450, 953),
    deco("Sprites/BackgroundBushes.png", 1250, 953),
    deco("Sprites/House4.png", 520, 728),
    deco("Sprites/House3.png", 1040, 727.5),
    deco("Sprites/House1.png", -62, 728.5),
    deco("Sprites/House1.png", 1636, 728.5),
    deco("Sprites/Window5.png", 423, 699),
    deco("Sprites/Window5.png", 308, 849),
    deco("Sprites/Window5.png", 560, 560),
    deco("Sprites/Window5.png", 1100, 480),
    deco("Sprites/MissingCatPoster2.png", 80, 1030.5),
    deco("Sprites/MissingCatPoster2.png", 294, 990.5),
    deco("Sprites/MissingCatPoster2.png", 430, 1060.5),
    deco("Sprites/MissingCatPoster2.png", 700, 1030.5),
    deco("Sprites/MissingCatPoster2.png", 900, 990.5),
    deco("Sprites/MissingCatPoster2.png", 1120, 1060.5),
    deco("Sprites/MissingCatPoster2.png", 1480, 1030.5),
    deco("Sprites/MissingCatPoster.png", 160, 1000.5),
    deco("Sprites/MissingCatPoster.png", 560, 1070.5),
    deco("Sprites/MissingCatPoster.png", 1040, 950.5),
    deco("Sprites/MissingCatPoster.png", 1266, 1000.5),
    deco("Sprites/MissingCatPoster3.png", 330, 1088.5),
    deco("Sprites/MissingCatPoster3.png", 850, 940.5),
    deco("Sprites/MissingCatPoster3.png", 1270, 1088.5),
    deco("Sprites/Exit.png", 1400, 1015.5),
};

}  // namespace

LevelRecordPtr level8(LoadLevels& kit) {
  // The cat starts 32 above the ledge at (423, 750.5) and 1 to its right. The three arrays have
  // static storage duration, so a record that refers to them stays valid after this function
  // returns.
  return kit.build({.catType = 2,
                    .XMax = 1550,
                    .YMax = 1200,
                    .catX = 424,
                    .catY = 718.5,
                    .fg = kFg,
                    .mg = kMg,
                    .bg = kBg,
                    .levelNumber = 8});
}

}  // namespace levels

// The macro stands outside namespace levels, so the function needs its qualified name.
TUMBIX_LEVEL(8, levels::level8)
