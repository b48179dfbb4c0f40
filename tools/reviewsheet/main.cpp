// tumbix_reviewsheet [--resources DIR] OUT_DIR [LEVEL | FIRST-LAST]...
//
// Shows every level as a player first meets it, for a review of the art and the placements. Each
// level is opened in the real play scene, headless, and its intro camera is left to run; four
// views are kept:
//   intro  the whole-level view the intro opens on,
//   goal   the goal shot, when the camera has come down to the hiding place,
//   start  the camera on the cat as play starts,
//   whole  the level drawn whole at once (without the HUD, the sky stretched behind it).
// Each view is written as OUT_DIR/views/levelNN-VIEW.png; the sheets put the four views of every
// level in a row: review-stage1.png to review-stage3.png one stage each, and review-all.png all
// levels at once, a column per stage. Without levels it draws all 36.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "SheetDraw.hpp"
#include "app/Game.hpp"
#include "app/globals.hpp"
#include "engine/Engine.hpp"
#include "engine/display/Display.hpp"
#include "engine/platform/SdlPlatform.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/playGame.hpp"
#include "levels/LevelRecord.hpp"

namespace fs = std::filesystem;

namespace {

constexpr int kLevels = 36;
constexpr int kLevelsPerStage = 12;
constexpr int kViews = 4;
constexpr std::array<const char*, kViews> kViewNames = {"intro", "goal", "start", "whole"};
// The longer side of the whole view, in pixels.
constexpr double kWholePixels = 1400;
// Ticks the intro may take before the level counts as stuck (60 s of play).
constexpr int kIntroBudget = 30 * 60;
constexpr uint32_t kSeed = 5489u;

struct LevelViews {
  int level = 0;
  double XMax = 0, YMax = 0;
  std::array<fs::path, kViews> files;
};

// The real game without a window, on a documents folder of its own, with only the play scene.
class Reviewer {
 public:
  explicit Reviewer(const std::string& resources) {
    std::string tmpl = (fs::temp_directory_path() / "tumbix-review-XXXXXX").string();
    if (mkdtemp(tmpl.data())) docs_ = tmpl;
    engine::EngineConfig c;
    c.resourcesDir = resources;
    eng_ = std::make_unique<engine::Engine>(c);
    platform_ = std::make_unique<engine::SdlPlatform>(*eng_, engine::headlessOptions(kScreenW, kScreenH));
    app::GameSetup setup;
    setup.launch.documents = docs_;
    setup.launch.resources = resources;
    setup.launch.headless = true;
    setup.registerScenes = [](engine::SceneManager& sm) { game::registerPlayGame(sm); };
    game_ = std::make_unique<app::Game>(*eng_, std::move(setup));
    if (docs_.empty() || !platform_->ok() || game_->start() != 0) game_.reset();
    ticks(2);
  }
  ~Reviewer() {
    game_.reset();
    platform_.reset();
    eng_.reset();
    std::error_code ec;
    if (!docs_.empty()) fs::remove_all(docs_, ec);
  }
  Reviewer(const Reviewer&) = delete;
  Reviewer& operator=(const Reviewer&) = delete;

  bool ok() const { return game_ != nullptr; }

  // Plays the level's intro and writes its four views into `dir`. False, with a message, when a
  // view could not be taken.
  bool capture(int level, const fs::path& dir, LevelViews& out) {
    auto& scenes = app::scenes();
    for (int i = 0; i < 30 && scenes.isChanging(); ++i) ticks(1);
    app::globals().selectedLvl = level;
    eng_->random().seed(kSeed);
    if (!scenes.gotoScene(game::kPlayGameScene, engine::Effect::None))
      return fail(level, "the play scene did not open");
    for (int i = 0; i < 30 && scenes.isChanging(); ++i) ticks(1);
    game::PlayGame* pg = game::currentPlayGame();
    if (!pg || !pg->levelRecord) return fail(level, "the level was not built");
    auto& rec = *pg->levelRecord;
    out.level = level;
    out.XMax = rec.XMax;
    out.YMax = rec.YMax;
    char stem[32];
    std::snprintf(stem, sizeof stem, "level%02d-", level);
    for (int v = 0; v < kViews; ++v) out.files[v] = dir / (std::string(stem) + kViewNames[v] + ".png");

    // intro: the scene has just been swapped in, the record shows the whole-level view.
    if (!shoot(out.files[0])) return fail(level, "no intro view");
    // goal: the first tween has brought the record to scale 1 over the goal; the camera holds
    // there before it pans to the cat.
    int t = 0;
    for (; t < kIntroBudget && std::abs(rec.xScale() - 1) > 1e-9 && !pg->playStarted; ++t) ticks(1);
    ticks(6);
    if (!shoot(out.files[1])) return fail(level, "no goal view");
    // start: play has started, the camera is on the cat.
    for (; t < kIntroBudget && !pg->playStarted; ++t) ticks(1);
    if (!pg->playStarted) return fail(level, "the intro never ended");
    if (!shoot(out.files[2])) return fail(level, "no start view");
    // whole
    if (!shootWhole(*pg, out.files[3])) return fail(level, "no whole view");
    return true;
  }

