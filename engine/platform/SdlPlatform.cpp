#include "engine/platform/SdlPlatform.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/Engine.hpp"
#include "engine/platform/SdlRenderer.hpp"
#include "engine/platform/SoftwareGl.hpp"

namespace engine {

namespace {
// Milliseconds of a tick that loading images ahead may take in a window.
constexpr double kWarmMsPerTick = 8;
// Touch ids of the fingers start here; the mouse is touch 0.
constexpr int kFingerBase = 1;
}  // namespace

SdlPlatform::SdlPlatform(Engine& engine, const LaunchOptions& opts) : engine_(engine), opts_(opts) {
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // Every press on the window counts, the one that brings it to the front too. Otherwise SDL
  // drops a press it reads within a few milliseconds of the window's focus: a busy game reads
  // both at once (a first press while the first frame is drawn, a press while a level loads
  // just after switching to the game) and the player's press is lost.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  const Uint32 sub = opts_.headless ? SDL_INIT_EVENTS : (SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  if (SDL_InitSubSystem(sub) != 0) {
    error_ = std::string("cannot start SDL: ") + SDL_GetError();
    return;
  }
  if (TTF_Init() != 0) {
    error_ = std::string("cannot start the font renderer: ") + TTF_GetError();
    return;
  }
  IMG_Init(IMG_INIT_PNG);
  if (opts_.headless) {
    // Offscreen: a software renderer drawing into a surface of the window's size.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, opts_.windowWidth, opts_.windowHeight, 32,
                                              SDL_PIXELFORMAT_ARGB8888);
    if (surface_) sdlRenderer_ = SDL_CreateSoftwareRenderer(surface_);
  } else {
    openWindow();
  }
  if (!sdlRenderer_) {
    error_ = std::string("cannot open a renderer: ") + SDL_GetError();
    return;
  }
  fonts_ = std::make_unique<FontCache>(engine_.display().resourcesDir());
  makeRenderer();
  FontCache* fonts = fonts_.get();
  setTextMeasurer([fonts](const std::string& f, double size, const std::string& t, double& w, double& h) {
    return fonts->measure(f, size, t, w, h);
  });
  updateSize();
  if (std::string why; !opts_.script.empty() && !script_.load(opts_.script, why)) {
    error_ = "--script " + opts_.script + ": " + why;
    badScript_ = true;
    return;
  }
  engine_.setKeepAlive([this] { return keepAlive(); });
  ok_ = true;
}

SdlPlatform::~SdlPlatform() {
  engine_.setKeepAlive(nullptr);
  setTextMeasurer(nullptr);
  recorder_.reset();
  renderer_.reset();
  fonts_.reset();
  if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) SDL_DestroyWindow(window_);
  if (TTF_WasInit()) TTF_Quit();
  IMG_Quit();
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

namespace {
// Whether the graphics card's renderer is in truth the processor drawing for it (a virtual or
// remote display): it then draws every frame in full, through many threads, much more slowly
// than the software renderer draws only what changed.
bool drawsInSoftware(SDL_Renderer* r) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(r, &info) != 0) return false;
  if (info.flags & SDL_RENDERER_SOFTWARE) return true;
  const std::string name = info.name ? info.name : "";
  if (name.rfind("opengl", 0) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* what = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
  if (!what) return false;
  std::string lower(reinterpret_cast<const char*>(what));
  for (auto& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  for (const char* soft : {"llvmpipe", "softpipe", "software", "swrast", "swr"})
    if (lower.find(soft) != std::string::npos) return true;
  return false;
}
}  // namespace

void SdlPlatform::openWindow() {
  // The window is named only once it is the one shown: a window made and closed while the
  // renderer is chosen is never taken for the game's.
  auto create = [this] {
    window_ = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, opts_.windowWidth,
                               opts_.windowHeight,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    return window_ != nullptr;
  };
  if (!create()) return;
  // A renderer named in SDL_RENDER_DRIVER is taken as it is. Where the graphics card's renderer
  // can be known to draw in software, none is made: a GL context once made keeps its driver,
  // its memory and its threads for the whole session, even when let go.
  const bool chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
  if (chosen || !glOnlyInSoftware(window_))
    sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (sdlRenderer_ && !chosen && drawsInSoftware(sdlRenderer_)) {
    // A window made for the graphics card's renderer is made again for the software one.
    SDL_DestroyRenderer(sdlRenderer_);
    sdlRenderer_ = nullptr;
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (!create()) return;
  }
  if (!sdlRenderer_) {
    // The software renderer shows its frame through the window's own pixels, not through
    // the graphics card's renderer again.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  SDL_SetWindowTitle(window_, "Tumbix");
  SDL_ShowWindow(window_);
}

void SdlPlatform::makeRenderer() {
  recorder_.reset();
  renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_, engine_.display(), *fonts_, surface_);
  recorder_ = std::make_unique<FrameRecorder>(*renderer_);
}

