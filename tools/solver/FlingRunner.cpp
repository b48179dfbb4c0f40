#include "FlingRunner.hpp"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "app/globals.hpp"
#include "engine/display/Display.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/playGame.hpp"
#include "levels/LevelRecord.hpp"

namespace solver {

const char* toString(Outcome o) {
  switch (o) {
    case Outcome::Rest: return "rest";
    case Outcome::Lost: return "lost";
    case Outcome::Won: return "won";
    case Outcome::Refused: return "refused";
    case Outcome::Endless: return "endless";
    case Outcome::Timeout: return "timeout";
  }
  return "?";
}

std::vector<std::vector<Fling>> reactionVariants(const std::vector<Fling>& way) {
  std::vector<std::vector<Fling>> out;
  for (size_t i = 0; i < way.size(); ++i) {
    if (way[i].wait != 0) continue;
    out.push_back(way);
    out.back()[i].wait = kReactionFrames;
  }
  return out;
}

namespace {
constexpr double kPi = 3.14159265358979323846;
// Frames the cat must stay still (and free of any special animation) to count as resting: longer
// than the short stops of the reactions (a dish catch, a gust's pull) and the perch snaps.
constexpr int kRestFrames = 12;
// How far the cat may shift between two ticks, in level and screen units, and still rest.
constexpr double kRestShift = 0.01;
constexpr uint32_t kSeed = 5489u;

// An empty group is enough for the scenes that the game may switch to but a trial never plays.
engine::GroupPtr stubScene(const engine::SceneParams&) { return engine::display().newGroup(nullptr); }

// mkdtemp fills in the X's in place, so it needs the string's own buffer. On failure the result is
// empty, and the destructor then removes nothing.
std::string makeTempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "tumbix-fling-XXXXXX").string();
  if (char* p = mkdtemp(tmpl.data())) return p;
  return {};
}

engine::EngineConfig config(const std::string& resources) {
  engine::EngineConfig c;
  c.resourcesDir = resources;
  return c;
}

engine::LaunchOptions options() {
  engine::LaunchOptions o = engine::headlessOptions(320, 480);
  return o;
}
}  // namespace

FlingRunner::FlingRunner(const std::string& resourcesDir) : docs_(makeTempDir()) {
  eng_ = std::make_unique<engine::Engine>(config(resourcesDir));
  platform_ = std::make_unique<engine::SdlPlatform>(*eng_, options());
  app::GameSetup setup;
  setup.launch.documents = docs_;
  setup.launch.resources = resourcesDir;
  setup.launch.headless = true;
  setup.registerScenes = [](engine::SceneManager& sm) {
    game::registerPlayGame(sm);
    for (const char* name : {"mainMenu", "changeLevel", "levelSelectTransition", "showCredits"})
      sm.registerModule(name, {stubScene, nullptr});
  };
  game_ = std::make_unique<app::Game>(*eng_, std::move(setup));
  if (game_->start() != 0) game_.reset();
  // The progress database goes with the runner's folder: its writes need not wait for the disk.
  if (game_) {
    auto& db = app::db().conn();
    db.exec("PRAGMA synchronous = OFF");
    db.exec("PRAGMA journal_mode = MEMORY");
  }
  ticks(2);
}

// Torn down in reverse order of creation. The directory goes last, when the game can no longer
// write to it, and errors are dropped because a destructor should not throw.
FlingRunner::~FlingRunner() {
  game_.reset();
  platform_.reset();
  eng_.reset();
  std::error_code ec;
  if (!docs_.empty()) std::filesystem::remove_all(docs_, ec);
}

void FlingRunner::ticks(int n) {
  for (int i = 0; i < n; ++i) platform_->step();
  ticksRun_ += n;
}

// Valid only while a level is open. It is looked up on each call, since a scene change replaces
// the object.
game::PlayGame& FlingRunner::scene() const { return *game::currentPlayGame(); }

std::pair<double, double> FlingRunner::catOnScreen() const {
  const auto p = scene().catSprite().localToContent({0, 0});
  return {p.x, p.y};
}

bool FlingRunner::atRest() {
  auto& pg = scene();
  auto* body = pg.catBody();
  if (!body) return false;
  const auto [sx, sy] = catOnScreen();
  const std::array<double, 4> seen{pg.catSprite().x(), pg.catSprite().y(), sx, sy};
  bool steady = lastSeen_.has_value();
  for (size_t i = 0; steady && i < seen.size(); ++i)
    steady = std::abs(seen[i] - (*lastSeen_)[i]) < kRestShift;
  lastSeen_ = seen;
  const auto v = body->getLinearVelocity();
  return steady && std::abs(v.x) + std::abs(v.y) < 1 && !pg.cat().animate && !pg.inVent && !pg.inputFrozen &&
         !pg.levelOver;
}

// The game starts each electric arc at a cycle count drawn from its one stream of random numbers,
// after whatever else the scene has drawn by then, which differs from one play scene to the
// other. The runner draws the counts again from a stream of its own, in the level's order and
// over the game's range, so that a recorded wait before a fling meets every arc at the same point
// of its cycle in either play scene.
void FlingRunner::startArcs(game::PlayGame& pg) {
  if (!pg.levelRecord) return;
  engine::Random counts(kSeed);
  for (const auto& e : pg.levelRecord->mg->entries())
    if (e.record &&
        (e.record->is(levels::ObjType::ElecArcUpDown) || e.record->is(levels::ObjType::ElecArcLeftRight)))
      e.record->counter = static_cast<int>(counts.range(0, 4));
}

