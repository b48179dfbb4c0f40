// The game's speed and memory on every level, as one table beside the targets.
//
// The real game runs headless at 640 x 960 on the software renderer, with its real screens, on a
// fresh documents folder; with --window WxH it runs in a real window of that size instead (on the
// display in DISPLAY), with its real sound mixer, and each frame is drawn as the window draws it:
// only where it changed. Each level is visited as a player would: its loading card, the play
// scene's build, the whole intro, a fling, a loss and the automatic restart, a second fling, and
// a win with its win screen; then the next level through the win screen's next button. Every
// tick is timed, and every frame of the visit is drawn in full and timed. Ticks and frames are
// timed by the time the game's thread spends on them, so that other programs busy on the same
// machine, which take the processor from it now and then, do not show as slow frames.
//
// The whole tour runs several times, each in a fresh game, and every tick and frame counts at its
// least time over the runs: the runs are alike tick for tick, so what one run adds to a frame
// (another program on the same core, or on its twin, slowing the game's thread down) is not the
// game's own cost. The first frames after each loading card are as cold in every run.
//
//   bench_levels [--trace] [--runs N] [--window WxH] [LEVEL...]   (all 36 levels when none is
//   given; 3 runs)
//
// --trace also lists, for every level, the frames that took more than twice the level's median,
// with the image files each of them read.
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Game.hpp"
#include "app/globals.hpp"
#include "engine/Engine.hpp"
#include "engine/device/Device.hpp"
#include "engine/platform/SdlPlatform.hpp"
#include "engine/platform/SdlRenderer.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/playGame.hpp"
#include "screens/registerScreens.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// The targets. The drawn frame's spread is its 99th percentile and its worst as ratios to its
// own median (in a window, where most frames redraw only what changed, in milliseconds against
// the frame's target); the build is the tick that builds the play scene (its images are loaded while the
// loading card shows, 1500 ms).
constexpr double kTickTargetUs = 50;
constexpr double kFrameTargetMs = 6;
constexpr double kSpreadTarget = 4;
constexpr double kBuildTargetMs = 20;
constexpr double kArtTargetMs = 1500;
constexpr double kStartTargetMs = 150;
// Peak memory: 150 MB up to a 480 x 720 window's worth of pixels and a phone's 640 x 960, 200 MB
// on screens as large as 1080 x 1620.
double memoryTargetMb(int w, int h) { return static_cast<long long>(w) * h >= 1080 * 1620 ? 200 : 150; }

// The screen's size, and whether it is a real window.
int gWidth = 640, gHeight = 960;
bool gWindow = false;
constexpr double kPi = 3.14159265358979323846;

double msSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// The time this thread has worked, in ms.
double threadMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The value below which a share p (0 to 1) of the values lie: the median at 0.5, the worst at 1.
double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t rank = static_cast<size_t>(std::ceil(p * static_cast<double>(v.size())));
  return v[std::clamp<size_t>(rank, 1, v.size()) - 1];
}

std::string makeTempDir() {
  std::string dir = (std::filesystem::temp_directory_path() / "tumbix-bench-XXXXXX").string();
  if (!mkdtemp(dir.data())) return {};
  return dir;
}

double peakMegabytes() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// The real game, headless, with its real screens; addresses are recorded, not opened.
struct Run {
  std::string docs = makeTempDir();
  engine::Engine eng{config()};
  engine::SdlPlatform platform{eng, options(docs)};
  app::Game game{eng, setup(docs)};

  static engine::EngineConfig config() {
    engine::EngineConfig c;
    c.resourcesDir = TUMBIX_ASSETS_DIR;
    return c;
  }
  static engine::LaunchOptions options(const std::string& docs) {
    engine::LaunchOptions o = engine::headlessOptions(gWidth, gHeight);
    o.headless = !gWindow;
    o.documents = docs;
    o.resources = TUMBIX_ASSETS_DIR;
    return o;
  }
  static app::GameSetup setup(const std::string& docs) {
    app::GameSetup s;
    s.launch = options(docs);
    s.realAudio = gWindow;
    s.urls = std::make_unique<engine::RecordingUrlBackend>();
    s.registerScenes = [](engine::SceneManager& scenes) {
      screens::registerScreens(scenes);
      game::registerPlayGame(scenes);
    };
    return s;
  }
  ~Run() {
    std::error_code ec;
    if (!docs.empty()) std::filesystem::remove_all(docs, ec);
  }
};

