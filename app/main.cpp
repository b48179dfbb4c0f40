#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/platform/Options.hpp"
#include "engine/platform/SdlPlatform.hpp"

namespace {
// The game's files sit in assets/ next to the binary unless --resources says otherwise.
std::string defaultResources() {
  std::string base;
  if (char* p = SDL_GetBasePath()) {
    base = p;
    SDL_free(p);
  }
  return (std::filesystem::path(base) / "assets").string();
}
}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  for (const auto& a : args)
    if (a == "--help" || a == "-h") {
      std::printf("Tumbix: fling the cat from perch to perch to its hiding place.\n\n%s", engine::launchOptionsHelp());
      return 0;
    }
  std::string error;
  auto opts = engine::parseLaunchOptions(args, error);
  if (!opts) {
    std::fprintf(stderr, "tumbix: %s\n%s", error.c_str(), engine::launchOptionsHelp());
    return 2;
  }
  if (opts->resources.empty()) opts->resources = defaultResources();

  engine::EngineConfig cfg;
  cfg.resourcesDir = opts->resources;
  if (opts->seed) cfg.seed = *opts->seed;
  engine::Engine eng(cfg);
  engine::SdlPlatform platform(eng, *opts);
  if (!platform.ok()) {
    std::fprintf(stderr, "tumbix: %s\n", platform.error().c_str());
    return 1;
  }
  return platform.run();
}
