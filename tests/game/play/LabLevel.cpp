/*
 * Builds a small level around one case's objects, flings the cat at them and records what follows.
 * openLab() leaves the layout in a file-level variable that buildLab() reads when the scene opens,
 * so it has to be set before open(). The sound queries look only at calls made after soundMark,
 * which openLab() sets last, once the cat has settled.
 */
#include "LabLevel.hpp"

#include "app/sounds.hpp"
#include "engine/audio/NullAudioBackend.hpp"

namespace playtest {

using levels::ObjType;
using levels::Placement;

namespace {
LabLayout gLab;
std::vector<Placement> gMg;

bool isGoal(ObjType t) {
  return t == ObjType::Bush5 || t == ObjType::Dumpster || t == ObjType::TaxiBase || t == ObjType::BeamLZ ||
         t == ObjType::Window8;
}

levels::LevelRecordPtr buildLab(levels::LoadLevels& kit) {
  // Starts the list anew, so nothing from an earlier case stays in it.
  gMg.assign({Placement{ObjType::Ledge, 400, 728}});
  if (gLab.XMax > 700) gMg.push_back(Placement{ObjType::Ledge, 650, 728});
  // Every level has a hiding place; out of the way when the case brings none.
  bool goal = false;
  for (const auto* layer : {&gLab.fg, &gLab.mg})
    for (const auto& p : *layer) goal = goal || isGoal(p.type);
  if (!goal) gMg.push_back(Placement{ObjType::Window8, 100, 200});
  gMg.insert(gMg.end(), gLab.mg.begin(), gLab.mg.end());
  return kit.build({.catType = 2,
                    .XMax = gLab.XMax,
                    .YMax = gLab.YMax,
                    .catX = 400,
                    .catY = 700,
                    .fg = gLab.fg,
                    .mg = gMg});
}
}  // namespace

void LabFixture::SetUp() {
  PlayFixture::SetUp();
  levels::registerLevel(kLabLevel, buildLab);
}

void LabFixture::openLab(const LabLayout& layout, int level) {
  gLab = layout;
  levels::registerLevel(level, buildLab);
  open(level);
  skipIntro();
  ticks(30);
  soundMark = app::globals().audio->nullBackend()->calls().size();
}

// The launch goes opposite to the drag and its angle alone sets the velocity: (-80, 60) gives
// about 37 degrees above level to the right, (-40, 60) about 56, and (0, 60) straight up. The
// touches are only queued, so ticks must follow.
void LabFixture::fling(Arrival how) {
  const auto c = catOnScreen();
  const double dx = how == Arrival::Up ? 0 : how == Arrival::Diagonal ? -40 : -80;
  touch(engine::TouchPhase::Began, c.x, c.y);
  touch(engine::TouchPhase::Moved, c.x + dx, c.y + 60);
  touch(engine::TouchPhase::Ended, c.x + dx, c.y + 60);
}

void LabFixture::watch(int n) {
  for (int i = 0; i < n; ++i) {
    ticks(1);
    // A tick can end the scene or drop its record, so both are checked before the sprite is read.
    if (!game::currentPlayGame() || !pg().levelRecord) return;
    auto& s = pg().catSprite();
    seenSequences.insert(s.sequence());
    minX = std::min(minX, s.x());
    maxX = std::max(maxX, s.x());
    minY = std::min(minY, s.y());
  }
}

std::vector<std::pair<std::string, int>> LabFixture::playedSounds() const {
  std::vector<std::pair<std::string, int>> out;
  const auto& calls = app::globals().audio->nullBackend()->calls();
  const bool android = app::globals().isAndroid();
  for (size_t i = soundMark; i < calls.size(); ++i) {
    if (calls[i].kind != engine::NullAudioCall::Kind::Play) continue;
    for (const auto& e : app::kSoundTable) {
      const std::string file = app::soundFile(e.stem, android);
      const auto& p = calls[i].path;
      // A path counts if it is the file name itself or ends in it right after a slash; without the
      // slash test, cat.wav would also match bobcat.wav.
      if (p.size() >= file.size() && p.compare(p.size() - file.size(), file.size(), file) == 0 &&
          (p.size() == file.size() || p[p.size() - file.size() - 1] == '/'))
        out.emplace_back(std::string(e.key), calls[i].loops);
    }
  }
  return out;
}

bool LabFixture::played(const std::string& key) const {
  for (const auto& [k, loops] : playedSounds())
    if (k == key) return true;
  return false;
}

bool LabFixture::playedAny(const std::string& alternatives) const {
  size_t start = 0;
  while (start <= alternatives.size()) {
    // For "a|b" the first pass takes a and moves start to 2; the second finds no bar, takes b and
    // stops.
    const size_t bar = alternatives.find('|', start);
    const std::string one =
        alternatives.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    if (played(one)) return true;
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return false;
}

engine::DisplayObject& LabFixture::first(ObjType t) const {
  for (auto* layer : {&mg(), &fg()}) {
    auto v = layer->ofType(t);
    if (!v.empty()) return *v.front();
  }
  throw std::runtime_error("no such object in the lab");
}

}  // namespace playtest
