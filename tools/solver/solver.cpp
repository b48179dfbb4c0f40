// tumbix_solver: finds the ways through a level by flinging the cat in the real play scene,
// headless, and measures how wide a player's aim may be on each fling. See usage() below.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "FlingRunner.hpp"
#include "Workers.hpp"
#include "game/playGame.hpp"

namespace {

using solver::Fling;
using solver::FlingResult;
using solver::FlingRunner;
using solver::Outcome;
using solver::Trial;
using solver::Workers;

const char* const kUsage = R"(usage: tumbix_solver [options] LEVEL...
       tumbix_solver --trace "[WAIT:]ANGLE ..." LEVEL
       tumbix_solver --record "[WAIT:]ANGLE ..." LEVEL

Plays each level headless in the real play scene, through the real touch path, and searches the
ways to its hiding place. From where the cat rests it tries every launch angle (and, where the
level has electric arcs, every wait before the fling), plays each trial from a fresh visit of
the level, and searches breadth-first over the places the cat comes to rest on (a perch with the
coins held there), on past the first win, for the widest way: the one whose narrowest fling
leaves the player the most room to aim. Winning ways are measured exactly as they are found: a
fine pass widens each fling's window from its angle, the rest of the way held as recorded, one
fine step at a time until the way stops winning (an angle that wins the level at once, with
fewer flings, wins); the flings are then moved to the middles of their windows and measured
again. A way counts only if it also wins with each fling that waits for no arc made 30 frames
later, as a player reacting would. No place is searched on from once the ways to it are narrower
than the widest measured.

The cat rests when it has no speed and has not moved, in the level or on the screen, for 12
frames (a rising platform may carry it without speed of its own). A fling after which it neither
rests nor ends within 30 s is endless: the ranges of such flings are listed.

Angles are degrees, y down, the direction the cat flies: 0 right, 90 down, -90 up. A wait is the
frames (30 a second) the player waits once the cat rests, timing a fling by an arc.

options:
  -j N              trials run in N processes at once (default: every core)
  --max-flings N    the longest way searched (default 6)
  --step DEG        degrees between trial angles of the search (default 1)
  --fine DEG        degrees between angles of the fine pass (default 0.05): every angle of a
                    window at this step wins
  --waits auto|none|all
                    waits tried before each fling: 0 to 120 frames in steps of 10 (all), only 0
                    (none), or all where the level has electric arcs and only 0 elsewhere
                    (auto, the default)
  --ways N          winning ways measured by the fine pass while the search runs (default 8;
                    up to half as many more of the widest left over are measured at its end)
  --per-place N     ways searched on from each place the cat rests at, the widest (default 3)
  --resources DIR   the game's files (default: the build's assets)
  --trace "..."     play the flings given and print the cat's flight on the last one
  --record "..."    measure the way given, without a search, as a found way is recorded, and
                    print its windows and its row of the replay table

For each level it prints the ranges of angles of every fling searched, the fewest flings to the
hiding place, the ways measured by the fine pass, the widest way with its narrowest fling, the
endless flings, the coins and whether a winning way collects them, the number of trials and the
speed in simulated seconds per wall second per core, and last the level's row of the replay
table.

Recording a level's replay (the table in tests/levels/replays/ReplayTable.hpp):
  tumbix_solver -j 8 LEVEL
(or, for a way known already, tumbix_solver -j 8 --record "ANGLE ..." LEVEL) and put the
printed "replay table row" in the table in place of the level's row. Every recorded
fling carries its window, and the replay test wins at both ends of it and with each untimed
fling made 30 frames later, so re-record after any change to the level or to the physics.
)";

struct Options {
  std::string resources = TUMBIX_ASSETS_DIR;
  int jobs = 0;
  int maxFlings = 6;
  double step = 1;
  double fine = 0.05;
  std::string waits = "auto";
  int ways = 8;
  int perPlace = 3;
  std::vector<Fling> trace;
  bool tracing = false;
  std::vector<Fling> given;  // the way to measure with --record
  std::vector<int> levels;
};

// An angle on the grid of a step, so that a trial flings exactly the angle it is reported as.
double onGrid(double a, double step) { return std::round(a / step) * step; }
double hundredths(double a) { return std::round(a * 100) / 100; }

