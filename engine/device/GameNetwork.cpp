/*
 * Answers the game's requests to a game network later than they are made, and draws the unlock
 * banner and a simple full-screen view. init and request only put a closure in queue_; deliver,
 * run by an enter-frame hook, calls the backend through that closure and passes the resulting
 * event to the listener. Backends either keep their data in a tab-separated file or answer from
 * scripted members. The banner and the view sit in the overlay, apart from the queue, and at most
 * one of each exists at a time.
 */
#include "engine/device/GameNetwork.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "engine/device/Device.hpp"
#include "engine/device/OverlayKit.hpp"

namespace engine {

namespace {

// Whole numbers come out without a decimal point, so 1200.0 is "1200" in the file, the log and the
// view.
std::string numberText(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.14g", v);
  return buf;
}

bool contains(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

const Color kBannerFill{0.12, 0.14, 0.18, 0.92};
const Color kViewFill{0.1, 0.12, 0.16, 0.96};
const Color kLight{1, 1, 1, 1};
const Color kDim{0.75, 0.78, 0.85, 1};

}  // namespace

// ---- the local service ----

LocalGameNetworkBackend::LocalGameNetworkBackend(std::string documentsDir, bool offline)
    : path_((documentsDir.empty() ? std::string(".") : documentsDir) + "/" + kFileName), offline_(offline) {
  // Read whether or not the service is offline: offline_ is tested by unlock and submitScore, not
  // here.
  load();
}

// A missing file is a normal first start and leaves both lists empty. Bad lines are passed over
// one by one, so the good ones around them still count.
void LocalGameNetworkBackend::load() {
  auto text = Device::readFile(path_);
  if (!text) return;
  std::istringstream in(*text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> f;
    std::istringstream ls(line);
    std::string part;
    while (std::getline(ls, part, '\t')) f.push_back(part);
    // A line ending in a tab gives no last field: "achievement" with nothing after its tab splits
    // into one part and is reported as bad.
    if (f.size() == 2 && f[0] == "achievement" && !f[1].empty()) {
      if (!contains(achievements_, f[1])) achievements_.push_back(f[1]);
    } else if (f.size() == 3 && f[0] == "score" && !f[1].empty()) {
      char* end = nullptr;
      const double v = std::strtod(f[2].c_str(), &end);
      // The whole field must be a number, so "12x" is dropped, in this case without a message.
      if (end == f[2].c_str() || *end != '\0') continue;
      auto it = scores_.find(f[1]);
      // Of several lines for one category the highest counts: 300 followed by 200 loads as 300.
      if (it == scores_.end() || it->second < v) scores_[f[1]] = v;
    } else {
      std::fprintf(stderr, "gamenetwork: skipped a bad line in %s\n", path_.c_str());
    }
  }
}

// Writes the complete state from memory, not a change to the file. Callers change memory first and
// undo that change when this returns false, so both keep saying the same.
bool LocalGameNetworkBackend::save() {
  std::string out = "# the local game network: achievements unlocked and best scores\n";
  for (const auto& a : achievements_) out += "achievement\t" + a + "\n";
  for (const auto& [c, v] : scores_) out += "score\t" + c + "\t" + numberText(v) + "\n";
  if (Device::writeFile(path_, out)) return true;
  std::fprintf(stderr, "gamenetwork: could not write %s\n", path_.c_str());
  return false;
}

bool LocalGameNetworkBackend::unlock(const std::string& identifier) {
  // Tabs and newlines separate fields and records in the file; an identifier holding one would be
  // read back as something else.
  if (offline_ || identifier.empty() || identifier.find_first_of("\t\n") != std::string::npos) return false;
  // Unlocking again is a success and writes nothing.
  if (contains(achievements_, identifier)) return true;
  achievements_.push_back(identifier);
  if (save()) return true;
  // The new identifier was added at the end, so dropping the last entry undoes exactly that.
  achievements_.pop_back();
  return false;
}

std::optional<double> LocalGameNetworkBackend::submitScore(const std::string& category, double value) {
  if (offline_ || category.empty() || category.find_first_of("\t\n") != std::string::npos)
    return std::nullopt;
  auto it = scores_.find(category);
  // A score that does not beat the best returns the best and leaves the file alone: 300 sent
  // against 500 gives 500.
  if (it != scores_.end() && it->second >= value) return it->second;
  // Copied before the assignment below, which overwrites the value it points to. Empty means the
  // category is new, and undoing then erases the entry instead of leaving a zero.
  const std::optional<double> before = it != scores_.end() ? std::optional<double>(it->second) : std::nullopt;
  scores_[category] = value;
  if (save()) return value;
  if (before)
    scores_[category] = *before;
  else
    scores_.erase(category);
  return std::nullopt;
}

// ---- the scripted service ----

bool ScriptedGameNetworkBackend::unlock(const std::string& identifier) {
  // unlocksFail refuses every identifier, failingUnlocks just the listed ones; neither leaves a
  // trace in unlockedIds.
  if (unlocksFail || failingUnlocks.count(identifier)) return false;
  if (!contains(unlockedIds, identifier)) unlockedIds.push_back(identifier);
  return true;
}

std::optional<double> ScriptedGameNetworkBackend::submitScore(const std::string& category, double value) {
  auto it = bestScores.find(category);
  if (it == bestScores.end() || it->second < value) bestScores[category] = value;
  // The entry exists by now, so this lookup adds nothing. As in the local service, the answer is
  // the best score, not the one just sent.
  return bestScores[category];
}

// ---- the game network ----

GameNetwork::GameNetwork(Engine& engine, std::unique_ptr<GameNetworkBackend> backend)
    : engine_(engine), backend_(std::move(backend)) {
  // The hook belongs to no scene: replies still arrive after the scene that asked is gone.
  Scope::Enter none(nullptr);
  frameHook_ = engine_.addEnterFrame([this](const FrameEvent&) { deliver(); });
}

GameNetwork::~GameNetwork() {
  // With the engine gone, its hook, timers and overlay must not be touched. Replies still in the
  // queue are dropped without a call to their listeners.
  if (!Engine::instance()) return;
  engine_.removeEnterFrame(frameHook_);
  engine_.timers().cancel(bannerTimer_);
  if (banner_) banner_->removeSelf();
  if (view_) view_->removeSelf();
}

void GameNetwork::enqueue(std::function<GameNetworkEvent()> answer, GameNetworkListener listener) {
  // The frame stamp is what delays the reply: deliver takes only entries from earlier frames, so
  // even an immediate answer never reaches the listener inside the call that asked for it.
  queue_.push_back({engine_.frame(), std::move(answer), std::move(listener)});
}

// Requests are stored in the order they were made, so testing the front is enough. One made in
// frame 10 is left alone in frame 10 and answered in the next tick with a higher frame number.
void GameNetwork::deliver() {
  // Replies asked for by a listener below wait for the next tick.
  while (!queue_.empty() && queue_.front().frame < engine_.frame()) {
    // Taken out of the queue before it runs, so that a listener making new requests only appends
    // to the queue and this reply cannot be delivered twice.
    Pending p = std::move(queue_.front());
    queue_.pop_front();
    const GameNetworkEvent ev = p.answer();
    if (p.listener) p.listener(ev);
  }
}

void GameNetwork::init(const std::string& provider, GameNetworkListener listener) {
  log_.push_back("init " + provider);
  enqueue(
      [this] {
        GameNetworkEvent ev;
        ev.type = "init";
        // The login happens at delivery, not when init is called. The provider name goes into the
        // log and nowhere else.
        ev.hasData = backend_->login();
        // Once true this stays true: a later failed init reports its error but does not sign the
        // player out.
        loggedIn_ = loggedIn_ || ev.hasData;
        if (!ev.hasData) ev.errorMessage = "not connected";
        return ev;
      },
      std::move(listener));
}

// True means that the command is known and queued, not that it worked; the outcome is in the
// event's hasData. An unknown command returns false and its listener is never called. The closures
// copy params, because the caller's object may be gone when they run.
bool GameNetwork::request(const std::string& command, const GameNetworkRequest& params,
                          GameNetworkListener listener) {
  if (command == "loadAchievements") {
    log_.push_back(command);
    enqueue(
        [this] {
          GameNetworkEvent ev;
          ev.type = "loadAchievements";
          // Asks for a login again without changing loggedIn_, so the summary view goes by init
          // alone.
          ev.hasData = backend_->login();
          if (ev.hasData)
            for (const auto& id : backend_->unlocked()) ev.achievements.push_back({id});
          else
            ev.errorMessage = "not connected";
          return ev;
        },
        std::move(listener));
    return true;
  }
  if (command == "unlockAchievement") {
    log_.push_back(command + " " + params.identifier);
    enqueue(
        [this, params] {
          GameNetworkEvent ev;
          ev.type = "unlockAchievement";
          // Must be read before the unlock, after which the identifier would be in the list either
          // way. It limits the banner to a first unlock: asking twice for the same achievement
          // succeeds twice but shows one banner.
          const bool before = contains(backend_->unlocked(), params.identifier);
          ev.hasData = !params.identifier.empty() && backend_->unlock(params.identifier);
          if (ev.hasData) {
            // Left empty for backends that do not name their unlocks, so a listener cannot count
            // on finding it.
            if (backend_->namesUnlocks()) ev.identifier = params.identifier;
            if (params.showsCompletionBanner && !before) showBanner(params.identifier);
          } else {
            ev.errorMessage = "the achievement could not be unlocked";
          }
          return ev;
        },
        std::move(listener));
    return true;
  }
  if (command == "setHighScore") {
    log_.push_back(command + " " + params.category + " " + numberText(params.value));
    enqueue(
        [this, params] {
          GameNetworkEvent ev;
          ev.type = "setHighScore";
          ev.category = params.category;
          // An empty category never reaches the backend. The event carries the best score the
          // backend returns, which may be higher than the value sent, or 0 together with an error
          // when there is none.
          const auto best =
              params.category.empty() ? std::nullopt : backend_->submitScore(params.category, params.value);
          ev.hasData = best.has_value();
          ev.value = best.value_or(0);
          if (!ev.hasData) ev.errorMessage = "the score could not be sent";
          return ev;
        },
        std::move(listener));
    return true;
  }
  std::fprintf(stderr, "gamenetwork: unknown request \"%s\"\n", command.c_str());
  return false;
}

// Without a title the result is a reference to the argument itself, so it must not be kept longer
// than the identifier passed in.
const std::string& GameNetwork::titleOf(const std::string& identifier) const {
  auto it = titles_.find(identifier);
  return it != titles_.end() ? it->second : identifier;
}

void GameNetwork::showBanner(const std::string& identifier) {
  // Removes an earlier banner along with its timer, which would otherwise take this one down too
  // soon.
  hideBanner();
  // The banner lives outside every scene: no scene's end takes its timer or its place with it.
  Scope::Enter none(nullptr);
  const double cw = engine_.display().contentWidth();
  banner_ = std::make_shared<Group>();
  banner_->name = "achievementBanner";
  bannerText_ = titleOf(identifier);
  // One slim line at the foot of the screen: the screens keep their headings, scores and level
  // names at the top, and nothing there is hidden while the banner shows.
  auto panel = std::make_shared<Rect>(cw - 24, kBannerHeight);
  panel->setFillColor(kBannerFill);
  panel->setCornerRadius(kBannerHeight / 2);
  // Everything in the group lies above its origin, so y = 0 is the banner's lower edge. Placing
  // the group kBannerMargin above the bottom of the screen therefore leaves just that margin free.
  panel->setPosition(cw / 2, -kBannerHeight / 2);
  banner_->insert(panel);
  auto label = std::make_shared<Text>("Achievement Unlocked", overlaykit::kFont, 12);
  label->setFillColor(kDim);
  // Only the first wrapped line is shown, while bannerText_ keeps the full title. At its widest
  // the title leaves 16 on either side of the text: the panel is cw - 24 wide, and label, gap and
  // title together take cw - 56.
  const auto lines = overlaykit::wrapText(bannerText_, overlaykit::kFont, 13, cw - 64 - label->width());
  auto title = std::make_shared<Text>(lines.empty() ? std::string() : lines.front(), overlaykit::kFont, 13);
  title->setFillColor(kLight);
  // Centres label and title as one line. With cw 320 and widths 120 and 100, left is (320 - 228) /
  // 2 = 46 and the title starts at 46 + 120 + 8 = 174.
  const double gap = 8, left = (cw - label->width() - gap - title->width()) / 2;
  label->setReferencePoint(RefPoint::CenterLeft);
  label->setPosition(left, -kBannerHeight / 2);
  title->setReferencePoint(RefPoint::CenterLeft);
  title->setPosition(left + label->width() + gap, -kBannerHeight / 2);
  banner_->insert(label);
  banner_->insert(title);
  engine_.display().placeByScreenEdges(
      banner_, [](DisplayObject& b, const ScreenEdges& e) { b.setPosition(0, e.bottom - kBannerMargin); });
  // Over the service's view, under an open alert; the banner takes no touches.
  const int viewAt = view_ ? engine_.overlay().indexOf(view_.get()) : -1;
  // Without a view the index is -1 and the banner goes in at 0; with the view at 0 it goes in at
  // 1, just above it.
  engine_.overlay().insertAt(static_cast<size_t>(viewAt + 1), banner_);
  bannerTimer_ = engine_.timers().performWithDelay(kBannerMs, [this](const TimerEvent&) { hideBanner(); });
}

// Called by the timer and by showBanner, also when no banner exists. The handle is reset so that a
// later call does not cancel with an old one.
void GameNetwork::hideBanner() {
  engine_.timers().cancel(bannerTimer_);
  bannerTimer_ = {};
  if (banner_) banner_->removeSelf();
  banner_.reset();
  bannerText_.clear();
}

// False while a view is open or when the name is unknown; neither case reaches log_. The lines are
// collected once, so an unlock or score that arrives while the view is open does not appear in it.
bool GameNetwork::show(const std::string& view) {
  if (view_) return false;
  std::string title;
  std::vector<std::string> lines;
  if (view == "leaderboards") {
    title = "Leaderboards";
    for (const auto& [c, v] : backend_->scores()) lines.push_back(titleOf(c) + ": " + numberText(v));
    if (lines.empty()) lines.push_back("No scores yet");
  } else if (view == "achievements") {
    title = "Achievements";
    for (const auto& id : backend_->unlocked()) lines.push_back(titleOf(id));
    if (lines.empty()) lines.push_back("None unlocked yet");
  } else if (view.empty()) {
    // An empty name opens a summary of the sign-in state and the two counts.
    title = "Game Network";
    lines.push_back(loggedIn_ ? "Local Player" : "Not signed in");
    lines.push_back(numberText(static_cast<double>(backend_->unlocked().size())) + " achievements");
    lines.push_back(numberText(static_cast<double>(backend_->scores().size())) + " leaderboards");
  } else {
    std::fprintf(stderr, "gamenetwork: no view named \"%s\"\n", view.c_str());
    return false;
  }
  log_.push_back("show " + view);
  const int cw = engine_.display().contentWidth(), ch = engine_.display().contentHeight();
  view_ = std::make_shared<Group>();
  view_->name = "gameNetworkView";
  viewName_ = view;
  viewLines_ = lines;
  auto cover = overlaykit::addScreenCover(*view_, kViewFill, cw, ch);
  // Held by shared_ptr because the flag must outlive this call and stay one and the same for all
  // copies of the handler. It starts false, so the release of the touch that opened the view does
  // not close it.
  auto began = std::make_shared<bool>(false);
  cover->onTouch = [this, began](TouchEvent& e) {
    // Closed by a touch that began on the view, at its release.
    if (e.phase == TouchPhase::Began)
      *began = true;
    else if (e.phase == TouchPhase::Ended && *began)
      closeView();
    return true;
  };
  double y = overlaykit::addLines(*view_, {title}, cw / 2.0, 40, 22, kLight) + 16;
  for (const auto& l : lines)
    y = overlaykit::addLines(*view_, overlaykit::wrapText(l, overlaykit::kFont, 15, cw - 40.0), cw / 2.0, y,
                             15, kLight);
  // Placed from the bottom of the content area, whatever number of lines stands above.
  overlaykit::addLines(*view_, {"Touch to close"}, cw / 2.0, ch - 44.0, 13, kDim);
  // Under the banner and under an open alert: an alert stays on top of everything.
  engine_.overlay().insertAt(0, view_);
  return true;
}

// Also works with no view open. Resetting view_ is what lets show open another one.
void GameNetwork::closeView() {
  if (view_) view_->removeSelf();
  view_.reset();
  viewName_.clear();
  viewLines_.clear();
}

}  // namespace engine
