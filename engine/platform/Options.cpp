/*
 * Turns command line arguments into a LaunchOptions, supplies the matching help text, and works
 * out a per-user data folder from the environment. Parsing walks the arguments once, left to
 * right, filling a default LaunchOptions; the first bad argument stops it with a message in
 * `error` and no options. Rules that join several options are checked after the walk, so the order
 * of arguments doesn't matter to them. The functions share no state, and the folder lookup is
 * independent of the parsing.
 */
#include "engine/platform/Options.hpp"

#include <pwd.h>
#include <unistd.h>

#include <charconv>
#include <climits>
#include <cstdlib>
#include <filesystem>

namespace engine {

namespace {
// Accepts only a string that is a number from end to end: "12a" stops at the 'a' and fails, as do
// an empty string, a leading space or '+', and a value too big for long long. A minus sign passes,
// so callers check the range themselves. `out` may have been written even when the result is
// false.
bool toInt(const std::string& s, long long& out) {
  const char* b = s.data();
  const char* e = b + s.size();
  auto r = std::from_chars(b, e, out);
  return r.ec == std::errc() && r.ptr == e;
}
}  // namespace

LaunchOptions headlessOptions(int windowWidth, int windowHeight) {
  LaunchOptions o;
  o.headless = true;
  o.windowWidth = windowWidth;
  o.windowHeight = windowHeight;
  return o;
}

const char* launchOptionsHelp() {
  return "Options:\n"
         "  --window WxH         window size in pixels (default 480x720)\n"
         "  --headless           no window: draw offscreen, run as fast as possible\n"
         "  --frames N           run N ticks, then exit\n"
         "  --hold               after --frames N ticks, keep the window showing that moment until it is "
         "closed\n"
         "  --screenshot FILE    write the last frame as PNG\n"
         "  --script FILE        timed input, one event a line in content coordinates:\n"
         "                       'TICK touch began|moved|ended|cancelled ID X Y', 'TICK wheel X Y NOTCHES'\n"
         "                       or 'TICK key NAME down|up' (NAME back, menu, or a key's name)\n"
         "  --documents DIR      where progress is kept\n"
         "  --resources DIR      where the game's files are\n"
         "  --platform ios|android\n"
         "  --simulator          run as on a simulator\n"
         "  --offline            the game network refuses the login\n"
         "  --seed N             seed of the random numbers\n";
}

// The result ends in a slash, so a file name can be appended directly: with HOME=/home/u, no
// XDG_DATA_HOME and the name "game" it is /home/u/.local/share/game/. It is empty when no absolute
// home is found. Nothing is created on disk here.
std::string userDataFolder(const std::string& name) {
  // Relative and empty values are no folder (the XDG base directory rules).
  auto absolute = [](const char* v) { return v && v[0] == '/'; };
  std::string base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); absolute(xdg)) {
    base = xdg;
  } else {
    std::string home;
    // The password database is asked only when HOME is unset or not absolute.
    if (const char* h = std::getenv("HOME"); absolute(h))
      home = h;
    else if (const passwd* pw = getpwuid(getuid()); pw && absolute(pw->pw_dir))
      home = pw->pw_dir;
    if (home.empty()) return {};
    base = (std::filesystem::path(home) / ".local" / "share").string();
  }
  return (std::filesystem::path(base) / name).string() + "/";
}

// `error` is written only on failure. A repeated option that takes a value keeps the last one.
std::optional<LaunchOptions> parseLaunchOptions(const std::vector<std::string>& args, std::string& error) {
  LaunchOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument whatever it looks like, even one starting with "--", and moves `i`
    // past it so the loop doesn't read it as an option. `a` still refers to the option itself, so
    // messages name the right one.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    // A file or folder: an empty name would silently mean the default or the working folder.
    auto path = [&](std::string& out, const char* what) {
      if (!value(out)) return false;
      if (out.empty()) {
        error = a + " wants " + what + ", not an empty name";
        return false;
      }
      return true;
    };
    std::string v;
    long long n = 0;
    if (a == "--headless")
      o.headless = true;
    else if (a == "--simulator")
      o.simulator = true;
    else if (a == "--offline")
      o.offline = true;
    else if (a == "--hold")
      o.hold = true;
    else if (a == "--window") {
      if (!value(v)) return std::nullopt;
      const auto x = v.find('x');
      long long w = 0, h = 0;
      // The missing 'x' is tested first because the substr calls rely on its position. For 640x960
      // the 'x' is at 3, giving "640" and "960"; 640x960x2 fails since its second part isn't a
      // plain number. The limits are checked in long long, before the casts to int.
      if (x == std::string::npos || !toInt(v.substr(0, x), w) || !toInt(v.substr(x + 1), h) || w < 1 ||
          h < 1 || w > 16384 || h > 16384) {
        error = "--window wants WIDTHxHEIGHT, e.g. 640x960";
        return std::nullopt;
      }
      o.windowWidth = static_cast<int>(w);
      o.windowHeight = static_cast<int>(h);
    } else if (a == "--frames") {
      if (!value(v)) return std::nullopt;
      // Zero is allowed but negatives are not, so a negative `frames` after the loop means the
      // option was never given.
      if (!toInt(v, n) || n < 0 || n > INT_MAX) {
        error = "--frames wants a number of ticks from 0 to " + std::to_string(INT_MAX);
        return std::nullopt;
      }
      o.frames = static_cast<int>(n);
    } else if (a == "--seed") {
      if (!value(v)) return std::nullopt;
      if (!toInt(v, n) || n < 0 || n > 0xffffffffLL) {
        error = "--seed wants a whole number";
        return std::nullopt;
      }
      o.seed = static_cast<uint32_t>(n);
    } else if (a == "--screenshot") {
      if (!path(o.screenshot, "a file")) return std::nullopt;
      // Refused now rather than after the whole run.
      const auto folder = std::filesystem::path(o.screenshot).parent_path();
      std::error_code ec;
      // A bare file name has an empty parent, meaning the working folder, and needs no check. With
      // the error_code overload a failed lookup counts as no folder instead of throwing.
      if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
        error = "--screenshot wants a file in a folder that exists, and " + folder.string() + " is none";
        return std::nullopt;
      }
    } else if (a == "--script") {
      if (!path(o.script, "a file")) return std::nullopt;
      std::error_code ec;
      // Pipes and character devices are accepted too, so the input can come from another process
      // or a terminal.
      if (!std::filesystem::is_regular_file(o.script, ec) && !std::filesystem::is_fifo(o.script, ec) &&
          !std::filesystem::is_character_file(o.script, ec)) {
        error = "--script wants a file of timed input, and " + o.script +
                (std::filesystem::is_directory(o.script, ec) ? " is a folder" : " is no such file");
        return std::nullopt;
      }
    } else if (a == "--documents") {
      if (!path(o.documents, "a folder")) return std::nullopt;
    } else if (a == "--resources") {
      if (!path(o.resources, "a folder")) return std::nullopt;
    } else if (a == "--platform") {
      if (!value(v)) return std::nullopt;
      if (v != "ios" && v != "android") {
        error = "--platform is ios or android";
        return std::nullopt;
      }
      o.platform = v;
    } else {
      error = "unknown option " + a;
      return std::nullopt;
    }
  }
  // Checked after the loop so that --hold may come before or after --frames and --headless.
  if (o.hold && (o.frames < 0 || o.headless)) {
    error = "--hold keeps a window showing after --frames N ticks: it needs both";
    return std::nullopt;
  }
  return o;
}

}  // namespace engine
