#include "app/Game.hpp"

#include <cstdio>
#include <filesystem>

#include "app/config.hpp"
#include "app/globals.hpp"
#include "app/network.hpp"
#include "app/sounds.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/device/Alert.hpp"
#include "engine/device/Device.hpp"
#include "engine/device/GameNetwork.hpp"
#include "engine/platform/SdlRenderer.hpp"
#include "engine/scene/SceneManager.hpp"

namespace app {

namespace fs = std::filesystem;

namespace {
// A wait on the progress database shows itself, and keeps the window alive, once it has lasted
// this long.
constexpr int kWaitNoticeAfterMs = 200;
constexpr const char* kWaitMessage =
    "Another program is using your progress file. The game waits a few seconds for it.";

// Stands in for the main menu until the front-end registers its own.
engine::SceneModule placeholderMenu() {
  engine::SceneModule m;
  m.create = [](const engine::SceneParams&) {
    // The size is read when the scene is created, not when it is registered, so it is the one
    // start() measured.
    auto& d = engine::display();
    auto group = d.newGroup();
    group->name = "mainMenu";
    auto bg = d.newRect(group.get(), 0, 0, globals().contentW, globals().contentH);
    bg->setFillColor(engine::Color::rgb255(41, 41, 41));
    auto title = newScaledText("Tumbix", 0, 0, "Alfredo Heavy", 40, group.get());
    title->setPosition(globals().contentW / 2, globals().contentH / 2);
    return group;
  };
  return m;
}
}  // namespace

Game::Game(engine::Engine& engine, GameSetup setup) : engine_(engine), setup_(std::move(setup)) {}

Game::~Game() {
  globals().db.conn().setLockWaitHooks({});
  globals().db.setSaveFailureHandler(nullptr);
  engine_.removeStepHook(engine::TickStep::Audio, audioHook_);
  engine_.input().removeSystemListener(systemToken_);
  engine_.input().removeMemoryWarningListener(memoryToken_);
  resetGlobals();
  network_.reset();
  waitNotice_.reset();
  alerts_.reset();
  device_.reset();
}

std::string Game::firstScene() const {
  // Both conditions must hold for "splash": Android with kelpWorks off still begins at "mainMenu".
  return globals().isAndroid() && config().kelpWorks ? "splash" : "mainMenu";
}

int Game::start() {
  resetGlobals();
  Globals& g = globals();
  const Config& cfg = config();
  engine::LaunchOptions launch = setup_.launch;
  if (launch.documents.empty()) launch.documents = ".";
  if (launch.resources.empty()) launch.resources = engine_.display().resourcesDir();
  for (const FontEntry& f : cfg.fonts) engine::setFontFile(f.name, f.file);

  // The screen size, empty bank and stashes, identifiers and flags: a fresh Globals holds them.
  g.contentW = engine_.display().viewableContentWidth();
  g.contentH = engine_.display().viewableContentHeight();

  // The facilities.
  device_ = std::make_unique<engine::Device>(engine::deviceSettingsFrom(launch), std::move(setup_.urls));
  g.device = device_.get();
  g.platformName = device_->platformName();
  g.environment = device_->environment();
  g.scenes = std::make_unique<engine::SceneManager>(engine_);
  alerts_ = std::make_unique<engine::AlertOverlay>(engine_);
  g.alerts = alerts_.get();
  waitNotice_ = std::make_unique<engine::WaitNotice>(engine_);
  auto backend = setup_.networkBackend
                     ? std::move(setup_.networkBackend)
                     : std::make_unique<engine::LocalGameNetworkBackend>(launch.documents, launch.offline);
  network_ = std::make_unique<engine::GameNetwork>(engine_, std::move(backend));
  network_->setTitles(cfg.gameNetworkTitles());
  g.network = network_.get();
  g.audio = engine::Audio::create(setup_.realAudio);
  engine::Audio* audio = g.audio.get();
  audioHook_ = engine_.addStepHook(engine::TickStep::Audio, [this, audio] { audio->update(engine_.now()); });

  // The root group every scene lives in.
  g.root = engine_.display().newGroup(&engine_.stage());
  g.root->name = "root";
  g.selectedLvl = 0;

  const bool existed = fs::exists(fs::path(launch.documents) / kDbFile);

  device_->setStatusBarHidden(true);
  g.loading = engine_.display().newImage(&engine_.stage(), "Sprites/MenuAndBtns/Loading.png", 102, 47);
  g.loading->name = "loading";
  g.loading->setPosition(g.contentW / 2, g.contentH / 2);
  g.loading->setVisible(false);

  // The start step.
  connectProgress();
  const DbInitResult dbr = g.db.init(launch.documents, launch.resources, existed);
  if (!dbr.ok) {
    std::fprintf(stderr, "%s\n", dbr.error.c_str());
    std::fflush(stderr);
    return 1;
  }
  g.root->insert(g.scenes->view());
  systemToken_ =
      engine_.input().addSystemListener([this](const engine::SystemEvent& e) { onSystemEvent(e); });

  audio->setVolume(masterVolumeFor(g.db.soundOn()));
  g.sounds.load(*audio, launch.resources, g.isAndroid());

  if (setup_.registerScenes) setup_.registerScenes(*g.scenes);
  if (!g.scenes->hasModule("mainMenu")) g.scenes->registerModule("mainMenu", placeholderMenu());

  if (!g.isAndroid())
    memoryToken_ = engine_.input().addMemoryWarningListener([] { console("memory warning received!"); });
  const std::string first = firstScene();
  if (!g.scenes->gotoScene(first, engine::Effect::None)) {
    std::fprintf(stderr, "tumbix: the first scene \"%s\" is missing\n", first.c_str());
    std::fflush(stderr);
    return 1;
  }
  // Said once, in the game, over the first scene: wins would be shown and never kept.
  if (dbr.readOnly)
    alerts_->showAlertInTurn("Tumbix!", "Your progress cannot be saved: " + dbr.readOnlyReason + ".", {"OK"});
  // The platform tells the game it has started once start-up is over.
  engine_.input().queueSystem(engine::SystemEventType::ApplicationStart);
  started_ = true;
  return 0;
}

void Game::connectProgress() {
  Globals& g = globals();
  // A moment's wait passes unseen, the window's events left for the next tick. A longer one
  // shows what the game waits for, and the window goes on drawing and answering (what is
  // touched then lands on the notice). Each screen has the whole wait anew.
  g.db.conn().setLockWaitHooks({[this](int waitedMs) {
                                  if (waitedMs < kWaitNoticeAfterMs) return true;
                                  waitNotice_->show(kWaitMessage, waitedMs);
                                  return engine_.keepAlive();
                                },
                                [this] { waitNotice_->hide(); }});
  g.scenes->setBuildListener([](const std::string&) { db().conn().renewLockWait(); });
  // Said once, in the game, as the start-up check says it; play goes on.
  g.db.setSaveFailureHandler([this](const std::string& reason) {
    alerts_->showAlertInTurn("Tumbix!", "Your progress could not be saved: " + reason + ".", {"OK"});
  });
}

void Game::onSystemEvent(const engine::SystemEvent& e) {
  Globals& g = globals();
  switch (e.type) {
    case engine::SystemEventType::ApplicationStart:
      // A successful login is what sets loggedIntoGC, without which reportAchievement() sends
      // nothing.
      if (g.isIOS()) startGameNetworkLogin();
      break;
    case engine::SystemEventType::ApplicationExit:
      // In the "simulator" environment this handler ignores the exit event: it neither closes the
      // database nor requests a quit.
      if (g.environment == "device") quitGame();
      break;
    default: break;
  }
}

}  // namespace app
