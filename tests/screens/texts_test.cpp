// The texts the statistics show and the swipe table of level selection.
#include <gtest/gtest.h>

#include "screens/common.hpp"
#include "screens/levelSelect.hpp"

using namespace screens;

// Zero gives a dash in all three forms. Times round to whole seconds before they split into
// minutes, so 59.7 becomes 60 and shows as 1:00, and a half goes up (2.5 gives 0:03). Means keep
// at most two decimals without trailing zeros, while counts keep the decimals a mean would drop.
TEST(StatTexts, TimesMeansAndCounts) {
  struct Case {
    double v;
    const char *time, *mean, *count;
  } cases[] = {
      {0, "-", "-", "-"},
      {5, "0:05", "5", "5"},
      {75, "1:15", "75", "75"},
      {59.7, "1:00", "59.7", "59.7"},
      {119.6, "2:00", "119.6", "119.6"},
      {600, "10:00", "600", "600"},
      {3.6666, "0:04", "3.67", "3.6666"},
      {2.5, "0:03", "2.5", "2.5"},
      {11.666666666666666, "0:12", "11.67", "11.666666666667"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.v);
    EXPECT_EQ(timeOrDash(c.v), c.time);
    EXPECT_EQ(meanOrDash(c.v), c.mean);
    EXPECT_EQ(countOrDash(c.v), c.count);
  }
  // Unlike the forms above, numberText shows zero as a digit, and it writes large values out in
  // full with no exponent.
  EXPECT_EQ(numberText(0), "0");
  EXPECT_EQ(numberText(123456789), "123456789");
}

// Twelve levels share a page, so 12 and 13 fall on either side of a turn. Numbers outside 1 to 36
// go to the nearest end page.
TEST(LevelSelectPages, FirstPageByLevel) {
  const std::pair<int, Page> cases[] = {{0, Page::Left},    {12, Page::Left},  {13, Page::Center},
                                        {24, Page::Center}, {25, Page::Right}, {37, Page::Right}};
  for (auto [level, page] : cases) EXPECT_EQ(pageOfLevel(level), page) << level;
}

// Travel has to exceed 40 either way, so exactly 40 does nothing. Negative travel moves on to the
// next page. Past the first page it leaves for the main menu; past the last it leaves for the
// credits only once the game is won.
TEST(LevelSelectPages, SwipeTable) {
  struct Case {
    Page shown;
    double travel;
    bool won;
    Page page;
    const char* leave;
  } cases[] = {
      {Page::Left, -41, false, Page::Center, ""},
      {Page::Left, -40, false, Page::Left, ""},
      {Page::Left, 40, false, Page::Left, ""},
      {Page::Left, 41, false, Page::Left, "mainMenu"},
      {Page::Center, -41, false, Page::Right, ""},
      {Page::Center, 41, false, Page::Left, ""},
      {Page::Center, 0, false, Page::Center, ""},
      {Page::Right, -41, false, Page::Right, ""},
      {Page::Right, -41, true, Page::Right, "showCredits"},
      {Page::Right, -40, true, Page::Right, ""},
      {Page::Right, 41, true, Page::Center, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(pageName(c.shown)) + " " + std::to_string(c.travel));
    const auto out = swipeOutcome(c.shown, c.travel, c.won);
    EXPECT_EQ(out.page, c.page);
    EXPECT_EQ(out.leaveTo, c.leave);
  }
}
