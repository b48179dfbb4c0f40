/*
 * Spreads trials over forked child processes that talk to the solver in lines of text over pipes.
 * In each child, serve keeps one FlingRunner and answers every request line with one line, until
 * its input ends. On the solver's side, run keeps each worker busy with one trial at a time and
 * files the answers by trial, while info puts a single question to the first worker. Closing the
 * request pipes in the destructor is what ends the children.
 */
#include "Workers.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "game/playGame.hpp"
#include "levels/LevelRecord.hpp"

namespace solver {

namespace {

// Lines between the solver and its workers, one request or answer a line:
//   T level n wait angle ... (n flings)  ->  R outcome frames ticks x y perch coins c1 c2 ...
//   I level                              ->  I ok perch x y arcs coins c1 c2 ...
// A perch of "-" is none. Angles are written in full so that a worker flings exactly the angle
// the solver means.

std::string resultLine(const FlingResult& r, long long ticks) {
  std::ostringstream o;
  // Seventeen significant digits bring a double back unchanged when the solver reads it.
  o.precision(17);
  o << "R " << static_cast<int>(r.outcome) << ' ' << r.frames << ' ' << ticks << ' ' << r.x << ' ' << r.y
    << ' ' << (r.perchKey.empty() ? "-" : r.perchKey) << ' ' << r.coinKeys.size();
  // The count written before the keys tells the reader how many words to take, so a key must hold
  // no white space.
  for (const auto& c : r.coinKeys) o << ' ' << c;
  o << '\n';
  return o.str();
}

// Reads the fields in the order resultLine writes them; a change to one must be made in the other.
FlingResult parseResult(const std::string& line, long long& ticks) {
  std::istringstream in(line);
  std::string tag, perch;
  int outcome = 0;
  size_t n = 0;
  FlingResult r;
  in >> tag >> outcome >> r.frames >> ticks >> r.x >> r.y >> perch >> n;
  r.outcome = static_cast<Outcome>(outcome);
  if (perch != "-") r.perchKey = perch;
  for (size_t i = 0; i < n; ++i) {
    std::string c;
    in >> c;
    r.coinKeys.push_back(c);
  }
  r.coins = static_cast<int>(r.coinKeys.size());
  return r;
}

// Level 3 with the flings 0:-90 and 20:45 becomes "T 3 2 0 -90 20 45".
std::string trialLine(const Trial& t) {
  std::ostringstream o;
  o.precision(17);
  o << "T " << t.level << ' ' << t.way.size();
  for (const Fling& f : t.way) o << ' ' << f.wait << ' ' << f.angle;
  o << '\n';
  return o.str();
}

std::string infoLine(FlingRunner& run, int level) {
  std::ostringstream o;
  const bool ok = run.open(level);
  o.precision(17);
  o << "I " << ok << ' ';
  if (!ok) {
    // A failed open still fills every field (no perch, x, y, arcs, coin count), so that info can
    // read both kinds of answer alike.
    o << "- 0 0 0 0\n";
    return o.str();
  }
  const FlingResult at = run.where();
  bool arcs = false;
  std::vector<std::string> coins;
  auto& rec = *run.scene().levelRecord;
  for (const auto& e : rec.mg->entries())
    if (e.record &&
        (e.record->is(levels::ObjType::ElecArcLeftRight) || e.record->is(levels::ObjType::ElecArcUpDown)))
      arcs = true;
  for (const auto& e : rec.fg->entries())
    if (e.record && e.record->is(levels::ObjType::CatCoin)) coins.push_back(e.key);
  o << (at.perchKey.empty() ? "-" : at.perchKey) << ' ' << at.x << ' ' << at.y << ' ' << arcs << ' '
    << coins.size();
  for (const auto& c : coins) o << ' ' << c;
  o << '\n';
  return o.str();
}

// A write may take just part of the text, so this goes on from where the last one stopped. False
// means the other end is gone or the write failed.
bool writeAll(int fd, const std::string& s) {
  size_t done = 0;
  while (done < s.size()) {
    const ssize_t n = ::write(fd, s.data() + done, s.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// The worker's life: a game of its own, then requests until the solver closes the pipe.
[[noreturn]] void serve(int in, int out, const std::string& resources) {
  // The game's console lines would mix with the solver's report.
  const int devnull = ::open("/dev/null", O_WRONLY);
  if (devnull >= 0) {
    ::dup2(devnull, STDOUT_FILENO);
    ::close(devnull);
  }
  FILE* req = ::fdopen(in, "r");
  {
    // The inner block destroys the runner before _Exit, which runs no destructors.
    FlingRunner run(resources);
    char* buf = nullptr;
    size_t cap = 0;
    while (req && ::getline(&buf, &cap, req) > 0) {
      std::istringstream line(buf);
      std::string tag;
      line >> tag;
      std::string answer;
      if (tag == "T") {
        Trial t;
        size_t n = 0;
        line >> t.level >> n;
        for (size_t i = 0; i < n; ++i) {
          Fling f;
          line >> f.wait >> f.angle;
          t.way.push_back(f);
        }
        // The runner's count covers its whole life, so the trial's share is the difference.
        const long long before = run.ticksRun();
        const FlingResult r = run.playWay(t.level, t.way);
        answer = resultLine(r, run.ticksRun() - before);
      } else if (tag == "I") {
        int level = 0;
        line >> level;
        answer = infoLine(run, level);
      } else {
        answer = "? \n";
      }
      if (!writeAll(out, answer)) break;
    }
    std::free(buf);
  }
  // Leaves without running the exit handlers or flushing the buffers copied from the solver by
  // fork.
  std::_Exit(0);
}

}  // namespace

Workers::Workers(int n, const std::string& resources) {
  // A worker gone while we write to it must not end the solver silently.
  ::signal(SIGPIPE, SIG_IGN);
  // Buffered text would otherwise be copied into every child along with the rest of the memory.
  std::fflush(stdout);
  std::fflush(stderr);
  for (int i = 0; i < n; ++i) {
    int toWorker[2], fromWorker[2];
    if (::pipe(toWorker) != 0 || ::pipe(fromWorker) != 0) {
      std::perror("tumbix_solver: pipe");
      std::exit(2);
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
      std::perror("tumbix_solver: fork");
      std::exit(2);
    }
    if (pid == 0) {
      ::close(toWorker[1]);
      ::close(fromWorker[0]);
      // Ends the other workers' pipes inherited from the parent, so that each sees its own EOF.
      for (const Worker& w : workers_) {
        ::close(w.in);
        ::close(w.out);
      }
      // Never returns, so the child does not go on to fork workers of its own in this loop.
      serve(toWorker[0], fromWorker[1], resources);
    }
    ::close(toWorker[0]);
    ::close(fromWorker[1]);
    // Added after the fork, so a child's copy of the list holds just the workers made before it,
    // whose pipe ends it closes.
    workers_.push_back({pid, toWorker[1], fromWorker[0], {}});
  }
}

// Every request pipe is closed before the first wait, so the workers wind down side by side rather
// than one after another.
Workers::~Workers() {
  for (Worker& w : workers_) ::close(w.in);
  for (Worker& w : workers_) {
    ::close(w.out);
    int status = 0;
    ::waitpid(w.pid, &status, 0);
  }
}

void Workers::send(Worker& w, const std::string& line) {
  if (!writeAll(w.in, line)) {
    std::fprintf(stderr, "tumbix_solver: a worker has stopped\n");
    std::exit(2);
  }
}

// Takes one line without its newline and keeps what follows for the next call: "ab\ncd" gives "ab"
// and leaves "cd" pending. False at the end of the pipe or on a read error.
bool Workers::readLine(Worker& w, std::string& line) {
  for (;;) {
    const size_t nl = w.pending.find('\n');
    if (nl != std::string::npos) {
      line = w.pending.substr(0, nl);
      w.pending.erase(0, nl + 1);
      return true;
    }
    char buf[4096];
    const ssize_t n = ::read(w.out, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    w.pending.append(buf, static_cast<size_t>(n));
  }
}

// The next line read is taken as the answer, so the worker must have no other request outstanding.
std::string Workers::ask(Worker& w, const std::string& line) {
  send(w, line);
  std::string answer;
  if (!readLine(w, answer)) {
    std::fprintf(stderr, "tumbix_solver: a worker has stopped\n");
    std::exit(2);
  }
  return answer;
}

// Needs at least one worker. The fields follow the order of infoLine.
LevelInfo Workers::info(int level) {
  std::istringstream in(ask(workers_.front(), "I " + std::to_string(level) + "\n"));
  LevelInfo li;
  std::string tag, perch;
  size_t n = 0;
  in >> tag >> li.ok >> perch >> li.x >> li.y >> li.hasArcs >> n;
  if (perch != "-") li.startPerch = perch;
  for (size_t i = 0; i < n; ++i) {
    std::string c;
    in >> c;
    li.coins.push_back(c);
  }
  return li;
}

std::vector<FlingResult> Workers::run(const std::vector<Trial>& trials) {
  const auto start = std::chrono::steady_clock::now();
  // Sized beforehand, since answers arrive in any order and each goes to its trial's index.
  std::vector<FlingResult> out(trials.size());
  std::vector<long> job(workers_.size(), -1);  // the trial each worker plays
  size_t next = 0, done = 0;
  // With 4 workers and 10 trials, trials 0 to 3 go out at once and the rest follow as answers come
  // in. When none are left, the worker stays idle with job -1.
  auto dispatch = [&](size_t wi) {
    if (next >= trials.size()) return;
    job[wi] = static_cast<long>(next);
    send(workers_[wi], trialLine(trials[next++]));
  };
  for (size_t wi = 0; wi < workers_.size(); ++wi) dispatch(wi);
  std::vector<pollfd> fds(workers_.size());
  while (done < trials.size()) {
    for (size_t wi = 0; wi < workers_.size(); ++wi) fds[wi] = {workers_[wi].out, POLLIN, 0};
    if (::poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      std::perror("tumbix_solver: poll");
      std::exit(2);
    }
    for (size_t wi = 0; wi < workers_.size(); ++wi) {
      // A hang-up counts as ready too, so that readLine meets the closed pipe and the solver stops
      // instead of waiting forever.
      if (!(fds[wi].revents & (POLLIN | POLLHUP | POLLERR)) || job[wi] < 0) continue;
      // One answer per request: a worker has at most one trial at a time.
      std::string line;
      if (!readLine(workers_[wi], line)) {
        std::fprintf(stderr, "tumbix_solver: a worker has stopped\n");
        std::exit(2);
      }
      long long ticks = 0;
      out[static_cast<size_t>(job[wi])] = parseResult(line, ticks);
      ticks_ += ticks;
      ++done;
      job[wi] = -1;
      dispatch(wi);
    }
  }
  trials_ += static_cast<long long>(trials.size());
  busySeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return out;
}

// At 30 ticks a simulated second, 72000 ticks in 10 wall seconds on 4 workers give 2400 / 10 / 4 =
// 60. Zero before any trial has run.
double Workers::speed() const {
  if (busySeconds_ <= 0 || workers_.empty()) return 0;
  return static_cast<double>(ticks_) / 30.0 / busySeconds_ / static_cast<double>(workers_.size());
}

}  // namespace solver
