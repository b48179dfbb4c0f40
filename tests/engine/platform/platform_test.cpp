#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/platform/Options.hpp"
#include "engine/platform/Script.hpp"
#include "engine/platform/SdlRenderer.hpp"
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

  // The most ticks there are, and a script that is no plain file.
  o = parseLaunchOptions({"--frames", "2147483647", "--script", "/dev/null", "--screenshot", "last.png"},
                         err);
  ASSERT_TRUE(o) << err;
  EXPECT_EQ(o->frames, 2147483647);
  EXPECT_EQ(o->screenshot, "last.png");  // in the working folder
  EXPECT_FALSE(o->hold);
  o = parseLaunchOptions({"--frames", "30", "--hold"}, err);
  ASSERT_TRUE(o) << err;
  EXPECT_TRUE(o->hold);

  const std::vector<std::vector<std::string>> bad = {
      {"--window", "640"},
      {"--window", "0x10"},
      {"--frames", "-3"},
      {"--frames"},
      {"--frames", "2147483648"},  // past an int: it would never end
      {"--frames", "4294967306"},  // it would wrap to 10
      {"--platform", "palm"},
      {"--seed", "x"},
      {"--bogus"},
      {"--documents", ""},  // it would be the user's data folder
      {"--resources", ""},
      {"--screenshot", ""},
      {"--script", ""},
      {"--script", TUMBIX_ASSETS_DIR},  // a folder: no input at all
      {"--script", "/no/such/script.txt"},
      {"--screenshot", "/no/such/folder/last.png"},  // refused before the run, not after it
      {"--hold"},  // a moment to hold needs its ticks, and a window to show it in
      {"--hold", "--frames", "30", "--headless"},
  };
  for (const auto& args : bad) {
    err.clear();
    EXPECT_FALSE(parseLaunchOptions(args, err)) << args[0] << " " << (args.size() > 1 ? args[1] : "");
    EXPECT_FALSE(err.empty());
    EXPECT_EQ(err.find('\n'), std::string::npos) << err;
  }
}

TEST(LaunchOptions, TheUserDataFolderFollowsTheBaseDirectoryRules) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  const char* oldHome = std::getenv("HOME");
  // Copied before the first setenv, which may overwrite what getenv pointed to. Afterwards the old
  // pointers are only tested for null, to tell an unset variable from an empty one.
  const std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
  struct Case {
    const char* xdg;  // null: unset
    const char* home;
    const char* folder;
  } cases[] = {
      {"/data", "/home/cat", "/data/tumbix/"},
      {"", "/home/cat", "/home/cat/.local/share/tumbix/"},  // empty: not the root of the file system
      {"relative/share", "/home/cat", "/home/cat/.local/share/tumbix/"},
      {nullptr, "/home/cat", "/home/cat/.local/share/tumbix/"},
  };
  for (const auto& c : cases) {
    if (c.xdg)
      setenv("XDG_DATA_HOME", c.xdg, 1);
    else
      unsetenv("XDG_DATA_HOME");
    setenv("HOME", c.home, 1);
    EXPECT_EQ(userDataFolder("tumbix"), c.folder) << (c.xdg ? c.xdg : "unset");
  }
  // No HOME: the home folder of the password database, never a relative or root folder.
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", "", 1);
  const std::string fallback = userDataFolder("tumbix");
  // The password entry depends on the machine, so no folder at all is accepted as well as an
  // absolute one. "/tumbix/" is what joining an empty home straight to the name would give.
  EXPECT_TRUE(fallback.empty() || (fallback[0] == '/' && fallback != "/tumbix/")) << fallback;
  // The checks above are EXPECT and not ASSERT, so a failed one still reaches this restore and
  // later tests in the process find their environment unchanged.
  if (oldXdg)
    setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
  if (oldHome)
    setenv("HOME", savedHome.c_str(), 1);
  else
    unsetenv("HOME");
}

// The font renderer would draw a cut-off font's glyphs blank: its texts are drawn with another
// font of the game instead, and the console says so once.
TEST(Fonts, ACutOffFontIsSaidOnceAndAnotherFontOfTheGameDrawsItsTexts) {
  testing_support::TempDir dir;
  const std::string whole = std::string(TUMBIX_ASSETS_DIR) + "/fonts/LiberationSans-Regular.ttf";
  std::ifstream in(whole, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 1000u);
  std::ofstream(dir.file("cut.ttf"), std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  std::ofstream(dir.file("whole.ttf"), std::ios::binary) << bytes;
  setFontFile("Cut Face", "cut.ttf");
  setFontFile("Whole Face", "whole.ttf");
  FontCache fonts(dir.path);
  testing::internal::CaptureStderr();
  EXPECT_NE(fonts.get("Cut Face", 20), nullptr);
  EXPECT_EQ(fonts.get("Cut Face", 40), fonts.get("Whole Face", 40));
  double w = 0, h = 0;
  ASSERT_TRUE(fonts.measure("Cut Face", 20, "Tumbix", w, h));
  EXPECT_GT(w, 20);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find("cut.ttf"), std::string::npos) << said;
  EXPECT_NE(said.find("drawn with Whole Face"), std::string::npos) << said;

  // With no whole font to stand in, the texts are not drawn (and nothing else breaks).
  setFontFile("Whole Face", "cut.ttf");
  FontCache none(dir.path);
  testing::internal::CaptureStderr();
  EXPECT_EQ(none.get("Cut Face", 20), nullptr);
  testing::internal::GetCapturedStderr();
}

