#include "engine/platform/Options.hpp"

#include <charconv>

namespace engine {

namespace {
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
         "  --screenshot FILE    write the last frame as PNG\n"
         "  --script FILE        timed input, one event a line: 'TICK touch PHASE ID X Y' or 'TICK key NAME "
         "PHASE'\n"
         "  --documents DIR      where progress is kept\n"
         "  --resources DIR      where the game's files are\n"
         "  --platform ios|android\n"
         "  --simulator          run as on a simulator\n"
         "  --offline            the game network refuses the login\n"
         "  --seed N             seed of the random numbers\n";
}

std::optional<LaunchOptions> parseLaunchOptions(const std::vector<std::string>& args, std::string& error) {
  LaunchOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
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
    else if (a == "--window") {
      if (!value(v)) return std::nullopt;
      const auto x = v.find('x');
      long long w = 0, h = 0;
      if (x == std::string::npos || !toInt(v.substr(0, x), w) || !toInt(v.substr(x + 1), h) || w < 1 ||
          h < 1 || w > 16384 || h > 16384) {
        error = "--window wants WIDTHxHEIGHT, e.g. 640x960";
        return std::nullopt;
      }
      o.windowWidth = static_cast<int>(w);
      o.windowHeight = static_cast<int>(h);
    } else if (a == "--frames") {
      if (!value(v)) return std::nullopt;
      if (!toInt(v, n) || n < 0) {
        error = "--frames wants a number of ticks";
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
      if (!value(o.screenshot)) return std::nullopt;
    } else if (a == "--script") {
      if (!value(o.script)) return std::nullopt;
    } else if (a == "--documents") {
      if (!value(o.documents)) return std::nullopt;
    } else if (a == "--resources") {
      if (!value(o.resources)) return std::nullopt;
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
  return o;
}

}  // namespace engine