// Start-up on a fresh documents folder until the first scene is drawn: the median of five.
double startUpMs() {
  std::vector<double> runs;
  for (int i = 0; i < 5; ++i) {
    const auto t0 = Clock::now();
    Run run;
    if (run.game.start() != 0) return -1;
    while (app::scenes().currentSceneName().empty() || app::scenes().isChanging()) run.platform.step();
    run.platform.renderFrame();
    runs.push_back(msSince(t0));
  }
  return percentile(runs, 0.5);
}

// The game as a player starts it, from the process's start to its first frame drawn (in a window
// when the bench runs in one), and its exit: the median of five, in wall time; -1 when it fails.
double processStartMs() {
  std::vector<double> runs;
  const std::string size = std::to_string(gWidth) + "x" + std::to_string(gHeight);
  for (int i = 0; i < 5; ++i) {
    const std::string docs = makeTempDir();
    const auto t0 = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
      if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(127);
      const char* argv[] = {
          TUMBIX_GAME,   "--window",   size.c_str(),  "--frames",        "1",
          "--documents", docs.c_str(), "--resources", TUMBIX_ASSETS_DIR, gWindow ? nullptr : "--headless",
          nullptr};
      execv(TUMBIX_GAME, const_cast<char* const*>(argv));
      _exit(127);
    }
    int status = 0;
    const bool ok =
        pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    runs.push_back(msSince(t0));
    std::error_code ec;
    std::filesystem::remove_all(docs, ec);
    if (!ok) return -1;
  }
  return percentile(runs, 0.5);
}

struct LevelResult {
  int level = 0;
  bool visited = false;
  double tickUs = 0, frameMs = 0, p99 = 0, worst = 0, buildMs = 0, artMs = 0;
};

// One visit of a level as timed: every tick and every drawn frame, in ms.
struct Visit {
  struct Frame {
    const char* phase;
    double ms;
    std::vector<std::string> read;  // image files the frame read
  };
  int level = 0;
  bool visited = false;
  double buildMs = 0, artMs = 0;
  std::vector<double> ticks;
  std::vector<Frame> frames;
};

class Visitor {
 public:
  explicit Visitor(Run& run) : run_(run) {}

  Visit visit(int level) {
    Visit r;
    r.level = level;
    timed_ = &r;
    const double warmedBefore = run_.platform.warmMs();
    if (!enter(level)) return failed(r, "the loading card did not open");
    // The loading card, untimed, until the play scene is built; the review prompt of some
    // loading cards is answered "Not Now".
    for (int i = 0;; ++i) {
      if (run_.game.alerts().isAlertOpen() && !app::scenes().isChanging()) run_.game.alerts().answerAlert(2);
      const auto t0 = Clock::now();
      run_.platform.step();
      if (game::currentPlayGame()) {
        r.buildMs = msSince(t0);
        break;
      }
      if (i > 30 * 20) return failed(r, "the play scene was not built");
      run_.platform.renderFrame();
    }
    r.artMs = run_.platform.warmMs() - warmedBefore;
    timing_ = true;
    phase_ = "intro";
    draw();
    if (!waitFor([] { return game::currentPlayGame()->playStarted; }, 30 * 30))
      return failed(r, "play did not start");
    phase_ = "fling";
    fling(-60);
    run(90);
    phase_ = "loss";
    if (auto* pg = game::currentPlayGame(); !pg->levelOver) {
      pg->loseStarted = true;
      pg->loseSequence();
    }
    waitFor([] { return !game::currentPlayGame()->levelOver; }, 30 * 5);
    run(15);
    phase_ = "fling";
    fling(30);
    run(45);
    // A loss the fling led to ends with its restart first.
    phase_ = "loss";
    waitFor([] { return !game::currentPlayGame()->levelOver; }, 30 * 5);
    phase_ = "win";
    if (auto* pg = game::currentPlayGame(); !pg->levelOver) pg->winSequence();
    if (!waitFor([] { return game::currentPlayGame()->winScreen != nullptr; }, 30 * 5))
      return failed(r, "no win screen");
    run(120);  // the poster count-up
    timing_ = false;
    r.visited = true;
    return r;
  }

