#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/sprite/Sprite.hpp"
#include "support/Headless.hpp"

using namespace engine;
using testing_support::TempDir;

namespace {

// Stands in for the SDL renderer: textures of set sizes, and every quad drawn.
struct FakeTexture : Texture {
  int w, h;
  FakeTexture(int w, int h) : w(w), h(h) {}
  int pixelWidth() const override { return w; }
  int pixelHeight() const override { return h; }
};

struct RecordingRenderer : Renderer {
  explicit RecordingRenderer(const Display& d) : display(d) {}
  const Display& display;
  std::map<std::string, std::pair<int, int>> sizes;
  struct Quad {
    std::string path;
    std::vector<Vertex> v;
  };
  std::vector<Quad> quads;
  std::map<const Texture*, std::string> names;
  std::vector<std::string> loaded;

  TexturePtr texture(const std::string& path) override {
    auto it = sizes.find(path);
    if (it == sizes.end()) return nullptr;
    loaded.push_back(path);
    auto t = std::make_shared<FakeTexture>(it->second.first, it->second.second);
    names[t.get()] = path;
    return t;
  }
  TexturePtr textTexture(const std::string&, double, const std::string&) override { return nullptr; }
  void drawTriangles(Texture* tex, const Vertex* v, int nv, const int*, int, BlendMode) override {
    quads.push_back({names[tex], std::vector<Vertex>(v, v + nv)});
  }
  int screenWidth() const override { return display.windowWidth(); }
  int screenHeight() const override { return display.windowHeight(); }
  double pixelScale() const override { return display.pixelScale(); }
};

// An engine on its own, with the sprite step driven by engine.tick().
struct SpriteTest : ::testing::Test {
  Engine eng;
  SpriteSetPtr set;

  SpriteTest() {
    auto sheet = SpriteSheet::create("Sprites/Test.png", 20, 10, 16);
    set = SpriteSet::create(sheet, 1, 16);
  }
  SpritePtr make() { return newSprite(nullptr, set); }
};

struct LoopCase {
  const char* what;
  int first, count;
  double ms;
  int loop;
  std::vector<int> shown;  // the frames as they follow each other
  int ends;                // End events
  double endAtMs;          // when the End comes (virtual ms after play), 0 for none
};

void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.what; }

class SequenceLoops : public SpriteTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(SequenceLoops, PlaysFramesInOrderAndEndsAsDeclared) {
  const LoopCase& c = GetParam();
  set->addSequence("s", c.first, c.count, c.ms, c.loop);
  auto s = make();
  std::vector<double> endTimes;
  s->onSprite = [&](const SpriteEvent& ev) {
    EXPECT_EQ(ev.phase, SpritePhase::End);
    EXPECT_EQ(ev.sequence, "s");
    EXPECT_EQ(ev.target, s.get());
    endTimes.push_back(eng.now());
    return true;
  };
  s->prepare("s");
  s->play();
  const double started = eng.now();
  std::vector<int> shown{s->frame()};
  for (int i = 0; i < 90; ++i) {  // three seconds
    eng.tick();
    if (s->frame() != shown.back()) shown.push_back(s->frame());
    EXPECT_EQ(s->currentFrame(), c.first + s->frame() - 1);
  }
  shown.resize(std::min(shown.size(), c.shown.size()));
  EXPECT_EQ(shown, c.shown);
  ASSERT_EQ(static_cast<int>(endTimes.size()), c.ends);
  if (c.ends) {
    // The End comes on the first tick at or after the last frame's full time.
    EXPECT_GE(endTimes[0] - started, c.endAtMs - 1e-6);
    EXPECT_LT(endTimes[0] - started, c.endAtMs + kTickMs);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->frame(), c.shown.back());
  } else {
    EXPECT_TRUE(s->isPlaying());
  }
}

