#pragma once
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/Engine.hpp"

namespace engine {

struct AchievementRecord {
  std::string identifier;
  double percentComplete = 100;
  bool isCompleted = true;
};

// A reply of the game network. `hasData` is what the game tests: a login that succeeded, a list
// that was loaded, an unlock that was kept.
struct GameNetworkEvent {
  std::string type;  // "init", "loadAchievements", "unlockAchievement", "setHighScore"
  bool hasData = false;
  std::vector<AchievementRecord> achievements;  // loadAchievements
  std::string identifier;                       // unlockAchievement: the achievement it names
  std::string category;                         // setHighScore
  double value = 0;                             // setHighScore: the best kept
  std::string errorMessage;                     // why there is no data
};
using GameNetworkListener = std::function<void(const GameNetworkEvent&)>;

// The arguments of a request: an achievement's identifier (and whether to show the completion
// banner), or a score for a category (a leaderboard identifier counts as a category).
struct GameNetworkRequest {
  std::string identifier;
  bool showsCompletionBanner = false;
  std::string category;
  double value = 0;

  static GameNetworkRequest achievement(std::string id, bool showsCompletionBanner = false) {
    GameNetworkRequest r;
    r.identifier = std::move(id);
    r.showsCompletionBanner = showsCompletionBanner;
    return r;
  }
  static GameNetworkRequest score(std::string category, double value) {
    GameNetworkRequest r;
    r.category = std::move(category);
    r.value = value;
    return r;
  }
};

// Where the records are kept and what the service answers.
class GameNetworkBackend {
 public:
  virtual ~GameNetworkBackend() = default;
  virtual bool login() = 0;
  virtual std::vector<std::string> unlocked() = 0;
  // False when the unlock failed; true also for one kept before.
  virtual bool unlock(const std::string& identifier) = 0;
  // Keeps the better of the value and the one kept; returns the best, or nothing on failure.
  virtual std::optional<double> submitScore(const std::string& category, double value) = 0;
  virtual std::map<std::string, double> scores() = 0;
  // Whether an unlock's reply names the achievement it unlocked.
  virtual bool namesUnlocks() const { return true; }
};

// The local service: achievements unlocked and best scores in a text file of the documents
// folder, one record a line ("achievement<TAB>id", "score<TAB>category<TAB>value"), rewritten
// whole at each change. Offline, it refuses the login and every request.
class LocalGameNetworkBackend : public GameNetworkBackend {
 public:
  static constexpr const char* kFileName = "gamenetwork.txt";
  LocalGameNetworkBackend(std::string documentsDir, bool offline);
  bool login() override { return !offline_; }
  std::vector<std::string> unlocked() override { return achievements_; }
  bool unlock(const std::string& identifier) override;
  std::optional<double> submitScore(const std::string& category, double value) override;
  std::map<std::string, double> scores() override { return scores_; }
  const std::string& path() const { return path_; }

 private:
  void load();
  bool save();
  std::string path_;
  bool offline_;
  std::vector<std::string> achievements_;
  std::map<std::string, double> scores_;
};

// Answers as told, in memory: for tests of every branch of the game's use of the service.
class ScriptedGameNetworkBackend : public GameNetworkBackend {
 public:
  bool login() override { return loginSucceeds; }
  std::vector<std::string> unlocked() override { return unlockedIds; }
  bool unlock(const std::string& identifier) override;
  std::optional<double> submitScore(const std::string& category, double value) override;
  std::map<std::string, double> scores() override { return bestScores; }
  bool namesUnlocks() const override { return !unlockRepliesNameNothing; }

  bool loginSucceeds = true;
  bool unlockRepliesNameNothing = false;  // an unlock's reply carries data but no identifier
  bool unlocksFail = false;
  std::set<std::string> failingUnlocks;
  std::vector<std::string> unlockedIds;
  std::map<std::string, double> bestScores;
};

// The game network as the game sees it. Replies come as events on a later tick (never inside
// the request), in the order asked. The completion banner and the service's views are drawn by
// the engine in its overlay; a view closes at a touch.
class GameNetwork {
 public:
  static constexpr double kBannerMs = 3000;
  // The banner's height, and its gap above the screen's bottom edge, in content units.
  static constexpr double kBannerHeight = 22, kBannerMargin = 4;

  GameNetwork(Engine& engine, std::unique_ptr<GameNetworkBackend> backend);
  ~GameNetwork();
  GameNetwork(const GameNetwork&) = delete;
  GameNetwork& operator=(const GameNetwork&) = delete;

  // The login; its reply has data when it succeeded.
  void init(const std::string& provider, GameNetworkListener listener);
  bool isLoggedIn() const { return loggedIn_; }

  // "loadAchievements", "unlockAchievement", "setHighScore". False for an unknown command
  // (nothing is queued then).
  bool request(const std::string& command, const GameNetworkRequest& params,
               GameNetworkListener listener = {});
  bool request(const std::string& command, GameNetworkListener listener) {
    return request(command, GameNetworkRequest{}, std::move(listener));
  }
  // An unlock by bare identifier, nobody told of the outcome.
  bool request(const std::string& command, const std::string& identifier) {
    return request(command, GameNetworkRequest::achievement(identifier));
  }

  // The titles the banner and the views show for achievement identifiers and leaderboard
  // categories; one without a title shows as it is.
  void setTitles(std::map<std::string, std::string> titles) { titles_ = std::move(titles); }
  const std::string& titleOf(const std::string& identifier) const;

  // "leaderboards", "achievements", or "" (the service's own screen). False for an unknown
  // view or while one is open.
  bool show(const std::string& view = "");
  bool isViewOpen() const { return view_ != nullptr; }
  const std::string& openView() const { return viewName_; }
  void closeView();
  bool isBannerShown() const { return banner_ != nullptr; }
  // The title of the achievement the banner shows.
  const std::string& bannerText() const { return bannerText_; }
  // The lines of the open view under its title.
  const std::vector<std::string>& viewLines() const { return viewLines_; }

  // Every request, as "command" or "command identifier" / "command category value", for the console and
  // tests.
  const std::vector<std::string>& requestLog() const { return log_; }
  size_t pendingReplies() const { return queue_.size(); }
  GameNetworkBackend& backend() { return *backend_; }

 private:
  struct Pending {
    int64_t frame;  // asked during this tick: answered from the next one
    std::function<GameNetworkEvent()> answer;
    GameNetworkListener listener;
  };
  void deliver();
  void showBanner(const std::string& identifier);
  void hideBanner();
  void enqueue(std::function<GameNetworkEvent()> answer, GameNetworkListener listener);

  Engine& engine_;
  std::unique_ptr<GameNetworkBackend> backend_;
  std::deque<Pending> queue_;
  ListenerToken frameHook_;
  bool loggedIn_ = false;
  std::vector<std::string> log_;
  GroupPtr banner_, view_;
  TimerHandle bannerTimer_;
  std::string bannerText_, viewName_;
  std::vector<std::string> viewLines_;
  std::map<std::string, std::string> titles_;
};

}  // namespace engine
