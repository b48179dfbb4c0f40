#pragma once
// Trials of the fling solver spread over worker processes. Each worker is a forked copy of the
// solver with a headless game of its own (the engine is one per process); it plays the ways it
// is sent from a fresh visit of the level and answers with where the last fling ended.

#include <chrono>
#include <string>
#include <vector>

#include "FlingRunner.hpp"

namespace solver {

// One trial: a way played from a fresh visit of a level.
struct Trial {
  int level = 0;
  std::vector<Fling> way;
};

// What a level shows before its first fling.
struct LevelInfo {
  bool ok = false;                 // play started and the cat came to rest
  std::string startPerch;          // "" when the cat stands on nothing
  double x = 0, y = 0;             // where the cat rests
  bool hasArcs = false;            // electric arcs run on a clock: the moment of a fling matters
  std::vector<std::string> coins;  // keys of the level's coins
};

class Workers {
 public:
  // Forks n workers, each with a game on the resources given. Call before anything else has made
  // an engine or a window in this process.
  Workers(int n, const std::string& resources);
  ~Workers();
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;

  int count() const { return static_cast<int>(workers_.size()); }
  // Plays every trial, spread over the workers; the results in the trials' order.
  std::vector<FlingResult> run(const std::vector<Trial>& trials);
  LevelInfo info(int level);

  long long trialsRun() const { return trials_; }
  // Simulated seconds per second of wall time per worker, over every trial so far.
  double speed() const;

 private:
  struct Worker {
    int pid = -1;
    int in = -1, out = -1;  // the worker's stdin (we write) and stdout (we read)
    std::string pending;    // what has been read but not yet taken as lines
  };
  std::string ask(Worker& w, const std::string& line);
  void send(Worker& w, const std::string& line);
  bool readLine(Worker& w, std::string& line);

  std::vector<Worker> workers_;
  long long trials_ = 0;
  long long ticks_ = 0;
  double busySeconds_ = 0;  // wall time spent waiting on the workers
};

}  // namespace solver
