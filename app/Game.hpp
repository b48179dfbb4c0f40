#pragma once
// Start-up: the globals, the facilities, the shared display, the progress database, the sound
// bank, the system events and the first scene, in that order, once.

#include <functional>
#include <memory>
#include <string>

#include "engine/Engine.hpp"
#include "engine/device/Alert.hpp"
#include "engine/device/Device.hpp"
#include "engine/device/GameNetwork.hpp"
#include "engine/device/WaitNotice.hpp"
#include "engine/platform/Options.hpp"
#include "engine/scene/SceneManager.hpp"

namespace app {

struct GameSetup {
  // Platform, environment, folders and the game network's reachability. An empty documents
  // folder means the working folder.
  engine::LaunchOptions launch;
  // Use the sound device (the silent recording backend otherwise, as in headless runs).
  bool realAudio = false;
  // The game network's records (default: the local service in the documents folder).
  std::unique_ptr<engine::GameNetworkBackend> networkBackend;
  // Where addresses are opened (default: the system's browser).
  std::unique_ptr<engine::UrlBackend> urls;
  // Registers the game's scenes and pop-ups. A "mainMenu" stand-in is registered when it
  // registers none.
  std::function<void(engine::SceneManager&)> registerScenes;
};

class Game {
 public:
  Game(engine::Engine& engine, GameSetup setup);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // Runs start-up. 0 when the game reached its first scene; 1 when it cannot run (the reason was
  // written as one line on stderr).
  int start();
  bool started() const { return started_; }

  engine::Engine& engine() { return engine_; }
  engine::Device& device() { return *device_; }
  engine::AlertOverlay& alerts() { return *alerts_; }
  engine::WaitNotice& waitNotice() { return *waitNotice_; }
  engine::GameNetwork& network() { return *network_; }
  // The first scene's name ("mainMenu", or "splash" on Android in the partner edition).
  std::string firstScene() const;

 private:
  void onSystemEvent(const engine::SystemEvent& e);
  // How the progress database's waits and failed saves reach the player.
  void connectProgress();

  engine::Engine& engine_;
  GameSetup setup_;
  std::unique_ptr<engine::Device> device_;
  std::unique_ptr<engine::AlertOverlay> alerts_;
  std::unique_ptr<engine::WaitNotice> waitNotice_;
  std::unique_ptr<engine::GameNetwork> network_;
  engine::ListenerToken audioHook_, systemToken_, memoryToken_;
  bool started_ = false;
};

}  // namespace app
