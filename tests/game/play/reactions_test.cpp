// What every kind of object does when the cat reaches it, one small level per case, the cat
// flung through the real touch path: the sequence it shows, the sounds, where it goes, and
// whether the attempt is won, lost and counted.

#include <cmath>
#include <optional>

#include "LabLevel.hpp"
#include "engine/sprite/Sprite.hpp"

namespace playtest {
namespace {

using levels::ObjType;
using levels::Placement;
using C = app::LevelColumn;

// What the attempt must look like when the watching ends; the switch in FollowsItsKind turns each
// value into its checks. Plays demands that neither levelOver nor loseStarted is set, so it also
// rules out a win or loss the case did not mean to cause.
enum class Outcome { Plays, Wins, Loses };

// The rows of kCases fill these fields by position, so a field put in the middle shifts every
// value after it. The last three have defaults and may be left off; a row that needs only check
// writes {} for counted and before to reach it.
struct ReactionCase {
  const char* name;
  LabLayout lab;
  Arrival how;
  int ticks;                        // watched after the fling
  std::vector<const char*> sounds;  // each entry: one of "a|b" must have played
  const char* sequence;             // a cat sequence that must have shown (or null)
  Outcome outcome;
  std::optional<C> counted{};                 // the lose counter raised by one
  std::function<void(LabFixture&)> before{};  // after the lab is open, before the fling
  std::function<void(LabFixture&)> check{};   // what else must hold at the end
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a failing case;
// otherwise it would dump the bytes of the struct.
void PrintTo(const ReactionCase& c, std::ostream* os) { *os << c.name; }

// The hooks in kCases are plain lambdas outside the class, so the using-declarations below make
// the fixture's members public here for them. A hook that needs another inherited member needs
// another such line.
class Reaction : public LabFixture, public ::testing::WithParamInterface<ReactionCase> {
 public:
  // Test-side view of the case's checks.
  template <class F>
  static std::function<void(LabFixture&)> on(F f) {
    // The downcast holds because FollowsItsKind passes *this, which is a Reaction. Calling a
    // wrapped hook with any other LabFixture would be undefined behaviour.
    return [f](LabFixture& fx) { f(static_cast<Reaction&>(fx)); };
  }
  using LabFixture::fg;
  using LabFixture::first;
  using LabFixture::maxX;
  using LabFixture::mg;
  using LabFixture::minX;
  using LabFixture::minY;
  using LabFixture::pg;
  using LabFixture::playedSounds;
  using LabFixture::seenSequences;
  using LabFixture::ticks;
};

// The order matters: before works on the open lab, then the counters are read, so that whatever
// the hook stores is not taken for an effect of the reaction, and only then does the cat fly.
TEST_P(Reaction, FollowsItsKind) {
  const auto& rc = GetParam();
  openLab(rc.lab);
  if (rc.before) rc.before(*this);
  // A value the database does not hold reads as -1, which keeps it apart from a stored 0. A
  // counter that went from absent to 1 would fail the check for a rise of one, as that expects 0.
  const auto counter = [&](C col) { return app::db().levelValue(kLabLevel, col).value_or(-1); };
  double before = 0;
  if (rc.counted) before = counter(*rc.counted);
  const double splatsBefore = counter(C::Splat);
  fling(rc.how);
  watch(rc.ticks);
  // Fatal, because the checks below look into the play scene and have nothing to read once it is
  // gone.
  ASSERT_NE(game::currentPlayGame(), nullptr);

  // Each entry is looked up on its own, so the order of the list claims nothing about the order of
  // the sounds.
  for (const char* s : rc.sounds) EXPECT_TRUE(playedAny(s)) << "sound " << s;
  if (rc.sequence) {
    EXPECT_TRUE(seenSequences.count(rc.sequence)) << "cat sequence " << rc.sequence;
  }
  switch (rc.outcome) {
    case Outcome::Plays:
      EXPECT_FALSE(pg().levelOver);
      EXPECT_FALSE(pg().loseStarted);
      break;
    case Outcome::Wins:
      EXPECT_TRUE(pg().levelOver);
      EXPECT_FALSE(pg().loseStarted);
      // The win screen must already be up, so the ticks of a winning case have to cover the whole
      // way from the touch to that screen.
      EXPECT_TRUE(pg().winScreen);
      EXPECT_EQ(app::db().levelValue(kLabLevel, C::TotalWin), 1);
      EXPECT_EQ(app::db().levelValue(kLabLevel + 1, C::Locked), 0);
      break;
    case Outcome::Loses:
      // The ticks of a losing case must end after the loss has begun but before an automatic
      // restart, which clears levelOver again.
      EXPECT_TRUE(pg().loseStarted);
      EXPECT_TRUE(pg().levelOver);
      EXPECT_EQ(app::db().levelValue(kLabLevel, C::TotalWin), 0);
      break;
  }
  // Exactly one more: a contact that counts the same loss twice fails too. Cases that name no
  // counter check that Splat stayed as it was.
  if (rc.counted)
    EXPECT_EQ(counter(*rc.counted), before + 1) << "lose counter";
  else
    EXPECT_EQ(counter(C::Splat), splatsBefore) << "no splat counted";
  if (rc.check) rc.check(*this);
}

// Any grunt of cat 2 (the one before the fling decides which may follow).
constexpr const char* kGrunt = "cat2grunt1|cat2grunt2|cat2grunt3";

// The plane that is not named keeps LabLayout's default.
auto mgOf(std::initializer_list<Placement> p) { return LabLayout{.mg = p}; }
auto fgOf(std::initializer_list<Placement> p) { return LabLayout{.fg = p}; }

const ReactionCase kCases[] = {
    {"SewerThrowsUp",
     mgOf({{ObjType::Sewer, 400, 610}}),
     Arrival::Up,
     25,
     {"wind2", kGrunt},
     "cartwheel",
     Outcome::Plays,
     {},
     {},
     Reaction::on([](Reaction& t) { EXPECT_LT(t.minY, 578 - 100); })},  // a plain fling tops out at 578
    {"TaxiBaseWins",
     fgOf({{ObjType::TaxiBase, 400, 610}}),
     Arrival::Up,
     100,
     {"driveby", "driveby2", "win"},
     "standing",
     Outcome::Wins},
    {"BeamLZWins",
     mgOf({{ObjType::BeamLZ, 400, 425}}),
     Arrival::Up,
     100,
     {kGrunt, "win"},
     "standing",
     Outcome::Wins},
    {"Window8Wins",
     mgOf({{ObjType::Window8, 400, 590}}),
     Arrival::Up,
     60,
     {"woosh", "cat2grunt2", "win"},
     "climbing",
     Outcome::Wins},
    {"Bush5Wins",
     fgOf({{ObjType::Bush5, 400, 610}}),
     Arrival::Up,
     110,
     {"leaves", "birds", "driveby", "win"},
     "standing",
     Outcome::Wins},
    {"Bush5AfterALongFallSplats",
     fgOf({{ObjType::Bush5, 700, 1150}}),
     Arrival::Diagonal,
     70,
     {"hitground"},
     "splat",
     Outcome::Loses,
     C::Splat},
    {"DumpsterWins",
     fgOf({{ObjType::Dumpster, 665, 960}}),
     Arrival::Diagonal,
     140,
     {"dumpster", "win"},
     "standing",
     Outcome::Wins},
    {"StreetCallsTheVan",
     mgOf({{ObjType::Ground, 600, 1251}}),
     Arrival::Diagonal,
     110,
     {"hitground", "driveby", "carbreak"},
     "splat",
     Outcome::Loses,
     C::AnimalControl,
     {},
     Reaction::on([](Reaction& t) {
       // Inside a lambda ASSERT leaves only the lambda, which is enough to keep the next line from
       // dereferencing a missing van.
       ASSERT_TRUE(t.pg().van);
       EXPECT_TRUE(t.pg().van->isVisible());
     })},
    {"IvyIsClimbed",
     mgOf({{ObjType::Ivy, 400, 572}}),
     Arrival::Up,
     40,
     {"leaves"},
     "climbing",
     Outcome::Plays},
    {"GutterSlides",
     mgOf({{ObjType::GutterMed, 400, 600}}),
     Arrival::Up,
     12,
     {"gutter1|gutter2"},
     "slideL",
     Outcome::Plays},
    {"RoofFromBelowDoesNothing",
     mgOf({{ObjType::HouseRoof, 400, 540}}),
     Arrival::Up,
     30,
     {},
     nullptr,
     Outcome::Plays,
     {},
     {},
     Reaction::on([](Reaction& t) {
       // Counterpart of RoofFromAboveSlides: the same kind of roof met from underneath must start
       // a slide in neither direction.
       EXPECT_FALSE(t.seenSequences.count("slideL") || t.seenSequences.count("slideR"));
     })},
    {"RoofFromAboveSlides",
     mgOf({{ObjType::HouseRoof, 650, 900}}),
     Arrival::Diagonal,
     45,
     {kGrunt},
     "slideR",
     Outcome::Plays},
    {"VentCarriesToItsExit",
     mgOf({Placement{ObjType::VentIn, 400, 600}.out(650, 400)}),
     Arrival::Up,
     60,
     {"woosh"},
     "cartwheel",
     Outcome::Plays,
     {},
     {},
     Reaction::on([](Reaction& t) {
       // The sound list is content with a single woosh, so the number is counted here: the trip
       // makes exactly two.
       int wooshes = 0;
       for (const auto& [k, loops] : t.playedSounds()) wooshes += k == "woosh";
       EXPECT_EQ(wooshes, 2);
       EXPECT_NEAR(t.pg().catSprite().x(), 650, 3);  // dropped from the exit onto ledge B
       EXPECT_TRUE(t.pg().catSprite().isVisible());
       EXPECT_FALSE(t.pg().inVent);
     })},
    {"BurningArcShocks",
     mgOf({{ObjType::ElecArcUpDown, 400, 590}}),
     Arrival::Up,
     20,
     {"zap"},
     "shocked",
     Outcome::Loses,
     C::Electricity,
     Reaction::on([](Reaction& t) {
       // Puts the arc into its burning sequence right before the fling, with its counter at 0, so
       // the result does not hang on how far the arc got while the lab was opening. The cast to a
       // reference throws if the object is no Sprite, which fails the test.
       auto& arc = dynamic_cast<engine::Sprite&>(t.first(ObjType::ElecArcUpDown));
       arc.prepare("ElecArcUpDown");
       arc.play();
       levels::placedOf(arc)->counter = 0;
     })},
    {"ArcAtRestLetsThrough",
     mgOf({{ObjType::ElecArcUpDown, 400, 590}}),
     Arrival::Up,
     20,
     {},
     nullptr,
     Outcome::Plays,
     {},
     Reaction::on([](Reaction& t) {
       // Same place and same fling as BurningArcShocks; only the sequence differs, so the two
       // cases together show that it decides between a shock and free passage.
       auto& arc = dynamic_cast<engine::Sprite&>(t.first(ObjType::ElecArcUpDown));
       arc.prepare("Off");
       arc.play();
       levels::placedOf(arc)->counter = 0;
     }),
     Reaction::on([](Reaction& t) { EXPECT_FALSE(t.seenSequences.count("shocked")); })},
    {"WireShocks",
     mgOf({{ObjType::WireUp, 400, 590}}),
     Arrival::Up,
     20,
     {"zap"},
     "shocked",
     Outcome::Loses,
     C::Electricity},
    {"TransformerShocks",
     mgOf({{ObjType::TransBox, 400, 589}}),
     Arrival::Up,
     20,
     {"zap"},
     "shocked",
     Outcome::Loses,
     C::Electricity},
    {"WindowLeftBehindCloses",
     mgOf({{ObjType::Window, 400, 640}}),
     Arrival::Up,
     150,
     {},
     nullptr,
     Outcome::Plays,
     {},
     {},
     Reaction::on([](Reaction& t) {
       auto& w = dynamic_cast<engine::Sprite&>(t.first(ObjType::Window));
       // The closed window still has its entry in openWindows, so the size of that list does not
       // tell how many stand open. The sequence and the cleared hit flag do.
       ASSERT_EQ(t.pg().openWindows.size(), 1u);
       EXPECT_EQ(w.sequence(), "Window");
       EXPECT_FALSE(levels::placedOf(w)->hit);
     })},
    {"CatLadyGrabsTheCatInFront",
     mgOf({{ObjType::Window4, 650, 680}}),
     Arrival::OntoB,
     150,
     {"woosh", "cat2grunt2"},
     "grabbed",
     Outcome::Loses,
     C::CatLady},
    {"AwningBounces",
     mgOf({{ObjType::Awning1, 400, 620}}),
     Arrival::Up,
     10,
     {"bounce2|bounce3"},
     "cartwheel",
     Outcome::Plays},
    {"DishThrowsLeft",
     mgOf({{ObjType::SatDish, 400, 600}}),
     Arrival::Up,
     25,
     {"satdish1|satdish2", kGrunt},
     "cartwheel",
     Outcome::Plays,
     {},
     {},
     Reaction::on([](Reaction& t) { EXPECT_LT(t.minX, 370); })},
    {"Dish2ThrowsRight",
     mgOf({{ObjType::SatDish2, 400, 600}}),
     Arrival::Up,
     25,
     {"satdish1|satdish2"},
     "cartwheel",
     Outcome::Plays,
     {},
     {},
     Reaction::on([](Reaction& t) { EXPECT_GT(t.maxX, 430); })},
    {"WindowWasherRides",
     mgOf({Placement{ObjType::WindowWash, 400, 487}.fall(-300)}),
     Arrival::Up,
     50,
     {kGrunt},
     nullptr,
     Outcome::Plays,
     {},
     {},
     Reaction::on([](Reaction& t) {
       auto& plat = t.first(ObjType::WindowWash);
       EXPECT_NEAR(plat.y(), 187, 1e-6);
       EXPECT_TRUE(levels::placedOf(plat)->fallen);
       // The ride carried the cat to 20 above the plank's new surface (300), and it has dropped
       // onto it: its body reaches 17 below its centre.
       EXPECT_NEAR(t.pg().catSprite().y(), 300 - 17, 1.5);
       int pulleys = 0;
       for (const auto& [k, loops] : t.playedSounds())
         if (k == "pulley") {
           ++pulleys;
           EXPECT_EQ(loops, 3);
         }
       EXPECT_EQ(pulleys, 1);
     })},
    {"TreeShakes",
     fgOf({{ObjType::Tree, 400, 714}}),
     Arrival::Up,
     20,
     {"leaves", "birds"},
     nullptr,
     Outcome::Plays,
     {},
     {},
     Reaction::on([](Reaction& t) { EXPECT_EQ(t.pg().perch.lock().get(), &t.first(ObjType::Tree)); })},
    {"LedgeCatchesFromBelow",
     mgOf({{ObjType::Ledge, 400, 600}}),
     Arrival::Up,
     20,
     {kGrunt},
     nullptr,
     Outcome::Plays,
     {},
     {},
     Reaction::on([](Reaction& t) {
       // The lab has ledges of its own; the one this case adds is the last of its type, so back()
       // is needed here where other cases use first().
       auto* top = t.mg().ofType(ObjType::Ledge).back();
       // perch is a weak reference: if the cat sits on nothing, lock() gives null and the
       // comparison fails.
       EXPECT_EQ(t.pg().perch.lock().get(), top);
       // 600 - 8 - 20 = 572, so the cat must rest between 566 and 578, above the ledge although it
       // came from below.
       EXPECT_NEAR(t.pg().catSprite().y(), 600 - 8 - 20, 6);
     })},
    {"LampSwitchesOn",
     mgOf({{ObjType::Light, 400, 650}}),
     Arrival::Up,
     20,
     {"LightOn"},
     nullptr,
     Outcome::Plays,
     {},
     {},
     Reaction::on([](Reaction& t) {
       EXPECT_EQ(dynamic_cast<engine::Sprite&>(t.first(ObjType::Light)).sequence(), "LightOn");
     })},
    {"CoinIsCollected",
     fgOf({{ObjType::CatCoin, 400, 610}}),
     Arrival::Up,
     20,
     {"paper"},
     nullptr,
     Outcome::Plays,
     {},
     {},
     Reaction::on([](Reaction& t) {
       EXPECT_EQ(t.pg().postersCollected, 1);
       EXPECT_GT(t.pg().score, 10000);  // 5000 for cat 2, well above what the frames cost
       EXPECT_EQ(t.pg().menu->UIPoster->sequence(), "cat21");
       // The coin is hidden, not removed: first() still finds it, and a restart shows it again.
       EXPECT_FALSE(t.first(ObjType::CatCoin).isVisible());
     })},
    {"GustFromUpwindPushesFully",
     mgOf({{ObjType::WindGustRight, 450, 610}}),
     Arrival::Up,
     20,
     {"wind1"},
     "cartwheel",
     Outcome::Plays,
     {},
     {},
     Reaction::on([](Reaction& t) {
       // The cat rises at x 400. With the gust centred at 450 it enters on the upwind side and
       // windNum is 1; the next case centres the gust on 400 and gets 2.
       EXPECT_EQ(game::playStatics().windNum, 1);
       EXPECT_GT(t.maxX, 470);
     })},
    {"GustEnteredHalfwayPushesLess",
     mgOf({{ObjType::WindGustRight, 400, 610}}),
     Arrival::Up,
     20,
     {"wind2"},
     "cartwheel",
     Outcome::Plays,
     {},
     {},
     Reaction::on([](Reaction&) { EXPECT_EQ(game::playStatics().windNum, 2); })},
    {"GustLeftPushesLeft",
     mgOf({{ObjType::WindGustLeft, 350, 610}}),
     Arrival::Up,
     20,
     {"wind1"},
     "cartwheel",
     Outcome::Plays,
     {},
     {},
     Reaction::on([](Reaction& t) { EXPECT_LT(t.minX, 330); })},
    {"FlockFliesOff",
     mgOf({{ObjType::Birds, 400, 610}}),
     Arrival::Up,
     20,
     {"birds"},
     nullptr,
     Outcome::Plays,
     {},
     {},
     Reaction::on([](Reaction& t) {
       auto& flock = dynamic_cast<engine::Sprite&>(t.first(ObjType::Birds));
       EXPECT_EQ(flock.sequence(), "BirdsFly");
       EXPECT_EQ(engine::bodyOf(flock)->type(), engine::BodyType::Kinematic);
       // Placed at 610, the flock must have risen by more than 10 within the 20 ticks.
       EXPECT_LT(flock.y(), 600);
     })},
    {"BorderEndsTheAttempt",
     LabLayout{.XMax = 560},
     Arrival::Diagonal,
     50,
     {},
     nullptr,
     Outcome::Loses,
     C::Splat},
};

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, Reaction, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The van brakes at the caught cat and its body rocks forward and back: the siren bar turns with
// the body and stays on its roof all the way, instead of hanging level above it.
TEST_F(LabFixture, VanSirenRocksWithTheBody) {
  openLab(LabLayout{.mg = {{ObjType::Ground, 600, 1251}}});
  fling(Arrival::Diagonal);
  // Keeps the lowest rotation seen. Starting from 0 it follows only the rock to the negative side.
  double most = 0;
  // One tick at a time, since the siren has to fit the body in every frame and not just at the
  // end.
  for (int i = 0; i < 150; ++i) {
    ticks(1);
    auto& van = pg().van;
    // There is no van until the cat has hit the street. Those frames are skipped, and the ASSERT
    // after the loop keeps the test from passing without a single comparison.
    if (!van) continue;
    const double r = van->Vehicle->rotation();
    most = std::min(most, r);
    // The expected place follows from the body's rotation alone, so a siren that lags a frame
    // behind the body shows up as a difference.
    const auto at = levels::sirenOnRoof(r);
    EXPECT_NEAR(van->Siren->rotation(), r, 1e-6);
    // It moves along the chord of the turn: a fifth of a unit off the arc at most.
    EXPECT_NEAR(van->Siren->x(), at.x, 0.25);
    EXPECT_NEAR(van->Siren->y(), at.y, 0.25);
  }
  ASSERT_TRUE(pg().van);
  EXPECT_NEAR(most, -10, 0.5);  // it did rock
  // Equal up to rounding, not just near: the rocking has to finish on the level position itself.
  EXPECT_DOUBLE_EQ(pg().van->Siren->rotation(), 0);
}

// A rising platform carries the cat up; a fling made while it rides, at a tick when the cat reads
// still on it, leaves the platform behind: the cat flies as thrown, and the platform rides on
// alone to the end of its ride.
TEST_F(LabFixture, AFlingDuringTheRideLeavesThePlatformBehind) {
  openLab(LabLayout{.mg = {Placement{ObjType::WindowWash, 400, 487}.fall(-300)}});
  auto& plat = first(ObjType::WindowWash);
  fling(Arrival::Up);
  auto& spr = pg().catSprite();
  bool flung = false;
  for (int i = 0; i < 90 && !flung; ++i) {
    ticks(1);
    const auto v = pg().catBody()->getLinearVelocity();
    if (!levels::placedOf(plat)->fallen || plat.y() < 200 || std::abs(v.x) + std::abs(v.y) >= 1) continue;
    const auto c = catOnScreen();
    touch(engine::TouchPhase::Began, c.x, c.y);
    touch(engine::TouchPhase::Moved, c.x + 80, c.y + 60);
    touch(engine::TouchPhase::Ended, c.x + 80, c.y + 60);
    flung = true;
  }
  ASSERT_TRUE(flung) << "the cat never read still during the ride";
  for (int i = 0; i < 4 && pg().jumpCount < 2; ++i) ticks(1);
  ASSERT_EQ(pg().jumpCount, 2);
  // Up and to the left under gravity alone: each step 26.7 units/s slower upwards.
  std::vector<double> ys{spr.y()};
  for (int i = 0; i < 4; ++i) {
    ticks(1);
    ys.push_back(spr.y());
  }
  for (size_t i = 2; i < ys.size(); ++i)
    EXPECT_NEAR((ys[i] - ys[i - 1]) - (ys[i - 1] - ys[i - 2]), 26.7 / 30, 0.05);
  ticks(40);
  EXPECT_NEAR(plat.y(), 187, 1e-6);
  EXPECT_LT(spr.x(), 400 - 55);  // off the platform's plank
}

}  // namespace
}  // namespace playtest
