#pragma once
// The animal-control van: a display group without body that the play scene drives in at a
// street catch and past the goal on a win. Made by LoadLevels::createAnimalControl, its three
// sheets released by LoadLevels::cleanAC.

#include <memory>

#include "engine/display/Display.hpp"
#include "engine/sprite/Sprite.hpp"

namespace levels {

// Children bottom to top: Base, Vehicle, FWheel, BWheel, FScreetch, BScreetch, Siren. The body
// image stands at the group's origin; the front is on the left (it drives in from the right).
struct Van : public engine::Group {
  std::shared_ptr<engine::Image> Base;     // "Sprites/AnimalControlBase.png" 364 x 82, scale 0.91, at (0, 82)
  std::shared_ptr<engine::Image> Vehicle;  // "Sprites/AnimalControl.png" 377 x 189, scale 0.91, at (0, 0)
  engine::SpritePtr FWheel;                // "Wheel" playing, scale 0.91, at (-105, 82)
  engine::SpritePtr BWheel;                // "Wheel" playing, scale 0.91, at (78, 82)
  engine::SpritePtr FScreetch;             // "Screetch" playing, hidden, at (-74, 107)
  engine::SpritePtr BScreetch;             // "Screetch" playing, hidden, at (109, 107)
  engine::SpritePtr Siren;                 // "Siren" playing, at (-10, -55)
};
using VanPtr = std::shared_ptr<Van>;

// The siren bar sits on the roof: when the body tilts about its centre (the group's origin),
// the bar turns with it and stays where it was on the roof.
inline constexpr engine::Point kSirenOnRoof{-10, -55};
engine::Point sirenOnRoof(double bodyRotationDeg);

// The van's placement: x = XMax + 377, y = street - 180, the street being the y of the mg
// Ground, or -300 in a level without Ground.
inline constexpr double kVanBodyWidth = 377;
inline constexpr double kVanAboveStreet = 180;
inline constexpr double kNoStreetY = -300;

}  // namespace levels
