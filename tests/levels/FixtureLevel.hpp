#pragma once
// Two small levels for the kit's tests, written in the builders' own form.

#include "levels/Kit.hpp"

namespace fixture {

// 850 x 1200, cat type 2 at (540, 711.5). fg: six objects with a Dumpster; mg: sixteen objects
// (vents, gutters, a Flower2, birds, a window, two Ground pieces, the own-body awning, the
// typed Window5, a camera with a key index of its own); bg: 102 decorations.
levels::LevelRecordPtr buildBusy(levels::LoadLevels& kit);
// 400 x 600, cat type 1 at (200, 300): one bush, one ledge, one Exit sign; no Ground.
levels::LevelRecordPtr buildBare(levels::LoadLevels& kit);

inline constexpr int kBusyBgCount = 102;

}  // namespace fixture