 private:
  Visit failed(Visit r, const char* why) {
    timing_ = false;
    std::fprintf(stderr, "bench_levels: level %d: %s\n", r.level, why);
    return r;
  }

  // To the level's loading card: by the last level's win screen's next button, or as the
  // level-statistics pop-up's play button does.
  bool enter(int level) {
    auto* pg = game::currentPlayGame();
    if (pg && pg->winScreen && pg->winScreen->next) {
      app::globals().selectedLvl = level - 1;
      press(*pg->winScreen->next);
      return waitFor([] { return !game::currentPlayGame(); }, 30 * 5);
    }
    app::globals().selectedLvl = level;
    return waitFor([] { return !app::scenes().isChanging(); }, 30 * 5) &&
           app::scenes().gotoScene("changeLevel", engine::Effect::Fade);
  }

  void draw() {
    const size_t readBefore = run_.platform.renderer().filesRead().size();
    const double t0 = threadMs();
    if (gWindow)
      run_.platform.updateFrame();
    else
      run_.platform.renderFrame();
    if (!timing_) return;
    timed_->frames.push_back({phase_, threadMs() - t0});
    const auto& read = run_.platform.renderer().filesRead();
    for (size_t i = readBefore; i < read.size(); ++i) timed_->frames.back().read.push_back(read[i]);
  }

  void tick() {
    const double t0 = threadMs();
    run_.platform.step();
    if (timing_) timed_->ticks.push_back(threadMs() - t0);
    draw();
  }

  void run(int n) {
    for (int i = 0; i < n; ++i) tick();
  }

  bool waitFor(const std::function<bool()>& done, int most) {
    for (int i = 0; i < most; ++i) {
      if (done()) return true;
      tick();
    }
    return done();
  }

  void press(const engine::DisplayObject& button) {
    const engine::Point c = button.localToContent({0, 0});
    auto& in = run_.eng.input();
    in.queueTouch(engine::TouchPhase::Began, 0, c.x, c.y);
    tick();
    in.queueTouch(engine::TouchPhase::Ended, 0, c.x, c.y);
    tick();
  }

  // A finger pulls back from the cat and lets go: the cat flies at angleDeg (0 right, 90 down).
  void fling(double angleDeg) {
    auto* pg = game::currentPlayGame();
    if (!pg || pg->levelOver) return;
    const engine::Point c = pg->catSprite().localToContent({0, 0});
    const double a = angleDeg * kPi / 180, len = 60;
    const double fx = c.x - len * std::cos(a), fy = c.y - len * std::sin(a);
    auto& in = run_.eng.input();
    in.queueTouch(engine::TouchPhase::Began, 0, c.x, c.y);
    tick();
    in.queueTouch(engine::TouchPhase::Moved, 0, (c.x + fx) / 2, (c.y + fy) / 2);
    tick();
    in.queueTouch(engine::TouchPhase::Moved, 0, fx, fy);
    tick();
    in.queueTouch(engine::TouchPhase::Ended, 0, fx, fy);
    tick();
  }

  Run& run_;
  bool timing_ = false;
  const char* phase_ = "";
  Visit* timed_ = nullptr;  // the visit being timed, while timing_
};

