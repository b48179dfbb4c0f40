// One drawn frame of 500 images of mixed sizes, half of them off screen, at 640 x 960 with the
// software renderer (the headless path). Target: at most 4 ms.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/Engine.hpp"
#include "engine/platform/SdlPlatform.hpp"

namespace {

std::string makeImages() {
  std::string dir = (std::filesystem::temp_directory_path() / "tumbix-bench-XXXXXX").string();
  if (!mkdtemp(dir.data())) return ".";
  const int sizes[4][2] = {{16, 16}, {64, 48}, {128, 128}, {256, 96}};
  for (int i = 0; i < 4; ++i) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, sizes[i][0], sizes[i][1], 32, SDL_PIXELFORMAT_RGBA32);
    // Like the game's art: an opaque shape on a transparent ground, with a soft edge.
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x) {
        const double dx = (x + 0.5) / s->w * 2 - 1, dy = (y + 0.5) / s->h * 2 - 1;
        const double d = dx * dx + dy * dy;
        const Uint8 a = d < 0.8 ? 255 : d < 1.0 ? static_cast<Uint8>(255 * (1.0 - d) / 0.2) : 0;
        static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] =
            SDL_MapRGBA(s->format, 40 * i, 200, 255 - 40 * i, a);
      }
    SDL_UnlockSurface(s);
    IMG_SavePNG(s, (dir + "/img" + std::to_string(i) + ".png").c_str());
    SDL_FreeSurface(s);
  }
  return dir;
}

void drawFrames(benchmark::State& state, bool turnSome) {
  const std::string dir = makeImages();
  engine::EngineConfig cfg;
  cfg.resourcesDir = dir;
  engine::Engine eng(cfg);
  engine::LaunchOptions o = engine::headlessOptions(640, 960);
  engine::SdlPlatform platform(eng, o);
  const int sizes[4][2] = {{16, 16}, {32, 24}, {64, 64}, {128, 48}};
  for (int i = 0; i < 500; ++i) {
    const int k = i % 4;
    auto img = eng.display().newImage(nullptr, "img" + std::to_string(k) + ".png", sizes[k][0], sizes[k][1]);
    const bool off = i % 2 == 1;
    img->setPosition(off ? -400.0 - i : (i * 37) % 320, off ? -400.0 : (i * 53) % 480);
    if (turnSome && i % 10 == 0) img->setRotation(i % 360);
  }
  platform.renderFrame();  // load the textures once
  for (auto _ : state) platform.renderFrame();
  std::filesystem::remove_all(dir);
}
void BM_DrawFrame500Images(benchmark::State& state) { drawFrames(state, false); }
BENCHMARK(BM_DrawFrame500Images)->Unit(benchmark::kMillisecond);

// The same with one image in ten turned: the software renderer turns images slowly (a window
// uses the graphics card, where turning costs nothing); shown for reference, no target.
void BM_DrawFrame500ImagesTenthTurned(benchmark::State& state) { drawFrames(state, true); }
BENCHMARK(BM_DrawFrame500ImagesTenthTurned)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
