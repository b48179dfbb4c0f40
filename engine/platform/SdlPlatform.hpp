#pragma once
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/display/FrameRecorder.hpp"

#include "engine/platform/Options.hpp"
#include "engine/platform/Script.hpp"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
union SDL_Event;

namespace engine {

class Group;
class Engine;
class FontCache;
class SdlRenderer;

// The SDL side of the game: the window (or an offscreen surface when headless), the renderer,
// turning SDL events into the engine's input, and the real-time loop that paces ticks.
class SdlPlatform {
 public:
  SdlPlatform(Engine& engine, const LaunchOptions& opts);
  ~SdlPlatform();
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }
  // The exit status of a failed start: 2 when the options asked for what cannot be (a script
  // with a bad line, as a bad option), 1 when the machine could not do it.
  int failureStatus() const { return badScript_ ? 2 : 1; }

  // Reads pending SDL events into the engine's input queue.
  void pumpEvents();
  // Draws the current state in full (and shows it in a window).
  void renderFrame();
  // Draws what differs from the frame on the screen, and shows it: what the game loop does
  // every tick in a window, and headless runs that draw every tick. False when nothing
  // differed, so nothing was drawn.
  bool updateFrame();
  // The screen rectangles the last frame drew (one of the whole screen for a full frame).
  const std::vector<PixelRect>& lastDrawn() const { return lastDrawn_; }
  // Milliseconds spent so far loading images ahead (for the benchmarks).
  double warmMs() const { return warmMs_; }
  // Writes the last drawn frame as PNG.
  bool screenshot(const std::string& path);
  // One tick of a driven run: script events, SDL events, the engine's tick.
  void step();
  // Runs until the window closes, the game quits, or --frames ticks have run. Returns the exit status.
  int run();
  // Keeps the window alive while the game's thread waits (Engine::keepAlive): the window's
  // events, and a frame drawn now and then in a window (or headless when every tick is drawn).
  // False once the window is closing.
  bool keepAlive();
  // Frames drawn so far (full or in part).
  long long framesDrawn() const { return framesDrawn_; }
  // Changes the window size (tests of the letterbox; a real window resizes itself).
  void resize(int w, int h);

  SdlRenderer& renderer() { return *renderer_; }
  FrameRecorder& recorder() { return *recorder_; }
  FontCache& fonts() { return *fonts_; }
  InputScript& script() { return script_; }

 private:
  void handle(const SDL_Event& e);
  void updateSize();
  void openWindow();
  // Loads some of the images the display waits to have loaded ahead.
  void warmImages();
  void warmDrawing();
  // The last scene drawn ahead with all its copies made.
  // Images are being loaded ahead for a screen (one batch, until none wait).
  bool warmingBatch_ = false;
  std::weak_ptr<Group> warmedDrawing_;
  double warmMs_ = 0;
  void makeRenderer();
  void draw(std::vector<PixelRect> areas);
  Engine& engine_;
  LaunchOptions opts_;
  bool ok_ = false;
  bool closing_ = false;
  std::string error_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdlRenderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  std::unique_ptr<FontCache> fonts_;
  std::unique_ptr<SdlRenderer> renderer_;
  std::unique_ptr<FrameRecorder> recorder_;
  std::vector<PixelRect> lastDrawn_;
  InputScript script_;
  bool badScript_ = false;
  bool mouseDown_ = false;
  // Whether SDL events are read while the game waits (keepAlive): a touch or key that starts
  // then is dropped, and so are the later events of the fingers it pressed.
  bool waiting_ = false;
  std::set<long long> droppedFingers_;
  unsigned long long lastAliveDraw_ = 0;
  long long framesDrawn_ = 0;
};

}  // namespace engine
