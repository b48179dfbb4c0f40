// Scenery that answers the finger (bushes, trees, dishes, awnings, wires, lamps, ivy) and the
// decor effects both the finger and the cat use: leaves, birds, grunts and the taxi's bob.

#include <cmath>

#include "game/playGame.hpp"

namespace game {

using engine::TweenParams;
using levels::ObjType;

namespace {
engine::Sprite* asSprite(engine::DisplayObject* o) { return dynamic_cast<engine::Sprite*>(o); }

// Tweens in a row on one object, filed in the decor stash as each starts.
void chain(app::TransitionStash& stash, const engine::DisplayPtr& obj, std::vector<TweenParams> steps,
           size_t i = 0) {
  // Ends the recursion. An empty list lands here at once, so nothing starts and nothing is filed.
  if (i >= steps.size()) return;
  TweenParams p = steps[i];
  // Replaces any onComplete the step already carried, so a step cannot have a callback of its own
  // here. The list and index are copied into the handler, while the stash is held by reference and
  // has to outlive the running tween.
  p.onComplete = [&stash, steps, i](engine::DisplayObject& o) {
    chain(stash, o.shared_from_this(), steps, i + 1);
  };
  app::newTransition(stash, obj, p);
}
// Fills in the duration alone; the caller sets just the properties that should change.
TweenParams step(double ms) {
  TweenParams p;
  p.time = ms;
  return p;
}
}  // namespace

// Returns false on every path, whether or not the scenery reacted. Only the start of a touch
// counts, so dragging or lifting the finger over an object does nothing more.
bool PlayGame::onSceneryTouch(engine::TouchEvent& e) {
  if (leaving || !levelRecord || e.phase != engine::TouchPhase::Began || inputFrozen || !e.target)
    return false;
  auto& o = *e.target;
  const auto t = levels::typeOf(o);
  if (!t) return false;
  auto& r = *levelRecord;
  // Undoes the level's offset and zoom to get the finger in level coordinates. With e.x = 300,
  // r.x() = -100 and a scale of 0.5, px is 400 / 0.5 = 800.
  const double px = (e.x - r.x()) / r.xScale(), py = (e.y - r.y()) / r.yScale();
  auto obj = o.shared_from_this();
  auto& rnd = engine::Engine::get().random();
  switch (*t) {
    case ObjType::Bush1:
    case ObjType::Bush2:
    case ObjType::Bush3:
    case ObjType::Bush4:
    case ObjType::Bush5: {
      // Works from the bush's own scale, so one placed at 2 squeezes to 1.9 and comes back to 2,
      // and a mirrored one keeps its sign.
      const double xs = o.xScale();
      auto a = step(35), b = step(35);
      a.xScale = 0.95 * xs;
      b.xScale = xs;
      chain(sceneTransitionStash, obj, {a, b});
      dropLeaves(px, py);
      flushBirds(px, o.y() - 50);
      break;
    }
    case ObjType::Tree:
    case ObjType::Tree2: {
      // Shakes 5 left, 5 right and home again in 75 ms. Leaves fall at the finger's x but from a
      // fixed height above the tree's own y.
      const double x0 = o.x();
      auto a = step(25), b = step(25), c = step(25);
      a.x = x0 - 5;
      b.x = x0 + 5;
      c.x = x0;
      chain(sceneTransitionStash, obj, {a, b, c});
      dropLeaves(px, o.y() - 50);
      flushBirds(px, o.y() - 50);
      break;
    }
    case ObjType::SatDish:
    case ObjType::SatDish2:
      sound(rnd.range(1, 2) == 1 ? "satdish1" : "satdish2");
      wobble(o, variant.dishTouch);
      break;
    case ObjType::Awning1:
    case ObjType::Awning3:
    case ObjType::Awning4: {
      // Draws again until the number differs from the last one, so the same bounce sound is not
      // heard twice running. With three numbers to pick from, two are open at each draw.
      int n = lastBounce;
      while (n == lastBounce) n = static_cast<int>(rnd.range(1, 3));
      lastBounce = n;
      sound("bounce" + std::to_string(n));
      // Awning1 has its own squash setting; Awning3 and Awning4 share the second.
      squash(o, variant.awningTouch[*t == ObjType::Awning1 ? 0 : 1]);
      break;
    }
    case ObjType::WireUp:
    case ObjType::WireAcross:
    case ObjType::TransBox: {
      sound("zap");
      auto sparks = engine::newSprite(r.mg.get(), sparksSpriteSet);
      sparks->setPosition(px, py);
      sparks->prepare("Sparks");
      sparks->play();
      // A weak pointer keeps the timer from holding the sprite alive: if the sparks are gone
      // before the 500 ms are up, the callback finds nothing to remove.
      std::weak_ptr<engine::DisplayObject> ws = sparks;
      app::newTimer(sceneTimerStash, 500, [ws](const engine::TimerEvent&) {
        if (auto s = ws.lock()) s->removeSelf();
      });
      break;
    }
    case ObjType::Light:
      // Only a touch more than 25 units above the lamp's y toggles it; lower down, the touch has
      // no effect.
      if (py < o.y() - 25)
        if (auto* s = asSprite(&o)) {
          // The current sequence is the lamp's on/off state, and the same string also names the
          // sound to play.
          const std::string next = s->sequence() == "Light" ? "LightOn" : "Light";
          s->prepare(next);
          s->play();
          sound(next);
        }
      break;
    case ObjType::Ivy: {
      const double ys = o.yScale();
      auto a = step(35), b = step(35);
      a.yScale = 0.95 * ys;
      b.yScale = ys;
      chain(sceneTransitionStash, obj, {a, b});
      dropLeaves(o.x(), py);
      break;
    }
    default: break;
  }
  return false;
}

// Takes sq.ms each way. It returns to a scale of exactly 1 rather than to the scale found, so it
// suits awnings that rest unscaled.
void PlayGame::squash(engine::DisplayObject& awning, const Squash& sq) {
  auto there = step(sq.ms), back = step(sq.ms);
  there.xScale = sq.xScale;
  there.yScale = sq.yScale;
  back.xScale = back.yScale = 1;
  chain(sceneTransitionStash, awning.shared_from_this(), {there, back});
}

// SatDish2 swings the other way first. For 5 degrees it goes -5, 5, 0 and other dishes go 5, -5,
// 0, so the rest position has to be rotation 0.
void PlayGame::wobble(engine::DisplayObject& dish, const Wobble& w) {
  const double a = levels::isType(dish, ObjType::SatDish2) ? -w.degrees : w.degrees;
  auto one = step(w.ms), two = step(w.ms), rest = step(w.ms);
  one.rotation = a;
  two.rotation = -a;
  rest.rotation = 0;
  chain(sceneTransitionStash, dish.shared_from_this(), {one, two, rest});
}

// Drops five leaves, one each 75 ms. Calls made while the flag is set are ignored, sound included.
void PlayGame::dropLeaves(double x, double y, double fall) {
  if (leavesFalling) return;
  leavesFalling = true;
  sound("leaves");
  app::newTimer(
      sceneTimerStash, 75,
      [this, x, y, fall](const engine::TimerEvent&) {
        if (leaving || !levelRecord) return;
        // Cleared from the first tick on, so the guard covers the wait for the first leaf and not
        // the whole fall. A later touch can overlap a second shower with this one.
        leavesFalling = false;
        auto& rnd = engine::Engine::get().random();
        const double dx = static_cast<double>(rnd.range(-20, 20));
        const double dx2 = static_cast<double>(rnd.range(-40, 40));
        const int n = static_cast<int>(rnd.range(1, 4));
        auto leaf = engine::display().newImage(levelRecord->fg.get(),
                                               "Sprites/Leaf" + std::to_string(n) + ".png", 15, 15);
        leaf->setPosition(x + dx, y);
        TweenParams p;
        p.time = 700;
        p.alpha = 0;
        p.x = x + dx2;
        p.y = y + fall;
        p.rotation = 270;
        // The leaf has faded to alpha 0 by now, so its removal isn't visible.
        p.onComplete = [](engine::DisplayObject& l) { l.removeSelf(); };
        app::newTransition(sceneTransitionStash, leaf, p);
      },
      5);
}

// Sends up one to three birds, 20 ms apart. Unlike the leaves, the flag stays set until a bird has
// finished its 3500 ms flight, so repeated touches don't fill the sky.
void PlayGame::flushBirds(double x, double y) {
  if (birdsFlying) return;
  birdsFlying = true;
  const int n = static_cast<int>(engine::Engine::get().random().range(1, 3));
  sound("birds");
  app::newTimer(
      sceneTimerStash, 20,
      [this, x, y](const engine::TimerEvent&) {
        if (leaving || !levelRecord) return;
        const double dx = static_cast<double>(engine::Engine::get().random().range(-400, 400));
        auto bird = engine::newSprite(levelRecord->mg.get(), playBirdsSpriteSet);
        bird->setPosition(x, y);
        bird->prepare("BirdsFly");
        bird->play();
        TweenParams p;
        p.time = 3500;
        // The target lies up to 400 to either side and 1000 higher, as y grows downward.
        p.x = x - dx;
        p.y = y - 1000;
        p.onComplete = [this](engine::DisplayObject& b) {
          b.removeSelf();
          birdsFlying = false;
        };
        app::newTransition(sceneTransitionStash, bird, p);
      },
      n);
}

// Grunts never overlap through this method: the flag is cleared by the sound's completion
// callback. The redraw loop avoids repeating the previous number.
void PlayGame::playGrunt() {
  if (gruntPlaying) return;
  gruntPlaying = true;
  auto& rnd = engine::Engine::get().random();
  int n = lastGrunt;
  while (n == lastGrunt) n = static_cast<int>(rnd.range(1, 3));
  lastGrunt = n;
  sound(cat().name + "grunt" + std::to_string(n), 0, [this] { gruntPlaying = false; });
}

// Each leg starts the next with the sign flipped, so from y = 400 and dir = 3 the taxi goes 403,
// 400, 403 and on until the scene is leaving.
void PlayGame::bobTaxi(const std::shared_ptr<engine::DisplayObject>& obj, double dir) {
  TweenParams p;
  p.time = 75;
  p.y = obj->y() + dir;
  p.onComplete = [this, dir](engine::DisplayObject& o) {
    // Emptied before the next leg stores its own handle, so no finished transition is left there
    // when the bobbing stops.
    statics().bounceTransition = {};
    if (!leaving) bobTaxi(o.shared_from_this(), -dir);
  };
  statics().bounceTransition = engine::transitionTo(obj, p);
}

}  // namespace game
