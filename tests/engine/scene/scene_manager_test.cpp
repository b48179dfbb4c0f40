/*
 * Runs a SceneManager on a bare Engine, tick by tick, and checks what a change of scene does and
 * at which moment. Time is the engine's own, 33.3 ms a tick, so moments can be compared exactly.
 * An accepted request builds the new scene inside the call; later ticks swap the scenes and end
 * the change, and what the old scene started goes with it. The modules made by the fixture write
 * their builds and cleans, with the time, to one log that tests compare as a whole.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/scene/SceneManager.hpp"

using namespace engine;

namespace {

struct Scenes : ::testing::Test {
  Engine eng;
  // Takes eng by reference and is declared after it, so it is built second and destroyed first;
  // keep the two in this order.
  SceneManager sm{eng};
  std::vector<std::string> log;                        // "new A@t", "clean A@t"
  std::map<std::string, std::weak_ptr<Group>> groups;  // the last group built by each module

  Scenes() { eng.stage().insert(sm.view()); }

  // Cuts the time to whole milliseconds: the second tick, at 66.67, is written as 66.
  std::string at(const std::string& what) { return what + "@" + std::to_string(static_cast<int>(eng.now())); }

  // A scene with a full-screen touch target that counts its touches.
  void add(const std::string& name, int* touches = nullptr, bool withClean = true) {
    SceneModule m;
    m.create = [this, name, touches](const SceneParams& p) {
      log.push_back(at("new " + name + (p.count("k") ? ":" + p.at("k") : "")));
      auto g = eng.display().newGroup();
      // Held weakly, so the test does not keep a scene alive that the manager has let go.
      groups[name] = g;
      auto r = eng.display().newRect(g.get(), 0, 0, 320, 480);
      r->onTouch = [touches](TouchEvent& e) {
        if (touches && e.phase == TouchPhase::Began) ++*touches;
        return true;
      };
      return g;
    };
    if (withClean) m.clean = [this, name] { log.push_back(at("clean " + name)); };
    sm.registerModule(name, m);
  }
  void tap(double x = 160, double y = 240) {
    // Press and release go into the same tick. A tap therefore also moves the clock on by 33.3 ms,
    // which tests that count time rely on.
    eng.input().queueTouch(TouchPhase::Began, 0, x, y);
    eng.input().queueTouch(TouchPhase::Ended, 0, x, y);
    eng.tick();
  }
  void runUntilDone(int limit = 100) {
    // The limit keeps a change that never ends from hanging the test; 100 ticks are over 3 s, well
    // past a fade of 400 ms.
    for (int i = 0; i < limit && sm.isChanging(); ++i) eng.tick();
  }
};

TEST_F(Scenes, FadeBuildsAtOnceSwapsAtBlackAndCleansAt400) {
  add("A");
  add("B");
  ASSERT_TRUE(sm.gotoScene("A", Effect::None));
  runUntilDone();
  log.clear();
  eng.runTicks(3);  // the request comes between ticks, as a button's would
  const double t0 = eng.now();
  const std::string built = at("new B:v");
  ASSERT_TRUE(sm.gotoScene("B", Effect::Fade, {{"k", "v"}}));
  EXPECT_EQ(log, std::vector<std::string>{built});  // built at once, while A is still shown
  EXPECT_EQ(sm.currentSceneName(), "A");
  EXPECT_EQ(sm.pendingSceneName(), "B");

  std::vector<std::pair<int, std::string>> shown;
  // The black cover has no name to look it up by; it is found as the last child of the view, above
  // the scenes.
  const DisplayObject* fade = sm.view()->child(sm.view()->numChildren() - 1);
  std::vector<double> alpha;
  // A strong reference, so the old scene can still be asked isRemoved() after the manager has
  // dropped it.
  auto oldScene = groups["A"].lock();
  std::vector<bool> oldGone;
  while (sm.isChanging()) {
    eng.tick();
    // Rounded to the nearest millisecond, unlike at(): the second tick is 67 here.
    shown.push_back({static_cast<int>(eng.now() - t0 + 0.5), sm.currentSceneName()});
    alpha.push_back(fade->isVisible() ? fade->alpha() : 0);
    oldGone.push_back(oldScene->isRemoved());
  }
  // The old scene lives, hidden, until the change has ended.
  EXPECT_EQ(std::count(oldGone.begin(), oldGone.end(), true), 1);
  // With the count of one above, this puts the removal in the very last tick and not at the swap.
  EXPECT_TRUE(oldGone.back());
  // 12 ticks of 33.3 ms: to black by 100, held to 200, back by 400.
  ASSERT_EQ(shown.size(), 12u);
  EXPECT_EQ(shown[1].second, "A");  // t = 67
  EXPECT_EQ(shown[2].second, "B");  // t = 100: the swap at the black
  // Entry i belongs to tick i + 1. Darkening is linear over 100 ms, so 33.3 ms gives 1/3; clearing
  // takes the 200 ms from 200 to 400, so half is left at 300.
  EXPECT_NEAR(alpha[0], 1.0 / 3, 1e-6);
  EXPECT_DOUBLE_EQ(alpha[2], 1);
  EXPECT_DOUBLE_EQ(alpha[5], 1);     // t = 200
  EXPECT_NEAR(alpha[8], 0.5, 1e-6);  // t = 300
  EXPECT_EQ(alpha[11], 0);
  EXPECT_EQ(log, (std::vector<std::string>{built, at("clean A")}));
  EXPECT_NEAR(eng.now() - t0, 400, 1e-6);
  EXPECT_EQ(sm.currentSceneName(), "B");
  // The view's first child is the group that holds the scenes, and only the new scene may be left
  // in it.
  EXPECT_EQ(sm.view()->child(0)->isGroup() ? static_cast<Group*>(sm.view()->child(0))->numChildren() : 0, 1u);
}

TEST_F(Scenes, NoEffectSwapsAfter50AndSameModuleIsNotCleaned) {
  add("A");
  add("B");
  ASSERT_TRUE(sm.gotoScene("A", Effect::None));  // the first scene, at t = 0
  EXPECT_EQ(sm.currentSceneName(), "");
  eng.tick();  // 33 ms
  EXPECT_TRUE(sm.isChanging());
  eng.tick();  // 67 ms: first tick past 50
  EXPECT_FALSE(sm.isChanging());
  EXPECT_EQ(sm.currentSceneName(), "A");

  ASSERT_TRUE(sm.gotoScene("A", Effect::None));  // the scene again: the old one goes, no clean
  runUntilDone();
  ASSERT_TRUE(sm.gotoScene("B", Effect::None));
  runUntilDone();
  // Each change ends on the second tick after its request, 66.67 ms later, and the next request
  // follows at once: 0, 66, 133, then the end at 200. Only the last change leaves module A, so
  // there is one clean.
  EXPECT_EQ(log, (std::vector<std::string>{"new A@0", "new A@66", "new B@133", "clean A@200"}));
  EXPECT_EQ(static_cast<Group*>(sm.view()->child(0))->numChildren(), 1u);
}

TEST_F(Scenes, RequestsDuringAChangeAreRefused) {
  add("A");
  add("B");
  add("P");
  ASSERT_TRUE(sm.gotoScene("A", Effect::Fade));
  eng.tick();
  EXPECT_FALSE(sm.gotoScene("B", Effect::Fade));
  EXPECT_FALSE(sm.gotoScene("B", Effect::None));
  EXPECT_FALSE(sm.showPopup("P"));
  runUntilDone();
  EXPECT_FALSE(sm.gotoScene("nowhere", Effect::None));
  EXPECT_FALSE(sm.isChanging());
  EXPECT_TRUE(sm.gotoScene("B", Effect::Fade));
  // The refused requests built nothing, or the log would show it. B comes at 400 because the fade
  // to A took 12 ticks.
  EXPECT_EQ(log, (std::vector<std::string>{"new A@0", "new B@400"}));
}

TEST_F(Scenes, TouchesAreBlockedUntilTheChangeEnds) {
  int a = 0, b = 0, runtime = 0;
  add("A", &a);
  add("B", &b);
  // Counts touches that no display object took. It must stay at 0: blocked touches may not slip
  // through to it, and those after a change are taken by the scene's own target.
  eng.input().addTouchListener([&](TouchEvent&) { return ++runtime, true; });
  sm.gotoScene("A", Effect::None);
  tap();  // t = 33: still changing
  runUntilDone();
  tap();
  EXPECT_EQ(a, 1);
  sm.gotoScene("B", Effect::Fade);
  for (int i = 0; i < 11; ++i) tap();  // every tick of the fade up to t = 367
  EXPECT_TRUE(sm.isChanging());
  EXPECT_EQ(a + b, 1);
  EXPECT_EQ(runtime, 0);
  runUntilDone();
  tap();
  EXPECT_EQ(b, 1);
}

TEST_F(Scenes, ObjectsMadeWithoutParentDuringBuildJoinTheSceneAndGoWithIt) {
  std::shared_ptr<Rect> stray;
  std::shared_ptr<Group> sceneGroup;
  bool tweenDone = false;
  sm.registerModule("A", {[&](const SceneParams&) {
                            sceneGroup = std::make_shared<Group>();  // made apart, returned
                            stray = eng.display().newRect(nullptr, 0, 0, 10, 10);
                            TweenParams p;
                            p.time = 2000;
                            p.x = 100;
                            p.onComplete = [&](DisplayObject&) { tweenDone = true; };
                            eng.tweens().to(stray, p);
                            return sceneGroup;
                          },
                          {}});
  add("B");
  sm.gotoScene("A", Effect::None);
  // Before the swap the scene is only pending, so its holder is reached through the stray's
  // parent. The holder is a group apart from the one the module returned, and both objects hang in
  // it.
  Group* holder = sm.pendingSceneName() == "A" ? static_cast<Group*>(stray->parent()) : nullptr;
  ASSERT_NE(holder, nullptr);
  EXPECT_NE(holder, &eng.stage());
  EXPECT_EQ(sceneGroup->parent(), holder);
  runUntilDone();
  EXPECT_EQ(sm.currentScene(), holder);
  // After the build, objects made without a parent go to the stage again.
  auto later = eng.display().newRect(nullptr, 0, 0, 1, 1);
  EXPECT_EQ(later->parent(), &eng.stage());

  sm.gotoScene("B", Effect::Fade);
  runUntilDone();
  EXPECT_TRUE(stray->isRemoved());
  EXPECT_TRUE(sceneGroup->isRemoved());
  // 90 ticks are 3 s, past the tween's 2 s. The test still holds stray, so the silence cannot come
  // from the object having been freed.
  eng.runTicks(90);
  EXPECT_FALSE(tweenDone);
}

TEST_F(Scenes, TimersOfADestroyedSceneAreCancelled) {
  int buildTimer = 0, laterTimer = 0, frames = 0, nextTimer = 0;
  sm.registerModule("A", {[&](const SceneParams&) {
                            eng.timers().performWithDelay(1000, [&](const TimerEvent&) { ++buildTimer; });
                            eng.addEnterFrame([&](const FrameEvent&) { ++frames; });
                            return eng.display().newGroup();
                          },
                          {}});
  sm.registerModule("B", {[&](const SceneParams&) {
                            eng.timers().performWithDelay(1000, [&](const TimerEvent&) { ++nextTimer; });
                            return eng.display().newGroup();
                          },
                          {}});
  sm.gotoScene("A", Effect::None);
  runUntilDone();
  // Started by the shown scene outside its build (as a handler would): recorded too.
  eng.timers().performWithDelay(1000, [&](const TimerEvent&) { ++laterTimer; });
  // With no change running, the current scope is the shown scene's, which is how the timer started
  // just above comes to belong to A.
  EXPECT_EQ(Scope::current(), sm.currentScope());
  sm.gotoScene("B", Effect::Fade);
  runUntilDone();
  const int framesAtEnd = frames;
  EXPECT_GT(framesAtEnd, 0);
  // A is gone at about 467 ms, before its timers are due at 1000 and 1067. These 60 ticks run on
  // to about 2467, so a timer left alive would have fired.
  eng.runTicks(60);
  EXPECT_EQ(buildTimer, 0);
  EXPECT_EQ(laterTimer, 0);
  EXPECT_EQ(frames, framesAtEnd);
  EXPECT_EQ(nextTimer, 1);  // the new scene's own timer runs on
}

TEST_F(Scenes, WhatASceneStartsBeforeItIsShownStaysItsOwn) {
  // While B is built and faded in, A is still the current scene; what B's own timer and key
  // listener start meanwhile belongs to B: it outlives A, and goes when B goes.
  add("A");
  add("C");
  int fromTimer = 0, fromKey = 0;
  sm.registerModule("B", {[&](const SceneParams&) {
                            // Fires on the first tick, 33 ms after the request and well before the
                            // swap at 100, so the timer inside it is started while A is current.
                            eng.timers().performWithDelay(10, [&](const TimerEvent&) {
                              eng.timers().performWithDelay(1000, [&](const TimerEvent&) { ++fromTimer; });
                            });
                            eng.input().addKeyListener([&](const KeyEvent&) {
                              eng.timers().performWithDelay(1000, [&](const TimerEvent&) { ++fromKey; });
                              return true;
                            });
                            return eng.display().newGroup();
                          },
                          {}});
  sm.gotoScene("A", Effect::None);
  runUntilDone();
  // The inner timers are due about 1033 ms after the request for B. In the first round B stays and
  // the 40 ticks carry the clock past that; in the second C has replaced B by about 467 ms, so
  // neither may fire.
  for (bool replaced : {false, true}) {
    SCOPED_TRACE(replaced);
    fromTimer = fromKey = 0;
    sm.gotoScene("B", Effect::Fade);
    eng.input().queueKey("x", KeyPhase::Down);
    eng.tick();
    ASSERT_EQ(sm.currentSceneName(), "A");
    runUntilDone();
    if (replaced) {
      sm.gotoScene("C", Effect::None);
      runUntilDone();
    }
    eng.runTicks(40);
    EXPECT_EQ(fromTimer, replaced ? 0 : 1);
    EXPECT_EQ(fromKey, replaced ? 0 : 1);
    // Puts A back, so that the next round also starts with A current and B gone.
    sm.gotoScene("A", Effect::None);
    runUntilDone();
  }
}

TEST_F(Scenes, PopupRules) {
  int scene = 0, popupTouches = 0, built = 0;
  add("A", &scene);
  add("B");
  std::string seen;
  int popupTimer = 0;
  sm.registerModule("P", {[&](const SceneParams& p) {
                            ++built;
                            seen = p.count("currScreen") ? p.at("currScreen") : "";
                            auto g = eng.display().newGroup();
                            auto r = eng.display().newRect(g.get(), 100, 100, 50, 50);
                            r->onTouch = [&](TouchEvent& e) {
                              // Adds 1 for a press and 0 for other phases; the comma makes the
                              // handler return true in both cases, so the touch is taken.
                              return popupTouches += e.phase == TouchPhase::Began, true;
                            };
                            eng.timers().performWithDelay(1000, [&](const TimerEvent&) { ++popupTimer; });
                            return g;
                          },
                          {}});
  // Q is a registered module, so its refusal below must come from P being open and not from an
  // unknown name.
  sm.registerModule("Q", {[&](const SceneParams&) { return eng.display().newGroup(); }, {}});
  sm.gotoScene("A", Effect::None);
  runUntilDone();
  EXPECT_FALSE(sm.hidePopup());

  ASSERT_TRUE(sm.showPopup("P", {{"currScreen", "playGame"}}));
  EXPECT_EQ(seen, "playGame");
  EXPECT_NE(sm.popup(), nullptr);
  EXPECT_FALSE(sm.showPopup("Q"));  // one at a time
  EXPECT_FALSE(sm.showPopup("P"));
  EXPECT_EQ(sm.popupName(), "P");
  EXPECT_FALSE(sm.gotoScene("B", Effect::Fade));  // refused while it is open
  EXPECT_FALSE(sm.isChanging());

  tap(10, 10);    // on the scene beside the pop-up: blocked
  tap(125, 125);  // on the pop-up
  EXPECT_EQ(scene, 0);
  EXPECT_EQ(popupTouches, 1);

  ASSERT_TRUE(sm.hidePopup());
  EXPECT_EQ(sm.popup(), nullptr);
  tap(10, 10);
  EXPECT_EQ(scene, 1);
  // 40 ticks are 1333 ms, long enough for the pop-up's 1000 ms timer to have fired had it lived.
  eng.runTicks(40);
  EXPECT_EQ(popupTimer, 0);  // its timers went with it

  ASSERT_TRUE(sm.showPopup("P"));  // built afresh
  // Two builds in all, so the refused second request for P built nothing. The empty string below
  // shows that the parameters of the first opening are not carried over.
  EXPECT_EQ(built, 2);
  EXPECT_EQ(seen, "");
  sm.hidePopup();
  EXPECT_TRUE(sm.gotoScene("B", Effect::Fade));
}

}  // namespace