// A place the cat can rest at with the coins it holds there, and the flings that bring it there.
struct Node {
  std::vector<Fling> path;
  std::string perch;
  std::set<std::string> coins;
  double narrowest = 360;  // the narrowest range of angles on the way here
};

// Consecutive angles of one wait with one outcome (for rests: one place).
struct Range {
  int wait = 0;
  double from = 0, to = 0;
  Outcome outcome = Outcome::Timeout;
  std::string perch;
  std::set<std::string> coins;
  double x = 0, y = 0;
  double width() const { return to - from; }
};

std::string coinText(const std::set<std::string>& coins) {
  std::string s;
  for (const auto& c : coins) s += (s.empty() ? "" : " ") + c;
  return s.empty() ? "none" : s;
}

std::string flingText(const Fling& f) {
  char buf[32];
  if (f.wait)
    std::snprintf(buf, sizeof buf, "%d:%g", f.wait, f.angle);
  else
    std::snprintf(buf, sizeof buf, "%g", f.angle);
  return buf;
}

std::string wayText(const std::vector<Fling>& way) {
  std::string s;
  for (const Fling& f : way) s += (s.empty() ? "" : " ") + flingText(f);
  return s.empty() ? "(start)" : s;
}

std::string describe(const Range& r) {
  char buf[200];
  std::snprintf(buf, sizeof buf, "wait %3d: %7.2f .. %7.2f  ", r.wait, r.from, r.to);
  std::string s = buf;
  if (r.outcome == Outcome::Rest) {
    std::snprintf(buf, sizeof buf, "rest on %s at (%.0f, %.0f)", r.perch.empty() ? "-" : r.perch.c_str(), r.x,
                  r.y);
    s += buf;
  } else {
    s += solver::toString(r.outcome);
  }
  if (!r.coins.empty()) s += "  coins " + coinText(r.coins);
  return s;
}

// A place in the search: its perch, where on it (a cat that lands back on the perch it left is not
// set to the perch's middle), and the coins held there.
std::string stateOf(const std::string& perch, double x, double y, const std::set<std::string>& coins) {
  char at[48];
  std::snprintf(at, sizeof at, "@%.0f,%.0f", std::round(x / 10) * 10, std::round(y / 10) * 10);
  std::string s = (perch.empty() ? "-" : perch) + at;
  for (const auto& c : coins) s += "+" + c;
  return s;
}

// One fling's window in a way: the unbroken run of angles, with the rest of the way as it is,
// that still wins. from and to are the outermost angles of the fine pass that won.
struct Window {
  double from = 0, to = 0;
  double width() const { return to - from; }
};

// Ways are compared by windows looked at no further than this to each side of their angles: a
// way whose every fling leaves this much room is as good as any wider one (fewer flings decide).
constexpr double kCompareReach = 10;

struct Measured {
  std::vector<Fling> way;
  std::vector<Window> windows;
  double narrowest() const {
    double n = 360;
    for (const Window& w : windows) n = std::min(n, w.width());
    return n;
  }
  size_t narrowestFling() const {
    size_t k = 0;
    for (size_t i = 1; i < windows.size(); ++i)
      if (windows[i].width() < windows[k].width()) k = i;
    return k;
  }
};

class Solver {
 public:
  Solver(Workers& w, const Options& o) : workers_(w), opt_(o) {}
  int solve(int level);
  // Measures a way given by hand and prints its windows and table row.
  int recordGiven(int level, const std::vector<Fling>& way);

 private:
  std::vector<Range> fan(const Node& from, const std::vector<int>& waits,
                         std::map<std::string, std::pair<double, std::vector<Fling>>>& coinBest);
  bool wins(const std::vector<Fling>& way);
  // Whether the way still wins with each fling recorded without a wait made a player's reaction
  // later.
  bool winsAfterReaction(const std::vector<Fling>& way);
  double edge(std::vector<Fling> way, size_t i, int dir, double reach);
  Measured measure(const std::vector<Fling>& way, double reach, double mustBeat);
  Measured record(const std::vector<Fling>& way);

  Workers& workers_;
  const Options& opt_;
  int level_ = 0;
};

