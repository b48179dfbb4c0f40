// Level 2 (850 x 1200, the suburb). Birds on the ledge halfway down; two ledges one above the other on the
// left.

#include "levels/Kit.hpp"

namespace levels {
namespace {

// Bush5 shares x = 550 with Exit.png in kBg, which stands 65 higher (1084.5 - 1019.5).
constexpr Placement kFg[] = {
    {ObjType::Bush5, 550, 1084.5},
    {ObjType::CatCoin, 410, 585},
    {ObjType::CatCoin, 304, 640},
    {ObjType::CatCoin, 400, 675},
};

// The Birds stand 13.5 above the ledge at 521, 780.5 and within 24 of its x. Nothing in the table
// links them, so they have to be moved with it by hand.
constexpr Placement kMg[] = {
    {ObjType::Ledge, 304, 515.5},  {ObjType::Ledge, 304, 790.5}, {ObjType::Ledge, 521, 780.5},
    {ObjType::Ledge, 758, 560.5},  {ObjType::Ground, -27, 1251}, {ObjType::Ground, 570, 1251},
    {ObjType::Ground, 1164, 1251}, {ObjType::Birds, 497, 767},   {ObjType::Birds, 539, 767},
    {ObjType::Birds, 517, 767},    {ObjType::Birds, 517, 767},   {ObjType::Bush3, 75.5, 1093.5},
    {ObjType::Bush4, 770, 1100.5},
};

// The four Window5 images belong to the four ledges in kMg: same x, and a y 51.5 smaller, as in
// 515.5 - 51.5 = 464.
constexpr Decoration kBg[] = {
    deco("Sprites/BackgroundBushes.png", 425, 953),
    deco("Sprites/House4.png", 409, 728),
    deco("Sprites/House1.png", 970, 728),
    deco("Sprites/House1.png", -114, 728),
    deco("Sprites/Window5.png", 304, 464),
    deco("Sprites/Window5.png", 304, 739),
    deco("Sprites/Window5.png", 521, 729),
    deco("Sprites/Window5.png", 758, 509),
    deco("Sprites/MissingCatPoster2.png", 182, 1020.5),
    deco("Sprites/Exit.png", 550, 1019.5),
};

}  // namespace

LevelRecordPtr level2(LoadLevels& kit) {
  // The start is 29 above the upper left ledge (515.5 - 486.5).
  return kit.build({.catType = 2,
                    .XMax = 850,
                    .YMax = 1200,
                    .catX = 304,
                    .catY = 486.5,
                    .fg = kFg,
                    .mg = kMg,
                    .bg = kBg,
                    .levelNumber = 2});
}

}  // namespace levels

TUMBIX_LEVEL(2, levels::level2)