bool FlingRunner::open(int level) {
  if (!game_) return false;
  auto& scenes = app::scenes();
  for (int i = 0; i < 30 && scenes.isChanging(); ++i) ticks(1);
  app::globals().selectedLvl = level;
  // The same draws on every visit, so a trial does not depend on the ones before it.
  eng_->random().seed(kSeed);
  if (!scenes.gotoScene(sceneName, engine::Effect::None)) return false;
  ticks(3);  // the swap after 50 ms
  auto* pg = game::currentPlayGame();
  if (!pg) return false;
  startArcs(*pg);
  // Level 1 has no skip: its intro plays through. Elsewhere a tap ends it.
  if (pg->skipRegistered()) {
    eng_->input().queueTouch(engine::TouchPhase::Began, 0, 20, 460);
    ticks(1);
    eng_->input().queueTouch(engine::TouchPhase::Ended, 0, 20, 460);
  }
  for (int i = 0; i < 30 * 30 && !game::currentPlayGame()->playStarted; ++i) ticks(1);
  if (!scene().playStarted) return false;
  forgetRest();
  int still = 0;
  for (int i = 0; i < frameBudget && still < kRestFrames; ++i) {
    ticks(1);
    still = atRest() ? still + 1 : 0;
  }
  return still >= kRestFrames;
}

FlingResult FlingRunner::observe(int frames, Outcome o) const {
  FlingResult r;
  r.outcome = o;
  r.frames = frames;
  auto& pg = scene();
  r.x = pg.catSprite().x();
  r.y = pg.catSprite().y();
  // The perch is held weakly; if it is gone, the key keeps its default.
  if (auto p = pg.perch.lock())
    if (auto* rec = levels::placedOf(*p)) r.perchKey = rec->key;
  r.coins = pg.postersCollected;
  // Lists all coins grabbed so far in the level, not just those of the last fling.
  for (const auto& e : pg.levelRecord->fg->entries())
    if (e.record && e.record->is(levels::ObjType::CatCoin) && e.record->grabbed) r.coinKeys.push_back(e.key);
  return r;
}

// At angle 0 the finger ends dragLength to the left of the cat at the same height, and the cat
// flies right. Each touch event gets a frame of its own, and the halfway point makes the pull a
// drag and not one leap.
void FlingRunner::aim(double angleDeg) {
  const auto [cx, cy] = catOnScreen();
  const double a = angleDeg * kPi / 180;
  // The finger pulls back from the cat, away from where the cat is to fly.
  const double fx = cx - dragLength * std::cos(a), fy = cy - dragLength * std::sin(a);
  auto& in = eng_->input();
  in.queueTouch(engine::TouchPhase::Began, 0, cx, cy);
  ticks(1);
  in.queueTouch(engine::TouchPhase::Moved, 0, (cx + fx) / 2, (cy + fy) / 2);
  ticks(1);
  in.queueTouch(engine::TouchPhase::Moved, 0, fx, fy);
  ticks(1);
  in.queueTouch(engine::TouchPhase::Ended, 0, fx, fy);
  ticks(1);
}

FlingResult FlingRunner::fling(const Fling& f) {
  ticks(f.wait);
  // Waiting in front of the cat lady, or until the score ran out, loses.
  if (scene().loseStarted || scene().levelOver) return observe(f.wait, Outcome::Lost);
  return fling(f.angle);
}

FlingResult FlingRunner::fling(double angleDeg) {
  const int jumps = scene().jumpCount;
  aim(angleDeg);
  int frames = 0;
  for (; frames < 10 && scene().jumpCount == jumps; ++frames) ticks(1);
  if (scene().jumpCount == jumps) return observe(frames, Outcome::Refused);
  forgetRest();
  int still = 0;
  for (; frames < frameBudget; ++frames) {
    ticks(1);
    auto& p = scene();
    if (p.loseStarted) return observe(frames, Outcome::Lost);
    if (p.levelOver || p.inputFrozen) {
      // A win or a loss is under way; which one shows within a few seconds.
      for (int k = 0; k < 150; ++k, ++frames) {
        ticks(1);
        if (scene().loseStarted) return observe(frames, Outcome::Lost);
        if (scene().winScreen) return observe(frames, Outcome::Won);
      }
      return observe(frames, Outcome::Timeout);
    }
    still = atRest() ? still + 1 : 0;
    if (still >= kRestFrames) return observe(frames, Outcome::Rest);
  }
  return observe(frames, Outcome::Endless);
}

// Stops at the first fling that does not end at rest and returns that result, otherwise the last
// one. A level that fails to open gives a default result, an empty way gives Rest.
FlingResult FlingRunner::playWay(int level, const std::vector<Fling>& way) {
  if (!open(level)) return {};
  FlingResult r;
  r.outcome = Outcome::Rest;
  for (const Fling& f : way) {
    r = fling(f);
    if (r.outcome != Outcome::Rest) break;
  }
  return r;
}

FlingResult FlingRunner::play(int level, const std::vector<double>& angles) {
  std::vector<Fling> way;
  // Each fling goes off without waiting.
  for (double a : angles) way.push_back({0, a});
  return playWay(level, way);
}

}  // namespace solver