INSTANTIATE_TEST_SUITE_P(Sprite, SequenceLoops,
                         ::testing::Values(
                             // The lamp: frames 1 and 2 three times over, then lit on frame 2.
                             LoopCase{"three passes", 1, 2, 160, 3, {1, 2, 1, 2, 1, 2}, 1, 480},
                             LoopCase{"one pass", 1, 3, 300, 1, {1, 2, 3}, 1, 300},
                             LoopCase{"one pass of one frame", 7, 1, 500, 1, {1}, 1, 500},
                             LoopCase{"endless", 1, 3, 300, 0, {1, 2, 3, 1, 2, 3, 1}, 0, 0},
                             // There and back once: no frame repeated at the turn, ends on the first.
                             LoopCase{"there and back once", 1, 3, 300, -1, {1, 2, 3, 2, 1}, 1, 500},
                             LoopCase{"there and back endlessly",
                                      6,
                                      5,
                                      500,
                                      -2,
                                      {1, 2, 3, 4, 5, 4, 3, 2, 1, 2, 3, 4, 5, 4, 3, 2, 1},
                                      0,
                                      0}),
                         [](const auto& info) {
                           std::string n = info.param.what;
                           for (char& ch : n)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

TEST_F(SpriteTest, UnpreparedShowsTheSetsFirstFrameStill) {
  set->addSequence("walk", 3, 4, 400, 0);
  auto s = make();
  eng.runTicks(30);
  EXPECT_EQ(s->sequence(), "");
  EXPECT_EQ(s->currentFrame(), 1);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->width(), 20);
  EXPECT_EQ(s->height(), 10);
  // Preparing shows the sequence's first frame without playing; an unknown name changes nothing.
  s->prepare("walk");
  s->prepare("nope");
  eng.runTicks(30);
  EXPECT_EQ(s->sequence(), "walk");
  EXPECT_EQ(s->currentFrame(), 3);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(SpriteTest, EndListenerCanChainTheNextSequence) {
  // An arc: on for one pass, off for one pass, and round again.
  set->addSequence("On", 1, 6, 200, 1);
  set->addSequence("Off", 7, 1, 100, 1);
  auto s = make();
  std::vector<std::string> ends;
  s->onSprite = [&](const SpriteEvent& ev) {
    ends.push_back(ev.sequence);
    s->prepare(ev.sequence == "On" ? "Off" : "On");
    s->play();
    return true;
  };
  s->prepare("On");
  s->play();
  eng.runTicks(7);  // 233 ms: "On" has ended, "Off" plays
  EXPECT_EQ(ends, (std::vector<std::string>{"On"}));
  EXPECT_EQ(s->sequence(), "Off");
  EXPECT_EQ(s->currentFrame(), 7);
  EXPECT_TRUE(s->isPlaying());
  eng.runTicks(20);  // 900 ms: three rounds of 300 ms
  EXPECT_EQ(ends, (std::vector<std::string>{"On", "Off", "On", "Off", "On", "Off"}));
  EXPECT_TRUE(s->isPlaying());
}

TEST_F(SpriteTest, PauseHoldsTheFrameAndPlayResumes) {
  set->addSequence("s", 1, 4, 400, 1);  // 100 ms a frame, ends at 400 ms of play
  auto s = make();
  int ends = 0;
  s->onSprite = [&](const SpriteEvent&) { return ++ends, true; };
  s->prepare("s");
  s->play();
  eng.runTicks(4);  // 133 ms
  EXPECT_EQ(s->frame(), 2);
  s->pause();
  EXPECT_FALSE(s->isPlaying());
  eng.runTicks(60);  // paused time does not count
  EXPECT_EQ(s->frame(), 2);
  EXPECT_EQ(ends, 0);
  s->play();
  eng.runTicks(7);  // 133 + 233 ms of play
  EXPECT_EQ(s->frame(), 4);
  EXPECT_EQ(ends, 0);
  eng.runTicks(1);  // 400 ms of play
  EXPECT_EQ(ends, 1);
  // Playing an ended sequence starts it over.
  s->play();
  EXPECT_EQ(s->frame(), 1);
  eng.runTicks(12);
  EXPECT_EQ(ends, 2);
}

TEST_F(SpriteTest, ReleasingASheetRemovesItsLiveSprites) {
  set->addSequence("s", 1, 2, 200, 0);
  auto other = SpriteSet::create(SpriteSheet::create("Sprites/Other.png", 8, 8, 1));
  auto g = eng.display().newGroup();
  auto a = newSprite(g.get(), set), b = newSprite(g.get(), set), keep = newSprite(g.get(), other);
  a->prepare("s");
  a->play();
  EXPECT_EQ(set->sheet()->liveSprites(), 2);

  RecordingRenderer r(eng.display());
  r.sizes["Sprites/Test.png"] = {80, 40};
  r.sizes["Sprites/Other.png"] = {8, 8};
  eng.render(r);
  EXPECT_EQ(r.quads.size(), 3u);

  set->sheet()->release();
  EXPECT_TRUE(a->isRemoved());
  EXPECT_TRUE(b->isRemoved());
  EXPECT_FALSE(keep->isRemoved());
  EXPECT_EQ(g->numChildren(), 1u);
  EXPECT_EQ(set->sheet()->liveSprites(), 0);
  set->sheet()->release();  // a second release is harmless

  // Nothing of the sheet is drawn again, even by a sprite still held, or made after the release.
  auto late = newSprite(g.get(), set);
  EXPECT_TRUE(late->isRemoved());
  r.quads.clear();
  eng.render(r);
  a->draw(r, Affine{}, 1);
  eng.runTicks(10);
  ASSERT_EQ(r.quads.size(), 1u);
  EXPECT_EQ(r.quads[0].path, "Sprites/Other.png");
}

// The frame rectangle of sprite frame `n` as drawn: texture fractions and width in pixels.
struct Drawn {
  double u0, v0, u1, v1, widthPx;
  std::string path;
};
Drawn drawFrame(Engine& eng, RecordingRenderer& r, SpriteSetPtr set, const std::string& seq) {
  auto s = newSprite(nullptr, set);
  s->setPosition(100, 100);
  s->prepare(seq);
  r.quads.clear();
  eng.render(r);
  s->removeSelf();
  if (r.quads.size() != 1) return {-1, -1, -1, -1, -1, ""};
  const auto& v = r.quads[0].v;
  return {v[0].u, v[0].v, v[2].u, v[2].v, double(v[1].x - v[0].x), r.quads[0].path};
}

TEST(SpriteSheetGrid, FramesRunAcrossThenDownOnEveryDensity) {
  TempDir dir;
  for (const char* f : {"Grid.png", "Grid_2x.png", "Big_2x.png"}) std::ofstream(dir.file(f)) << "png";
  EngineConfig cfg;
  cfg.resourcesDir = dir.path;
  Engine eng(cfg);
  RecordingRenderer r(eng.display());
  r.sizes["Grid.png"] = {60, 20};      // three columns, two rows of 20 x 10
  r.sizes["Grid_2x.png"] = {120, 40};  // the same frames at twice the pixels
  r.sizes["Big_2x.png"] = {120, 40};   // named by the game with its own frame size

  for (int screen : {1, 2}) {
    SCOPED_TRACE(screen);
    eng.display().setWindowSize(320 * screen, 480 * screen);
    auto set = SpriteSet::create(SpriteSheet::create("Grid.png", 20, 10, 6), 2, 5);  // frames 2..6
    EXPECT_EQ(set->sheet()->path(), screen == 1 ? "Grid.png" : "Grid_2x.png");
    set->addSequence("a", 1, 1, 100, 0);  // sheet frame 2
    set->addSequence("b", 4, 1, 100, 0);  // sheet frame 5: second row, middle
    const Drawn a = drawFrame(eng, r, set, "a"), b = drawFrame(eng, r, set, "b");
    EXPECT_EQ(a.path, set->sheet()->path());
    EXPECT_NEAR(a.u0, 1.0 / 3, 1e-6);
    EXPECT_NEAR(a.u1, 2.0 / 3, 1e-6);
    EXPECT_NEAR(a.v0, 0, 1e-6);
    EXPECT_NEAR(a.v1, 0.5, 1e-6);
    EXPECT_NEAR(b.u0, 1.0 / 3, 1e-6);
    EXPECT_NEAR(b.v0, 0.5, 1e-6);
    EXPECT_NEAR(b.v1, 1, 1e-6);
    // Shown at the frame's content size on every screen.
    EXPECT_NEAR(a.widthPx, 20 * screen, 1e-4);

    auto big = SpriteSet::create(SpriteSheet::create("Big_2x.png", 40, 20), 1, 3);
    big->addSequence("c", 3, 1, 100, 0);
    const Drawn c = drawFrame(eng, r, big, "c");
    EXPECT_NEAR(c.u0, 2.0 / 3, 1e-6);
    EXPECT_NEAR(c.v1, 0.5, 1e-6);
    EXPECT_NEAR(c.widthPx, 40 * screen, 1e-4);
  }

  // A still frame of a sheet, and a frame beyond the sheet draws nothing.
  eng.display().setWindowSize(320, 480);
  auto sheet = SpriteSheet::create("Grid.png", 20, 10, 6);
  auto still = newSheetFrame(nullptr, sheet, 4);
  auto beyond = newSheetFrame(nullptr, sheet, 7);
  still->setPosition(50, 50);
  beyond->setPosition(150, 50);
  r.quads.clear();
  eng.render(r);
  ASSERT_EQ(r.quads.size(), 1u);
  EXPECT_NEAR(r.quads[0].v[0].u, 0, 1e-6);
  EXPECT_NEAR(r.quads[0].v[0].v, 0.5, 1e-6);
  EXPECT_FALSE(still->isPlaying());
}

TEST(SpriteClock, EachEngineAnimatesItsOwnSprites) {
  // Sprites of an earlier engine are left behind with it; the next engine animates its own.
  for (int round = 0; round < 2; ++round) {
    Engine eng;
    auto set = SpriteSet::create(SpriteSheet::create("S.png", 4, 4, 2));
    set->addSequence("s", 1, 2, 200, 0);
    auto s = newSprite(nullptr, set);
    s->prepare("s");
    s->play();
    eng.runTicks(4);
    EXPECT_EQ(s->frame(), 2) << round;
  }
}

}  // namespace
