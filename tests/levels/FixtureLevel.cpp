/*
 * Holds the placement tables for a crowded level and a nearly empty one, and passes them to the
 * kit's build. Order in the tables matters: the kit derives object keys from it, and a vent's exit
 * from the entry before it, so moving or inserting a row changes what the tests look up.
 */
#include "FixtureLevel.hpp"

#include <vector>

namespace fixture {

using levels::Decoration;
using levels::ObjType;
using levels::Placement;

namespace {

constexpr Placement kBusyFg[] = {
    {ObjType::Bush5, 589, 1084.5},  {ObjType::CatCoin, 600.5, 876}, {ObjType::CatCoin, 563.5, 786},
    {ObjType::CatCoin, 609.5, 965}, {ObjType::Tree, 726, 981.5},    {ObjType::Dumpster, 300, 1100},
};

// The fifteen entries without a key of their own get indices 14 down to 0, so the Ledge is
// "objects214" and Window5 "objects200".
constexpr Placement kBusyMg[] = {
    {ObjType::Ledge, 540, 739.5},
    {ObjType::Light, 303.5, 927.5},
    {ObjType::VentOut, 100, 200},
    {ObjType::VentIn, 400, 500},
    {ObjType::VentOut, 100, 200},
    {ObjType::VentIn, 600, 500},
    Placement{ObjType::GutterLg, 200, 300}.rot(-90),
    {ObjType::GutterMed, 250, 350},
    {ObjType::Flower2, 820.5, 1069},
    {ObjType::Birds, 517, 767},
    {ObjType::Window, 245, 612},
    {ObjType::Ground, -27, 1251},
    {ObjType::Ground, 570, 1251},
    Placement{ObjType::Awning1, 700, 600}.ownAwningBody(),
    {ObjType::Window5, 150, 400},
    Placement{ObjType::SecurityCamera, 154.5, 1175}.key(30),
};

std::vector<Decoration> busyBg() {
  std::vector<Decoration> bg;
  bg.push_back(levels::deco("Sprites/BackgroundBushes.png", 425, 1000));
  bg.push_back(levels::deco("Sprites/Birds.png", 100, 100));
  // Fills up to 101 entries so that the Exit makes 102, enough for key indices to reach three
  // digits.
  while (bg.size() < kBusyBgCount - 1)
    bg.push_back(levels::deco("Sprites/Window5.png", 10.0 * bg.size(), 500));
  bg.push_back(levels::deco("Sprites/Exit.png", 579, 1019.5));
  return bg;
}

constexpr Placement kBareFg[] = {{ObjType::Bush5, 300, 500}};
constexpr Placement kBareMg[] = {{ObjType::Ledge, 200, 328}};
constexpr Decoration kBareBg[] = {levels::deco("Sprites/Exit.png", 290, 435)};

}  // namespace

levels::LevelRecordPtr buildBusy(levels::LoadLevels& kit) {
  // Filled on the first call and kept for the whole run, so later builds reuse the same
  // decorations.
  static const std::vector<Decoration> bg = busyBg();
  return kit.build({.catType = 2,
                    .XMax = 850,
                    .YMax = 1200,
                    .catX = 540,
                    .catY = 711.5,
                    .fg = kBusyFg,
                    .mg = kBusyMg,
                    .bg = bg});
}

levels::LevelRecordPtr buildBare(levels::LoadLevels& kit) {
  return kit.build({.catType = 1,
                    .XMax = 400,
                    .YMax = 600,
                    .catX = 200,
                    .catY = 300,
                    .fg = kBareFg,
                    .mg = kBareMg,
                    .bg = kBareBg});
}

}  // namespace fixture
