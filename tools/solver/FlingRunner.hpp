#pragma once
// Plays a level headless in the real play scene and flings the cat as a player's finger would:
// a touch that begins on the cat, moves away from the direction of the fling and ends, in content
// coordinates, through the engine's input queue. Used by the fling solver and by the replay tests.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Game.hpp"
#include "engine/Engine.hpp"
#include "engine/platform/SdlPlatform.hpp"

namespace game {
class PlayGame;
}

namespace solver {

// How one fling ended.
enum class Outcome {
  Rest,     // the cat came to rest somewhere and can be flung again
  Lost,     // a lose began (splat, street, wire, the cat lady, the score ran out)
  Won,      // the win sequence began
  Refused,  // the fling did not launch (no aim could start)
  Endless,  // the cat kept moving, play going on, for the whole frame budget
  Timeout,  // a win or a loss began but neither showed in time
};
const char* toString(Outcome o);

struct FlingResult {
  Outcome outcome = Outcome::Timeout;
  int frames = 0;                     // ticks from the release to the outcome
  double x = 0, y = 0;                // where the cat is (level units)
  std::string perchKey;               // key of the perch it rests on ("" when none)
  int coins = 0;                      // coins collected in the attempt so far
  std::vector<std::string> coinKeys;  // keys of the coins collected so far
};

// One fling of a way: the frames waited once the cat rests (a player timing the fling by an arc)
// and the angle.
struct Fling {
  int wait = 0;
  double angle = 0;
  bool operator==(const Fling&) const = default;
};

// The frames a player takes to react once the cat rests: a fling that no arc times (recorded with
// no wait) must still win when it is made this much later.
inline constexpr int kReactionFrames = 30;

// The way with one untimed fling made a player's reaction later, for each such fling in turn.
std::vector<std::vector<Fling>> reactionVariants(const std::vector<Fling>& way);

// Angles are in degrees, y down, the direction the cat is flung: 0 right, 90 down, -90 up.
class FlingRunner {
 public:
  explicit FlingRunner(const std::string& resourcesDir);
  ~FlingRunner();
  FlingRunner(const FlingRunner&) = delete;
  FlingRunner& operator=(const FlingRunner&) = delete;

  // Opens the play scene on a level afresh, lets the intro end (a tap skips it where the level
  // allows; level 1 plays it through) and waits until the cat rests. False if play never starts.
  bool open(int level);
  // One fling from where the cat is, run until the cat rests, a lose or a win begins.
  FlingResult fling(double angleDeg);
  // Waits the fling's frames, then flings.
  FlingResult fling(const Fling& f);
  // Opens the level and makes each fling in turn, stopping at the first fling that does not
  // end at rest. The result of the last fling made.
  FlingResult playWay(int level, const std::vector<Fling>& way);
  FlingResult play(int level, const std::vector<double>& angles);
  // The finger's part of a fling, without waiting for what follows: a touch down on the cat,
  // pulled back against the angle over two moves, and let go (four ticks).
  void aim(double angleDeg);

  // Where the cat is now, what it stands on and what it has collected.
  FlingResult where() const { return observe(0, Outcome::Rest); }
  // The cat's position on the screen (content coordinates).
  std::pair<double, double> catOnScreen() const;
  void ticks(int n);
  // Ticks run since the runner was made.
  long long ticksRun() const { return ticksRun_; }
  game::PlayGame& scene() const;
  engine::Engine& engine() { return *eng_; }
  // The play scene a level is opened in ("playGame", or "playGameCompare").
  std::string sceneName = "playGame";
  // Frames a fling may take before the cat counts as moving for ever.
  int frameBudget = 30 * 30;
  // How far from the cat's centre the finger is released (screen units; 20 or more launches).
  double dragLength = 60;

 private:
  FlingResult observe(int frames, Outcome o) const;
  // Whether the cat rests this tick: still, free to be flung, and where it was the tick before,
  // in the level and on the screen (a platform may carry a cat that has no speed of its own).
  // Call once a tick; forgetRest() starts a new watch.
  bool atRest();
  void forgetRest() { lastSeen_.reset(); }
  static void startArcs(game::PlayGame& pg);

  long long ticksRun_ = 0;
  // The cat's position in the level and on the screen when atRest() last looked.
  std::optional<std::array<double, 4>> lastSeen_;
  std::string docs_;
  std::unique_ptr<engine::Engine> eng_;
  std::unique_ptr<engine::SdlPlatform> platform_;
  std::unique_ptr<app::Game> game_;
};

}  // namespace solver
