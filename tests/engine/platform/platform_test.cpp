#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/Options.hpp"
#include "engine/platform/Script.hpp"
#include "support/Headless.hpp"

using namespace engine;
using testing_support::Headless;

namespace {

TEST(LaunchOptions, GoodAndBadArguments) {
  std::string err;
  auto o = parseLaunchOptions({"--window", "640x960", "--headless", "--frames", "90", "--platform", "android",
                               "--simulator", "--seed", "7", "--documents", "/tmp/d"},
                              err);
  ASSERT_TRUE(o) << err;
  EXPECT_EQ(o->windowWidth, 640);
  EXPECT_EQ(o->windowHeight, 960);
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->frames, 90);
  EXPECT_EQ(o->platform, "android");
  EXPECT_TRUE(o->simulator);
  EXPECT_EQ(*o->seed, 7u);
  EXPECT_EQ(o->documents, "/tmp/d");

  const std::vector<std::vector<std::string>> bad = {
      {"--window", "640"},    {"--window", "0x10"}, {"--frames", "-3"}, {"--frames"},
      {"--platform", "palm"}, {"--seed", "x"},      {"--bogus"},
  };
  for (const auto& args : bad) {
    err.clear();
    EXPECT_FALSE(parseLaunchOptions(args, err)) << args[0];
    EXPECT_FALSE(err.empty());
  }
}

TEST(InputScript, DeliversEachEventInItsTick) {
  InputScript s;
  std::string err;
  ASSERT_TRUE(
      s.parse("# aim and fling\n2 touch began 0 160 273\n3 touch moved 0 150 300\n"
              "3 touch ended 0 150 300\n5 key back up\n",
              err))
      << err;
  Engine e;
  std::vector<std::string> log;
  auto r = e.display().newRect(nullptr, 0, 0, 320, 480);
  r->onTouch = [&](TouchEvent& ev) {
    log.push_back(std::to_string(e.frame()) + " " + toString(ev.phase));
    return true;
  };
  e.input().addKeyListener([&](const KeyEvent& k) {
    log.push_back(std::to_string(e.frame()) + " " + k.name);
    return true;
  });
  for (int t = 1; t <= 6; ++t) {
    s.feed(e.frame() + 1, e.input());
    e.tick();
  }
  EXPECT_EQ(log, (std::vector<std::string>{"2 began", "3 moved", "3 ended", "5 back"}));

  for (const char* badText : {"x touch began 0 1 1\n", "3 touch wobble 0 1 1\n", "3 key back sideways\n",
                              "0 touch began 0 1 1\n", "4 touch began 0\n"}) {
    InputScript b;
    EXPECT_FALSE(b.parse(badText, err)) << badText;
    EXPECT_NE(err.find("line 1"), std::string::npos);
  }
}

// SDL events go through the letterbox: the mouse is touch 0; the wheel pinches about the pointer.
TEST(SdlEvents, MouseAndWheelBecomeTouchesInContentCoordinates) {
  Headless h(640, 960);
  std::vector<TouchEvent> got;
  h.eng.input().addTouchListener([&](TouchEvent& ev) {
    got.push_back(ev);
    return true;
  });
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = 320;
  down.button.y = 480;
  SDL_PushEvent(&down);
  SDL_Event up = down;
  up.type = SDL_MOUSEBUTTONUP;
  up.button.x = 100;
  SDL_PushEvent(&up);
  h.ticks(1);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].id, 0);
  EXPECT_DOUBLE_EQ(got[0].x, 160);
  EXPECT_DOUBLE_EQ(got[0].y, 240);
  EXPECT_EQ(got[1].phase, TouchPhase::Ended);
  EXPECT_DOUBLE_EQ(got[1].x, 50);
  EXPECT_DOUBLE_EQ(got[1].xStart, 160);

  got.clear();
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 1;
  SDL_PushEvent(&wheel);
  h.ticks(1);
  // Two touches begin, spread apart, and end: a pinch the game can zoom by.
  ASSERT_EQ(got.size(), 6u);
  EXPECT_NE(got[0].id, got[1].id);
  const double before = std::abs(got[1].x - got[0].x), after = std::abs(got[3].x - got[2].x);
  EXPECT_GT(after, before);
  EXPECT_DOUBLE_EQ((got[2].x + got[3].x) / 2, (got[0].x + got[1].x) / 2);
}

}  // namespace