void SdlPlatform::updateSize() {
  int w = opts_.windowWidth, h = opts_.windowHeight;
  if (sdlRenderer_) SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
  engine_.display().setWindowSize(w, h);
}

void SdlPlatform::resize(int w, int h) {
  opts_.windowWidth = w;
  opts_.windowHeight = h;
  if (window_) {
    SDL_SetWindowSize(window_, w, h);
  } else if (surface_) {
    // The new renderer, and the recorder that draws through it, are made while the old ones
    // still exist: images tell the renderer their texture came from by its address, and one
    // made after the old is gone may take that address and be handed the old renderer's dead
    // textures.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdlRenderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    auto renderer = std::make_unique<SdlRenderer>(sdlRenderer, engine_.display(), *fonts_, surface);
    auto recorder = std::make_unique<FrameRecorder>(*renderer);
    recorder_.reset();
    renderer_.reset();
    SDL_DestroyRenderer(sdlRenderer_);
    SDL_FreeSurface(surface_);
    surface_ = surface;
    sdlRenderer_ = sdlRenderer;
    renderer_ = std::move(renderer);
    recorder_ = std::move(recorder);
  }
  updateSize();
  recorder_->forget();
}

void SdlPlatform::handle(const SDL_Event& e) {
  Input& in = engine_.input();
  Display& d = engine_.display();
  // Window coordinates of mouse events are in points; the renderer may have more pixels.
  auto toContent = [&](int wx, int wy) {
    double sx = 1, sy = 1;
    if (window_) {
      int ww = 1, wh = 1;
      SDL_GetWindowSize(window_, &ww, &wh);
      sx = static_cast<double>(d.windowWidth()) / std::max(1, ww);
      sy = static_cast<double>(d.windowHeight()) / std::max(1, wh);
    }
    return d.screenToContent(wx * sx, wy * sy);
  };
  switch (e.type) {
    case SDL_QUIT:
      closing_ = true;
      in.queueSystem(SystemEventType::ApplicationExit);
      break;
    case SDL_APP_LOWMEMORY: in.queueMemoryWarning(); break;
    case SDL_APP_WILLENTERBACKGROUND: in.queueSystem(SystemEventType::ApplicationSuspend); break;
    case SDL_APP_DIDENTERFOREGROUND: in.queueSystem(SystemEventType::ApplicationResume); break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        updateSize();
        recorder_->forget();
      } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED)
        recorder_->forget();  // the window shows what it showed before: draw it all again
      else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED)
        in.queueSystem(SystemEventType::ApplicationSuspend);
      else if (e.window.event == SDL_WINDOWEVENT_RESTORED)
        in.queueSystem(SystemEventType::ApplicationResume);
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (waiting_) break;
      if (e.button.button == SDL_BUTTON_LEFT && !mouseDown_) {
        mouseDown_ = true;
        const Point p = toContent(e.button.x, e.button.y);
        in.queueTouch(TouchPhase::Began, 0, p.x, p.y);
      }
      break;
    case SDL_MOUSEMOTION:
      if (mouseDown_) {
        const Point p = toContent(e.motion.x, e.motion.y);
        in.queueTouch(TouchPhase::Moved, 0, p.x, p.y);
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
        mouseDown_ = false;
        const Point p = toContent(e.button.x, e.button.y);
        in.queueTouch(TouchPhase::Ended, 0, p.x, p.y);
      }
      break;
    case SDL_MOUSEWHEEL: {
      if (waiting_) break;
      // A wheel turn of its own at the pointer, never a touch: what it does is up to the scene.
      const Point p = toContent(e.wheel.mouseX, e.wheel.mouseY);
      const double notches =
          e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY;
      if (notches != 0) in.queueWheel(p.x, p.y, notches);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const long long finger = static_cast<long long>(e.tfinger.fingerId);
      if (waiting_ && e.type == SDL_FINGERDOWN) droppedFingers_.insert(finger);
      if (droppedFingers_.count(finger)) {
        if (e.type == SDL_FINGERUP) droppedFingers_.erase(finger);
        break;
      }
      const Point p = d.screenToContent(e.tfinger.x * d.windowWidth(), e.tfinger.y * d.windowHeight());
      const int id = kFingerBase + static_cast<int>(e.tfinger.fingerId & 0xffff);
      const TouchPhase ph = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                            : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                     : TouchPhase::Moved;
      in.queueTouch(ph, id, p.x, p.y);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat || waiting_) break;
      const SDL_Scancode sc = e.key.keysym.scancode;
      std::string name;
      if (sc == SDL_SCANCODE_ESCAPE || sc == SDL_SCANCODE_AC_BACK)
        name = "back";
      else if (sc == SDL_SCANCODE_F1 || sc == SDL_SCANCODE_MENU || sc == SDL_SCANCODE_APPLICATION)
        name = "menu";
      else {
        name = SDL_GetKeyName(e.key.keysym.sym);
        for (auto& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      }
      in.queueKey(name, e.type == SDL_KEYDOWN ? KeyPhase::Down : KeyPhase::Up);
      break;
    }
    default: break;
  }
}

