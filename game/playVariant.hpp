#pragma once
// The two play scenes and what sets them apart. "playGame" is the play scene every screen of the
// game leads to; "playGameCompare" plays any level the same way, for a caller that changes to it
// by name after choosing the level, and no screen of the game opens it.
//
// Both are one code: the PlayGame class. What differs is this record, one per scene name, with
// each difference a named field; the scene branches on it where the difference applies, and
// everything not named here is the same in both (aim, launch, every contact rule, the camera,
// the score clock, the pause, both resets, the statistics of a win, and leaving: both cancel
// their pausable timers and tweens and clean up the particle facility when they are left).

namespace game {

inline constexpr const char* kPlayGameScene = "playGame";
inline constexpr const char* kPlayGameCompareScene = "playGameCompare";

// A squash there and back: the scale reached, and the time of each of the two steps.
struct Squash {
  double xScale, yScale, ms;
};

// A dish's wobble in three steps of `ms`: to `degrees`, to -`degrees`, back to 0 (`SatDish`;
// `SatDish2` turns the other way first).
struct Wobble {
  double degrees, ms;
};

// The far skyline's scale: `base` at the whole-level view, `base` + `range` at scale 1.
struct Parallax {
  double base, range;
};

// The cloud rows of levels 13 to 36: scales 1, 0.8, ... down to `lowestScale`; each row's top
// lies `spacing` x its own scale below the one before.
struct CloudRows {
  double lowestScale, spacing;
  bool inFrontOfSkyline;
};

// What level 1 shows a new player during its intro.
enum class Level1Help {
  TutorialImage,   // "NeedHelp" through the intro, and the tutorial picture beside the cat for good
  FingerTutorial,  // "NeedHelp" and an animated finger after the intro's pan, before play starts
};

struct PlayVariant {
  const char* scene;

  // The effect library and the particle facility: the particle types, the cat's jump, sewer,
  // gutter, vent and wind dressings, the coins' poster bursts, the shock, the dust of the street
  // catch, the title stamp's cloud, the win screen's bursts and the per-frame update. Without
  // them the scene makes no call into the facility but the clean-up when it is left.
  bool particles;
  // The "menu" and "back" keys toggle the pause; without, only the double tap pauses.
  bool keyPause;
  // A flock of birds flies off inside the cat's contact event; without, in a timer of 10 ms.
  bool flockInline;
  // On Android: the bare unlock after a lose count whose sum is above 49, and after every win
  // for each progress test that holds.
  bool androidShortUnlocks;
  // On Android: a new high score submits the total of all levels to the leaderboard.
  bool androidHighScore;
  // Four impact sprites around the title stamp as it lands on a lost attempt.
  bool stampImpacts;

  // The awnings' squash under a landing cat and under the finger: [0] Awning1, [1] Awning3 and
  // Awning4.
  Squash awningLanding[2];
  Squash awningTouch[2];
  // The dishes' wobble under a landing cat and under the finger.
  Wobble dishLanding, dishTouch;

  Parallax skyline;
  CloudRows clouds;
  Level1Help level1Help;
};

// The record of a scene name ("playGame" or "playGameCompare"; null for any other).
const PlayVariant* playVariant(const char* scene);

}  // namespace game