 private:
  static constexpr int kScreenW = 320, kScreenH = 480;

  void ticks(int n) {
    for (int i = 0; i < n; ++i) platform_->step();
  }
  bool shoot(const fs::path& file) {
    platform_->renderFrame();
    return platform_->screenshot(file.string());
  }
  static bool fail(int level, const char* why) {
    std::fprintf(stderr, "tumbix_reviewsheet: level %d: %s\n", level, why);
    return false;
  }

  // The level at a scale that shows all of it in a window of its own proportions, with the
  // menu hidden and the sky group scaled up to lie behind all of it.
  bool shootWhole(game::PlayGame& pg, const fs::path& file) {
    auto& rec = *pg.levelRecord;
    const double k = std::min(1.0, kWholePixels / std::max(rec.XMax, rec.YMax));
    const int w = std::max(1, static_cast<int>(std::lround(rec.XMax * k)));
    const int h = std::max(1, static_cast<int>(std::lround(rec.YMax * k)));
    auto& d = eng_->display();
    d.setWholeWindowScreen(true);
    platform_->resize(w, h);
    const double px = d.pixelScale();
    const double x0 = rec.x(), y0 = rec.y(), s0 = rec.xScale();
    rec.setScale(k / px);
    rec.setPosition(d.screenOriginX(), d.screenOriginY());
    // The sky is drawn about the content area's centre, which stays the window's centre.
    const double cover = std::max(w / px / 400.0, h / px / 600.0);
    const double cx = kScreenW / 2.0, cy = kScreenH / 2.0;
    if (pg.skyGroup) {
      pg.skyGroup->setScale(std::max(1.0, cover));
      pg.skyGroup->setPosition(cx - cx * pg.skyGroup->xScale(), cy - cy * pg.skyGroup->yScale());
    }
    if (pg.menu) pg.menu->setVisible(false);
    const bool ok = shoot(file);
    if (pg.menu) pg.menu->setVisible(true);
    if (pg.skyGroup) {
      pg.skyGroup->setScale(1);
      pg.skyGroup->setPosition(0, 0);
    }
    rec.setScale(s0);
    rec.setPosition(x0, y0);
    platform_->resize(kScreenW, kScreenH);
    d.setWholeWindowScreen(false);
    return ok;
  }

