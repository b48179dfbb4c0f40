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
// to the hiding place, the ranges of angles that work at each fling, and the coins that can be
// collected on the way.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "FlingRunner.hpp"

namespace {

using solver::FlingResult;
using solver::FlingRunner;
using solver::Outcome;

struct Options {
  std::string resources = TUMBIX_ASSETS_DIR;
  int maxFlings = 4;
  int extra = 1;  // flings searched beyond the fewest, for wider ways
  double step = 1;
  std::vector<int> levels;
};

// A place the cat can rest at, with the flings that bring it there.
struct Node {
  std::vector<double> path;
  std::string perch;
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
    const bool same = !out.empty() && out.back().outcome == r.outcome &&
                      (r.outcome != Outcome::Rest || out.back().perch == r.perchKey);
    if (!same) {
      Range g;
      g.from = a;
      g.outcome = r.outcome;
      g.perch = r.perchKey;
      g.x = r.x;
      g.y = r.y;
      out.push_back(g);
    }
    out.back().to = a;
    out.back().coins.insert(r.coinKeys.begin(), r.coinKeys.end());
  }
  return out;
}

int solve(FlingRunner& run, int level, const Options& opt) {
  std::printf("level %d\n", level);
  if (!run.open(level)) {
    std::printf("  the level does not start or the cat never comes to rest\n");
    return 1;
  }
  Node start;
  start.perch = run.where().perchKey;
  std::vector<Node> frontier{start};
  // The narrowest range on the best way found to each perch: a perch is searched again from a
  // later fling only when it is reached there by a wider way.
  std::map<std::string, double> seen{{start.perch, 360}};
  int trials = 0;
  std::set<std::string> coinsOnWins;
  bool won = false;
  int firstWin = 0;
  std::vector<double> bestPath;
  double bestWidth = -1;
  for (int depth = 1; depth <= opt.maxFlings && !frontier.empty() && (!won || depth <= firstWin + opt.extra);
       ++depth) {
    // Each perch reached at this depth is kept once, by the way whose narrowest range is the
    // widest.
    std::map<std::string, Node> next;
    for (const Node& node : frontier) {
      const auto ranges = fan(run, level, node, opt.step, trials);
      std::printf("  fling %d from %s (after %s):\n", depth, node.perch.empty() ? "-" : node.perch.c_str(),
                  pathText(node.path).c_str());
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
          coinsOnWins.insert(r.coins.begin(), r.coins.end());
        } else if (r.outcome == Outcome::Rest && (!seen.count(r.perch) || seen[r.perch] < w)) {
          auto it = next.find(r.perch);
          if (it == next.end() || it->second.narrowest < w) {
            Node n;
            n.path = node.path;
            n.path.push_back(r.middle());
            n.perch = r.perch;
            n.x = r.x;
            n.y = r.y;
            n.narrowest = w;
            next[r.perch] = n;
          }
        }
      }
    }
    if (won && depth == firstWin) std::printf("  fewest flings to the hiding place: %d\n", depth);
    frontier.clear();
    for (auto& [perch, n] : next) {
      seen[perch] = n.narrowest;
      frontier.push_back(std::move(n));
    }
  }
  if (won)
    std::printf("  widest way: %s (every range on it at least %.0f degrees wide)\n", pathText(bestPath).c_str(),
                bestWidth);
  else
    std::printf("  no win within %d flings\n", opt.maxFlings);
  std::printf("  coins collected on winning flings:");
  for (const auto& c : coinsOnWins) std::printf(" %s", c.c_str());
  std::printf("%s\n  %d trials\n", coinsOnWins.empty() ? " none" : "", trials);
  return won ? 0 : 1;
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
    } else if (a == "--step" && i + 1 < argc) {
      opt.step = std::atof(argv[++i]);
    } else if (a == "-h" || a == "--help") {
      std::printf("usage: tumbix_solver [--resources DIR] [--max-flings N] [--extra N] [--step DEG] LEVEL...\n");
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
    std::fprintf(stderr, "usage: tumbix_solver [--resources DIR] [--max-flings N] [--extra N] [--step DEG] LEVEL...\n");
    return 2;
  }
  FlingRunner run(opt.resources);
  int failed = 0;
  for (int level : opt.levels) failed += solve(run, level, opt);
  return failed == 0 ? 0 : 1;
}
