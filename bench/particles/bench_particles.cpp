// 2000 live particles updated and drawn, one frame per iteration, at 640 x 960 with the software
// renderer (the headless path). Target: at most 3 ms a frame for particles of the sparks' size.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/Engine.hpp"
#include "engine/particles/Particles.hpp"
#include "engine/platform/SdlPlatform.hpp"

namespace {

// A soft round blob on a transparent ground, like the game's confetti and sparks.
std::string makeImage() {
  std::string dir = (std::filesystem::temp_directory_path() / "tumbix-bench-XXXXXX").string();
  if (!mkdtemp(dir.data())) return ".";
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      const double dx = (x + 0.5) / s->w * 2 - 1, dy = (y + 0.5) / s->h * 2 - 1;
      const double d = dx * dx + dy * dy;
      const Uint8 a = d < 1.0 ? static_cast<Uint8>(255 * (1.0 - d)) : 0;
      static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] = SDL_MapRGBA(s->format, 255, 200, 80, a);
    }
  SDL_UnlockSurface(s);
  IMG_SavePNG(s, (dir + "/spark.png").c_str());
  SDL_FreeSurface(s);
  return dir;
}

enum class Kind { Sparks, Confetti };

// Particles of the game's own sizes that fill the screen and stay on it for the whole run
// (slow, no pull, fading very slowly, so that every one is drawn): sparks of 13 x 11 at a size
// factor of 0.15 to 0.2 (a few pixels at 640 x 960), turning, half of them additive; or
// confetti of 23 x 31 at 0.3 to 0.4.
void run(benchmark::State& state, Kind kind, bool draw) {
  const std::string dir = makeImage();
  engine::EngineConfig cfg;
  cfg.resourcesDir = dir;
  engine::Engine eng(cfg);
  engine::LaunchOptions o = engine::headlessOptions(640, 960);
  engine::SdlPlatform platform(eng, o);

  auto& fx = engine::Particles::get();
  engine::ParticleTypeDef a;
  a.image = "spark.png";
  a.lifeMs = 1e9;
  a.startSpeed = 0.5;
  a.directionSpread = 360;
  a.angleSpread = 360;
  a.startOpacity = 1;
  a.fadeOutAfterMs = 500;
  a.fadeOutRate = -1e-6;
  a.birthShape = 3;
  a.birthRadius = 160;  // within the 320 x 480 content area
  if (kind == Kind::Sparks) {
    a.width = 13;
    a.height = 11;
    a.spin = 360;
    a.startScale = 0.15;
    a.scaleSpread = 0.05;
  } else {
    a.width = 23;
    a.height = 31;
    a.spin = 90;
    a.startScale = 0.3;
    a.scaleSpread = 0.1;
  }
  engine::ParticleTypeDef b = a;
  b.additive = true;
  fx.createType("A", a);
  fx.createType("B", b);
  auto e = fx.createEmitter("Bench", 160, 240);
  fx.attach("Bench", "A", 1000, 1000, 0);
  fx.attach("Bench", "B", 1000, 1000, 0);
  fx.start("Bench", true);
  platform.renderFrame();  // load the texture once
  for (auto _ : state) {
    fx.update();
    if (draw) platform.renderFrame();
  }
  // How many were alive and on the screen at the end.
  int shown = 0;
  for (const auto& p : e->particles()) shown += p.x >= 0 && p.x <= 320 && p.y >= 0 && p.y <= 480;
  state.counters["particles"] = static_cast<double>(fx.liveParticles());
  state.counters["onScreen"] = shown;
  std::filesystem::remove_all(dir);
}

void BM_Update2000Particles(benchmark::State& state) { run(state, Kind::Confetti, false); }
BENCHMARK(BM_Update2000Particles)->Unit(benchmark::kMillisecond);

// The target: at most 3 ms.
void BM_UpdateAndDraw2000Sparks(benchmark::State& state) { run(state, Kind::Sparks, true); }
BENCHMARK(BM_UpdateAndDraw2000Sparks)->Unit(benchmark::kMillisecond);

// Larger particles cost the software renderer by the pixel (a window draws them on the graphics
// card); shown for reference, no target.
void BM_UpdateAndDraw2000Confetti(benchmark::State& state) { run(state, Kind::Confetti, true); }
BENCHMARK(BM_UpdateAndDraw2000Confetti)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
