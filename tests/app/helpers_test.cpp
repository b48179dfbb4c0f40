// The shared helpers: the point-in-box test, rounding, the scaled text, the stashes, the sets
// and the module registry.

#include <gtest/gtest.h>

#include "app/globals.hpp"
#include "support/Headless.hpp"

using testing_support::Headless;

TEST(PtInside, UsesTheUnscaledBoxWithItsEdges) {
  Headless h;
  auto button = h.eng.display().newRect(nullptr, 0, 0, 56, 57);
  button->setPosition(100, 100);
  struct Case {
    double x, y;
    bool inside;
  } cases[] = {
      {72, 71.5, true},     // top-left corner
      {128, 128.5, true},   // bottom-right corner
      {100, 100, true},     //
      {71.9, 100, false},   // just left
      {128.1, 100, false},  // just right
      {100, 71.4, false},   // just above
      {100, 128.6, false},  // just below
  };
  for (double scale : {1.0, 0.95}) {
    button->setScale(scale);  // a pressed button still tests against its full size
    for (const auto& c : cases) EXPECT_EQ(app::ptInside(*button, c.x, c.y), c.inside) << c.x << "," << c.y;
  }
}

TEST(Round, HalfUpToDecimals) {
  struct Case {
    double x;
    int decimals;
    double expected;
  } cases[] = {{12.125, 2, 12.13},     {2.5, 0, 3},          {-1.5, 0, -1},
               {-2.5, 0, -2},          {2.4999, 0, 2},       {7, 0, 7},
               {1234.5678, 1, 1234.6}, {0.333333, 3, 0.333}, {15, -1, 20}};
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(app::round(c.x, c.decimals), c.expected) << c.x << " " << c.decimals;
  EXPECT_DOUBLE_EQ(app::round(2.5), 3);  // no decimals by default
}

TEST(NewScaledText, ShowsAtItsSizeOnEveryScreen) {
  struct Case {
    int w, h;
    double drawnSize, scale;
  } cases[] = {
      {320, 480, 25, 1},    // content scale 1
      {640, 960, 50, 0.5},  // twice the content resolution: drawn large, shown at half scale
      {160, 240, 25, 1},    // a screen smaller than the content area: shown at its size, not larger
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    Headless h(c.w, c.h);
    auto t = app::newScaledText("", 0, 0, "Helvetica", 25);
    EXPECT_EQ(t->text(), "");
    EXPECT_EQ(t->font(), "Helvetica");
    EXPECT_DOUBLE_EQ(t->size(), c.drawnSize);
    EXPECT_DOUBLE_EQ(t->xScale(), c.scale);
    EXPECT_DOUBLE_EQ(t->yScale(), c.scale);
  }
  Headless h;
  auto t = app::newScaledText();
  EXPECT_EQ(t->font(), "Helvetica");
  EXPECT_DOUBLE_EQ(t->size(), 16);
  EXPECT_EQ(t->parent(), &h.eng.stage());
  auto placed = app::newScaledText("Score", 12, 34, "Alfredo Heavy", 20);
  EXPECT_EQ(placed->x(), 12);
  EXPECT_EQ(placed->y(), 34);
}

class Stashes : public ::testing::Test {
 protected:
  void SetUp() override { app::resetGlobals(); }
  void TearDown() override { app::resetGlobals(); }
  Headless h;
};

TEST_F(Stashes, CancellingStopsOnlyTheHandleFiledLast) {
  std::vector<int> fired;
  app::newTimer(100, [&](const engine::TimerEvent&) { fired.push_back(1); });
  app::newTimer(100, [&](const engine::TimerEvent&) { fired.push_back(2); });
  app::cancelAllTimers();
  app::cancelAllTimers();  // again: nothing more happens, and the handle stays filed
  EXPECT_TRUE(app::globals().timerStash.newTimer);
  h.eng.runTicks(5);
  EXPECT_EQ(fired, std::vector<int>{1});
}

