// Level 3 (850 x 1200, the suburb). The cat-lady windows, the first street lamp and the first tree.

#include "levels/Kit.hpp"

namespace levels {
namespace {

constexpr Placement kFg[] = {
    {ObjType::Tree, 726, 981.5},   {ObjType::Bush1, 120, 1105.5}, {ObjType::Bush1, 385, 1105.5},
    {ObjType::Bush5, 550, 1084.5}, {ObjType::CatCoin, 540, 600},  {ObjType::CatCoin, 245, 800},
    {ObjType::CatCoin, 660, 780},
};

constexpr Placement kMg[] = {
    {ObjType::Ground, -27, 1251}, {ObjType::Ground, 570, 1251},   {ObjType::Ground, 1164, 1251},
    {ObjType::Ledge, 245, 663.5}, {ObjType::Window, 245, 612},    {ObjType::Ledge, 550, 783.5},
    {ObjType::Window, 550, 732},  {ObjType::Ledge, 622, 603.5},   {ObjType::Window, 622, 552},
    {ObjType::Ledge, 362, 513.5}, {ObjType::Light, 303.5, 927.5},
};

constexpr Decoration kBg[] = {
    deco("Sprites/BackgroundBushes.png", 425, 953),
    deco("Sprites/House4.png", 410, 728),
    deco("Sprites/House1.png", 970, 728),
    deco("Sprites/House1.png", -114, 728),
    deco("Sprites/Window5.png", 362, 462),
    deco("Sprites/Window5.png", 98, 600),
    deco("Sprites/Window5.png", 75, 462),
    deco("Sprites/MissingCatPoster2.png", 200, 1010.5),
    deco("Sprites/MissingCatPoster3.png", 455, 996.5),
    deco("Sprites/MissingCatPoster3.png", 620, 1030.5),
    deco("Sprites/Exit.png", 506, 1004.5),
};

}  // namespace

LevelRecordPtr level3(LoadLevels& kit) {
  // The cat starts 27 above the ledge at y 513.5, so moving that ledge calls for a new catY too.
  // Designated initialisers have to keep the order in which the struct declares its fields.
  return kit.build({.catType = 2,
                    .XMax = 850,
                    .YMax = 1200,
                    .catX = 367,
                    .catY = 486.5,
                    .fg = kFg,
                    .mg = kMg,
                    .bg = kBg,
                    .levelNumber = 3});
}

}  // namespace levels

// This number is written apart from .levelNumber; keep the two equal.
TUMBIX_LEVEL(3, levels::level3)
