#include "game/playArt.hpp"

#include "game/FXLibrary.hpp"
#include "levels/Kit.hpp"

namespace game {

namespace {
// Shown on every level: the HUD, the pause overlay, the title stamp, the win screen and its
// badge, the animal-control van (made at the first win or loss), and the decor effects (birds,
// dirt, sparks, the preview arrow, falling leaves).
constexpr const char* kEveryLevel[] = {
    "Sprites/AnimalControl.png",
    "Sprites/MenuAndBtns/MissingCatPosterUI.png",
    "Sprites/MenuAndBtns/BtnRestart.png",
    "Sprites/MenuAndBtns/Paused.png",
    "Sprites/MenuAndBtns/BtnLevelSel.png",
    "Sprites/MenuAndBtns/BtnSoundOn.png",
    "Sprites/MenuAndBtns/BtnSoundOff.png",
    "Sprites/MenuAndBtns/BtnInfo.png",
    "Sprites/MenuAndBtns/BtnHelp.png",
    "Sprites/MenuAndBtns/Title.png",
    "Sprites/MenuAndBtns/TabWin.png",
    "Sprites/MenuAndBtns/TabScore.png",
    "Sprites/MenuAndBtns/MissingCatPosterWin.png",
    "Sprites/MenuAndBtns/BtnNext.png",
    "Sprites/MenuAndBtns/HighScore.png",
    "Sprites/Birds.png",
    "Sprites/Dirt.png",
    "Sprites/Electricity.png",
    "Sprites/DynArrow.png",
    "Sprites/Leaf1.png",
    "Sprites/Leaf2.png",
    "Sprites/Leaf3.png",
    "Sprites/Leaf4.png",
};
constexpr const char* kClouds[] = {"Sprites/Cloud1.png", "Sprites/Cloud2.png", "Sprites/Cloud3.png",
                                   "Sprites/Cloud4.png"};
}  // namespace

std::vector<std::string> playImages(int level) {
  std::vector<std::string> files = levels::LoadLevels::images(level);
  files.insert(files.end(), std::begin(kEveryLevel), std::end(kEveryLevel));
  // The sky of the stage.
  if (level <= 12) {
    files.insert(files.end(), {"Sprites/BackgroundStage1.png", "Sprites/Background2.png"});
  } else {
    files.insert(files.end(), std::begin(kClouds), std::end(kClouds));
    if (level <= 24) files.insert(files.end(), {"Sprites/BackgroundStage2.png", "Sprites/Background3.png"});
  }
  if (level == 1)
    files.insert(files.end(), {"Sprites/MenuAndBtns/NeedHelp.png", "Sprites/MenuAndBtns/TutorialPop.png"});
  for (const FxType& t : ParticleEffects::types())
    files.push_back(ParticleEffects::imageFolder() + t.def.image);
  return files;
}

}  // namespace game
