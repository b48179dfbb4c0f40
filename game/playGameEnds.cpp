// The two ends of an attempt: the lose (title stamp, then the automatic restart) and the win
// (the hiding-place scene, the statistics, the win screen with its poster count-up).

#include <cmath>

#include "app/config.hpp"
#include "app/network.hpp"
#include "engine/device/GameNetwork.hpp"
#include "engine/particles/Particles.hpp"
#include "game/FXLibrary.hpp"
#include "game/playGame.hpp"

namespace game {

using engine::TweenParams;
using levels::ObjType;

namespace {
// Where the impact sprites sit around the landed title stamp: offset from its centre, and turn.
struct StampImpact {
  double dx, dy, rotation;
};
constexpr StampImpact kStampImpacts[] = {{-126, -39, -15}, {110, -60, 17}, {71, 54, 175}, {-102, 69, 170}};

// Drops the touch focus for the current touch id, for id 0 and for each touch the level still
// remembers, so that a finger held down as the attempt ends does not keep its target.
void releaseFocus(PlayGame& pg) {
  auto& in = engine::Engine::get().input();
  if (pg.id) in.setFocus(nullptr, *pg.id);
  in.setFocus(nullptr, 0);
  if (pg.levelRecord)
    for (const auto& [tid, ev] : pg.levelRecord->previousTouches) in.setFocus(nullptr, tid);
}
}  // namespace

void PlayGame::loseSequence() {
  // The two flags stop the score clock and make onPlayFrame pause the physics, so the scene stands
  // still during the half second before the stamp.
  inputFrozen = true;
  levelOver = true;
  releaseFocus(*this);
  app::newTimer(500, [this](const engine::TimerEvent&) {
    if (leaving) return;
    // Has to come before the restart timer below is created, or the restart would be cancelled
    // along with the rest.
    app::cancelAllTimers();
    closeOpenWindows();
    auto stamp = menu->tumbix;
    stamp->setVisible(true);
    // Counts from the moment the stamp starts to move, so its 500 ms landing is part of the
    // restart delay.
    app::newTimer(play::kAutoRestartMs, [this](const engine::TimerEvent&) {
      if (leaving) return;
      autoRestart();
    });
    TweenParams land;
    land.time = 500;
    // inExpo starts slowly and ends at full speed, which makes the stamp slam down as it reaches
    // scale 1. Everything in onComplete belongs to that moment of impact.
    land.easing = engine::easing::inExpo;
    land.xScale = land.yScale = 1;
    land.onComplete = [this](engine::DisplayObject& st) {
      TweenParams turn;
      turn.time = 25;
      turn.rotation = -5;
      app::newTransition(st.shared_from_this(), turn);
      sound("boom");
      if (variant.particles) {
        // The emitter is created without starting, placed in the menu and given its particles
        // first; start comes last, when there is something to emit.
        auto em = engine::particles().createEmitter("Impact1", st.x(), st.y(), 0, false, false);
        menu->insert(em);
        FXLibrary.AttachTumbixCloud("Impact1");
        engine::particles().start("Impact1", true);
      }
      if (variant.stampImpacts) {
        // Above the whole scene, the stamp included, for 450 ms.
        removeStampImpacts();
        for (const auto& at : kStampImpacts) {
          auto imp = engine::newSprite(sceneGroup.get(), titleImpactSpriteSet);
          imp->setPosition(st.x() + at.dx, st.y() + at.dy);
          imp->setRotation(at.rotation);
          imp->prepare("impact");
          imp->play();
          stampImpacts.push_back(imp);
        }
        app::newTimer(sceneTimerStash, 450, [this](const engine::TimerEvent&) { removeStampImpacts(); });
      }
      st.toFront();
    };
    app::newTransition(stamp, land);
  });
}

// A sprite may already have been removed with its group, hence the check. With an empty list the
// call does nothing.
void PlayGame::removeStampImpacts() {
  for (auto& imp : stampImpacts)
    if (!imp->isRemoved()) imp->removeSelf();
  stampImpacts.clear();
}

// Needs a loaded level. Plays one of three hiding scenes chosen by the goal's type, and each path
// leads to recordWin; the result is always true.
bool PlayGame::winSequence() {
  auto& r = *levelRecord;
  if (!van) {
    van = kit().createAnimalControl(r);
    r.insert(van);
  }
  van->setVisible(true);
  // A repeated call, or one after a loss, stops here, so the scene and the statistics run once per
  // attempt. Only the van's creation and showing are done again.
  if (inputFrozen || levelOver) return true;
  levelOver = true;
  inputFrozen = true;
  // The handlers stay off during the scene and are put back by winScreenSteps.
  menu->restart->onTouch = nullptr;
  menu->exit->onTouch = nullptr;
  for (auto* lid : r.mg->ofType(ObjType::DumpsterLid))
    if (auto* s = dynamic_cast<engine::Sprite*>(lid)) {
      s->prepare("DumpsterLidClosed");
      s->play();
    }
  const double s = r.xScale();
  auto& spr = catSprite();
  // Parks the van beyond the right edge of a view that has the cat at the camera anchor. Screen
  // distance is divided by the zoom: with W() = 1000, an anchor at 400 and a scale of 0.5, the
  // edge is 1200 level units from the cat.
  van->setX(spr.x() + (W() - cameraAnchorX) / s + van->width() + 100);
  if (!goal) {
    recordWin();
    return true;
  }
  const auto gt = levels::typeOf(*goal);
  // Copied now, so the delayed callbacks need not reach back to the goal.
  const double gx = goal->x(), gy = goal->y();
  auto sprPtr = spr.shared_from_this();
  // The cat first straightens up 80 below the window, then climbs 50 while it shrinks to half size
  // and fades out.
  if (gt == ObjType::Window8) {
    app::newTimer(20, [this, sprPtr, gx, gy](const engine::TimerEvent&) {
      if (leaving) return;
      TweenParams a;
      a.time = 200;
      a.rotation = 0;
      a.x = gx;
      a.y = gy + 80;
      a.onComplete = [this, gy](engine::DisplayObject& c) {
        sound("woosh");
        sound(cat().name + "grunt2");
        catSprite().prepare("climbing");
        catSprite().play();
        if (cat().shadow) cat().shadow->setVisible(false);
        TweenParams b;
        b.time = 200;
        b.y = gy + 30;
        b.alpha = 0;
        b.xScale = b.yScale = 0.5;
        b.onComplete = [this](engine::DisplayObject& c2) {
          // The cat is at alpha 0, so restoring its scale can't be seen.
          c2.setScale(1);
          recordWin();
        };
        app::newTransition(c.shared_from_this(), b);
      };
      app::newTransition(sprPtr, a);
    });
  } else if (gt == ObjType::BeamLZ) {
    // The cat and the beam sink by the same 200 over the same 1000 ms, so they stay together. Only
    // the beam's tween calls recordWin, which keeps it to one call.
    auto beam = goal->shared_from_this();
    app::newTimer(500, [this, sprPtr, beam](const engine::TimerEvent&) {
      if (leaving) return;
      catSprite().prepare("standing");
      catSprite().play();
      TweenParams c;
      c.time = 1000;
      c.rotation = 0;
      c.y = sprPtr->y() + 200;
      app::newTransition(sprPtr, c);
      TweenParams b;
      b.time = 1000;
      b.y = beam->y() + 200;
      b.onComplete = [this](engine::DisplayObject&) { recordWin(); };
      app::newTransition(beam, b);
    });
  } else {
    const bool bush = gt == ObjType::Bush5, dumpster = gt == ObjType::Dumpster;
    app::newTimer(500, [this, sprPtr, gx, gy, bush, dumpster](const engine::TimerEvent&) {
      if (leaving) return;
      if (!van) return;
      // Read again, because the zoom may have changed during the 500 ms wait.
      const double s2 = levelRecord->xScale();
      TweenParams v;
      v.time = 1500;
      // Drives right across the view, past its left edge by the van's width and 200 more.
      v.x = sprPtr->x() - cameraAnchorX / s2 - van->width() - 200;
      v.onComplete = [this, sprPtr, gx, gy, bush, dumpster](engine::DisplayObject&) {
        catSprite().prepare("standing");
        catSprite().play();
        TweenParams pose;
        pose.time = 200;
        pose.rotation = 0;
        // A bush only lifts the cat 16 from where it is; other goals place it relative to the
        // goal, with a smaller sideways offset for the dumpster.
        if (bush) {
          pose.y = sprPtr->y() - 16;
        } else {
          pose.x = gx + (dumpster ? 25 : 42);
          pose.y = gy - 46;
        }
        app::newTransition(sprPtr, pose);
        // Runs alongside the 200 ms pose, which is over before the win screen's own 500 ms delay
        // ends.
        recordWin();
      };
      app::newTransition(van, v);
      sound("driveby");
      app::newTimer(150, [this](const engine::TimerEvent&) {
        if (leaving) return;
        sound("driveby2");
      });
      app::newTimer(500, [this](const engine::TimerEvent&) {
        if (leaving) return;
        sound("driveby2");
      });
    });
  }
  return true;
}

void PlayGame::recordWin() {
  inputFrozen = true;
  levelOver = true;
  menu->timer_txt->setVisible(false);
  menu->txtbg->setVisible(false);
  menu->UIPoster->setVisible(false);
  const int p = postersCollected;
  const int f = score;
  bool newHighScore = false;
  releaseFocus(*this);
  auto& db = app::db();
  if (db.isOpen()) {
    using C = app::LevelColumn;
    const int n = level;
    const double t = elapsedSeconds, j = jumpCount;
    db.transaction([&] {
      auto row = db.levelRow(
          n, {C::TargetTime, C::BestTime, C::AvgTime, C::TotalWin, C::AvgJumps, C::NumPosters, C::HighScore});
      // Without a row nothing is written, and the high score flag stays false.
      if (!row) return false;
      const double b = row->asDouble("best_time"), a = row->asDouble("avg_time"),
                   w = row->asDouble("total_win"), m = row->asDouble("avg_jumps"),
                   q = row->asDouble("num_posters"), h = row->asDouble("high_score");
      bool ok = true;
      // Extends a running mean without the old results: three wins averaging 40 s and a new one of
      // 60 s give (40 * 3 + 60) / 4 = 45. The first win is stored as it is.
      ok &= db.setLevelValue(n, C::AvgTime, w == 0 ? t : (a * w + t) / (w + 1));
      ok &= db.setLevelValue(n, C::AvgJumps, w == 0 ? j : (m * w + j) / (w + 1));
      ok &= db.setLevelValue(n, C::TotalWin, w + 1);
      // A best time of 0 means none has been stored yet.
      if (t < b || b == 0) ok &= db.setLevelValue(n, C::BestTime, t);
      if (h < f) {
        ok &= db.setLevelValue(n, C::HighScore, f);
        newHighScore = true;
      }
      if (q < p) ok &= db.setLevelValue(n, C::NumPosters, p);
      // Level 36 is the last, so winning it unlocks nothing.
      if (n + 1 < 37) ok &= db.unlockLevel(n + 1);
      // A failed write also withdraws the flag, so no badge or leaderboard request follows a score
      // that wasn't saved.
      if (!ok) newHighScore = false;
      return ok;
    });
  }
  auto& g = app::globals();
  // This path reports every earned achievement at each win, whereas checkProgressAchievements
  // skips those already held.
  if (g.isAndroid() && variant.androidShortUnlocks)
    for (const auto& id : progressAchievementsEarned()) app::reportAchievementBare(id);
  if (g.loggedIntoGC && !g.isAndroid()) checkProgressAchievements();
  app::newTimer(500, [this, newHighScore, p](const engine::TimerEvent&) {
    if (leaving) return;
    app::cancelAllTimers();
    closeOpenWindows();
    winScreen = gameMenu().newWin();
    sceneGroup->insert(winScreen);
    auto& ws = *winScreen;
    ws.scoreText->setText(std::to_string(score));
    for (engine::DisplayObject* o :
         std::initializer_list<engine::DisplayObject*>{ws.tabScore.get(), ws.next.get(), ws.levelSel.get(),
                                                       ws.win.get(), ws.levelName.get(), ws.WinPoster.get()})
      o->setVisible(true);
    // The poster starts at count 0, and countUp moves it on from there.
    ws.WinPoster->prepare(cat().name + "0");
    ws.WinPoster->play();
    TweenParams in;
    in.time = 400;
    in.alpha = 1;
    for (engine::DisplayPtr o : {engine::DisplayPtr(ws.WinPoster), engine::DisplayPtr(ws.tabScore),
                                 engine::DisplayPtr(ws.levelName)})
      app::newTransition(o, in);
    TweenParams dim;
    dim.time = 400;
    dim.alpha = 0.4;
    app::newTransition(ws.next, dim);
    app::newTransition(ws.levelSel, dim);
    // Only this one of the parallel fades carries the callback, so winScreenSteps runs once.
    TweenParams w = in;
    w.onComplete = [this, newHighScore, p](engine::DisplayObject&) { winScreenSteps(newHighScore, p); };
    app::newTransition(ws.win, w);
  });
}

void PlayGame::winScreenSteps(bool newHighScore, int p) {
  if (!winScreen) return;
  auto& g = app::globals();
  winScreen->scoreText->setVisible(true);
  sound("win");
  if (newHighScore) {
    if (app::db().isOpen()) {
      // The leaderboard receives the sum of the best scores of all levels, read after the
      // transaction so that the new one is included.
      const double total = app::db().sumLevels(app::LevelColumn::HighScore).value_or(0);
      if (g.isIOS() && g.loggedIntoGC && g.network)
        g.network->request("setHighScore",
                           engine::GameNetworkRequest::score(app::config().leaderboardCategory, total),
                           [](const engine::GameNetworkEvent&) {});
      else if (g.isAndroid() && variant.androidHighScore && g.network)
        g.network->request("setHighScore",
                           engine::GameNetworkRequest::score(app::config().leaderboardID, total));
    }
    highScoreBadge = engine::display().newGroup(winScreen.get());
    auto nhsb =
        engine::display().newImage(highScoreBadge.get(), "Sprites/MenuAndBtns/HighScore.png", 271, 77);
    nhsb->setPosition(W() / 2 - 3, H() / 8 * 7.35);
  }
  countUp(0, p);
  menu->restart->onTouch = [this](engine::TouchEvent& e) { return onRestartButton(e); };
  menu->exit->onTouch = [this](engine::TouchEvent& e) { return onSceneButton(e); };
  // Until this runs, the two buttons are shown dimmed at 0.4 and have no handler from here.
  auto arm = [this] {
    if (!winScreen) return;
    for (auto& b : {winScreen->levelSel, winScreen->next}) {
      b->onTouch = [this](engine::TouchEvent& e) { return onSceneButton(e); };
      b->setAlpha(1);
    }
    app::console(std::string(variant.scene) + ": level " + std::to_string(level) +
                 " won, its win screen ready");
  };
  if (p == 0)
    arm();
  else
    app::newTimer(500.0 * p, [arm](const engine::TimerEvent&) { arm(); });
}

// Shows posters 0 to p, one per 350 ms, by calling itself from the timer. With p = 0 it still runs
// once.
void PlayGame::countUp(int k, int p) {
  if (!winScreen) return;
  if (variant.particles) {
    auto& rnd = engine::Engine::get().random();
    // The count in the name keeps each burst's emitter apart from the ones before it.
    const std::string name = "Win" + std::to_string(k);
    auto em = engine::particles().createEmitter(name, W() / 2, H() / 2, 0, false, false);
    sceneGroup->insert(em);
    FXLibrary.AttachWinScreen(name);
    // Moves the burst to a random spot in the middle half of the screen; for a width of 480 that
    // is x from 120 to 360.
    em->setPosition(
        static_cast<double>(rnd.range(static_cast<int64_t>(W() * 0.25), static_cast<int64_t>(W() * 0.75))),
        static_cast<double>(rnd.range(static_cast<int64_t>(H() * 0.25), static_cast<int64_t>(H() * 0.75))));
    engine::particles().start(name);
  }
  app::newTimer(350, [this, k, p](const engine::TimerEvent&) {
    if (leaving) return;
    if (!winScreen) return;
    winScreen->WinPoster->prepare(cat().name + std::to_string(k));
    winScreen->WinPoster->play();
    if (k + 1 <= p) countUp(k + 1, p);
  });
}

// Works from the stored totals, so it has to run after the win is saved. A missing value counts as
// 0 and earns nothing.
std::vector<std::string> PlayGame::progressAchievementsEarned() const {
  auto& db = app::db();
  const auto& ids = app::config().achievementIds;
  using C = app::LevelColumn;
  using R = app::LevelRange;
  std::vector<std::string> earned;
  auto test = [&](bool holds, const std::string& id) {
    if (holds) earned.push_back(id);
  };
  test(db.sumLevels(C::NumPosters, R::Stage1).value_or(0) == 36, ids.stage1Posters);
  // A stage counts as complete once its last level (12, 24 or 36) has a win; the other levels are
  // not looked at.
  test(db.levelValue(12, C::TotalWin).value_or(0) > 0, ids.stage1Complete);
  test(db.sumLevels(C::NumPosters, R::Stage2).value_or(0) == 36, ids.stage2Posters);
  test(db.levelValue(24, C::TotalWin).value_or(0) > 0, ids.stage2Complete);
  test(db.sumLevels(C::NumPosters, R::Stage3).value_or(0) == 36, ids.stage3Posters);
  test(db.levelValue(36, C::TotalWin).value_or(0) > 0, ids.stage3Complete);
  test(db.sumLevels(C::HighScore).value_or(0) >= 1000000, ids.millionPoints);
  return earned;
}

void PlayGame::checkProgressAchievements() {
  for (const auto& id : progressAchievementsEarned())
    if (!app::setContains(app::globals().achievements, id)) app::reportAchievement(id);
}

}  // namespace game
