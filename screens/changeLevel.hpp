#pragma once
#include <string>

#include "engine/scene/SceneManager.hpp"

namespace screens {
struct Edition;

// The loading card on the way to play; before levels 13 and 25 it asks for a store review.
engine::SceneModule changeLevelModule();

// Where "Sure!" sends the player: the store address and, should the device not open it, the
// store's web page for the same review.
struct ReviewAddress {
  std::string store, web;
};
ReviewAddress reviewAddress(bool android, const Edition& ed);
}  // namespace screens