// Every angle of every wait from a node, grouped into ranges. The fan of one wait wraps around
// at -180/180: a range that runs over it is one range (its `to` beyond 180). Also notes, for
// each coin, the widest run of winning angles that collects it.
std::vector<Range> Solver::fan(const Node& from, const std::vector<int>& waits,
                               std::map<std::string, std::pair<double, std::vector<Fling>>>& coinBest) {
  std::vector<Trial> trials;
  std::vector<double> angles;
  for (double a = -180; a < 180 - 1e-9; a += opt_.step) angles.push_back(onGrid(a, opt_.step));
  for (int w : waits)
    for (double a : angles) {
      Trial t{level_, from.path};
      t.way.push_back({w, a});
      trials.push_back(std::move(t));
    }
  const std::vector<FlingResult> results = workers_.run(trials);
  std::vector<Range> out;
  const size_t n = angles.size();
  for (size_t wi = 0; wi < waits.size(); ++wi) {
    auto at = [&](size_t i) -> const FlingResult& { return results[wi * n + i % n]; };
    auto key = [&](size_t i) {
      const FlingResult& r = at(i);
      if (r.outcome != Outcome::Rest) return std::string(solver::toString(r.outcome));
      return "rest " + stateOf(r.perchKey, r.x, r.y, {r.coinKeys.begin(), r.coinKeys.end()});
    };
    // Start the sweep where the outcome changes, so that no range is cut at -180.
    size_t start = 0;
    while (start < n && key(start) == key((start + n - 1) % n)) ++start;
    if (start == n) start = 0;
    std::vector<Range> ranges;
    std::string last;
    for (size_t k = 0; k < n; ++k) {
      const size_t i = start + k;
      const std::string kk = key(i);
      const double a = angles[i % n] + (i >= n ? 360 : 0);
      if (ranges.empty() || kk != last) {
        const FlingResult& r = at(i);
        Range g;
        g.wait = waits[wi];
        g.from = a;
        g.outcome = r.outcome;
        g.perch = r.perchKey;
        g.coins = {r.coinKeys.begin(), r.coinKeys.end()};
        g.x = r.x;
        g.y = r.y;
        ranges.push_back(g);
        last = kk;
      }
      ranges.back().to = a;
    }
    for (Range& r : ranges) {
      if (r.from >= 180) {
        r.from -= 360;
        r.to -= 360;
      }
    }
    std::sort(ranges.begin(), ranges.end(), [](const Range& a, const Range& b) { return a.from < b.from; });
    // Each coin's widest run of winning angles that collect it.
    std::set<std::string> coins;
    for (size_t i = 0; i < n; ++i)
      for (const auto& c : at(i).coinKeys) coins.insert(c);
    for (const auto& c : coins) {
      int runLen = 0;
      for (size_t k = 0; k < 2 * n; ++k) {
        const FlingResult& r = at(start + k);
        const bool ok = r.outcome == Outcome::Won && std::count(r.coinKeys.begin(), r.coinKeys.end(), c);
        runLen = ok ? runLen + 1 : 0;
        if (!ok || runLen > static_cast<int>(n)) continue;
        const double w = std::min(from.narrowest, (runLen - 1) * opt_.step);
        auto& best = coinBest[c];
        if (best.second.empty() || w > best.first) {
          best.first = w;
          best.second = from.path;
          best.second.push_back({waits[wi], angles[(start + k) % n] - (runLen - 1) * opt_.step / 2});
        }
      }
    }
    out.insert(out.end(), ranges.begin(), ranges.end());
  }
  return out;
}

bool Solver::wins(const std::vector<Fling>& way) {
  return workers_.run({Trial{level_, way}}).front().outcome == Outcome::Won;
}

bool Solver::winsAfterReaction(const std::vector<Fling>& way) {
  std::vector<Trial> trials;
  for (auto& v : solver::reactionVariants(way)) trials.push_back({level_, std::move(v)});
  for (const FlingResult& r : workers_.run(trials))
    if (r.outcome != Outcome::Won) return false;
  return true;
}

// The furthest angle from fling i's, to one side, up to which every angle of the fine pass still
// wins the way; it looks no further than `reach` degrees.
double Solver::edge(std::vector<Fling> way, size_t i, int dir, double reach) {
  const double a0 = way[i].angle;
  double last = a0;
  const int block = 2 * workers_.count();
  const int steps = static_cast<int>(std::round(reach / opt_.fine));
  for (int k = 0; k < steps; k += block) {
    std::vector<Trial> trials;
    std::vector<double> angles;
    for (int j = 1; j <= block && k + j <= steps; ++j) {
      const double a = hundredths(a0 + dir * (k + j) * opt_.fine);
      way[i].angle = a;
      angles.push_back(a);
      trials.push_back({level_, way});
    }
    const auto results = workers_.run(trials);
    for (size_t j = 0; j < results.size(); ++j) {
      if (results[j].outcome != Outcome::Won) return last;
      last = angles[j];
    }
  }
  return last;
}

