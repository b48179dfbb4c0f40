// Level 4 (850 x 1200, the suburb). Satellite dishes: the dish below the start throws the cat up onto the
// lamp.

#include "levels/Kit.hpp"

namespace levels {
namespace {

// Bush1 at 570, 938 belongs to the ledge at 570, 969.5 in kMg, 31.5 above it. Being in fg, it is
// drawn in front of a cat on that ledge.
constexpr Placement kFg[] = {
    {ObjType::Bush5, 550, 1084.5}, {ObjType::CatCoin, 420, 520}, {ObjType::CatCoin, 628, 915},
    {ObjType::CatCoin, 570, 870},  {ObjType::Bush1, 570, 938},   {ObjType::Bush3, 150, 1094.5},
};

constexpr Placement kMg[] = {
    {ObjType::Ledge, 304, 515.5},   {ObjType::SatDish2, 265, 715.5}, {ObjType::SatDish, 760, 880},
    {ObjType::Light, 570.5, 742.5}, {ObjType::Ground, -27, 1251},    {ObjType::Ground, 570, 1251},
    {ObjType::Ground, 1164, 1251},  {ObjType::Ledge, 570, 969.5},    {ObjType::SatDish, 120, 560},
    {ObjType::SatDish2, 650, 420},
};

// The window over the start ledge keeps the usual 51.5 (515.5 - 464), but the one at 570, 924 is
// only 45.5 above its ledge.
constexpr Decoration kBg[] = {
    deco("Sprites/BackgroundBushes.png", 425, 953),
    deco("Sprites/House4.png", 410, 728),
    deco("Sprites/House1.png", 970, 728),
    deco("Sprites/House1.png", -114, 728),
    deco("Sprites/Window5.png", 304, 464),
    deco("Sprites/Window5.png", 570, 924),
    deco("Sprites/Window5.png", 198, 760),
    deco("Sprites/Window5.png", 440, 600),
    deco("Sprites/MissingCatPoster.png", 300, 1010.5),
    deco("Sprites/MissingCatPoster2.png", 200, 1030.5),
    deco("Sprites/MissingCatPoster2.png", 420, 1000.5),
    deco("Sprites/MissingCatPoster2.png", 636, 1040.5),
    deco("Sprites/MissingCatPoster3.png", 250, 960.5),
    deco("Sprites/MissingCatPoster3.png", 760, 1000.5),
    deco("Sprites/Exit.png", 541, 1018.5),
};

}  // namespace

LevelRecordPtr level4(LoadLevels& kit) {
  // The start is 29 above the ledge at x = 304.
  return kit.build({.catType = 2,
                    .XMax = 850,
                    .YMax = 1200,
                    .catX = 304,
                    .catY = 486.5,
                    .fg = kFg,
                    .mg = kMg,
                    .bg = kBg,
                    .levelNumber = 4});
}

}  // namespace levels

TUMBIX_LEVEL(4, levels::level4)
