#pragma once
// The recorded ways through the 36 levels, one row a level, for the replay tests and for tests that
// need a level won.

#include <vector>

namespace replays {

// ---- The table ---------------------------------------------------------------------------------
//
// One row a level: its way, fling by fling, as {wait, angle, from, to}: the frames waited once
// the cat rests (timing the fling by an arc), the angle in degrees (0 right, 90 down, -90 up), and
// the window around it: the outermost angles, in steps of 0.05 degrees, at which the way still
// wins with the other flings as recorded; every step between them wins too, and an angle at which
// the level is won at once, with fewer flings, counts as a win. A fling recorded without a wait
// is timed by no arc: made 30 frames later, as a player reacting would, the way still wins. The
// cat rests for a fling when it has no speed and does not move, in the level or on the screen. A
// wait counts from arcs that the runner starts at the same points of their cycles on every visit,
// in either play scene. A row with a note is pending: its level has no way yet on which every
// fling leaves a degree, and the note says why; a way it has is still played and must win, and the
// level's test then skips with the note.
//
// To record a level: build, run `build/tools/solver/tumbix_solver -j 8 LEVEL` (--help says more;
// at most -j 8 on a shared machine) and put the "replay table row" it prints here in place of the
// level's row (a level whose ways take more than six flings needs a deeper search: level 11 takes
// nine, so --max-flings 10, and level 20 eight). A way known already is measured, without the
// search, by `tumbix_solver -j 8 --record "ANGLE ..." LEVEL`, as level 34's six flings were.
// Re-record after any change to a level's objects or to the physics: the windows are measured,
// not guessed.

struct RecordedFling {
  int wait;
  double angle, from, to;
};

struct Case {
  int level;
  std::vector<RecordedFling> way;
  const char* pending = nullptr;
};

inline const std::vector<Case>& table() {
  // One row a line, so that re-recording a level changes one line.
  // clang-format off
  static const std::vector<Case> t = {
      {1, {{0, 75.4, 51.15, 99.65}}},
      {2, {{0, 17.75, 0.7, 34.75}, {0, 80.3, 53.4, 107.2}}},
      {3, {{0, 26.85, 9.75, 43.95}, {0, 90, 62.6, 117.4}}},
      {4, {{0, -27.45, -60.55, 5.65}, {0, 90.2, 68.7, 110.2}, {0, 99.9, 49.15, 150.65}}},
      {5, {{0, -36, -48, -24.05}, {0, 44.55, 28.3, 60.8}, {0, 68.15, 36.85, 99.5}}},
      {6, {{0, 54.5, 36.6, 72.4}, {0, 4.9, -9.9, 19.75}, {0, -33, -73.6, 7.6}, {0, -29.65, -49.2, -10.05}}},
      {7, {{0, -16.35, -36.5, 3.8}, {0, -13.65, -27.45, 0.1}, {0, -34.15, -47.95, -20.3}}},
      {8, {{0, -28.35, -64.55, 7.85}, {0, 131.2, 79.4, 178.45}, {0, -8.95, -20.55, 2.65}, {0, -32.1, -47.8, -16.4}}},
      {9, {{0, -31.35, -63.75, 1.1}, {0, -13.15, -25.45, -0.95}, {0, -51.9, -69, -34.8}, {0, -36.35, -65.9, -6.75}, {0, -10.7, -47.15, 25.75}}},
      {10, {{0, 4.7, -11, 20.45}, {0, 9.1, -6.75, 24.95}, {0, 41.4, 24.25, 58.6}}},
      {11, {{0, -11.15, -29.65, 7.4}, {0, 5.1, -6.65, 16.9}, {0, -30.4, -66.05, 5.2}, {0, 41, 24.05, 58.05}, {0, -28.6, -55.95, -1.25}, {0, -34, -55.95, -12.05}, {0, -39.1, -54.25, -23.95}, {0, -44.95, -63.85, -26.05}, {0, -26.65, -75.2, 21.95}}},
      {12, {{0, -42.15, -58.2, -26.1}}},
      {13, {{0, 186.45, 158.5, 214.35}, {0, 10.65, 7.6, 13.65}, {0, 138.15, 137, 139.25}}},
      {14, {{0, 174.5, 142.75, 206.25}, {0, 6.5, -1.3, 14.3}, {0, -2.9, -23.45, 19.35}}},
      {15, {{0, -126.3, -131.85, -120.8}, {0, -120.8, -147.5, -94.1}, {0, -158.8, -172.55, -145.1}, {0, 26.75, 19.25, 34.3}}},
      {16, {{0, -29.1, -69.4, 11.2}, {0, -39.95, -84.7, 4.8}, {0, 29.65, 21.7, 37.6}, {0, 79.65, 55.85, 104.3}, {0, 13.9, -2.05, 29.9}}},
      {17, {{0, 121.2, 42.55, 199.85}, {0, -27.65, -57.7, 2.35}, {0, -90.55, -118.6, -62.45}, {0, 86.85, 72.45, 101.25}, {0, 124.95, 92, 157.85}}},
      {18, {{0, -27.8, -50, -5.6}, {0, 50.6, 35.55, 65.65}}},
      {19, {{0, 10.95, -10.8, 32.75}, {0, 1.75, -17.2, 20.7}, {0, -64.35, -77.55, -51.1}, {0, 112.75, 86.05, 139.45}}},
      {20, {{0, -5.7, -50.95, 39.55}, {0, -18.45, -57.85, 21}, {0, 7.75, -5.65, 21.2}, {0, -48.7, -71.4, -25.9}, {0, -48.85, -81.75, -15.9}, {0, 188.6, 164.25, 212.95}, {0, -19.95, -74.8, 34.85}, {0, 51.8, 45.35, 58.2}}},
      {21, {{0, 78.95, 78.25, 79.7}, {0, 15.6, 14.1, 17.1}}},
      {22, {{0, 97.05, 80.8, 113.25}, {0, -33.4, -70.75, 3.9}, {0, 108.2, 91.85, 124.55}, {0, 39.4, 23.6, 55.25}}},
      {23, {{0, 79.65, 66.8, 92.45}, {0, -125.25, -141.55, -108.95}, {0, 154.45, 145.25, 163.6}}},
      {24, {{0, -36.15, -51.65, -20.6}, {0, 48, 24.75, 71.35}, {0, 127.35, 99.9, 154.75}, {0, 178.05, 142.5, 213.65}}},
      {25, {{0, 107.45, 34.5, 180.4}, {0, 130.55, 114.3, 146.8}, {0, 80.8, 69.6, 91.95}, {0, -8.5, -32.05, 15.05}, {0, -23.65, -55.65, 8.35}}},
      {26, {{0, 100.4, 79.2, 121.6}, {0, -28.25, -60.75, 4.3}, {0, 56.9, 40.05, 73.75}}},
      {27, {{0, -139.45, -168.4, -110.5}, {0, 177.8, 165.15, 190.45}, {0, 1, -87, 89.05}}},
      {28, {{0, 40.8, 20.1, 61.5}, {0, -25.85, -70.6, 18.85}, {0, 204.45, 156.65, 252.25}, {0, 90.4, 67.15, 113.3}, {0, -21.5, -78, 34.95}}},
      {29, {{0, 163.4, 151.7, 175.1}, {0, 82.25, 69.05, 93.5}, {0, 116.05, 92, 140.1}}},
      {30, {{0, 106, 97.6, 114.4}, {0, -151.9, -177.15, -126.65}, {0, 156.95, 152.1, 163.4}, {0, -100.35, -108.55, -91.45}, {0, 157.1, 142.8, 171.4}}},
      {31, {{80, 22.35, 8.6, 36.1}, {0, -6.2, -17.8, 5.45}, {0, 114.05, 102.35, 125.7}}},
      {32, {{0, 146.3, 126.85, 165.75}, {0, -149.65, -168.1, -131.2}, {0, 124.1, 111.15, 137.05}, {0, 87.05, 46.15, 127.95}}},
      {33, {{0, 90.75, 61.55, 119.95}}},
      {34, {{0, 89.6, 67.6, 111.6}, {0, 39.65, 34.55, 44.75}, {0, 90.3, 69.5, 111.1}, {0, 22.75, 15.65, 29.8}, {0, -40, -72.55, -7.45}, {0, -38.15, -77.5, 1.25}}},
      {35, {{0, -138.55, -162.35, -114.75}, {0, 89.25, 68.75, 109.75}, {0, -25.3, -50.9, 0.25}, {0, 26.9, 11.4, 42.4}, {0, 145.9, 133.8, 157.95}, {50, 30.1, 15.8, 44.4}}},
      {36, {{0, -136.45, -161.5, -115.8}, {0, 91.8, 69.65, 113.95}, {0, 182.6, 166.8, 198.4}, {0, 142.3, 129.85, 154.75}, {0, 87.65, 47.9, 127.45}, {50, 6.05, -3.85, 15.95}}},
  };
  // clang-format on
  return t;
}

// The levels whose every position is fixed by the level's own plan: their ways are as wide as
// the plan allows. Everywhere else the designer places objects and keeps a degree on every fling.
inline bool layoutIsFixed(int level) { return (level >= 13 && level <= 24) || level == 28 || level == 33; }

// The recorded row of a level (there is one for every level).
inline const Case& caseOf(int level) {
  for (const Case& c : table())
    if (c.level == level) return c;
  return table().front();
}

}  // namespace replays