// The windows of the flings of a way, each side looked at no further than `reach` degrees; it
// stops at the first fling whose window is no wider than `mustBeat` (a way that cannot be the
// widest), leaving the windows of the flings after it out.
Measured Solver::measure(const std::vector<Fling>& way, double reach, double mustBeat) {
  Measured m;
  if (!wins(way) || !winsAfterReaction(way)) return m;
  m.way = way;
  for (size_t i = 0; i < way.size(); ++i) {
    m.windows.push_back({edge(way, i, -1, reach), edge(way, i, +1, reach)});
    if (m.windows.back().width() <= mustBeat) break;
  }
  return m;
}

// A way as it is recorded: each fling moved to the middle of its window, and the windows measured
// again, in full, with the way as it will be played.
Measured Solver::record(const std::vector<Fling>& way) {
  Measured m = measure(way, 360, -1);
  if (m.windows.empty()) return m;
  auto centred = way;
  for (size_t i = 0; i < way.size(); ++i)
    centred[i].angle = hundredths(onGrid((m.windows[i].from + m.windows[i].to) / 2, opt_.fine));
  if (centred == way) return m;
  Measured again = measure(centred, 360, -1);
  return again.windows.empty() ? m : again;
}

std::vector<int> waitsFor(const std::string& mode, bool hasArcs) {
  if (mode == "all" || (mode == "auto" && hasArcs)) {
    std::vector<int> w;
    for (int f = 0; f <= 120; f += 10) w.push_back(f);
    return w;
  }
  return {0};
}

std::string tableRow(int level, const Measured& m) {
  std::string s = "    {" + std::to_string(level) + ", {";
  for (size_t i = 0; i < m.way.size(); ++i) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s{%d, %g, %g, %g}", i ? ", " : "", m.way[i].wait, m.way[i].angle,
                  m.windows[i].from, m.windows[i].to);
    s += buf;
  }
  return s + "}},";
}

