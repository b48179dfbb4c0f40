/*
 * Drives the engine's input queue with made-up touches, wheel turns and keys, and checks who hears
 * them and in what order. Events are queued in content coordinates and handlers hear them when the
 * engine ticks, so each test queues, ticks, then compares a log of names and phases. Returning
 * true from a handler claims the event and stops it there; returning false passes it on. Focus,
 * set for one touch id or for every touch, replaces the search by position.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.hpp"

using namespace engine;

namespace {

// Handlers made here keep a pointer to the log, so it must stay in place for as long as the engine
// may call them. Tests swap in a handler with another claim value between ticks to change who
// stops an event.
struct TouchLog {
  std::vector<std::string> who;
  TouchHandler handler(const std::string& name, bool claim) {
    return [this, name, claim](TouchEvent& ev) {
      who.push_back(name + ":" + toString(ev.phase));
      return claim;
    };
  }
};

// Both phases wait in the queue for a single tick, which delivers them in the order queued.
void tap(Engine& e, double x, double y, int id = 0) {
  e.input().queueTouch(TouchPhase::Began, id, x, y);
  e.input().queueTouch(TouchPhase::Ended, id, x, y);
  e.tick();
}

TEST(Touch, TopmostFirstThenBelowThenRuntimeUntilClaimed) {
  Engine e;
  TouchLog log;
  auto group = e.display().newGroup();
  auto below = e.display().newRect(group.get(), 0, 0, 100, 100);
  // The rectangles overlap from 50 to 100 on both axes, so a touch at (75, 75) hits both, while
  // (125, 125) lies in this one alone.
  auto above = e.display().newRect(group.get(), 50, 50, 100, 100);
  below->onTouch = log.handler("below", false);
  above->onTouch = log.handler("above", false);
  group->onTouch = log.handler("group", false);
  e.input().addTouchListener(log.handler("runtime", false));
  e.input().queueTouch(TouchPhase::Began, 0, 75, 75);
  e.tick();
  EXPECT_EQ(log.who,
            (std::vector<std::string>{"above:began", "below:began", "group:began", "runtime:began"}));

  log.who.clear();
  below->onTouch = log.handler("below", true);  // claims: the group and runtime are not asked
  e.input().queueTouch(TouchPhase::Moved, 0, 75, 75);
  e.tick();
  EXPECT_EQ(log.who, (std::vector<std::string>{"above:moved", "below:moved"}));

  log.who.clear();
  // The claiming handler of `below` is not reached here, so the group, as parent of the object
  // hit, and the runtime listener hear both phases again.
  tap(e, 125, 125);  // only `above` there
  EXPECT_EQ(log.who, (std::vector<std::string>{"above:began", "group:began", "runtime:began", "above:ended",
                                               "group:ended", "runtime:ended"}));
}

TEST(Touch, HiddenObjectsAndAlphaZeroGroupsTakeNoTouchButATransparentFillDoes) {
  Engine e;
  TouchLog log;
  auto sky = e.display().newRect(nullptr, 0, 0, 320, 480);
  sky->setFillColor({0, 0, 0, 0});  // fully transparent fill, still visible
  sky->onTouch = log.handler("sky", true);
  auto overlay = e.display().newGroup();
  // The button keeps its own full alpha: it is the parent's zero that must shut it out.
  overlay->setAlpha(0);
  auto pauseBtn = e.display().newRect(overlay.get(), 0, 0, 320, 480);
  pauseBtn->onTouch = log.handler("pause", true);
  // Topmost and covering everything, with a handler that claims, so it would take the tap from all
  // the others if being hidden did not count.
  auto hidden = e.display().newRect(nullptr, 0, 0, 320, 480);
  hidden->setVisible(false);
  hidden->onTouch = log.handler("hidden", true);
  tap(e, 10, 10);
  EXPECT_EQ(log.who, (std::vector<std::string>{"sky:began", "sky:ended"}));
  log.who.clear();
  // Any alpha above zero brings the button back, and being above the sky it claims the tap first.
  overlay->setAlpha(0.5);
  tap(e, 10, 10);
  EXPECT_EQ(log.who, (std::vector<std::string>{"pause:began", "pause:ended"}));
}

TEST(Touch, FocusSendsLaterPhasesToOneObjectUntilReleased) {
  Engine e;
  TouchLog log;
  auto button = e.display().newRect(nullptr, 0, 0, 50, 50);
  auto other = e.display().newRect(nullptr, 100, 100, 50, 50);
  other->onTouch = log.handler("other", true);
  std::vector<std::pair<double, double>> starts;
  button->onTouch = [&](TouchEvent& ev) {
    log.who.push_back(std::string("button:") + toString(ev.phase));
    starts.push_back({ev.xStart, ev.yStart});
    // Set while Began is being handled, the focus already holds for the Moved queued behind it in
    // the same tick.
    if (ev.phase == TouchPhase::Began) e.input().setFocus(button.get(), ev.id);
    if (ev.phase == TouchPhase::Ended) e.input().setFocus(nullptr, ev.id);
    return true;
  };
  e.input().queueTouch(TouchPhase::Began, 3, 10, 10);
  e.input().queueTouch(TouchPhase::Moved, 3, 120, 120);  // over `other`, but the button has focus
  e.input().queueTouch(TouchPhase::Ended, 3, 120, 120);
  e.input().queueTouch(TouchPhase::Began, 4, 120, 120);  // another touch: not focused
  e.tick();
  EXPECT_EQ(log.who,
            (std::vector<std::string>{"button:began", "button:moved", "button:ended", "other:began"}));
  // The start point stays where the touch began, although the touch ended at (120, 120).
  EXPECT_EQ(starts.back(), (std::pair<double, double>{10, 10}));
}

TEST(Touch, RemovingTheFocusedObjectReleasesTheFocus) {
  Engine e;
  TouchLog log;
  auto a = e.display().newRect(nullptr, 0, 0, 50, 50);
  a->onTouch = [&](TouchEvent& ev) {
    e.input().setFocus(a.get(), ev.id);
    // Removal comes right after taking the focus. Began is claimed and so never reaches the
    // runtime listener; Ended finds neither a focus nor an object at (10, 10) and falls through to
    // it.
    a->removeSelf();
    return true;
  };
  e.input().addTouchListener(log.handler("runtime", true));
  e.input().queueTouch(TouchPhase::Began, 0, 10, 10);
  e.input().queueTouch(TouchPhase::Ended, 0, 10, 10);
  e.tick();
  EXPECT_EQ(log.who, (std::vector<std::string>{"runtime:ended"}));
}

TEST(Touch, AHolderOfEveryTouchTakesThemAllUntilReleased) {
  Engine e;
  TouchLog log;
  auto holder = e.display().newRect(nullptr, 0, 0, 50, 50);
  auto pad = e.display().newRect(nullptr, 100, 100, 200, 200);
  holder->onTouch = [&](TouchEvent& ev) {
    log.who.push_back("holder:" + std::to_string(ev.id) + toString(ev.phase));
    return true;
  };
  std::vector<std::pair<double, double>> padAt;
  pad->onTouch = [&](TouchEvent& ev) {
    log.who.push_back("pad:" + std::to_string(ev.id) + toString(ev.phase));
    padAt.push_back({ev.x, ev.y});
    if (ev.phase == TouchPhase::Began) e.input().setFocus(pad.get(), ev.id);
    return true;
  };
  auto& in = e.input();
  // Finger 2 is down on the pad, which holds it, when the holder takes every touch.
  in.queueTouch(TouchPhase::Began, 2, 150, 150);
  in.queueTouch(TouchPhase::Moved, 2, 160, 170);
  e.tick();
  log.who.clear();
  in.setFocusOfAllTouches(holder.get());
  // No tick lies between: the old holder of finger 2 is told of the cancel inside the call itself,
  // at the finger's last position, (160, 170).
  EXPECT_EQ(log.who, (std::vector<std::string>{"pad:2cancelled"}));
  EXPECT_EQ(padAt.back(), (std::pair<double, double>{160, 170}));
  // Touch 7 was never queued; the hold answers for unknown ids too.
  EXPECT_EQ(in.focus(7), holder.get());
  // The mouse, a new finger and the later phases of finger 2: all to the holder.
  log.who.clear();
  in.queueTouch(TouchPhase::Began, 0, 150, 150);
  in.queueTouch(TouchPhase::Began, 5, 150, 150);
  in.queueTouch(TouchPhase::Ended, 2, 150, 150);
  e.tick();
  EXPECT_EQ(log.who, (std::vector<std::string>{"holder:0began", "holder:5began", "holder:2ended"}));
  // Released: touches go where they fall again.
  log.who.clear();
  in.setFocusOfAllTouches(nullptr);
  EXPECT_EQ(in.focus(5), nullptr);
  // Finger 5 began under the hold, yet its end goes by position to the pad, since no focus of its
  // own was left behind.
  in.queueTouch(TouchPhase::Ended, 5, 150, 150);
  in.queueTouch(TouchPhase::Began, 3, 150, 150);
  e.tick();
  EXPECT_EQ(log.who, (std::vector<std::string>{"pad:5ended", "pad:3began"}));
  // Removing the holder releases the hold.
  in.setFocusOfAllTouches(holder.get());
  holder->removeSelf();
  EXPECT_EQ(in.focusOfAllTouches(), nullptr);
}

// In a wide window the game's screen is 360 units wide (x from -20 to 340): a touch that begins
// beside it, on something a phone would never show, reaches nothing, nor do its later phases; a
// touch that begins on it is followed wherever it moves. A wheel turned beside it is not heard.
TEST(Touch, NothingBesideTheScreenTakesATouch) {
  Engine e;
  e.display().setWindowSize(1600, 600);
  TouchLog log;
  // At 600 pixels for 480 units the scale is 1.25, so the window shows 1280 units, x from -480 to
  // 800. The rectangle spans -400 to 720, which puts the touches at -21 and 341 on it but one unit
  // off the screen.
  auto wide = e.display().newRect(nullptr, -400, 0, 1120, 480);  // reaches far into the bands
  wide->onTouch = log.handler("wide", true);
  e.input().addTouchListener(log.handler("runtime", false));
  int wheels = 0;
  // Counts the turn and claims it, as the count is above zero from the first call.
  e.input().addWheelListener([&](const WheelEvent&) { return ++wheels > 0; });

  e.input().queueTouch(TouchPhase::Began, 0, -21, 100);
  e.input().queueTouch(TouchPhase::Moved, 0, 100, 100);  // onto the screen: still the same touch
  e.input().queueTouch(TouchPhase::Ended, 0, 100, 100);
  e.input().queueTouch(TouchPhase::Began, 1, 341, 100);
  e.input().queueTouch(TouchPhase::Cancelled, 1, 341, 100);
  e.input().queueWheel(500, 100, 1);
  e.tick();
  EXPECT_TRUE(log.who.empty());
  EXPECT_EQ(wheels, 0);

  // The same ids again, now beginning on the screen at its very edges, and leaving it.
  e.input().queueTouch(TouchPhase::Began, 0, -20, 100);
  e.input().queueTouch(TouchPhase::Moved, 0, -300, 100);
  e.input().queueTouch(TouchPhase::Ended, 0, -300, 100);
  // The bottom right corner itself, (340, 480), still counts as on the screen.
  e.input().queueTouch(TouchPhase::Began, 1, 340, 480);
  e.input().queueTouch(TouchPhase::Ended, 1, 340, 480);
  e.input().queueWheel(339, 1, 1);
  e.tick();
  EXPECT_EQ(log.who,
            (std::vector<std::string>{"wide:began", "wide:moved", "wide:ended", "wide:began", "wide:ended"}));
  EXPECT_EQ(wheels, 1);
}

TEST(Keys, NewestListenerFirstAndAModalFilterBeforeAll) {
  Engine e;
  std::vector<std::string> log;
  e.input().addKeyListener([&](const KeyEvent& k) {
    log.push_back("old:" + k.name);
    return false;
  });
  auto t = e.input().addKeyListener([&](const KeyEvent& k) {
    log.push_back("new:" + k.name);
    // Claims only "back", so "menu" goes on to the older listener.
    return k.name == "back";
  });
  e.input().queueKey("back", KeyPhase::Up);
  e.input().queueKey("menu", KeyPhase::Up);
  e.tick();
  EXPECT_EQ(log, (std::vector<std::string>{"new:back", "new:menu", "old:menu"}));
  log.clear();
  e.input().setModalKeyHandler([&](const KeyEvent&) {
    log.push_back("modal");
    return true;
  });
  // With this listener gone, "back" would reach the old one, so a log holding just "modal" shows
  // that the filter's claim stops it.
  e.input().removeKeyListener(t);
  e.input().queueKey("back", KeyPhase::Up);
  e.tick();
  EXPECT_EQ(log, (std::vector<std::string>{"modal"}));
}

}  // namespace
