// Level 1 (850 x 1200, the suburb). The first level: one ledge above the hiding-place bush, a trail of coins
// on the way down.

#include "levels/Kit.hpp"

namespace levels {
namespace {

// The fg layer is drawn over the cat, so Bush5 can cover it. Exit.png in kBg stands 10 to the left
// of this bush and 65 higher.
constexpr Placement kFg[] = {
    {ObjType::Bush5, 589, 1084.5},  {ObjType::CatCoin, 600.5, 876}, {ObjType::CatCoin, 563.5, 786},
    {ObjType::CatCoin, 609.5, 965}, {ObjType::Bush2, 716, 1071.5},  {ObjType::Bush3, 410.5, 1091.5},
};

// The Ground's y also places the van: 1251 - 180 = 1071.
constexpr Placement kMg[] = {
    {ObjType::Ledge, 540, 739.5},
    {ObjType::Ground, -27, 1251},
    {ObjType::Ground, 570, 1251},
    {ObjType::Ground, 1164, 1251},
};

constexpr Decoration kBg[] = {
    deco("Sprites/BackgroundBushes.png", 425, 953), deco("Sprites/House4.png", 410, 728),
    deco("Sprites/House1.png", 970, 728),           deco("Sprites/House1.png", -114, 728),
    deco("Sprites/Window5.png", 280, 560),          deco("Sprites/Window5.png", 540, 560),
    deco("Sprites/Window5.png", 280, 688),          deco("Sprites/Window5.png", 540, 688),
    deco("Sprites/Exit.png", 579, 1019.5),
};

}  // namespace

LevelRecordPtr level1(LoadLevels& kit) {
  // The cat starts at the ledge's x, 540, and 28 above its y (739.5 - 711.5), so move the two
  // together.
  return kit.build({.catType = 2,
                    .XMax = 850,
                    .YMax = 1200,
                    .catX = 540,
                    .catY = 711.5,
                    .fg = kFg,
                    .mg = kMg,
                    .bg = kBg,
                    .levelNumber = 1});
}

}  // namespace levels

// Stands outside the namespaces, so the function is named in full. The number has to agree with
// .levelNumber.
TUMBIX_LEVEL(1, levels::level1)