TEST(InputScript, DeliversEachEventInItsTick) {
  InputScript s;
  std::string err;
  ASSERT_TRUE(
      s.parse("# aim and fling\n2 touch began 0 160 273\n3 touch moved 0 150 300\n"
              "3 touch ended 0 150 300\n4 wheel 100 200 -1\n5 key back up\n",
              err))
      << err;
  Engine e;
  std::vector<std::string> log;
  auto r = e.display().newRect(nullptr, 0, 0, 320, 480);
  r->onTouch = [&](TouchEvent& ev) {
    log.push_back(std::to_string(e.frame()) + " " + toString(ev.phase));
    return true;
  };
  e.input().addWheelListener([&](const WheelEvent& w) {
    log.push_back(std::to_string(e.frame()) + " wheel " + std::to_string(static_cast<int>(w.notches)));
    return true;
  });
  e.input().addKeyListener([&](const KeyEvent& k) {
    log.push_back(std::to_string(e.frame()) + " " + k.name);
    return true;
  });
  for (int t = 1; t <= 6; ++t) {
    s.feed(e.frame() + 1, e.input());
    e.tick();
  }
  EXPECT_EQ(log, (std::vector<std::string>{"2 began", "3 moved", "3 ended", "4 wheel -1", "5 back"}));

  for (const char* badText :
       {"x touch began 0 1 1\n", "3 touch wobble 0 1 1\n", "3 key back sideways\n", "0 touch began 0 1 1\n",
        "4 touch began 0\n", "4 wheel 10 10\n", "2 touch began 0 160 273 twice\n", "4 wheel 10 10 1 1\n",
        "5 key back up now\n", "2 touch began 0 160 273.5.5\n"}) {
    InputScript b;
    EXPECT_FALSE(b.parse(badText, err)) << badText;
    EXPECT_NE(err.find("line 1"), std::string::npos);
  }
  // A comment may follow an event.
  InputScript commented;
  EXPECT_TRUE(commented.parse("2 touch began 0 160 273 # the cat\n", err)) << err;

  // A script holds a bounded amount: a device that never ends is refused, not read until memory
  // runs out.
  InputScript endless;
  EXPECT_FALSE(endless.load("/dev/zero", err));
  EXPECT_NE(err.find("MiB"), std::string::npos) << err;
}

// SDL events go through the letterbox: the mouse is touch 0; the wheel is a turn at the pointer
// of its own and no touch at all.
TEST(SdlEvents, MouseBecomesTouchesAndTheWheelATurnInContentCoordinates) {
  // The window is twice the 320 x 480 content each way, so pixel 320, 480 becomes 160, 240.
  Headless h(640, 960);
  std::vector<TouchEvent> got;
  h.eng.input().addTouchListener([&](TouchEvent& ev) {
    got.push_back(ev);
    return true;
  });
  std::vector<WheelEvent> turns;
  h.eng.input().addWheelListener([&](const WheelEvent& ev) {
    turns.push_back(ev);
    return true;
  });
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = 320;
  down.button.y = 480;
  SDL_PushEvent(&down);
  // A copy of the press, so button and y stay the same. The release at pixel 100 gives x 50, while
  // xStart keeps the 160 of the press.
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
  auto wheel = [](float notches, Uint32 direction) {
    SDL_Event w{};
    w.type = SDL_MOUSEWHEEL;
    // The cast turns -0.5 into 0, so the half notch expected below can only come from preciseY.
    w.wheel.y = static_cast<Sint32>(notches);
    w.wheel.preciseY = notches;
    w.wheel.direction = direction;
    w.wheel.mouseX = 200;
    w.wheel.mouseY = 100;
    SDL_PushEvent(&w);
  };
  wheel(1, SDL_MOUSEWHEEL_NORMAL);
  wheel(-0.5f, SDL_MOUSEWHEEL_NORMAL);
  wheel(2, SDL_MOUSEWHEEL_FLIPPED);  // a "natural" scroll turned the other way
  h.ticks(1);
  EXPECT_TRUE(got.empty());
  ASSERT_EQ(turns.size(), 3u);
  EXPECT_DOUBLE_EQ(turns[0].x, 100);
  EXPECT_DOUBLE_EQ(turns[0].y, 50);
  EXPECT_DOUBLE_EQ(turns[0].notches, 1);
  EXPECT_DOUBLE_EQ(turns[1].notches, -0.5);
  EXPECT_DOUBLE_EQ(turns[2].notches, -2);
}

}  // namespace
