/*
 * Drives modal alerts through a headless engine: tests queue touches and keys, run ticks, and read
 * back the numbers the callback recorded. An open alert sits in the engine's overlay and takes
 * input before the stage and the key listeners, while timers and tweens keep running. Answers
 * count buttons from 1, and 0 stands for a close by the back key. Further tests cover line
 * wrapping, panel layout, the drawn pixels and the alerts that wait their turn.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/device/Alert.hpp"
#include "engine/device/OverlayKit.hpp"
#include "support/Headless.hpp"

using namespace engine;

namespace {

// Members are constructed in order and destroyed in reverse, so eng must stay above alerts, which
// is built from it.
struct Alerts : ::testing::Test {
  Engine eng;
  AlertOverlay alerts{eng};
  std::vector<int> answers;
  AlertCallback record() {
    return [this](int i) { answers.push_back(i); };
  }
  // Press and release are queued together and handled in one tick, so each call advances the clock
  // by one frame.
  void touch(Point p) {
    eng.input().queueTouch(TouchPhase::Began, 0, p.x, p.y);
    eng.input().queueTouch(TouchPhase::Ended, 0, p.x, p.y);
    eng.tick();
  }
  void key(const char* name, KeyPhase ph) {
    eng.input().queueKey(name, ph);
    eng.tick();
  }
};

TEST_F(Alerts, ATouchedButtonAnswersWithItsIndexWhileTheGameRunsOn) {
  int stageTouches = 0, keys = 0, timerFires = 0;
  auto bg = eng.display().newRect(&eng.stage(), 0, 0, 320, 480);
  // The comma makes the handler return true every time, while only Began adds 1, so a press with
  // its release counts once.
  bg->onTouch = [&](TouchEvent& e) { return stageTouches += e.phase == TouchPhase::Began, true; };
  eng.input().addKeyListener([&](const KeyEvent&) { return ++keys, true; });
  eng.timers().performWithDelay(
      100, [&](const TimerEvent&) { ++timerFires; }, 0);
  auto spin = eng.display().newRect(&eng.stage(), 0, 0, 1, 1);
  TweenParams p;
  p.time = 1000;
  p.x = 100;
  eng.tweens().to(spin, p);

  ASSERT_TRUE(
      alerts.showAlert("Tumbix!", "Give Tumbix! a 5 Star Review!", {"Sure!", "Not Now", "Never"}, record()));
  EXPECT_FALSE(alerts.showAlert("Tumbix!", "Are you sure you want to exit?", {"YES", "NO"}, record()));
  EXPECT_EQ(alerts.title(), "Tumbix!");  // the first one stays
  EXPECT_EQ(alerts.buttons().size(), 3u);

  touch({5, 5});  // the dimmed screen takes it
  key("menu", KeyPhase::Up);
  // touch and key above ran one tick each, so 28 more make 30. At 30 ticks a second that is 1000
  // ms, hence ten fires of the 100 ms timer.
  eng.runTicks(28);  // a second in all
  EXPECT_EQ(stageTouches, 0);
  EXPECT_EQ(keys, 0);
  EXPECT_EQ(timerFires, 10);
  EXPECT_NEAR(spin->x(), 100, 1e-6);  // the tween ran its full second
  EXPECT_TRUE(answers.empty());

  touch(*alerts.buttonCenter(2));
  EXPECT_EQ(answers, std::vector<int>{2});
  EXPECT_FALSE(alerts.isAlertOpen());
  EXPECT_EQ(eng.overlay().numChildren(), 0u);
  touch({5, 5});
  key("menu", KeyPhase::Up);
  EXPECT_EQ(stageTouches, 1);
  EXPECT_EQ(keys, 1);
}

TEST_F(Alerts, APressMovedOffTheButtonBeforeTheReleaseDoesNotAnswer) {
  alerts.showAlert("T", "M", {"OK"}, record());
  const Point b = *alerts.buttonCenter(1);
  eng.input().queueTouch(TouchPhase::Began, 0, b.x, b.y);
  eng.input().queueTouch(TouchPhase::Moved, 0, 5, 5);
  eng.input().queueTouch(TouchPhase::Ended, 0, 5, 5);
  eng.tick();
  EXPECT_TRUE(alerts.isAlertOpen());
  EXPECT_TRUE(answers.empty());
}

TEST_F(Alerts, BackKeyClosesWithoutAButton) {
  int keys = 0;
  eng.input().addKeyListener([&](const KeyEvent&) { return ++keys, true; });
  alerts.showAlert("Tumbix!", "Are you sure you want to exit?", {"YES", "NO"}, record());
  key("back", KeyPhase::Up);  // the release of the press that opened it
  EXPECT_TRUE(alerts.isAlertOpen());
  // Closing takes a full press, Down and then Up, seen while the alert is open.
  key("back", KeyPhase::Down);
  EXPECT_TRUE(alerts.isAlertOpen());
  key("back", KeyPhase::Up);
  EXPECT_FALSE(alerts.isAlertOpen());
  EXPECT_EQ(answers, std::vector<int>{0});
  EXPECT_EQ(keys, 0);  // none of them reached the game
}

TEST_F(Alerts, AnAnswerMayOpenTheNextAlert) {
  // The alert is already closed when its callback runs; otherwise the nested showAlert would
  // return false, as it does while another alert is open.
  alerts.showAlert("One", "First", {"OK"}, [&](int i) {
    answers.push_back(i);
    EXPECT_TRUE(alerts.showAlert("Two", "Second", {"OK"}, record()));
  });
  EXPECT_FALSE(alerts.answerAlert(2));  // no such button
  EXPECT_TRUE(alerts.answerAlert(1));
  EXPECT_EQ(alerts.title(), "Two");
  // 0 is accepted although no button has that number: it closes the alert and reaches the
  // callback, as the back key does.
  EXPECT_TRUE(alerts.answerAlert(0));
  EXPECT_EQ(answers, (std::vector<int>{1, 0}));
  EXPECT_FALSE(alerts.answerAlert(1));
}

TEST_F(Alerts, TheMessageWrapsInsideThePanelAndTheButtonsSitSideBySide) {
  const std::string msg = "Are you sure you want to reset the game?  This will clear all progress";
  alerts.showAlert("Tumbix!", msg, {"YES", "NO", "Maybe later"}, record());
  const auto& lines = alerts.messageLines();
  ASSERT_GT(lines.size(), 1u);
  std::string joined;
  for (const auto& l : lines) {
    EXPECT_LE(Text(l, "Helvetica", 14).width(), AlertOverlay::kPanelWidth - 32) << l;
    joined += (joined.empty() ? "" : " ") + l;
  }
  // The message has two spaces after "game?" and the joined lines have one, because wrapping does
  // not keep the extra space.
  EXPECT_EQ(joined, "Are you sure you want to reset the game? This will clear all progress");

  Group* g = alerts.group();
  // The panel is found by its place in the group, here and in the render test, so adding a child
  // before it breaks both.
  const DisplayObject* panel = g->child(1);
  const Bounds pb = panel->contentBounds();
  double lastRight = pb.xMin;
  for (int i = 1; i <= 3; ++i) {
    const Point c = *alerts.buttonCenter(i);
    EXPECT_GT(c.x, lastRight);
    EXPECT_TRUE(pb.contains(c));
    lastRight = c.x;
  }
  for (size_t i = 0; i < g->numChildren(); ++i)
    if (auto* t = dynamic_cast<const Text*>(g->child(i))) {
      EXPECT_EQ(t->font(), "Helvetica");
      EXPECT_TRUE(pb.contains({t->x(), t->y()})) << t->text();
    }
}

// The rendered alert: the game dimmed behind it, the light panel in the middle.
TEST(AlertRender, DimsTheScreenAndDrawsThePanel) {
  testing_support::TempDir dir;
  testing_support::Headless h(320, 480);
  auto bg = h.eng.display().newRect(&h.eng.stage(), 0, 0, 320, 480);
  bg->setFillColor({1, 1, 1, 1});
  AlertOverlay alerts(h.eng);
  alerts.showAlert("Tumbix!", "Are you sure you want to exit?", {"YES", "NO"});
  h.ticks(1);
  h.platform.renderFrame();
  const std::string shot = dir.file("alert.png");
  ASSERT_TRUE(h.platform.screenshot(shot));
  SDL_Surface* raw = IMG_Load(shot.c_str());
  ASSERT_NE(raw, nullptr);
  // RGBA32 puts the bytes in memory as R, G, B, A on any machine, so the byte at x * 4 is red.
  // Rows are stepped by pitch because they may be padded.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  auto red = [&](int x, int y) { return static_cast<const Uint8*>(s->pixels)[y * s->pitch + x * 4]; };
  const Bounds panel = alerts.group()->child(1)->contentBounds();
  const int corner = red(4, 4),
            inPanel = red(static_cast<int>(panel.xMin) + 6, static_cast<int>(panel.yMin) + 20);
  SDL_FreeSurface(s);
  // 255 * 0.55 is about 140, well inside the range from 100 to 180.
  EXPECT_GT(corner, 100);  // white under 45 % black
  EXPECT_LT(corner, 180);
  EXPECT_GT(inPanel, 230);
}

TEST(Wrap, BreaksAtSpacesAndNewlines) {
  // Without fonts a character is 0.55 of the size wide: 10 units at size 10 hold one "aa" pair.
  using overlaykit::wrapText;
  // At 5.5 units a character "aa" is 11 wide and "aa bb" is 27.5, so a width of 20 breaks the line
  // and 100 does not.
  EXPECT_EQ(wrapText("aa bb", "Helvetica", 10, 20), (std::vector<std::string>{"aa", "bb"}));
  EXPECT_EQ(wrapText("aa bb", "Helvetica", 10, 100), (std::vector<std::string>{"aa bb"}));
  EXPECT_EQ(wrapText("aa\nbb", "Helvetica", 10, 100), (std::vector<std::string>{"aa", "bb"}));
  // The 17 letters take 93.5 units and hold no space to break at, so the word stays whole and
  // overruns the width.
  EXPECT_EQ(wrapText("averyverylongword x", "Helvetica", 10, 20),
            (std::vector<std::string>{"averyverylongword", "x"}));
}

TEST_F(Alerts, AnAlertShownInTurnWaitsForTheOpenOnesAndThoseAnswersOpen) {
  // The callback runs before the waiting alerts are served, so the alert it opens goes ahead of
  // both.
  ASSERT_TRUE(alerts.showAlert("Tumbix!", "Are you sure you want to exit?", {"YES", "NO"}, [&](int i) {
    answers.push_back(i);
    alerts.showAlert("Tumbix!", "Asked by the answer", {"OK"}, record());
  }));
  alerts.showAlertInTurn("Tumbix!", "First waiting", {"OK"}, record());
  alerts.showAlertInTurn("Not Connected", "Second waiting", {"OK"}, record());
  EXPECT_EQ(alerts.message(), "Are you sure you want to exit?");
  std::vector<std::string> seen;
  // The bound of 4 ends the loop even if alerts kept opening. Only the first has a second button,
  // so it is answered with 2 and the rest with 1.
  for (int i = 0; i < 4 && alerts.isAlertOpen(); ++i) {
    seen.push_back(alerts.message());
    ASSERT_TRUE(alerts.answerAlert(i == 0 ? 2 : 1));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Are you sure you want to exit?", "Asked by the answer",
                                            "First waiting", "Second waiting"}));
  EXPECT_EQ(answers, (std::vector<int>{2, 1, 1, 1}));
  EXPECT_FALSE(alerts.isAlertOpen());
  // With none open, it shows at once.
  alerts.showAlertInTurn("Tumbix!", "At once", {"OK"});
  EXPECT_EQ(alerts.message(), "At once");
}

}  // namespace
