#pragma once
// The lab: a level made for one case at a time. The cat (type 2) rests on ledge A at (400, 728);
// ledge B stands at (650, 728) unless the level is too narrow for it. A case adds its objects
// and flings the cat through the real touch path.

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "PlayFixture.hpp"

namespace playtest {

inline constexpr int kLabLevel = 3;

struct LabLayout {
  std::vector<levels::Placement> fg{}, mg{};
  double XMax = 800, YMax = 1200;
};

// How the cat arrives at the case's objects.
enum class Arrival {
  Up,        // flung straight up from ledge A: apex 122 above its start
  Diagonal,  // flung up and right: over ledge B's left, then down past (621, 820), (690, 1082)
  OntoB,     // flung flatter: lands on ledge B at about tick 26
};

class LabFixture : public PlayFixture {
 protected:
  void SetUp() override;
  // Builds and opens the lab with these objects, skips the intro and lets the cat settle.
  void openLab(const LabLayout& layout, int level = kLabLevel);
  void fling(Arrival how);
  // Runs n ticks, noting what the cat shows and where it goes.
  void watch(int n);

  // Sound keys played since the lab was opened, in order, with their extra loops.
  std::vector<std::pair<std::string, int>> playedSounds() const;
  bool played(const std::string& key) const;
  // Whether any of "a|b|c" was played.
  bool playedAny(const std::string& alternatives) const;
  levels::LayerGroup& mg() const { return *pg().levelRecord->mg; }
  levels::LayerGroup& fg() const { return *pg().levelRecord->fg; }
  engine::DisplayObject& first(levels::ObjType t) const;

  std::set<std::string> seenSequences;
  double minX = 1e9, maxX = -1e9, minY = 1e9;
  size_t soundMark = 0;
};

}  // namespace playtest
