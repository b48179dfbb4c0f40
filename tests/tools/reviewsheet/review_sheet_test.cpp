// The review tool run as a reviewer runs it: every view of the levels asked for, at its size and
// showing what it names, and the sheets of the stages those levels belong to.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "support/Headless.hpp"

namespace fs = std::filesystem;

namespace {

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Image = std::unique_ptr<SDL_Surface, SurfaceFree>;

Image load(const fs::path& file) {
  Image raw(IMG_Load(file.string().c_str()));
  if (!raw) return nullptr;
  return Image(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

const uint8_t* at(const SDL_Surface* s, int x, int y) {
  return static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
}

// Share of the picture in one colour: the renderer's black clear colour (nothing drawn there) or
// the quiet colour of the bands beside a phone-shaped screen (the level cut short).
double share(const SDL_Surface* s, int r, int g, int b) {
  int n = 0;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x)
      if (const uint8_t* p = at(s, x, y); p[0] == r && p[1] == g && p[2] == b) ++n;
  return double(n) / (s->w * s->h);
}
double blackShare(const SDL_Surface* s) { return share(s, 0, 0, 0); }
double bandShare(const SDL_Surface* s) { return share(s, 22, 24, 31); }

// Mean difference of two pictures of one size, 0 to 255.
double difference(const SDL_Surface* a, const SDL_Surface* b) {
  double sum = 0;
  for (int y = 0; y < a->h; ++y)
    for (int x = 0; x < a->w; ++x)
      for (int c = 0; c < 3; ++c) sum += std::abs(int(at(a, x, y)[c]) - int(at(b, x, y)[c]));
  return sum / (a->w * a->h * 3.0);
}

int runTool(const std::string& args) {
  const std::string cmd = std::string("\"") + TUMBIX_REVIEW_TOOL + "\" " + args + " >/dev/null 2>&1";
  const int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ReviewSheet, DrawsTheFirstViewsOfEachLevelAndTheSheetsOfTheirStages) {
  testing_support::TempDir dir;
  ASSERT_EQ(runTool("\"" + dir.path + "\" 1 25"), 0);
  struct Level {
    const char* stem;
    int wholeW, wholeH;  // the level at its size, or at 1400 pixels on its longer side if larger
  };
  for (const Level lv : {Level{"level01", 850, 1200}, Level{"level25", 1194, 1400}}) {
    SCOPED_TRACE(lv.stem);
    const fs::path views = fs::path(dir.path) / "views";
    Image intro = load(views / (std::string(lv.stem) + "-intro.png"));
    Image goal = load(views / (std::string(lv.stem) + "-goal.png"));
    Image start = load(views / (std::string(lv.stem) + "-start.png"));
    Image whole = load(views / (std::string(lv.stem) + "-whole.png"));
    ASSERT_TRUE(intro && goal && start && whole);
    for (const SDL_Surface* v : {intro.get(), goal.get(), start.get()}) {
      EXPECT_EQ(v->w, 320);
      EXPECT_EQ(v->h, 480);
      EXPECT_LT(blackShare(v), 0.01);
    }
    EXPECT_EQ(whole->w, lv.wholeW);
    EXPECT_EQ(whole->h, lv.wholeH);
    EXPECT_LT(blackShare(whole.get()), 0.01) << "the whole level is drawn all over";
    EXPECT_LT(bandShare(whole.get()), 0.01) << "the whole level reaches the picture's sides";
    // the camera has moved between the views: the goal shot, then the pan to the cat
    EXPECT_GT(difference(intro.get(), goal.get()), 10);
    EXPECT_GT(difference(goal.get(), start.get()), 10);
  }
  for (const char* sheet : {"review-stage1.png", "review-stage3.png", "review-all.png"})
    EXPECT_TRUE(load(fs::path(dir.path) / sheet)) << sheet;
  EXPECT_FALSE(fs::exists(fs::path(dir.path) / "review-stage2.png")) << "no level of stage 2 was asked for";
}

// Asked for help, the tool says how to run it and draws nothing: the word is no output folder.
TEST(ReviewSheet, HelpPrintsTheUsageAndMakesNoFolder) {
  testing_support::TempDir dir;
  for (const char* ask : {"--help", "-h", "out --help"}) {
    SCOPED_TRACE(ask);
    const std::string cmd =
        "cd \"" + dir.path + "\" && \"" + TUMBIX_REVIEW_TOOL + "\" " + ask + " 2>/dev/null";
    std::FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string said;
    char buf[256];
    while (std::fgets(buf, sizeof buf, p)) said += buf;
    const int status = pclose(p);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(said.find("usage: "), 0u) << said;
    EXPECT_NE(said.find("OUT_DIR"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(dir.path));
  }
}

TEST(ReviewSheet, RefusesLevelsThatDoNotExist) {
  testing_support::TempDir dir;
  for (const char* bad : {"0", "37", "5-3", "seven"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(runTool("\"" + dir.path + "\" " + bad), 2);
  }
  EXPECT_EQ(runTool(""), 2);
  EXPECT_EQ(runTool("--bogus \"" + dir.path + "\""), 2);
}

// Asked for help, it says how to use it and draws nothing: no folder named after the word.
TEST(ReviewSheet, HelpPrintsTheUsage) {
  testing_support::TempDir dir;
  for (const char* ask : {"--help", "-h"}) {
    SCOPED_TRACE(ask);
    const std::string cmd =
        "cd \"" + dir.path + "\" && \"" + TUMBIX_REVIEW_TOOL + "\" " + ask + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_TRUE(p);
    std::string said;
    char buf[256];
    while (fgets(buf, sizeof buf, p)) said += buf;
    const int status = pclose(p);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_NE(said.find("usage:"), std::string::npos) << said;
    EXPECT_TRUE(fs::is_empty(dir.path));
  }
}

}  // namespace