void SdlPlatform::pumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e);
}

bool SdlPlatform::keepAlive() {
  waiting_ = true;
  pumpEvents();
  waiting_ = false;
  const unsigned long long now = SDL_GetTicks64();
  if ((!opts_.headless || opts_.drawEveryTick) &&
      now - lastAliveDraw_ >= static_cast<unsigned long long>(kTickMs)) {
    lastAliveDraw_ = now;
    updateFrame();
  }
  return !closing_;
}

void SdlPlatform::draw(std::vector<PixelRect> areas) {
  const PixelRect screen{0, 0, renderer_->screenWidth(), renderer_->screenHeight()};
  renderer_->newFrame();
  // A renderer that draws into a frame of its own keeps it from one frame to the next: only
  // the parts that differ need drawing, each cleared and drawn again within its own bounds.
  // Others (a graphics card's) draw it all again. The bands beside the game's screen show the
  // backdrop only; what the game draws stays on its screen.
  if ((areas.size() == 1 && areas[0] == screen) || !renderer_->keepsFrame()) {
    const Color band = Display::kBandColor;
    SDL_SetRenderDrawColor(sdlRenderer_, static_cast<Uint8>(std::lround(band.r * 255)),
                           static_cast<Uint8>(std::lround(band.g * 255)),
                           static_cast<Uint8>(std::lround(band.b * 255)), 255);
    SDL_RenderClear(sdlRenderer_);
    const PixelRect seen = renderer_->visibleArea();
    const SDL_Rect r{seen.x0, seen.y0, seen.width(), seen.height()};
    SDL_SetRenderDrawColor(sdlRenderer_, 0, 0, 0, 255);
    SDL_RenderFillRect(sdlRenderer_, &r);
    renderer_->setClip(&seen);
    recorder_->replay(seen);
    renderer_->setClip(nullptr);
    areas = {screen};
  } else {
    SDL_SetRenderDrawColor(sdlRenderer_, 0, 0, 0, 255);
    for (const PixelRect& a : areas) {
      renderer_->setClip(&a);
      const SDL_Rect r{a.x0, a.y0, a.width(), a.height()};
      SDL_SetRenderDrawBlendMode(sdlRenderer_, SDL_BLENDMODE_NONE);
      SDL_RenderFillRect(sdlRenderer_, &r);
      SDL_SetRenderDrawBlendMode(sdlRenderer_, SDL_BLENDMODE_BLEND);
      recorder_->replay(a);
    }
    renderer_->setClip(nullptr);
  }
  recorder_->commit();
  lastDrawn_ = areas;
  ++framesDrawn_;
  if (window_) SDL_RenderPresent(sdlRenderer_);
}

void SdlPlatform::renderFrame() {
  recorder_->begin();
  engine_.render(*recorder_);
  draw({PixelRect{0, 0, renderer_->screenWidth(), renderer_->screenHeight()}});
}

bool SdlPlatform::updateFrame() {
  recorder_->begin();
  engine_.render(*recorder_);
  const std::vector<PixelRect> areas = recorder_->damage();
  if (areas.empty()) {
    recorder_->commit();
    lastDrawn_.clear();
    return false;
  }
  draw(areas);
  return true;
}

