#pragma once
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct LaunchOptions;

// What the game is launched as and where its files are.
struct DeviceSettings {
  std::string platform = "ios";  // "ios" or "android"; anything else is passed through as the name
  bool simulator = false;
  std::string documentsDir = ".";
  std::string resourcesDir = ".";
  bool offline = false;  // the game network refuses the login
};
DeviceSettings deviceSettingsFrom(const LaunchOptions& opts);

enum class Directory { Resources, Documents };

// Opens an address in the system's browser or store. True when the system took it.
class UrlBackend {
 public:
  virtual ~UrlBackend() = default;
  virtual bool openURL(const std::string& url) = 0;
  // Why the last address could not be opened, when the backend knows.
  virtual std::string whyNot() const { return {}; }
};

class SdlUrlBackend : public UrlBackend {
 public:
  bool openURL(const std::string& url) override;
  std::string whyNot() const override { return whyNot_; }

 private:
  std::string whyNot_;
};

// Remembers every address asked for and answers from a script (then `fallback`).
class RecordingUrlBackend : public UrlBackend {
 public:
  bool openURL(const std::string& url) override;
  std::vector<std::string> opened;
  std::deque<bool> script;
  bool fallback = true;
};

// Platform identity, folders, files and addresses.
class Device {
 public:
  explicit Device(DeviceSettings settings, std::unique_ptr<UrlBackend> urls = nullptr);

  const DeviceSettings& settings() const { return settings_; }
  // "iPhone OS" for ios, "Android" for android.
  std::string platformName() const;
  // "simulator" or "device".
  std::string environment() const { return settings_.simulator ? "simulator" : "device"; }
  bool isAndroid() const { return platformName() == "Android"; }
  bool isIOS() const { return platformName() == "iPhone OS"; }
  bool isOffline() const { return settings_.offline; }

  // The full path of a file in one of the two folders.
  std::string pathFor(const std::string& name, Directory dir = Directory::Resources) const;

  // Whole-file helpers. writeFile goes through a temporary file renamed over the target, so a
  // crash never leaves half a file; it creates missing folders.
  static std::optional<std::string> readFile(const std::string& path);
  static bool writeFile(const std::string& path, const std::string& data);
  static bool fileExists(const std::string& path);

  // The status bar is kept hidden; on the desktop there is none to hide.
  void setStatusBarHidden(bool hidden) { statusBarHidden_ = hidden; }
  bool statusBarHidden() const { return statusBarHidden_; }
  // Nothing to collect in C++: kept so the game's clean-ups read as they do on every platform.
  void collectGarbage() {}

  // Logs one line naming the address (and the reason, when known) when it cannot be opened.
  bool openURL(const std::string& url);
  UrlBackend& urls() { return *urls_; }

 private:
  DeviceSettings settings_;
  std::unique_ptr<UrlBackend> urls_;
  bool statusBarHidden_ = false;
};

}  // namespace engine