// The visits of one level in several runs, each frame and tick taken at its least time over
// the runs. The runs are alike tick for tick (the same seed, the same touches, a fresh game
// each), so a frame's least time is its own cost, without the moments when other programs on
// the machine slowed it down.
LevelResult summarise(const std::vector<Visit>& runs, bool trace) {
  LevelResult r;
  r.level = runs.front().level;
  for (const Visit& v : runs)
    if (!v.visited) return r;
  Visit least = runs.front();
  for (const Visit& v : runs) {
    if (v.frames.size() != least.frames.size() || v.ticks.size() != least.ticks.size()) {
      std::fprintf(stderr, "bench_levels: level %d: the runs differ in their frames\n", r.level);
      return r;
    }
    for (size_t i = 0; i < v.frames.size(); ++i)
      least.frames[i].ms = std::min(least.frames[i].ms, v.frames[i].ms);
    for (size_t i = 0; i < v.ticks.size(); ++i) least.ticks[i] = std::min(least.ticks[i], v.ticks[i]);
    least.buildMs = std::min(least.buildMs, v.buildMs);
    least.artMs = std::min(least.artMs, v.artMs);
  }
  std::vector<double> frames;
  for (const auto& f : least.frames) frames.push_back(f.ms);
  r.visited = true;
  r.frameMs = percentile(frames, 0.5);
  r.p99 = percentile(frames, 0.99) / r.frameMs;
  r.worst = percentile(frames, 1) / r.frameMs;
  r.tickUs = percentile(least.ticks, 0.5) * 1000;
  r.buildMs = least.buildMs;
  r.artMs = least.artMs;
  if (trace)
    for (size_t i = 0; i < least.frames.size(); ++i)
      if (const auto& f = least.frames[i]; f.ms > 2 * r.frameMs) {
        std::string read;
        for (const auto& file : f.read) read += " " + file;
        std::printf("  level %2d frame %4zu (%s): %.2f ms, %.1f x median%s%s\n", r.level, i, f.phase, f.ms,
                    f.ms / r.frameMs, read.empty() ? "" : ", reading", read.c_str());
      }
  return r;
}