  std::string docs_;
  std::unique_ptr<engine::Engine> eng_;
  std::unique_ptr<engine::SdlPlatform> platform_;
  std::unique_ptr<app::Game> game_;
};

// ---------------------------------------------------------------- sheets

// One sheet: levels in rows, stages side by side when `byStage`; every cell scaled by f.
struct Layout {
  double f = 1;
  int viewW() const { return static_cast<int>(160 * f); }
  int viewH() const { return static_cast<int>(240 * f); }
  int wholeW() const { return static_cast<int>(480 * f); }
  static constexpr int kPad = 6, kLabelH = 18;
  int rowH() const { return kLabelH + viewH() + kPad; }
  int columnW() const { return 3 * (viewW() + kPad) + wholeW() + 3 * kPad; }
};

bool drawSheet(const std::vector<LevelViews>& levels, bool byStage, double f, const fs::path& out) {
  if (levels.empty()) return true;
  const Layout L{f};
  auto column = [&](const LevelViews& v) { return byStage ? (v.level - 1) / kLevelsPerStage : 0; };
  std::map<int, int> rowsUsed;  // column -> rows so far
  std::vector<std::pair<int, int>> cells;
  int columns = 0, rows = 0;
  for (const auto& v : levels) {
    const int c = column(v);
    const int r = rowsUsed[c]++;
    cells.emplace_back(c, r);
    columns = std::max(columns, c + 1);
    rows = std::max(rows, r + 1);
  }
  const int headerH = Layout::kLabelH + Layout::kPad;
  const sheets::Surface sheet =
      sheets::newSheet(columns * L.columnW() + Layout::kPad, headerH + rows * L.rowH());
  const sheets::Font font = sheets::openLabelFont(f < 1 ? 11 : 13);
  if (!sheet || !font) {
    std::fprintf(stderr, "tumbix_reviewsheet: cannot draw %s: %s\n", out.string().c_str(), SDL_GetError());
    return false;
  }
  bool ok = true;
  for (int c = 0; c < columns; ++c) {
    int x = Layout::kPad + c * L.columnW();
    for (int v = 0; v < kViews; ++v) {
      sheets::drawLabel(sheet.get(), font.get(), kViewNames[v], x, Layout::kPad, L.wholeW());
      x += (v < 3 ? L.viewW() : L.wholeW()) + Layout::kPad;
    }
  }
  for (size_t i = 0; i < levels.size(); ++i) {
    const auto& lv = levels[i];
    const int x0 = Layout::kPad + cells[i].first * L.columnW();
    const int y0 = headerH + cells[i].second * L.rowH();
    char label[64];
    std::snprintf(label, sizeof label, "Level %d   %g x %g", lv.level, lv.XMax, lv.YMax);
    sheets::drawLabel(sheet.get(), font.get(), label, x0, y0, L.columnW() - Layout::kPad);
    int x = x0;
    for (int v = 0; v < kViews; ++v) {
      const SDL_Rect area{x, y0 + Layout::kLabelH, v < 3 ? L.viewW() : L.wholeW(), L.viewH()};
      if (const sheets::Surface img = sheets::loadRgba(lv.files[v].string())) {
        sheets::drawFitted(sheet.get(), img.get(), area);
      } else {
        std::fprintf(stderr, "tumbix_reviewsheet: cannot read %s\n", lv.files[v].string().c_str());
        ok = false;
      }
      x += area.w + Layout::kPad;
    }
  }
  if (IMG_SavePNG(sheet.get(), out.string().c_str()) != 0) {
    std::fprintf(stderr, "tumbix_reviewsheet: cannot write %s: %s\n", out.string().c_str(), IMG_GetError());
    return false;
  }
  std::printf("%zu levels on %d x %d sheet %s\n", levels.size(), sheet->w, sheet->h, out.string().c_str());
  return ok;
}

// "7" or "25-36" into level numbers; false on anything else.
bool parseLevels(const std::string& arg, std::vector<int>& out) {
  char* end = nullptr;
  const long a = std::strtol(arg.c_str(), &end, 10);
  long b = a;
  if (*end == '-') b = std::strtol(end + 1, &end, 10);
  if (*end != '\0' || a < 1 || b > kLevels || a > b) return false;
  for (long n = a; n <= b; ++n) out.push_back(static_cast<int>(n));
  return true;
}

void printUsage(std::FILE* to, const char* prog) {
  std::fprintf(to, "usage: %s [--resources DIR] OUT_DIR [LEVEL | FIRST-LAST]...\n", prog);
}

int usage(const char* prog) {
  printUsage(stderr, prog);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string resources = TUMBIX_ASSETS_DIR;
  std::vector<std::string> args(argv + 1, argv + argc);
  for (const auto& a : args)
    if (a == "--help" || a == "-h") {
      printUsage(stdout, argv[0]);
      std::printf(
          "Draws every level as a player first meets it (intro, goal, start, whole) into\n"
          "OUT_DIR/views, and the sheets of their stages into OUT_DIR. Without levels it draws all %d.\n",
          kLevels);
      return 0;
    }
  if (args.size() >= 2 && args[0] == "--resources") {
    resources = args[1];
    args.erase(args.begin(), args.begin() + 2);
  }
  // An output folder that begins with '-' is given as ./-name; anything else there is a mistaken option.
  if (args.empty() || args[0].rfind('-', 0) == 0) return usage(argv[0]);
  const fs::path out = args[0];
  std::vector<int> levels;
  for (size_t i = 1; i < args.size(); ++i)
    if (!parseLevels(args[i], levels)) return usage(argv[0]);
  if (levels.empty())
    for (int n = 1; n <= kLevels; ++n) levels.push_back(n);
  std::sort(levels.begin(), levels.end());
  levels.erase(std::unique(levels.begin(), levels.end()), levels.end());

  std::error_code ec;
  fs::create_directories(out / "views", ec);
  if (ec) {
    std::fprintf(stderr, "tumbix_reviewsheet: cannot make %s: %s\n", (out / "views").string().c_str(),
                 ec.message().c_str());
    return 1;
  }

  std::vector<LevelViews> shot;
  bool ok = true;
  {
    Reviewer reviewer(resources);
    if (!reviewer.ok()) {
      std::fprintf(stderr, "tumbix_reviewsheet: the game did not start (resources %s)\n", resources.c_str());
      return 1;
    }
    for (int n : levels) {
      LevelViews v;
      if (reviewer.capture(n, out / "views", v))
        shot.push_back(v);
      else
        ok = false;
    }
  }

  // The game has closed its own font and image facilities; the sheets open them again.
  if (TTF_Init() != 0) {
    std::fprintf(stderr, "tumbix_reviewsheet: %s\n", TTF_GetError());
    return 1;
  }
  IMG_Init(IMG_INIT_PNG);
  for (int stage = 1; stage <= 3; ++stage) {
    std::vector<LevelViews> one;
    for (const auto& v : shot)
      if ((v.level - 1) / kLevelsPerStage + 1 == stage) one.push_back(v);
    ok = drawSheet(one, false, 1.0, out / ("review-stage" + std::to_string(stage) + ".png")) && ok;
  }
  ok = drawSheet(shot, true, 0.5, out / "review-all.png") && ok;
  IMG_Quit();
  TTF_Quit();
  return ok ? 0 : 1;
}