int Solver::solve(int level) {
  level_ = level;
  const auto started = std::chrono::steady_clock::now();
  const long long trials0 = workers_.trialsRun();
  const solver::LevelInfo info = workers_.info(level);
  const std::vector<int> waits = waitsFor(opt_.waits, info.hasArcs);
  std::printf("level %d (waits %s)\n", level,
              waits.size() > 1 ? "0 to 120 frames: the level has electric arcs" : "none");
  if (!info.ok) {
    std::printf("  the level does not start or the cat never comes to rest\n");
    return 1;
  }
  Node start;
  start.perch = info.startPerch;
  std::vector<Node> frontier{start};
  // The narrowest ranges of the ways searched on from each place, widest first: a place is
  // searched again from a later way only when that way is among the widest few to reach it.
  const size_t perPlace = static_cast<size_t>(opt_.perPlace);
  std::map<std::string, std::vector<double>> seen{{stateOf(start.perch, info.x, info.y, {}), {360}}};
  auto admits = [&](const std::vector<double>& kept, double w) {
    return kept.size() < perPlace || w > kept.back();
  };
  auto keep = [&](std::vector<double>& kept, double w) {
    kept.insert(std::upper_bound(kept.begin(), kept.end(), w, std::greater<>()), w);
    if (kept.size() > perPlace) kept.pop_back();
  };
  // Winning ways are measured as they are found, while the fine pass has ways left to measure;
  // the widest measured bounds the search, since no way through a narrower place can beat it.
  struct Win {
    std::vector<Fling> way;
    double narrowest;
  };
  std::vector<Win> unmeasured;
  std::set<std::string> measured;
  Measured best;
  auto bound = [&] { return best.windows.empty() ? -1.0 : best.narrowest(); };
  auto consider = [&](const std::vector<Fling>& way) {
    if (!measured.insert(wayText(way)).second) return;
    const Measured m = measure(way, kCompareReach, bound());
    if (m.windows.empty()) {
      std::printf("      %s: does not win when replayed, or when an untimed fling waits %d frames\n",
                  wayText(way).c_str(), solver::kReactionFrames);
      return;
    }
    std::printf("      measured %s:", wayText(m.way).c_str());
    for (const Window& x : m.windows) std::printf("  %.2f .. %.2f", x.from, x.to);
    if (m.windows.size() < way.size()) std::printf("  (no wider than the widest)");
    std::printf("\n");
    if (m.windows.size() < way.size()) return;
    const bool better = best.windows.empty() || m.narrowest() > best.narrowest() + 1e-9 ||
                        (std::abs(m.narrowest() - best.narrowest()) < 1e-9 && m.way.size() < best.way.size());
    if (better) best = m;
  };
  std::map<std::string, std::pair<double, std::vector<Fling>>> coinBest;
  std::vector<std::string> endless;  // the ranges of flings on which the cat moves for ever
  int firstWin = 0;
  for (int depth = 1; depth <= opt_.maxFlings && !frontier.empty(); ++depth) {
    // A way that leaves the most room compared on every fling is only beaten by a shorter one.
    if (!best.windows.empty() && best.narrowest() >= 2 * kCompareReach - 1e-9 &&
        depth > static_cast<int>(best.way.size()))
      break;
    std::map<std::string, std::vector<Node>> next;
    for (const Node& node : frontier) {
      // A way through here cannot be wider than the way here.
      if (node.narrowest <= bound()) continue;
      const auto ranges = fan(node, waits, coinBest);
      std::map<std::string, Node> fromHere;
      Win winHere;
      std::printf("  fling %d from %s holding %s (after %s):\n", depth,
                  node.perch.empty() ? "-" : node.perch.c_str(), coinText(node.coins).c_str(),
                  wayText(node.path).c_str());
      for (const Range& r : ranges) {
        if (r.outcome == Outcome::Endless) {
          std::printf("    %s: the cat moves for ever\n", describe(r).c_str());
          endless.push_back(wayText(node.path) + " then " + describe(r));
          continue;
        }
        if (r.outcome != Outcome::Rest && r.outcome != Outcome::Won) continue;
        std::printf("    %s\n", describe(r).c_str());
        const double w = std::min(node.narrowest, r.width());
        auto way = node.path;
        way.push_back({r.wait, onGrid((r.from + r.to) / 2, opt_.step)});
        if (r.outcome == Outcome::Won) {
          if (!firstWin) firstWin = depth;
          // Of the wins from here (at other waits, or other ranges) the widest is tried first.
          if (winHere.way.empty() || w > winHere.narrowest) {
            if (!winHere.way.empty()) unmeasured.push_back(winHere);
            winHere = {way, w};
          } else {
            unmeasured.push_back({way, w});
          }
          continue;
        }
        const std::string state = stateOf(r.perch, r.x, r.y, r.coins);
        if (seen.count(state) && !admits(seen[state], w)) continue;
        // From one place, the ways to a next place that differ only in their wait or range are
        // one way: the widest.
        auto it = fromHere.find(state);
        if (it != fromHere.end() && it->second.narrowest >= w) continue;
        Node n;
        n.path = way;
        n.perch = r.perch;
        n.coins = r.coins;
        n.narrowest = w;
        fromHere[state] = n;
      }
      if (!winHere.way.empty() && winHere.narrowest > bound()) {
        if (static_cast<int>(measured.size()) < opt_.ways)
          consider(winHere.way);
        else
          unmeasured.push_back(winHere);
      }
      for (auto& [state, n] : fromHere) {
        auto& cands = next[state];
        cands.insert(std::upper_bound(cands.begin(), cands.end(), n,
                                      [](const Node& a, const Node& b) { return a.narrowest > b.narrowest; }),
                     n);
        if (cands.size() > perPlace) cands.pop_back();
      }
    }
    if (firstWin == depth) std::printf("  fewest flings to the hiding place: %d\n", depth);
    frontier.clear();
    for (auto& [state, cands] : next)
      for (Node& n : cands) {
        auto& kept = seen[state];
        if (!admits(kept, n.narrowest)) continue;
        keep(kept, n.narrowest);
        frontier.push_back(std::move(n));
      }
  }
  // The widest of the ways left unmeasured, while the fine pass has ways left.
  std::stable_sort(unmeasured.begin(), unmeasured.end(), [](const Win& a, const Win& b) {
    return a.narrowest != b.narrowest ? a.narrowest > b.narrowest : a.way.size() < b.way.size();
  });
  for (const Win& w : unmeasured) {
    if (static_cast<int>(measured.size()) >= opt_.ways + opt_.ways / 2 || w.narrowest <= bound()) break;
    consider(w.way);
  }
  int status = 0;
  if (!firstWin) {
    std::printf("  no win within %d flings\n", opt_.maxFlings);
    status = 1;
  } else if (best.windows.empty()) {
    std::printf("  no way found wins when replayed\n");
    status = 1;
  } else {
    best = record(best.way);
    const size_t k = best.narrowestFling();
    std::printf("  widest way: %s\n", wayText(best.way).c_str());
    std::printf("  its windows:");
    for (const Window& x : best.windows) std::printf("  %.2f .. %.2f (%.2f)", x.from, x.to, x.width());
    std::printf("\n");
    std::printf("  its narrowest fling: %zu of %zu, %s, window %.2f .. %.2f: %.2f degrees\n", k + 1,
                best.way.size(), flingText(best.way[k]).c_str(), best.windows[k].from, best.windows[k].to,
                best.windows[k].width());
  }
  std::printf("  flings on which the cat moves for ever (after the flings before them): %zu ranges\n",
              endless.size());
  for (const auto& e : endless) std::printf("    after %s\n", e.c_str());
  std::printf("  coins (key, whether a winning way found collects it, its widest run of angles):\n");
  for (const auto& c : info.coins) {
    auto it = coinBest.find(c);
    if (it == coinBest.end())
      std::printf("    %s  no\n", c.c_str());
    else
      std::printf("    %s  yes  %.0f degrees, by %s\n", c.c_str(), it->second.first,
                  wayText(it->second.second).c_str());
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("  %lld trials in %.0f s; %.0f simulated seconds per wall second per core (%d workers)\n",
              workers_.trialsRun() - trials0, seconds, workers_.speed(), workers_.count());
  if (!best.windows.empty()) std::printf("  replay table row:\n%s\n", tableRow(level, best).c_str());
  std::fflush(stdout);
  return status;
}

int Solver::recordGiven(int level, const std::vector<Fling>& way) {
  level_ = level;
  std::printf("level %d, the way %s\n", level, wayText(way).c_str());
  const Measured m = record(way);
  if (m.windows.empty()) {
    std::printf("  does not win when replayed, or when an untimed fling waits %d frames\n",
                solver::kReactionFrames);
    return 1;
  }
  std::printf("  recorded as %s\n  its windows:", wayText(m.way).c_str());
  for (const Window& x : m.windows) std::printf("  %.2f .. %.2f (%.2f)", x.from, x.to, x.width());
  std::printf("\n  replay table row:\n%s\n", tableRow(level, m).c_str());
  return 0;
}

// Plays the flings and prints the cat's flight on the last one, every frame, until the cat
// rests, a lose or a win begins, or the frame budget runs out.
int trace(const Options& opt, int level) {
  FlingRunner run(opt.resources);
  const auto& flings = opt.trace;
  if (flings.empty() || !run.open(level)) return 1;
  for (size_t i = 0; i + 1 < flings.size(); ++i) {
    const auto [sx, sy] = run.catOnScreen();
    const FlingResult r = run.fling(flings[i]);
    std::printf("fling %s from (%.1f, %.1f) on the screen: %s at (%.0f, %.0f) on %s\n",
                flingText(flings[i]).c_str(), sx, sy, solver::toString(r.outcome), r.x, r.y,
                r.perchKey.empty() ? "-" : r.perchKey.c_str());
    if (r.outcome != Outcome::Rest) return 1;
  }
  run.ticks(flings.back().wait);
  const auto [sx, sy] = run.catOnScreen();
  std::printf("the cat rests at (%.1f, %.1f) in the level, (%.1f, %.1f) on the screen\n",
              run.scene().catSprite().x(), run.scene().catSprite().y(), sx, sy);
  run.aim(flings.back().angle);
  std::printf("tick       x       y     turn    spin/s      vx      vy  sequence\n");
  double lastX = 0, lastY = 0;
  int still = 0;
  for (int f = 0; f < run.frameBudget && still < 15; ++f) {
    run.ticks(1);
    auto& p = run.scene();
    auto& s = p.catSprite();
    auto* body = p.catBody();
    const auto v = body ? body->getLinearVelocity() : engine::Point{};
    still = (f > 10 && std::abs(s.x() - lastX) + std::abs(s.y() - lastY) < 0.05) ? still + 1 : 0;
    lastX = s.x();
    lastY = s.y();
    std::printf("%4d %7.1f %7.1f %8.1f %9.1f %7.1f %7.1f  %s\n", f, s.x(), s.y(), s.rotation(),
                body ? body->getAngularVelocity() : 0.0, v.x, v.y, s.sequence().c_str());
    if (p.loseStarted || p.winScreen || p.levelOver) {
      std::printf("%s\n", p.loseStarted ? "lost" : "level over");
      break;
    }
  }
  std::printf("coins:");
  for (const auto& c : run.where().coinKeys) std::printf(" %s", c.c_str());
  std::printf("\n");
  return 0;
}

// "A B ..." or "W:A W:A ...", commas allowed.
bool parseFlings(std::string text, std::vector<Fling>& out) {
  for (auto& ch : text)
    if (ch == ',') ch = ' ';
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    if (i >= text.size()) break;
    const size_t end = text.find(' ', i);
    const std::string tok = text.substr(i, end == std::string::npos ? std::string::npos : end - i);
    i = end == std::string::npos ? text.size() : end;
    Fling f;
    const size_t colon = tok.find(':');
    char* stop = nullptr;
    if (colon != std::string::npos) {
      f.wait = std::atoi(tok.substr(0, colon).c_str());
      f.angle = std::strtod(tok.c_str() + colon + 1, &stop);
    } else {
      f.angle = std::strtod(tok.c_str(), &stop);
    }
    if (!stop || *stop != '\0' || f.wait < 0) return false;
    out.push_back(f);
  }
  return !out.empty();
}

