// Level 5 (850 x 1200, the suburb). A street full of dishes; a lamp halfway down to the bush at the right
// end.

#include "levels/Kit.hpp"

namespace levels {
namespace {

constexpr Placement kFg[] = {
    {ObjType::Tree2, 145.5, 986.5}, {ObjType::Bush5, 765, 1084.5}, {ObjType::CatCoin, 361.5, 891},
    {ObjType::CatCoin, 590, 525},   {ObjType::CatCoin, 700, 960},  {ObjType::Bush2, 215, 1070.5},
};

// The ledge at x 600 has its window in this list, 51.5 higher (650.5 - 51.5 = 599); the one at x
// 307 has a Window5 picture at 467 in kBg instead. The ground pieces stand at -27, 570 and 1164,
// so the outer two lie beyond the sides of the 850 width, and their y of 1251 is below YMax.
constexpr Placement kMg[] = {
    {ObjType::Ledge, 600, 650.5},  {ObjType::Window, 600, 599},   {ObjType::Ledge, 307, 518.5},
    {ObjType::Ground, -27, 1251},  {ObjType::Ground, 570, 1251},  {ObjType::Ground, 1164, 1251},
    {ObjType::Light, 708, 900},    {ObjType::Light, 520, 680},    {ObjType::SatDish, 197, 352},
    {ObjType::SatDish, 615, 888},  {ObjType::SatDish, 820, 880},  {ObjType::SatDish, 788, 353},
    {ObjType::SatDish, 60, 620},   {ObjType::SatDish, 219, 888},  {ObjType::SatDish2, 46, 353},
    {ObjType::SatDish2, 219, 648}, {ObjType::SatDish2, 250, 760}, {ObjType::SatDish2, 637, 352},
    {ObjType::SatDish2, 820, 420},
};

// The Exit picture is placed by hand near Bush5 of kFg: x 762 against 765, and 59 higher. Nothing
// links the two, so a moved bush leaves the picture behind.
constexpr Decoration kBg[] = {
    deco("Sprites/BackgroundBushes.png", 425, 953),
    deco("Sprites/House4.png", 417, 727.5),
    deco("Sprites/House1.png", -114, 728.5),
    deco("Sprites/House1.png", 948, 728.5),
    deco("Sprites/Window5.png", 307, 467),
    deco("Sprites/Window5.png", 204, 467),
    deco("Sprites/Window5.png", 470, 600),
    deco("Sprites/MissingCatPoster2.png", 60, 1030.5),
    deco("Sprites/MissingCatPoster2.png", 240, 990.5),
    deco("Sprites/MissingCatPoster2.png", 330, 1060.5),
    deco("Sprites/MissingCatPoster2.png", 430, 1030.5),
    deco("Sprites/MissingCatPoster2.png", 520, 990.5),
    deco("Sprites/MissingCatPoster2.png", 820, 1060.5),
    deco("Sprites/MissingCatPoster.png", 112, 1000.5),
    deco("Sprites/MissingCatPoster.png", 620, 1070.5),
    deco("Sprites/MissingCatPoster3.png", 380, 1088.5),
    deco("Sprites/MissingCatPoster3.png", 718, 940.5),
    deco("Sprites/Exit.png", 762, 1025.5),
};

}  // namespace

LevelRecordPtr level5(LoadLevels& kit) {
  // catX equals the x of the ledge at 307, and catY is 34 above it (518.5 - 484.5).
  return kit.build({.catType = 2,
                    .XMax = 850,
                    .YMax = 1200,
                    .catX = 307,
                    .catY = 484.5,
                    .fg = kFg,
                    .mg = kMg,
                    .bg = kBg,
                    .levelNumber = 5});
}

}  // namespace levels

TUMBIX_LEVEL(5, levels::level5)