// A figure and whether it is within its target ("!" when it is not).
std::string cell(double value, const char* format, bool ok) {
  char buf[32];
  std::snprintf(buf, sizeof buf, format, value);
  return std::string(buf) + (ok ? " " : "!");
}

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  app::setConsoleListener([](const std::string&) {});
  bool trace = false;
  int runs = 3;
  std::vector<int> levels;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--trace") {
      trace = true;
    } else if (a == "--runs" && i + 1 < argc && std::atoi(argv[i + 1]) >= 1) {
      runs = std::atoi(argv[++i]);
    } else if (int w = 0, h = 0; a == "--window" && i + 1 < argc &&
                                 std::sscanf(argv[i + 1], "%dx%d", &w, &h) == 2 && w > 0 && h > 0) {
      gWindow = true;
      gWidth = w;
      gHeight = h;
      ++i;
    } else if (const int n = std::atoi(a.c_str()); n >= 1 && n <= 36) {
      levels.push_back(n);
    } else {
      std::fprintf(stderr, "usage: bench_levels [--trace] [--runs N] [--window WxH] [LEVEL...]\n");
      return 2;
    }
  }
  if (levels.empty())
    for (int n = 1; n <= 36; ++n) levels.push_back(n);
  if (!gWindow) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (gWindow && !std::getenv("DISPLAY")) {
    std::fprintf(stderr,
                 "bench_levels: --window wants a display (run it through tests/support/with-xvfb.sh)\n");
    return 2;
  }

  const double processMs = processStartMs();
  const double startMs = startUpMs();
  // visits[i]: the visits of levels[i], one a run.
  std::vector<std::vector<Visit>> visits(levels.size());
  for (int n = 0; n < runs; ++n) {
    Run run;
    if (run.game.start() != 0) {
      std::fprintf(stderr, "bench_levels: the game did not start\n");
      return 1;
    }
    for (int i = 0; i < 10; ++i) run.platform.step();
    Visitor visitor(run);
    for (size_t i = 0; i < levels.size(); ++i) visits[i].push_back(visitor.visit(levels[i]));
  }
  std::vector<LevelResult> results;
  for (const auto& v : visits) results.push_back(summarise(v, trace));
  const double peakMb = peakMegabytes();

  if (gWindow)
    std::printf(
        "\nTumbix in a %d x %d window: a whole visit of each level, each frame drawn where it changed.\n",
        gWidth, gHeight);
  else
    std::printf(
        "\nTumbix at %d x %d on the software renderer: a whole visit of each level, every frame drawn in "
        "full.\n",
        gWidth, gHeight);
  if (gWindow)
    std::printf(
        "Tick: median. Frame: median, its 99th percentile and its worst (a frame drawn where it changed is\n"
        "a small part of the screen, so its spread is judged in time, against the frame's target);\n");
  else
    std::printf("Tick: median. Frame: median, and its 99th percentile and worst as ratios to the median;\n");
  std::printf("both in the time the game's thread works on them, each at its least over %d runs.\n", runs);
  std::printf(
      "Build: the tick that builds the level. Art: loading its images while its loading card shows.\n");
  std::printf("A ! marks a figure beyond its target.\n\n");
  const char* rule =
      "------+------------+------------+-------------+---------------+------------+-------------\n";
  // In a window the spread is in milliseconds and held to the frame's own target; headless, every
  // frame is drawn in full and the spread is a ratio to the median.
  const double spreadTarget = gWindow ? kFrameTargetMs : kSpreadTarget;
  std::printf("level | tick (us)  | frame (ms) | %s | build (ms) | art (ms)\n%s",
              gWindow ? "p99 (ms)    | worst (ms)   " : "p99/median  | worst/median  ", rule);
  std::printf("target| <= %-7.0f | <= %-7.1f | <= %-8.1f | <= %-10.1f | <= %-7.0f | <= %-7.0f\n%s",
              kTickTargetUs, kFrameTargetMs, spreadTarget, spreadTarget, kBuildTargetMs, kArtTargetMs, rule);
  bool allOk = true;
  for (const auto& r : results) {
    if (!r.visited) {
      std::printf("%5d | (the visit did not complete)\n", r.level);
      allOk = false;
      continue;
    }
    const double p99 = gWindow ? r.p99 * r.frameMs : r.p99, worst = gWindow ? r.worst * r.frameMs : r.worst;
    const bool t = r.tickUs <= kTickTargetUs, f = r.frameMs <= kFrameTargetMs, p = p99 <= spreadTarget,
               w = worst <= spreadTarget, b = r.buildMs <= kBuildTargetMs, a = r.artMs <= kArtTargetMs;
    allOk = allOk && t && f && p && w && b && a;
    std::printf("%5d | %10s | %10s | %11s | %13s | %10s | %s\n", r.level, cell(r.tickUs, "%.1f", t).c_str(),
                cell(r.frameMs, "%.2f", f).c_str(), cell(p99, "%.2f", p).c_str(),
                cell(worst, "%.2f", w).c_str(), cell(r.buildMs, "%.1f", b).c_str(),
                cell(r.artMs, "%.0f", a).c_str());
  }
  std::printf("%s", rule);
  const bool s = startMs >= 0 && startMs <= kStartTargetMs, m = peakMb <= memoryTargetMb(gWidth, gHeight);
  const bool ps = processMs >= 0 && processMs <= kStartTargetMs;
  std::printf(
      "start-up to the first frame: %s ms in the process, %s ms from the process's start to its exit "
      "after it (target <= %.0f)\n",
      cell(startMs, "%.1f", s).c_str(), cell(processMs, "%.1f", ps).c_str(), kStartTargetMs);
  std::printf("peak memory over the run:    %s MB (target <= %.0f)\n", cell(peakMb, "%.1f", m).c_str(),
              memoryTargetMb(gWidth, gHeight));
  std::printf("%s\n", allOk && s && ps && m ? "Every figure is within its target."
                                            : "Some figures are beyond their targets.");
  return 0;
}
