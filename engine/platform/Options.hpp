#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Settings the game is launched with (see the README for each option).
struct LaunchOptions {
  int windowWidth = 480, windowHeight = 720;
  bool headless = false;
  int frames = -1;               // run this many ticks, then exit (-1: until closed)
  bool hold = false;             // after those ticks, keep the window showing until it is closed
  std::string screenshot;        // write the last frame as PNG
  std::string script;            // timed input events
  std::string documents;         // documents folder (default: the user's data folder)
  std::string resources;         // resources folder (default: assets/ next to the binary)
  std::string platform = "ios";  // ios | android
  bool simulator = false;
  bool offline = false;  // the game network refuses the login
  // Headless: draw every tick, as a window does, so that what is seen over time can be looked at.
  bool drawEveryTick = false;
  std::optional<uint32_t> seed;
};

// The options of a run without a window at a given pixel size (tests, tools and benchmarks).
LaunchOptions headlessOptions(int windowWidth, int windowHeight);

// Parses argv (without the program name). On a bad option, returns nullopt and sets `error` to
// one line naming the option.
std::optional<LaunchOptions> parseLaunchOptions(const std::vector<std::string>& args, std::string& error);
const char* launchOptionsHelp();

// The user's data folder of a program, ending in '/': "$XDG_DATA_HOME/<name>/" when that variable
// holds an absolute path, else "$HOME/.local/share/<name>/" (the home folder from the password
// database when HOME is unset or empty). Empty when there is no home folder either.
std::string userDataFolder(const std::string& name);

}  // namespace engine