TEST_F(Stashes, ASceneStashIsCancelledApartFromTheGlobalOne) {
  std::vector<std::string> fired;
  app::TimerStash sceneTimerStash;
  app::newTimer(100, [&](const engine::TimerEvent&) { fired.push_back("global"); });
  app::newTimer(sceneTimerStash, 100, [&](const engine::TimerEvent&) { fired.push_back("scene"); });
  app::cancelAllTimers(sceneTimerStash);
  h.eng.runTicks(5);
  EXPECT_EQ(fired, std::vector<std::string>{"global"});
}

TEST_F(Stashes, TweensFollowTheSameFiling) {
  auto a = h.eng.display().newRect(nullptr, 0, 0, 10, 10);
  auto b = h.eng.display().newRect(nullptr, 0, 0, 10, 10);
  app::newTransition(a, {.time = 100, .x = 50});
  app::newTransition(b, {.time = 100, .x = 50});
  app::cancelAllTransitions();
  h.eng.runTicks(6);
  EXPECT_EQ(a->x(), 50);  // filed first: runs to its end
  EXPECT_LT(b->x(), 50);  // filed last: stopped where it was
  // Cancelling a finished handle is harmless.
  app::newTransition(a, {.time = 10, .x = 0});
  h.eng.runTicks(2);
  app::cancelAllTransitions();
  EXPECT_EQ(a->x(), 0);
}

TEST(Sets, AddRemoveContains) {
  app::KeySet set;
  EXPECT_FALSE(app::setContains(set, "1000101"));
  app::addToSet(set, "1000101");
  app::addToSet(set, "1000101");
  EXPECT_TRUE(app::setContains(set, "1000101"));
  EXPECT_EQ(set.size(), 1u);
  app::removeFromSet(set, "1000101");
  EXPECT_FALSE(app::setContains(set, "1000101"));
}

namespace {
struct CountingModule {
  static inline int loads = 0, unloads = 0;
  CountingModule() { ++loads; }
  ~CountingModule() { ++unloads; }
  int state = 0;
};
}  // namespace

namespace {
// A module that can only be made from what its loader hands it.
struct KitLikeModule {
  explicit KitLikeModule(int seed) : seed(seed) { ++loads; }
  static inline int loads = 0;
  int seed;
};
}  // namespace

TEST(Modules, AModuleWithoutADefaultConstructorIsMadeByItsFactory) {
  app::modules().clear();
  KitLikeModule::loads = 0;
  auto make = [] { return std::make_shared<KitLikeModule>(7); };
  EXPECT_EQ(app::modules().require<KitLikeModule>("loadLevels", make).seed, 7);
  // Loaded once: a second require finds it and does not call the factory.
  EXPECT_EQ(app::modules()
                .require<KitLikeModule>("loadLevels", [] { return std::make_shared<KitLikeModule>(9); })
                .seed,
            7);
  EXPECT_EQ(KitLikeModule::loads, 1);
  app::unrequire("loadLevels");
  EXPECT_EQ(app::modules()
                .require<KitLikeModule>("loadLevels", [] { return std::make_shared<KitLikeModule>(9); })
                .seed,
            9);
  // A factory that makes nothing is a fault of the caller, not a null module.
  EXPECT_THROW(
      app::modules().require<KitLikeModule>("other", [] { return std::shared_ptr<KitLikeModule>(); }),
      std::logic_error);
  EXPECT_FALSE(app::modules().isLoaded("other"));
  app::modules().clear();
}

TEST(Modules, UnrequireMakesTheNextLoadRunAfresh) {
  app::modules().clear();
  CountingModule::loads = CountingModule::unloads = 0;
  app::modules().require<CountingModule>("cat").state = 5;
  EXPECT_EQ(app::modules().require<CountingModule>("cat").state, 5);  // loaded once
  EXPECT_EQ(CountingModule::loads, 1);
  EXPECT_TRUE(app::unrequire("cat"));
  EXPECT_EQ(CountingModule::unloads, 1);
  EXPECT_EQ(app::modules().loaded<CountingModule>("cat"), nullptr);
  EXPECT_EQ(app::modules().require<CountingModule>("cat").state, 0);
  EXPECT_EQ(CountingModule::loads, 2);
  EXPECT_TRUE(app::unrequire("never loaded"));
  app::modules().clear();
}
