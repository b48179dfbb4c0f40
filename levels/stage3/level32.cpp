// Level 32 (1800 x 1450, the brick towers). The first gutters: a downpipe at the left bends into a level run;
// vents carry the cat across the facade and fog hems every edge.

#include "levels/Kit.hpp"

namespace levels {
namespace {
constexpr Placement kFg[] = {
    {ObjType::CatCoin, 1522.5, 342}, {ObjType::CatCoin, 539.5, 240}, {ObjType::CatCoin, 1221.5, 1318},
    {ObjType::Fog1, 63.5, 1054.5},   {ObjType::Fog1, 203.5, 423.5},  {ObjType::Fog1, 763.5, -39.5},
    {ObjType::Fog2, 1086.5, 1.5},    {ObjType::Fog2, 245.5, 2.5},    {ObjType::Fog2, 1759.5, 885.5},
    {ObjType::Fog2, 1694.5, 973.5},  {ObjType::Fog2, 149.5, 594.5},  {ObjType::Fog2, -164.5, 789.5},
    {ObjType::Fog2, -172.5, 363.5},  {ObjType::Fog2, 898.5, 1466.5}, {ObjType::Fog2, 340.5, 1440.5},
};

// The gutter bends by turning each piece 30 less than the one before: rot is 90, 90, 60, 30, and
// then none for the level piece at (326, 1294.5), which leads to the Ledge at (447, 1295.5).
// Positions and angles must change together or the pieces no longer join. Six ledges carry a
// window exactly 76 higher, as with Ledge y 829.5 and Window4 y 753.5, and Window8 over the Ledge
// at y 1392.5. The vents carry only type and position, so no entry here says which VentIn belongs
// to which VentOut.
constexpr Placement kMg[] = {
    {ObjType::Window8, 1508.5, 1316.5},
    {ObjType::Ledge, 1605, 650.5},
    {ObjType::SatDish2, 1000, 578.5},
    {ObjType::SatDish2, 178, 760.5},
    {ObjType::WindGustRight, 558, 598.5},
    {ObjType::WindGustRight, 652, 1325.5},
    // the downpipe and its bend
    Placement{ObjType::GutterLg, 176.5, 962.5}.rot(90),
    Placement{ObjType::GutterLg, 176.5, 1109.5}.rot(90),
    Placement{ObjType::GutterMed, 196, 1219}.rot(60),
    Placement{ObjType::GutterMed, 251.5, 1275.5}.rot(30),
    {ObjType::GutterMed, 326, 1294.5},
    {ObjType::Ledge, 447, 1295.5},
    {ObjType::SatDish2, 700, 850.5},
    {ObjType::SatDish2, 611, 1180.5},
    {ObjType::SatDish2, 906, 1181.5},
    {ObjType::SatDish2, 1210, 1180.5},
    {ObjType::Light, 1504.5, 1202.5},
    {ObjType::Ivy, 1605, 735.5},
    {ObjType::Ivy, 1603, 872.5},
    {ObjType::Ivy, 1602, 1003.5},
    {ObjType::Ledge, 1510, 1392.5},
    {ObjType::GutterLg, 631.5, 1372},
    {ObjType::GutterLg, 775.5, 1372},
    {ObjType::GutterLg, 919.5, 1372},
    {ObjType::GutterLg, 1063.5, 1372},
    {ObjType::GutterLg, 1293.5, 1393},
    {ObjType::SatDish, 1072.5, 441.5},
    {ObjType::Ledge, 1309, 829.5},
    {ObjType::Window4, 1309.5, 753.5},
    {ObjType::Ledge, 900, 230.5},
    {ObjType::Window4, 900.5, 154.5},
    {ObjType::Ledge, 1060, 276.5},
    {ObjType::Window4, 1060.5, 200.5},
    {ObjType::Light, 1214.5, 301.5},
    {ObjType::ElecArcLeftRight, 1517, 376.5},
    {ObjType::Ledge, 353, 230.5},
    {ObjType::WireAcross, 245.5, 339},
    {ObjType::WireAcross, 374.5, 339},
    {ObjType::WireAcross, 502.5, 340},
    {ObjType::WireAcross, 1571.5, 116},
    {ObjType::Ledge, 219, 650.5},
    {ObjType::Ledge, 539, 311.5},
    {ObjType::Window4, 539.5, 235.5},
    {ObjType::ElecArcUpDown, 440.5, 216},
    {ObjType::ElecArcUpDown, 1175.5, 1325},
    {ObjType::Ledge, 1280, 246.5},
    {ObjType::Window4, 1280.5, 170.5},
    {ObjType::Ledge, 600, 1000.5},
    {ObjType::Ledge, 1000, 900.5},
    {ObjType::SatDish, 453.5, 900.5},
    {ObjType::SatDish, 820, 985.5},
    {ObjType::VentOut, 997, 615.5},
    {ObjType::VentIn, 739.5, 263},
    {ObjType::VentOut, 353, 99.5},
    {ObjType::VentIn, 790.5, 764},
    {ObjType::VentOut, 1523, 298.5},
    {ObjType::VentIn, 1438.5, 165},
    {ObjType::WindGustLeft, 1364, 461.5},
    {ObjType::WindGustLeft, 1342, 615.5},
    {ObjType::Light, 1516.5, 800.5},
    {ObjType::Light, 1400, 850.5},
    {ObjType::WireUp, 1462, 293.5},
};

// The bricks fill a full grid of five columns and nine rows, 45 panels: the rows run 221 apart
// from y -120.5 to 1426.5, then a last one lies at 1642.5, below the level. They are not listed in
// grid order, and several upper panels, such as (1508, 542.5), stand among the windows further
// down. Look for a position in the whole list before adding a panel. The 24 Window7 sprites are
// scenery, unlike the Window4 and Window8 placements in kMg, and the exit sign hangs 96 above
// Window8.
constexpr Decoration kBg[] = {
    // brick facade
    deco("Sprites/Brick2.png", 303, -120.5),     deco("Sprites/Brick2.png", 606, -120.5),
    deco("Sprites/Brick2.png", 909, -120.5),     deco("Sprites/Brick2.png", 1210, -120.5),
    deco("Sprites/Brick2.png", 1508, -120.5),    deco("Sprites/Brick2.png", 303, 1642.5),
    deco("Sprites/Brick2.png", 606, 1642.5),     deco("Sprites/Brick2.png", 909, 1642.5),
    deco("Sprites/Brick2.png", 1210, 1642.5),    deco("Sprites/Brick2.png", 1508, 1642.5),
    deco("Sprites/Brick2.png", 302, 321.5),      deco("Sprites/Brick2.png", 302, 542.5),
    deco("Sprites/Brick2.png", 302, 763.5),      deco("Sprites/Brick2.png", 302, 984.5),
    deco("Sprites/Brick2.png", 302, 1205.5),     deco("Sprites/Brick2.png", 302, 1426.5),
    deco("Sprites/Brick2.png", 606, 321.5),      deco("Sprites/Brick2.png", 606, 542.5),
    deco("Sprites/Brick2.png", 606, 763.5),      deco("Sprites/Brick2.png", 606, 984.5),
    deco("Sprites/Brick2.png", 606, 1205.5),     deco("Sprites/Brick2.png", 606, 1426.5),
    deco("Sprites/Brick2.png", 907, 542.5),      deco("Sprites/Brick2.png", 907, 763.5),
    deco("Sprites/Brick2.png", 907, 984.5),      deco("Sprites/Brick2.png", 907, 1205.5),
    deco("Sprites/Brick2.png", 907, 1426.5),     deco("Sprites/Brick2.png", 1210, 542.5),
    deco("Sprites/Brick2.png", 1210, 763.5),     deco("Sprites/Brick2.png", 1210, 984.5),
    deco("Sprites/Brick2.png", 1210, 1205.5),    deco("Sprites/Brick2.png", 1210, 1426.5),
    deco("Sprites/Brick2.png", 1508, 763.5),     deco("Sprites/Brick2.png", 1508, 984.5),
    deco("Sprites/Brick2.png", 1508, 1205.5),    deco("Sprites/Brick2.png", 1508, 1426.5),
    deco("Sprites/Brick2.png", 303, 100.5),      deco("Sprites/Brick2.png", 606, 100.5),
    deco("Sprites/Brick2.png", 909, 321.5),      deco("Sprites/Brick2.png", 909, 100.5),
    deco("Sprites/Brick2.png", 1210, 100.5),     deco("Sprites/Window7.png", 219.5, 80.5),
    deco("Sprites/Window7.png", 400.5, 560.5),   deco("Sprites/Window7.png", 700.5, 500.5),
    deco("Sprites/Brick2.png", 1210, 321.5),     deco("Sprites/Brick2.png", 1508, 100.5),
    deco("Sprites/Brick2.png", 1508, 321.5),     deco("Sprites/Window7.png", 219.5, 1250.5),
    deco("Sprites/Window7.png", 300.5, 820.5),   deco("Sprites/Window7.png", 460.5, 1100.5),
    deco("Sprites/Window7.png", 520.5, 700.5),   deco("Sprites/Window7.png", 760.5, 1100.5),
    deco("Sprites/Window7.png", 880.5, 420.5),   deco("Sprites/Window7.png", 880.5, 700.5),
    deco("Sprites/Window7.png", 1060.5, 1100.5), deco("Sprites/Window7.png", 1140.5, 600.5),
    deco("Sprites/Window7.png", 1180.5, 880.5),  deco("Sprites/Window7.png", 1360.5, 1100.5),
    deco("Sprites/Window7.png", 1352.5, 80.5),   deco("Sprites/Window7.png", 720.5, 80.5),
    deco("Sprites/Window7.png", 1605.5, 1250.5), deco("Sprites/Window7.png", 1605.5, 420.5),
    deco("Sprites/Brick2.png", 1508, 542.5),     deco("Sprites/Window7.png", 1605.5, 574.5),
    deco("Sprites/Window7.png", 380.5, 1250.5),  deco("Sprites/Window7.png", 1000.5, 1250.5),
    deco("Sprites/Window7.png", 1200.5, 80.5),   deco("Sprites/Window7.png", 300.5, 500.5),
    deco("Sprites/Window7.png", 1605.5, 80.5),   deco("Sprites/Exit.png", 1504, 1220.5),
};

// With 45 bricks, 24 windows and one sign the background comes to 70. A panel dropped while the
// list is being reordered shows up here at once.
static_assert(std::size(kFg) == 15 && std::size(kMg) == 62 && std::size(kBg) == 70);

}  // namespace

// Like the arrays, which are fixed at compile time, the result depends on nothing but the kit; the
// rot calls in kMg are evaluated by the compiler, so they cost nothing when the level is built.
LevelRecordPtr level32(LoadLevels& kit) {
  // The cat starts 41 above the Ledge at (1605, 650.5), the second entry of kMg, with the vine
  // hanging below it from y 735.5. This level has no start beam, so that ledge is what the start
  // point must stay matched to. The catType of 1 is again what catTypeOf gives for any level above
  // 24.
  return kit.build({.catType = 1,
                    .XMax = 1800,
                    .YMax = 1450,
                    .catX = 1606,
                    .catY = 609.5,
                    .fg = kFg,
                    .mg = kMg,
                    .bg = kBg,
                    .levelNumber = 32});
}

}  // namespace levels

// As the number appears here and in levelNumber, a renumbered level needs both edits, along with
// the function's name.
TUMBIX_LEVEL(32, levels::level32)
