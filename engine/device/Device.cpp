/*
 * Turns launch options into settings, builds paths in the game's two folders, reads and writes
 * whole files, and hands addresses to a replaceable backend. The file helpers are static and use
 * none of the settings, so callers pass them full paths, such as those from pathFor. Failures come
 * back as false or an empty optional; a failed openURL also asks the backend for its reason right
 * after the attempt and logs it.
 */
#include "engine/device/Device.hpp"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/platform/Options.hpp"

#if defined(__linux__) && !defined(__ANDROID__)
#include <unistd.h>
#endif

namespace engine {

namespace fs = std::filesystem;

DeviceSettings deviceSettingsFrom(const LaunchOptions& opts) {
  DeviceSettings s;
  s.platform = opts.platform;
  s.simulator = opts.simulator;
  // An empty option keeps the default folder, ".".
  if (!opts.documents.empty()) s.documentsDir = opts.documents;
  if (!opts.resources.empty()) s.resourcesDir = opts.resources;
  s.offline = opts.offline;
  return s;
}

namespace {
#if defined(__linux__) && !defined(__ANDROID__)
bool onPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    std::error_code ec;
    // An empty entry in PATH stands for the current directory. An unset PATH gives no entries, so
    // nothing is found.
    const fs::path p = fs::path(dir.empty() ? "." : dir) / program;
    // Directories can carry the execute bit as well, hence the test for a regular file.
    if (fs::is_regular_file(p, ec) && access(p.c_str(), X_OK) == 0) return true;
  }
  return false;
}
#endif
}  // namespace

bool SdlUrlBackend::openURL(const std::string& url) {
  // Keeps the reason of an earlier failure from being reported after this call.
  whyNot_.clear();
#if defined(__linux__) && !defined(__ANDROID__)
  // SDL hands the address to xdg-open in a process of its own and reports success even when
  // there is no xdg-open to run it.
  if (!onPath("xdg-open")) {
    whyNot_ = "xdg-open is not installed";
    return false;
  }
#endif
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  whyNot_ = SDL_GetError();
  return false;
}

// With a script of false, true the first call fails, the second succeeds, and later ones return
// fallback.
bool RecordingUrlBackend::openURL(const std::string& url) {
  opened.push_back(url);
  if (script.empty()) return fallback;
  const bool ok = script.front();
  script.pop_front();
  return ok;
}

Device::Device(DeviceSettings settings, std::unique_ptr<UrlBackend> urls)
    : settings_(std::move(settings)), urls_(urls ? std::move(urls) : std::make_unique<SdlUrlBackend>()) {}

std::string Device::platformName() const {
  if (settings_.platform == "ios") return "iPhone OS";
  if (settings_.platform == "android") return "Android";
  return settings_.platform;
}

std::string Device::pathFor(const std::string& name, Directory dir) const {
  const std::string& base = dir == Directory::Documents ? settings_.documentsDir : settings_.resourcesDir;
  // A name that is itself an absolute path replaces the folder instead of being joined to it.
  return (fs::path(base) / name).string();
}

std::optional<std::string> Device::readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  // An empty file passes this test and gives an empty string, so callers can tell it from one that
  // could not be opened.
  if (in.bad()) return std::nullopt;
  return std::move(ss).str();
}

bool Device::writeFile(const std::string& path, const std::string& data) {
  std::error_code ec;
  const fs::path target(path);
  // The error is not looked at here: if the folder could not be made, opening the temporary file
  // fails just below.
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  // Placed beside the target so that the rename stays within one file system.
  const fs::path tmp = target.string() + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    // Buffered data may fail only when it is written out, so the flush comes before the test. The
    // block then closes the file ahead of the rename.
    out.flush();
    if (!out) {
      out.close();
      fs::remove(tmp, ec);
      return false;
    }
  }
  fs::rename(tmp, target, ec);
  if (ec) {
    fs::remove(tmp, ec);
    return false;
  }
  return true;
}

bool Device::fileExists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool Device::openURL(const std::string& url) {
  const bool ok = urls_->openURL(url);
  if (!ok) {
    const std::string why = urls_->whyNot();
    std::fprintf(stderr, "device: could not open %s%s%s\n", url.c_str(), why.empty() ? "" : ": ",
                 why.c_str());
  }
  return ok;
}

}  // namespace engine
