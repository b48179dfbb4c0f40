// Where the two play scenes differ, each case played in both: "playGame", the scene the game
// opens, and "playGameCompare", which a caller opens by name. A case asserts only what sets the
// two apart, as a player, the database or the game network would see it; what the two share
// is one code and is tested with the play scene.

#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "LabLevel.hpp"
#include "app/config.hpp"
#include "engine/device/GameNetwork.hpp"
#include "engine/particles/Particles.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/sprite/Sprite.hpp"

namespace playtest {
namespace {

using engine::TouchPhase;
using levels::ObjType;
using levels::Placement;
using C = app::LevelColumn;

class Differences;

// One difference, run once in each scene: run gets variant true in "playGameCompare" and picks its
// expectations by it. android decides the platform the fixture is set up for.
struct DiffCase {
  const char* name;
  bool android;
  std::function<void(Differences& t, bool variant)> run;
};

void PrintTo(const DiffCase& c, std::ostream* os) { *os << c.name; }

// How an object moved while a squash or a wobble ran.
struct Motion {
  // The starting values are those of an object at rest, so one that did not move reports scales of
  // 1 and no rotation.
  double maxXScale = 1, minYScale = 1, maxRotation = 0, minRotation = 0, firstRotation = 0;
  int ticksAway = 0;  // from its first change until it was back at rest
};

class Differences : public LabFixture,
                    public ::testing::WithParamInterface<std::tuple<DiffCase, const char*>> {
 public:
  // Scene and platform have to be in place before the base set-up runs; set afterwards, they would
  // come too late for it.
  void SetUp() override {
    scene = std::get<1>(GetParam());
    platform = std::get<0>(GetParam()).android ? "android" : "ios";
    LabFixture::SetUp();
  }
  // Static, because the table is built when the tests are registered, before any fixture exists.
  static std::vector<DiffCase> cases();

 protected:
  static const std::map<std::string, long>& particleCalls() { return engine::particles().calls(); }
  static long calls(const std::string& what) {
    auto it = particleCalls().find(what);
    return it == particleCalls().end() ? 0 : it->second;
  }
  // The scene without effects has made no call into the particle facility: the only calls of the
  // visit are the cat actor's own, made with the level.
  static void expectNoParticleCalls() { EXPECT_EQ(particleCalls(), playtest::catEmitterCalls()); }
  int requests(const std::string& line) const {
    int n = 0;
    for (const auto& r : app::globals().network->requestLog()) n += r == line;
    return n;
  }
  void tap(double x, double y) {
    touch(TouchPhase::Began, x, y);
    touch(TouchPhase::Ended, x, y);
  }
  void tapObject(const engine::DisplayObject& o) {
    const auto p = screenOf(o.x(), o.y());
    tap(p.x, p.y);
  }
  Motion follow(const engine::DisplayObject& o, int n) {
    Motion m;
    bool away = false, back = false;
    for (int i = 0; i < n; ++i) {
      ticks(1);
      const bool atRest = o.xScale() == 1 && o.yScale() == 1 && o.rotation() == 0;
      if (!atRest && !away) away = true;
      if (away && !back) {
        if (atRest)
          back = true;
        else
          ++m.ticksAway;
      }
      if (m.firstRotation == 0) m.firstRotation = o.rotation();
      m.maxXScale = std::max(m.maxXScale, o.xScale());
      m.minYScale = std::min(m.minYScale, o.yScale());
      m.maxRotation = std::max(m.maxRotation, o.rotation());
      m.minRotation = std::min(m.minRotation, o.rotation());
    }
    return m;
  }
  // The impact sprites of the title stamp on the screen (the cat's own impact lies in the level).
  std::vector<engine::Sprite*> stampImpactsShown() const {
    std::vector<engine::Sprite*> out;
    for (const auto& c : pg().sceneGroup->children())
      if (auto* s = dynamic_cast<engine::Sprite*>(c.get()); s && s->sheet()->file() == "Sprites/Impact.png")
        out.push_back(s);
    return out;
  }
  // Level 1's splats one short of fifty and every poster of the first stage found, in a lab so
  // narrow that the diagonal fling leaves it by its border.
  void openOneSplatShortOfFifty() {
    auto& db = app::db();
    db.setLevelValue(1, C::Splat, 49);
    for (int n = 1; n <= 12; ++n) db.setLevelValue(n, C::NumPosters, 3);
    openLab(LabLayout{.XMax = 560});
  }
  // A lose begun in the yard as soon as play starts.
  void loseInTheYard() {
    open();
    skipIntro();
    pg().loseStarted = true;
    pg().loseSequence();
  }
  // Flung out by the level's border: a splat.
  void splatOut() {
    fling(Arrival::Diagonal);
    watch(50);
  }
  engine::Sprite* menuSpriteOf(const char* file) const {
    for (const auto& c : pg().menu->children())
      if (auto* s = dynamic_cast<engine::Sprite*>(c.get()); s && s->sheet()->file() == file) return s;
    return nullptr;
  }
  engine::Image* imageIn(const engine::Group& g, const std::string& file) const {
    for (const auto& c : g.children())
      if (auto* img = dynamic_cast<engine::Image*>(c.get());
          img && img->path().find(file) != std::string::npos)
        return img;
    return nullptr;
  }
};

auto mgOf(std::initializer_list<Placement> p) { return LabLayout{.mg = p}; }
auto fgOf(std::initializer_list<Placement> p) { return LabLayout{.fg = p}; }

std::vector<DiffCase> Differences::cases() {
  // A fling into objects whose reactions show a particle effect in the play scene: `call` is
  // one the play scene makes for it, at least `atLeast` times in the visit.
  auto effect = [](LabLayout lab, Arrival how, int n, const char* call, long atLeast,
                   std::function<void(Differences&)> alsoInBoth = {}) {
    return [=](Differences& t, bool variant) {
      t.openLab(lab);
      t.fling(how);
      t.watch(n);
      if (variant)
        expectNoParticleCalls();
      else
        EXPECT_GE(calls(call), atLeast) << call;
      if (alsoInBoth) alsoInBoth(t);
    };
  };
  // An awning's squash or a dish's wobble: what it reaches, and how long it is away from rest.
  struct Reached {
    double xScale, yScale, degrees;
    int ticksAtMost, ticksAtLeast;
  };
  enum By { Landing, Finger };
  auto shaped = [](LabLayout lab, ObjType type, By by, Reached playGame, Reached compare) {
    return [=](Differences& t, bool variant) {
      t.openLab(lab);
      auto& o = t.first(type);
      if (by == Finger)
        t.tapObject(o);
      else
        t.fling(Arrival::Up);
      const Motion m = t.follow(o, 30);
      const Reached& want = variant ? compare : playGame;
      if (want.degrees == 0) {
        EXPECT_NEAR(m.maxXScale, want.xScale, 1e-9);
        EXPECT_NEAR(m.minYScale, want.yScale, 1e-9);
      } else {
        // SatDish turns to the positive angle first, SatDish2 to the negative one.
        const double first = type == ObjType::SatDish ? want.degrees : -want.degrees;
        EXPECT_GT(m.firstRotation * first, 0);
        EXPECT_NEAR(m.maxRotation, want.degrees, 1e-9);
        EXPECT_NEAR(m.minRotation, -want.degrees, 1e-9);
      }
      EXPECT_LE(m.ticksAway, want.ticksAtMost);
      EXPECT_GE(m.ticksAway, want.ticksAtLeast);
    };
  };
  // 40 ms a step is two ticks of 33 ms and a bit; 250 ms eight.
  const Reached awning1Main{1.2, 0.8, 0, 17, 14}, awning1Compare{1.1, 0.9, 0, 4, 2};
  const Reached dishMain{0, 0, 24, 12, 10}, dishCompare{0, 0, 12, 6, 4};

  return {
      {"LaunchShowsNoJump", false, effect(LabLayout{}, Arrival::Up, 20, "start Cat", 1)},
      {"SewerShowsNoWind", false,
       effect(mgOf({{ObjType::Sewer, 400, 610}}), Arrival::Up, 25, "start Cat", 2)},
      {"GutterShowsNoWater", false,
       effect(mgOf({{ObjType::GutterMed, 400, 600}}), Arrival::Up, 12, "start Cat", 2)},
      {"VentShowsNoSuckOrBlow", false,
       effect(mgOf({Placement{ObjType::VentIn, 400, 600}.out(650, 400)}), Arrival::Up, 60, "start Cat", 3)},
      {"GustShowsNoWind", false,
       effect(mgOf({{ObjType::WindGustRight, 450, 610}}), Arrival::Up, 20, "start Cat", 2)},
      {"ThirdCoinShowsNoBurst", false,
       effect(
           fgOf({{ObjType::CatCoin, 400, 670}, {ObjType::CatCoin, 400, 640}, {ObjType::CatCoin, 400, 610}}),
           Arrival::Up, 30, "start Poster", 3,
           [](Differences& t) {
             // Posters and score count as in the play scene.
             EXPECT_EQ(t.pg().postersCollected, 3);
             EXPECT_GT(t.pg().score, 10000 + 2 * 5000);
             EXPECT_EQ(t.pg().menu->UIPoster->sequence(), "cat23");
           })},
      {"ShockShowsNoSparksAndTheStampNoCloud", false,
       effect(mgOf({{ObjType::WireUp, 400, 590}}), Arrival::Up, 50, "start Impact1", 1)},
      {"StreetShowsNoDust", false,
       effect(mgOf({{ObjType::Ground, 600, 1251}}), Arrival::Diagonal, 110, "start Impact5", 1)},
      {"WinScreenShowsNoBursts", false,
       effect(fgOf({{ObjType::Bush5, 400, 610}}), Arrival::Up, 110, "start Win0", 1)},

      {"KeysPauseOnlyThePlayScene", false,
       [](Differences& t, bool variant) {
         t.open();
         t.skipIntro();
         t.key("back", engine::KeyPhase::Down);
         t.key("back", engine::KeyPhase::Up);
         t.ticks(10);
         EXPECT_EQ(t.pg().menu->paused, !variant);
         t.key("menu", engine::KeyPhase::Down);
         t.key("menu", engine::KeyPhase::Up);
         t.ticks(10);
         EXPECT_FALSE(t.pg().menu->paused);
         EXPECT_FALSE(t.pg().inputFrozen);
         // The double tap pauses both.
         t.tap(250, 300);
         t.ticks(3);
         t.tap(252, 303);
         t.ticks(1);
         EXPECT_TRUE(t.pg().menu->paused);
       }},

      {"Awning1UnderTheCat", false,
       shaped(mgOf({{ObjType::Awning1, 400, 620}}), ObjType::Awning1, Landing, awning1Main, awning1Compare)},
      {"Awning3UnderTheCat", false,
       shaped(mgOf({{ObjType::Awning3, 400, 630}}), ObjType::Awning3, Landing, {1.15, 0.84, 0, 17, 14},
              {1.06, 0.96, 0, 4, 2})},
      {"Awning1UnderTheFinger", false,
       shaped(mgOf({{ObjType::Awning1, 300, 560}}), ObjType::Awning1, Finger, awning1Main, awning1Compare)},
      {"Awning4UnderTheFinger", false,
       shaped(mgOf({{ObjType::Awning4, 400, 500}}), ObjType::Awning4, Finger, {1.15, 0.85, 0, 17, 14},
              {1.06, 0.94, 0, 4, 2})},
      {"SatDishUnderTheCat", false,
       shaped(mgOf({{ObjType::SatDish, 400, 600}}), ObjType::SatDish, Landing, dishMain, dishCompare)},
      {"SatDish2UnderTheCat", false,
       shaped(mgOf({{ObjType::SatDish2, 400, 600}}), ObjType::SatDish2, Landing, dishMain, dishCompare)},
      {"SatDishUnderTheFinger", false,
       shaped(mgOf({{ObjType::SatDish, 300, 560}}), ObjType::SatDish, Finger, dishMain, dishCompare)},

      {"FlockFliesOffInsideTheContact", false,
       [](Differences& t, bool variant) {
         t.openLab(mgOf({{ObjType::Birds, 400, 610}}));
         auto& flock = dynamic_cast<engine::Sprite&>(t.first(ObjType::Birds));
         auto& cat = t.pg().catSprite();
         const auto handler = cat.onCollision;
         std::string seen;
         bool kinematic = false;
         cat.onCollision = [&](const engine::CollisionEvent& e) {
           const bool r = handler(e);
           if (seen.empty() && e.other == &flock) {
             seen = flock.sequence();
             kinematic = engine::bodyOf(flock)->type() == engine::BodyType::Kinematic;
           }
           return r;
         };
         t.fling(Arrival::Up);
         for (int i = 0; i < 20 && seen.empty(); ++i) t.ticks(1);
         EXPECT_EQ(seen, variant ? "BirdsFly" : "Birds");
         EXPECT_EQ(kinematic, variant);
         t.ticks(1);  // the play scene's 10 ms
         EXPECT_EQ(flock.sequence(), "BirdsFly");
         cat.onCollision = handler;
       }},

      {"AndroidGetsBareUnlocksAndTheScore", true,
       [](Differences& t, bool variant) {
         const auto& ids = app::config().achievementIds;
         t.openOneSplatShortOfFifty();
         t.splatOut();  // the fiftieth splat
         ASSERT_TRUE(t.pg().loseStarted);
         EXPECT_EQ(t.requests("unlockAchievement " + ids.splat50X), variant ? 1 : 0);
         t.ticks(120);  // the automatic restart
         t.pg().score = 9000;
         t.pg().recordWin();
         t.ticks(60);
         ASSERT_TRUE(t.pg().winScreen);
         EXPECT_EQ(t.requests("unlockAchievement " + ids.stage1Posters), variant ? 1 : 0);
         EXPECT_EQ(t.requests("unlockAchievement " + ids.stage1Complete), 0);
         EXPECT_EQ(t.requests("setHighScore " + app::config().leaderboardID + " 9000"), variant ? 1 : 0);
       }},

      {"LostStampLandsAmongFourImpacts", false,
       [](Differences& t, bool variant) {
         t.loseInTheYard();
         int shownAt = -1, goneAt = -1;
         for (int i = 1; i <= 60 && goneAt < 0; ++i) {
           t.ticks(1);
           const auto shown = t.stampImpactsShown();
           if (shownAt < 0 && !shown.empty()) {
             shownAt = i;
             const auto& stamp = *t.pg().menu->tumbix;
             const double want[4][3] = {{-126, -39, -15}, {110, -60, 17}, {71, 54, 175}, {-102, 69, 170}};
             ASSERT_EQ(shown.size(), 4u);
             for (int k = 0; k < 4; ++k) {
               EXPECT_NEAR(shown[k]->x(), stamp.x() + want[k][0], 1e-9);
               EXPECT_NEAR(shown[k]->y(), stamp.y() + want[k][1], 1e-9);
               EXPECT_NEAR(shown[k]->rotation(), want[k][2], 1e-9);
               EXPECT_EQ(shown[k]->sequence(), "impact");
               EXPECT_TRUE(shown[k]->isPlaying());
             }
             // Above the whole menu, the stamp included.
             EXPECT_EQ(t.pg().sceneGroup->children().back().get(), shown.back());
           }
           if (shownAt > 0 && shown.empty()) goneAt = i;
         }
         if (variant) {
           EXPECT_EQ(shownAt, 30);           // 1000 ms: the stamp has landed
           EXPECT_EQ(goneAt - shownAt, 14);  // 450 ms later
         } else {
           EXPECT_EQ(shownAt, -1);
           EXPECT_EQ(calls("start Impact1"), 1);
         }
       }},

      {"AndroidSendsTheBareUnlockOnEveryQualifyingCount", true,
       [](Differences& t, bool variant) {
         const auto& ids = app::config().achievementIds;
         t.openOneSplatShortOfFifty();
         // The fiftieth and the fifty-first splat.
         for (int k = 1; k <= 2; ++k) {
           t.splatOut();
           ASSERT_TRUE(t.pg().loseStarted);
           EXPECT_EQ(t.requests("unlockAchievement " + ids.splat50X), variant ? k : 0);
           for (int i = 0; i < 300 && (t.pg().loseStarted || t.pg().inputFrozen); ++i) t.ticks(1);
           ASSERT_FALSE(t.pg().inputFrozen);
           t.ticks(15);
         }
         // Two wins, each with the first stage's posters all found.
         for (int k = 1; k <= 2; ++k) {
           t.pg().score = 9000;
           t.pg().recordWin();
           EXPECT_EQ(t.requests("unlockAchievement " + ids.stage1Posters), variant ? k : 0);
           t.ticks(30);
         }
       }},

      {"StampImpactsGoOnTimeThroughARestart", false,
       [](Differences& t, bool variant) {
         t.loseInTheYard();
         t.ticks(34);  // the stamp has landed among its impacts
         EXPECT_EQ(t.stampImpactsShown().size(), variant ? 4u : 0u);
         auto& b = *t.pg().menu->restart;
         const auto p = b.parentToContent({b.x(), b.y()});
         t.tap(p.x, p.y);
         t.ticks(1);
         ASSERT_TRUE(t.pg().menu->flash->isVisible());
         // The restart cancels the shared stashes, not the scene's own: 450 ms after the landing
         // the impacts go, while the flash still runs.
         t.ticks(8);
         EXPECT_EQ(t.stampImpactsShown().size(), variant ? 4u : 0u);
         t.ticks(3);
         EXPECT_TRUE(t.stampImpactsShown().empty());
         EXPECT_TRUE(t.pg().menu->flash->isVisible());
       }},

      {"Level1TeachesWithTheFingerAfterThePan", false,
       [](Differences& t, bool variant) {
         t.open(1);
         auto& m = *t.pg().menu;
         auto* help = t.imageIn(m, "NeedHelp.png");
         ASSERT_NE(help, nullptr);
         // The play scene's stands clear of its sign by the cat, under the score at the right.
         EXPECT_DOUBLE_EQ(help->x(), variant ? 160 : 239);
         EXPECT_DOUBLE_EQ(help->y(), variant ? 80 : 108);
         EXPECT_EQ(t.imageIn(*t.pg().levelRecord->mg, "TutorialPop.png") != nullptr, !variant);
         // Until the pan to the cat has ended.
         int i = 0;
         for (; i < 600 && !t.pg().playStarted && !t.menuSpriteOf("Sprites/MenuAndBtns/Finger.png"); ++i)
           t.ticks(1);
         if (!variant) {
           EXPECT_TRUE(t.pg().playStarted);
           EXPECT_EQ(t.imageIn(m, "NeedHelp.png"), nullptr);
           return;
         }
         ASSERT_FALSE(t.pg().playStarted);
         auto* hand = t.menuSpriteOf("Sprites/MenuAndBtns/Finger.png");
         auto* pop = t.menuSpriteOf("Sprites/MenuAndBtns/TutPop.png");
         ASSERT_TRUE(hand && pop);
         const auto fingerSheet = hand->sheet(), popSheet = pop->sheet();
         EXPECT_EQ(hand->sequence(), "FingerUp");
         EXPECT_EQ(pop->sequence(), "one");
         EXPECT_DOUBLE_EQ(pop->xScale(), 0.5);
         EXPECT_DOUBLE_EQ(hand->x(), 310);
         t.ticks(39);  // 1300 ms: pressed on the cat
         EXPECT_EQ(hand->sequence(), "FingerDown");
         EXPECT_EQ(pop->sequence(), "two");
         EXPECT_DOUBLE_EQ(hand->x(), 165);
         EXPECT_DOUBLE_EQ(hand->y(), 285);
         t.tap(160, 240);  // a touch does not cut the tutorial short
         t.ticks(53);      // 3067 ms: dragged back and lifted
         EXPECT_EQ(hand->sequence(), "FingerUp");
         EXPECT_EQ(pop->sequence(), "three");
         EXPECT_DOUBLE_EQ(hand->x(), 40);
         EXPECT_DOUBLE_EQ(hand->y(), 190);
         int more = 0;
         for (; more < 60 && !t.pg().playStarted; ++more) t.ticks(1);
         // Play starts 4200 ms after the pan, give or take the ticks each step ends on.
         EXPECT_NEAR(39 + 53 + more, 126, 4);
         EXPECT_TRUE(t.pg().playStarted);
         EXPECT_EQ(t.imageIn(m, "NeedHelp.png"), nullptr);
         EXPECT_TRUE(fingerSheet->isReleased());
         EXPECT_TRUE(popSheet->isReleased());
       }},

      {"CloudRowsOfTheOldTown", false,
       [](Differences& t, bool variant) {
         t.openLab(LabLayout{}, 13);
         auto& sky = *t.pg().skyGroup;
         std::map<double, std::vector<double>> rows;  // scale -> cloud tops
         long skyline = -1, firstCloud = -1, lastCloud = -1;
         for (size_t i = 0; i < sky.children().size(); ++i) {
           const auto& c = sky.children()[i];
           if (auto* img = dynamic_cast<engine::Image*>(c.get());
               img && img->path().find("Background3.png") != std::string::npos)
             skyline = static_cast<long>(i);
           if (c->name.rfind("Cloud", 0) != 0) continue;
           rows[std::round(c->xScale() * 10) / 10].push_back(c->y());
           if (firstCloud < 0) firstCloud = static_cast<long>(i);
           lastCloud = static_cast<long>(i);
         }
         const std::map<double, double> tops =
             variant ? std::map<double, double>{{1, 0}, {0.8, 96}, {0.6, 168}, {0.4, 216}}
                     : std::map<double, double>{{1, 0}, {0.8, 88}, {0.6, 154}};
         ASSERT_EQ(rows.size(), tops.size());
         for (const auto& [scale, ys] : rows) {
           ASSERT_TRUE(tops.count(scale)) << scale;
           for (double y : ys) EXPECT_NEAR(y, tops.at(scale), 30.0 + 1e-9) << "row " << scale;
         }
         ASSERT_GE(skyline, 0);
         if (variant)
           EXPECT_GT(firstCloud, skyline);  // in front of the skyline
         else
           EXPECT_LT(lastCloud, skyline);
       }},

      {"SkylineScaleFollowsTheZoom", false,
       [](Differences& t, bool variant) {
         t.open();  // the yard: 800 x 1200, seen whole at 0.4
         t.ticks(1);
         auto* skyline = t.pg().farBackground.get();
         ASSERT_NE(skyline, nullptr);
         EXPECT_NEAR(skyline->xScale(), variant ? 0.75 : 0.9, 1e-9);
         t.skipIntro();
         t.ticks(1);
         EXPECT_NEAR(skyline->xScale(), variant ? 1 : 1.05, 1e-9);
         EXPECT_NEAR(skyline->yScale(), variant ? 1 : 1.05, 1e-9);
       }},
  };
}

TEST_P(Differences, AsEachSceneHasIt) {
  const auto& [c, sceneName] = GetParam();
  // Compared as a std::string, by its text; two const char* would be compared by address.
  c.run(*this, std::string(sceneName) == game::kPlayGameCompareScene);
}

// Every case is paired with both scenes, and the test's name joins the two, as in
// LaunchShowsNoJump_playGame.
INSTANTIATE_TEST_SUITE_P(Variant, Differences,
                         ::testing::Combine(::testing::ValuesIn(Differences::cases()),
                                            ::testing::Values(game::kPlayGameScene,
                                                              game::kPlayGameCompareScene)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param);
                         });

}  // namespace
}  // namespace playtest