int usageError(const std::string& what) {
  std::fprintf(stderr, "tumbix_solver: %s\n%s", what.c_str(), kUsage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "-h" || a == "--help") {
      std::printf("%s", kUsage);
      return 0;
    } else if (a == "-j" && hasValue) {
      opt.jobs = std::atoi(argv[++i]);
    } else if (a == "--resources" && hasValue) {
      opt.resources = argv[++i];
    } else if (a == "--max-flings" && hasValue) {
      opt.maxFlings = std::atoi(argv[++i]);
    } else if (a == "--step" && hasValue) {
      opt.step = std::atof(argv[++i]);
    } else if (a == "--fine" && hasValue) {
      opt.fine = std::atof(argv[++i]);
    } else if (a == "--waits" && hasValue) {
      opt.waits = argv[++i];
    } else if (a == "--ways" && hasValue) {
      opt.ways = std::atoi(argv[++i]);
    } else if (a == "--per-place" && hasValue) {
      opt.perPlace = std::atoi(argv[++i]);
    } else if (a == "--record" && hasValue) {
      if (!parseFlings(argv[++i], opt.given))
        return usageError("not a list of flings: " + std::string(argv[i]));
    } else if (a == "--trace" && hasValue) {
      opt.tracing = true;
      if (!parseFlings(argv[++i], opt.trace))
        return usageError("not a list of flings: " + std::string(argv[i]));
    } else {
      char* end = nullptr;
      const long n = std::strtol(a.c_str(), &end, 10);
      if (*end != '\0' || n < 1 || n > 36) return usageError("not a level or an option: " + a);
      opt.levels.push_back(static_cast<int>(n));
    }
  }
  if (opt.levels.empty()) return usageError("no level given");
  if (opt.step <= 0 || opt.fine <= 0 || opt.maxFlings < 1 || opt.ways < 1 || opt.perPlace < 1 ||
      (opt.waits != "auto" && opt.waits != "none" && opt.waits != "all"))
    return usageError("an option is out of range");
  if (opt.tracing) return trace(opt, opt.levels.front());
  if (opt.jobs <= 0) opt.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  Workers workers(opt.jobs, opt.resources);
  Solver s(workers, opt);
  if (!opt.given.empty()) return s.recordGiven(opt.levels.front(), opt.given);
  int failed = 0;
  for (int level : opt.levels) failed += s.solve(level);
  return failed == 0 ? 0 : 1;
}