bool SdlPlatform::screenshot(const std::string& path) {
  const Display& d = engine_.display();
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormat(0, d.windowWidth(), d.windowHeight(), 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return false;
  bool ok = SDL_RenderReadPixels(sdlRenderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0 &&
            IMG_SavePNG(s, path.c_str()) == 0;
  if (!ok) std::fprintf(stderr, "Cannot write the screenshot %s: %s\n", path.c_str(), SDL_GetError());
  SDL_FreeSurface(s);
  return ok;
}

void SdlPlatform::warmImages() {
  // A window keeps its ticks smooth: a few images a tick, at least one. Headless runs are not
  // paced and load all at once.
  const Uint64 start = SDL_GetPerformanceCounter();
  const double budget = opts_.headless ? 1e9 : kWarmMsPerTick * SDL_GetPerformanceFrequency() / 1000.0;
  Display& d = engine_.display();
  if (d.waitingToWarm() == 0) {
    warmingBatch_ = false;
    return;
  }
  if (!warmingBatch_) renderer_->beginAhead();
  warmingBatch_ = true;
  while (d.waitingToWarm() > 0) {
    if (auto path = d.nextToWarm()) renderer_->loadAhead(*path);
    if (static_cast<double>(SDL_GetPerformanceCounter() - start) >= budget) break;
  }
#ifdef __GLIBC__
  // The images let go for these leave holes in the heap: give them back to the system.
  if (d.waitingToWarm() == 0) malloc_trim(0);
#endif
  warmMs_ +=
      static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000.0 / SDL_GetPerformanceFrequency();
}

void SdlPlatform::warmDrawing() {
  // Once its images are loaded, a scene built behind the loading card is drawn ahead, from the
  // tick after the one that built it, until all the copies it is drawn from are made: a
  // window's screen of them a tick (about what its first frame would spend drawing them
  // itself), all at once headless.
  Display& d = engine_.display();
  const std::shared_ptr<Group> scene = d.waitingToWarm() == 0 ? d.drawingToWarm() : nullptr;
  if (!scene || scene == warmedDrawing_.lock()) return;
  const Uint64 start = SDL_GetPerformanceCounter();
  const long long budget = opts_.headless
                               ? std::numeric_limits<long long>::max()
                               : static_cast<long long>(renderer_->screenWidth()) * renderer_->screenHeight();
  const Affine world = d.contentToScreen() * scene->contentTransform();
  if (renderer_->warmCopies(scene.get(), budget, [&](Renderer& r) { scene->draw(r, world, 1); }))
    warmedDrawing_ = scene;
  warmMs_ +=
      static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000.0 / SDL_GetPerformanceFrequency();
}

void SdlPlatform::step() {
  script_.feed(engine_.frame() + 1, engine_.input());
  pumpEvents();
  warmDrawing();
  engine_.tick();
  warmImages();
  if (opts_.headless && opts_.drawEveryTick) updateFrame();
}

int SdlPlatform::run() {
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  const Uint64 start = SDL_GetPerformanceCounter();
  double due = 0;  // wall-clock ms at which the next tick is due
  int ticks = 0;
  while (!engine_.quitRequested()) {
    if (opts_.frames >= 0 && ticks >= opts_.frames) break;
    if (opts_.headless) {
      step();
      ++ticks;
      if (closing_) break;
      continue;
    }
    const double nowMs = (SDL_GetPerformanceCounter() - start) * 1000.0 / freq;
    if (nowMs + 1 < due) {
      SDL_Delay(static_cast<Uint32>(std::max(1.0, due - nowMs - 1)));
      continue;
    }
    // Catch up at most a few ticks after a stall rather than fast-forwarding.
    int n = 0;
    while (due <= nowMs && n < 4) {
      step();
      ++ticks;
      ++n;
      due += kTickMs;
      if (closing_ || engine_.quitRequested() || (opts_.frames >= 0 && ticks >= opts_.frames)) break;
    }
    if (due < nowMs) due = nowMs;
    updateFrame();
    if (closing_) break;
  }
  if (opts_.hold && !opts_.headless && !closing_ && !engine_.quitRequested()) {
    // The moment is kept on show, drawn again whenever the window needs it, and nothing ticks.
    std::printf("holding at tick %d\n", ticks);
    std::fflush(stdout);
    while (!closing_) {
      pumpEvents();
      updateFrame();
      SDL_Delay(20);
    }
  }
  if (!opts_.screenshot.empty()) {
    renderFrame();
    if (!screenshot(opts_.screenshot)) return 1;
  }
  return engine_.exitStatus();
}

}  // namespace engine
