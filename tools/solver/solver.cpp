// tumbix_solver: finds the shortest ways through a level by flinging the cat in the real play
// scene, headless.
//
//   tumbix_solver [--resources DIR] [--max-flings N] [--extra N] [--step DEG] LEVEL...
//
// --max-flings: the deepest search (default 4); --extra: flings searched beyond the fewest that
// win, for wider ways (default 1); --step: degrees between trial angles (default 1).
// From the start it tries every launch angle (1 degree apart unless --step says otherwise), plays
// each fling until the cat rests, loses or wins, and searches breadth-first over the perches the
// cat comes to rest on: a trial replays the whole sequence of flings from a fresh visit of the
// level, so every trial is what a player would see. For each level it prints the fewest flings
// to the hiding place, the ranges of angles that work at each fling, every winning way with the
// coins collected on it, and for each coin of the level whether some winning way collects it and
// how wide the window of angles is that does.
//
//   tumbix_solver --trace "A B C" LEVEL
//
// plays the given flings and prints where the cat flies on the last one, every few frames.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "FlingRunner.hpp"
#include "game/playGame.hpp"
#include "levels/LevelRecord.hpp"

namespace {

using solver::FlingResult;
using solver::FlingRunner;
using solver::Outcome;

struct Options {
  std::string resources = TUMBIX_ASSETS_DIR;
  int maxFlings = 4;
  int extra = 1;  // flings searched beyond the fewest, for wider ways
  double step = 1;
  std::vector<double> trace;  // flings to trace instead of searching
  bool tracing = false;
  std::vector<int> levels;
};

// A place the cat can rest at with the coins it holds there, and the flings that bring it there.
// Two ways to one perch with different coins are different places: either may be the one that
// wins with a coin.
struct Node {
  std::vector<double> path;
  std::string perch;
  std::set<std::string> coins;
  double x = 0, y = 0;
  double narrowest = 360;  // the narrowest range of angles on the way here
};

// Consecutive angles with one outcome: a range of the fan of one fling.
struct Range {
  double from = 0, to = 0;
  Outcome outcome = Outcome::Timeout;
  std::string perch;  // for rests
  std::set<std::string> coins;
  double x = 0, y = 0;
  double width() const { return to - from; }
  double middle() const { return std::round((from + to) / 2); }
};

std::string describe(const Range& r) {
  char buf[160];
  if (r.outcome == Outcome::Rest)
    std::snprintf(buf, sizeof buf, "%4.0f .. %4.0f  rest on %s at (%.0f, %.0f)", r.from, r.to,
                  r.perch.empty() ? "-" : r.perch.c_str(), r.x, r.y);
  else
    std::snprintf(buf, sizeof buf, "%4.0f .. %4.0f  %s", r.from, r.to, solver::toString(r.outcome));
  std::string s = buf;
  if (!r.coins.empty()) {
    s += "  coins";
    for (const auto& c : r.coins) s += " " + c;
  }
  return s;
}

std::string pathText(const std::vector<double>& path) {
  std::string s;
  for (double a : path) {
    if (!s.empty()) s += " ";
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.0f", a);
    s += buf;
  }
  return s.empty() ? "(start)" : s;
}

// The fan of one fling from a node: every angle, grouped into ranges. The fan wraps around at
// -180/180; a range that runs over it is split there.
std::vector<Range> fan(FlingRunner& run, int level, const Node& from, double step, int& trials) {
  std::vector<Range> out;
  for (double a = -180; a < 180; a += step) {
    auto path = from.path;
    path.push_back(a);
    const FlingResult r = run.play(level, path);
    ++trials;
    const std::set<std::string> coins(r.coinKeys.begin(), r.coinKeys.end());
    // Angles that collect different coins are different ranges, so a range's coins are the
    // coins of every angle in it.
    const bool same = !out.empty() && out.back().outcome == r.outcome && out.back().coins == coins &&
                      (r.outcome != Outcome::Rest || out.back().perch == r.perchKey);
    if (!same) {
      Range g;
      g.from = a;
      g.outcome = r.outcome;
      g.perch = r.perchKey;
      g.coins = coins;
      g.x = r.x;
      g.y = r.y;
      out.push_back(g);
    }
    out.back().to = a;
  }
  return out;
}

// A node's place in the search: its perch and the coins it holds.
std::string stateOf(const std::string& perch, const std::set<std::string>& coins) {
  std::string s = perch.empty() ? "-" : perch;
  for (const auto& c : coins) s += "+" + c;
  return s;
}

std::string coinText(const std::set<std::string>& coins) {
  std::string s;
  for (const auto& c : coins) s += (s.empty() ? "" : " ") + c;
  return s.empty() ? "none" : s;
}

// One way that wins: the flings before the last, the last fling's range and the coins it ends
// with.
struct Win {
  std::vector<double> path;
  Range last;
  double width = 0;  // the narrowest range on the way, the last included
};

// The widest window of a coin on one fan: consecutive angles that all win with the coin.
struct CoinWindow {
  double from = 0, to = 0, width = -1;
  std::vector<double> path;  // the flings before
  double narrowest = 360;    // of the way, this window included
};

int solve(FlingRunner& run, int level, const Options& opt) {
  std::printf("level %d\n", level);
  if (!run.open(level)) {
    std::printf("  the level does not start or the cat never comes to rest\n");
    return 1;
  }
  std::vector<std::string> levelCoins;
  for (const auto& e : run.scene().levelRecord->fg->entries())
    if (e.record && e.record->is(levels::ObjType::CatCoin)) levelCoins.push_back(e.key);
  Node start;
  start.perch = run.where().perchKey;
  std::vector<Node> frontier{start};
  // The narrowest range on the best way found to each place: a place is searched again from a
  // later fling only when it is reached there by a wider way.
  std::map<std::string, double> seen{{stateOf(start.perch, {}), 360}};
  int trials = 0;
  std::vector<Win> wins;
  std::map<std::string, CoinWindow> coinWindows;
  bool won = false;
  int firstWin = 0;
  std::vector<double> bestPath;
  double bestWidth = -1;
  for (int depth = 1; depth <= opt.maxFlings && !frontier.empty() && (!won || depth <= firstWin + opt.extra);
       ++depth) {
    // Each place reached at this depth is kept once, by the way whose narrowest range is the
    // widest.
    std::map<std::string, Node> next;
    for (const Node& node : frontier) {
      const auto ranges = fan(run, level, node, opt.step, trials);
      std::printf("  fling %d from %s holding %s (after %s):\n", depth,
                  node.perch.empty() ? "-" : node.perch.c_str(), coinText(node.coins).c_str(),
                  pathText(node.path).c_str());
      // Each coin's widest run of winning angles that collect it; the run may cross ranges
      // that differ in other coins.
      for (const auto& c : levelCoins) {
        double runFrom = 0;
        bool inRun = false;
        for (std::size_t i = 0; i <= ranges.size(); ++i) {
          const bool ok = i < ranges.size() && ranges[i].outcome == Outcome::Won && ranges[i].coins.count(c);
          if (ok && !inRun) runFrom = ranges[i].from;
          if (!ok && inRun) {
            const double to = ranges[i - 1].to;
            const double w = std::min(node.narrowest, to - runFrom);
            auto& best = coinWindows[c];
            if (best.width < 0 || w > best.narrowest) {
              best.from = runFrom;
              best.to = to;
              best.width = to - runFrom;
              best.path = node.path;
              best.narrowest = w;
            }
          }
          inRun = ok;
        }
      }
      for (const auto& r : ranges) {
        if (r.outcome == Outcome::Lost) continue;
        std::printf("    %s\n", describe(r).c_str());
        const double w = std::min(node.narrowest, r.width());
        if (r.outcome == Outcome::Won) {
          if (!won) firstWin = depth;
          won = true;
          if (w > bestWidth) {
            bestWidth = w;
            bestPath = node.path;
            bestPath.push_back(r.middle());
          }
          wins.push_back({node.path, r, w});
        } else if (r.outcome == Outcome::Rest) {
          const std::string state = stateOf(r.perch, r.coins);
          if (seen.count(state) && seen[state] >= w) continue;
          auto it = next.find(state);
          if (it == next.end() || it->second.narrowest < w) {
            Node n;
            n.path = node.path;
            n.path.push_back(r.middle());
            n.perch = r.perch;
            n.coins = r.coins;
            n.x = r.x;
            n.y = r.y;
            n.narrowest = w;
            next[state] = n;
          }
        }
      }
    }
    if (won && depth == firstWin) std::printf("  fewest flings to the hiding place: %d\n", depth);
    frontier.clear();
    for (auto& [state, n] : next) {
      seen[state] = n.narrowest;
      frontier.push_back(std::move(n));
    }
  }
  if (won)
    std::printf("  widest way: %s (every range on it at least %.0f degrees wide)\n",
                pathText(bestPath).c_str(), bestWidth);
  else
    std::printf("  no win within %d flings\n", opt.maxFlings);
  std::printf("  winning ways:\n");
  for (const auto& w : wins) {
    std::string before = w.path.empty() ? "" : pathText(w.path) + ", then ";
    std::printf("    %s%.0f .. %.0f (narrowest %.0f): coins %s\n", before.c_str(), w.last.from, w.last.to,
                w.width, coinText(w.last.coins).c_str());
  }
  if (wins.empty()) std::printf("    none\n");
  std::printf("  coins (key, reachable, window of the widest winning way that collects it):\n");
  for (const auto& c : levelCoins) {
    auto it = coinWindows.find(c);
    if (it == coinWindows.end() || it->second.width < 0) {
      std::printf("    %s  no\n", c.c_str());
      continue;
    }
    const auto& cw = it->second;
    std::string before = cw.path.empty() ? "" : pathText(cw.path) + ", then ";
    std::printf("    %s  yes  %s%.0f .. %.0f: %.0f degrees (narrowest on the way %.0f)\n", c.c_str(),
                before.c_str(), cw.from, cw.to, cw.width, cw.narrowest);
  }
  std::printf("  %d trials\n", trials);
  return won ? 0 : 1;
}

// Plays the flings and prints the cat's flight on the last one, every few frames, until the
// cat rests, a lose or a win begins, or the frame budget runs out.
int trace(FlingRunner& run, int level, const std::vector<double>& flings) {
  if (flings.empty() || !run.open(level)) return 1;
  for (std::size_t i = 0; i + 1 < flings.size(); ++i) {
    const FlingResult r = run.fling(flings[i]);
    std::printf("fling %.0f: %s at (%.0f, %.0f) on %s\n", flings[i], solver::toString(r.outcome), r.x, r.y,
                r.perchKey.empty() ? "-" : r.perchKey.c_str());
    if (r.outcome != Outcome::Rest) return 1;
  }
  // The last fling as the runner makes it, watched frame by frame.
  const auto [cx, cy] = run.catOnScreen();
  const double a = flings.back() * 3.14159265358979323846 / 180;
  const double fx = cx - run.dragLength * std::cos(a), fy = cy - run.dragLength * std::sin(a);
  auto& in = run.engine().input();
  in.queueTouch(engine::TouchPhase::Began, 0, cx, cy);
  run.ticks(1);
  in.queueTouch(engine::TouchPhase::Moved, 0, (cx + fx) / 2, (cy + fy) / 2);
  run.ticks(1);
  in.queueTouch(engine::TouchPhase::Moved, 0, fx, fy);
  run.ticks(1);
  in.queueTouch(engine::TouchPhase::Ended, 0, fx, fy);
  double lastX = 0, lastY = 0;
  int still = 0;
  for (int f = 0; f < run.frameBudget && still < 15; ++f) {
    run.ticks(1);
    auto& p = run.scene();
    const double x = p.catSprite().x(), y = p.catSprite().y();
    still = (f > 10 && std::abs(x - lastX) + std::abs(y - lastY) < 0.05) ? still + 1 : 0;
    lastX = x;
    lastY = y;
    if (f % 3 == 0) std::printf("%4d  %7.1f %7.1f\n", f, p.catSprite().x(), p.catSprite().y());
    if (p.loseStarted || p.winScreen || p.levelOver) {
      std::printf("%4d  %7.1f %7.1f  %s\n", f, p.catSprite().x(), p.catSprite().y(),
                  p.loseStarted ? "lost" : "level over");
      break;
    }
  }
  const FlingResult r = run.where();
  std::printf("coins:");
  for (const auto& c : r.coinKeys) std::printf(" %s", c.c_str());
  std::printf("\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--resources" && i + 1 < argc) {
      opt.resources = argv[++i];
    } else if (a == "--max-flings" && i + 1 < argc) {
      opt.maxFlings = std::atoi(argv[++i]);
    } else if (a == "--extra" && i + 1 < argc) {
      opt.extra = std::atoi(argv[++i]);
    } else if (a == "--trace" && i + 1 < argc) {
      opt.tracing = true;
      std::string t = argv[++i];
      for (auto& ch : t)
        if (ch == ',') ch = ' ';
      char* p = t.data();
      char* end = nullptr;
      for (double v = std::strtod(p, &end); end != p; v = std::strtod(p, &end)) {
        opt.trace.push_back(v);
        p = end;
      }
    } else if (a == "--step" && i + 1 < argc) {
      opt.step = std::atof(argv[++i]);
    } else if (a == "-h" || a == "--help") {
      std::printf(
          "usage: tumbix_solver [--resources DIR] [--max-flings N] [--extra N] [--step DEG] LEVEL...\n");
      return 0;
    } else {
      const int n = std::atoi(a.c_str());
      if (n < 1 || n > 36) {
        std::fprintf(stderr, "tumbix_solver: not a level: %s\n", a.c_str());
        return 2;
      }
      opt.levels.push_back(n);
    }
  }
  if (opt.levels.empty() || opt.step <= 0 || opt.maxFlings < 1) {
    std::fprintf(
        stderr,
        "usage: tumbix_solver [--resources DIR] [--max-flings N] [--extra N] [--step DEG] LEVEL...\n");
    return 2;
  }
  FlingRunner run(opt.resources);
  if (opt.tracing) return trace(run, opt.levels.front(), opt.trace);
  int failed = 0;
  for (int level : opt.levels) failed += solve(run, level, opt);
  return failed == 0 ? 0 : 1;
}
