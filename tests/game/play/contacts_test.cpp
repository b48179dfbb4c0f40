// Falls, splats, perches and one-way perches: real drops onto the yard's second ledge at
// (650, 728), and the landing rules at their edges, contact by contact in the lab.

#include <cmath>
#include <optional>

#include "LabLevel.hpp"

namespace playtest {
namespace {

struct DropCase {
  double fromY;  // where the cat is let go, above the ledge, at rest
  double vy;     // its vertical speed when let go
  bool splats;
};

class Drop : public PlayFixture, public ::testing::WithParamInterface<DropCase> {};

TEST_P(Drop, FallDecidesSplatOrPerch) {
  open();
  skipIntro();
  ticks(20);
  const auto dc = GetParam();
  auto& s = pg().catSprite();
  s.setPosition(650, dc.fromY);
  pg().catBody()->setLinearVelocity(0, dc.vy);
  pg().cat().jumpHeight = dc.fromY;
  const auto splatsBefore = app::db().levelValue(kYardLevel, app::LevelColumn::Splat).value_or(-1);
  ticks(45);
  auto* ledge2 = pg().levelRecord->mg->ofType(levels::ObjType::Ledge).at(1);
  const auto splats = app::db().levelValue(kYardLevel, app::LevelColumn::Splat).value_or(-1);
  if (dc.splats) {
    EXPECT_EQ(splats, splatsBefore + 1);
    EXPECT_TRUE(pg().loseStarted);  // 200 ms after the splat
    EXPECT_TRUE(pg().levelOver);
    EXPECT_NE(pg().perch.lock().get(), ledge2);
  } else {
    EXPECT_EQ(splats, splatsBefore);
    EXPECT_FALSE(pg().levelOver);
    EXPECT_EQ(pg().perch.lock().get(), ledge2);
    // Standing on the surface: the cat's centre 20 above it, then settled onto it.
    EXPECT_NEAR(s.y(), 728 - 8 - 20, 6);
    EXPECT_FALSE(engine::bodyOf(*ledge2)->isSensor());
  }
}

INSTANTIATE_TEST_SUITE_P(Falls, Drop,
                         ::testing::Values(DropCase{200, 0, true},     // about 500 below the origin
                                           DropCase{420, 0, false},    // about 280
                                           DropCase{820, -700, false}  // rising into it from below
                                           ));

// The landing rules at their edges: each contact puts the cat at a height (and, when given, its
// fall origin that far above it) and reaches the rules as the physics would report it.
using levels::ObjType;

struct Contact {
  ObjType type;
  int index;  // which object of the type (ledge 0 is the one the cat stands on)
  double y;
  std::optional<double> fall{};
};

struct LandingCase {
  const char* name;
  std::vector<Contact> contacts;
  bool splats;
};

void PrintTo(const LandingCase& c, std::ostream* os) { *os << c.name; }

class Landing : public LabFixture, public ::testing::WithParamInterface<LandingCase> {
 protected:
  engine::DisplayObject& object(ObjType t, int index) {
    for (auto* layer : {&mg(), &fg()}) {
      auto v = layer->ofType(t);
      if (static_cast<int>(v.size()) > index) return *v[static_cast<size_t>(index)];
    }
    throw std::runtime_error("no such object in the lab");
  }
  void reach(const Contact& c) {
    auto& spr = pg().catSprite();
    spr.setPosition(spr.x(), c.y);
    if (c.fall) pg().cat().jumpHeight = c.y - *c.fall;
    engine::CollisionEvent e;
    e.phase = engine::CollisionPhase::Began;
    e.self = &spr;
    e.other = &object(c.type, c.index);
    pg().onCatCollision(e);
  }
};

const LabLayout kLandingLab{.mg = {{ObjType::GutterLg, 150, 300},
                                   {ObjType::GutterMed, 150, 500},
                                   {ObjType::SatDish, 700, 300},
                                   {ObjType::Awning1, 250, 1000},
                                   {ObjType::Awning3, 600, 1000},
                                   {ObjType::Awning4, 600, 200},
                                   {ObjType::SatDish2, 700, 500},
                                   {ObjType::GutterSm, 100, 700},
                                   {ObjType::HouseRoof, 150, 1100},
                                   {ObjType::WindGustLeft, 100, 100},
                                   {ObjType::WindGustRight, 300, 100}}};

TEST_P(Landing, SplatsOnlyPastItsEdge) {
  openLab(kLandingLab);
  ASSERT_EQ(pg().perch.lock().get(), &object(ObjType::Ledge, 0));
  const auto& lc = GetParam();
  const auto splatsBefore = app::db().levelValue(kLabLevel, app::LevelColumn::Splat).value_or(-1);
  for (const auto& c : lc.contacts) {
    ASSERT_FALSE(pg().levelOver) << "a splat before the last contact";
    reach(c);
  }
  EXPECT_EQ(pg().levelOver, lc.splats);
  EXPECT_EQ(app::db().levelValue(kLabLevel, app::LevelColumn::Splat), splatsBefore + (lc.splats ? 1 : 0));
  const Contact& last = lc.contacts.back();
  if (!lc.splats) {
    EXPECT_EQ(pg().perch.lock().get(), &object(last.type, last.index));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Edges, Landing,
    ::testing::Values(
        LandingCase{"FallOf400IsNoSplat", {{ObjType::Ledge, 1, 1000, 400}}, false},
        LandingCase{"FallOf401Splats", {{ObjType::Ledge, 1, 1000, 401}}, true},
        // The dish moves the origin 100 above where the cat met it.
        LandingCase{"300BelowTheDish", {{ObjType::SatDish, 0, 500, 10}, {ObjType::Ledge, 1, 800}}, false},
        LandingCase{"301BelowTheDish", {{ObjType::SatDish, 0, 500, 10}, {ObjType::Ledge, 1, 801}}, true},
        LandingCase{"GutterToGutterNeverSplats",
                    {{ObjType::GutterLg, 0, 300, 10}, {ObjType::GutterMed, 0, 1300}},
                    false},
        LandingCase{"OntoAGutterFromALedgeSplats", {{ObjType::GutterMed, 0, 1300, 1000}}, true},
        LandingCase{"FromAGutterOntoALedgeSplats",
                    {{ObjType::GutterLg, 0, 300, 10}, {ObjType::Ledge, 1, 1300}},
                    true},
        LandingCase{"TheCurrentPerchIsNoLanding", {{ObjType::Ledge, 0, 1300, 1000}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LabFixture, ContactsAfterAShortFallMoveTheFallOrigin) {
  openLab(kLandingLab);
  struct Case {
    ObjType type;
    double above;  // where the origin goes, above the cat
  } cases[] = {{ObjType::WindGustLeft, 0}, {ObjType::WindGustRight, 0}, {ObjType::Awning1, 0},
               {ObjType::Awning3, 0},      {ObjType::Awning4, 0},       {ObjType::SatDish, 100},
               {ObjType::SatDish2, 100},   {ObjType::GutterLg, 0},      {ObjType::GutterMed, 0},
               {ObjType::GutterSm, 0},     {ObjType::HouseRoof, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(levels::toString(c.type));
    for (double fall : {399.0, 400.0}) {
      auto& spr = pg().catSprite();
      spr.setPosition(spr.x(), 600);
      pg().cat().jumpHeight = 600 - fall;
      engine::CollisionEvent e;
      e.self = &spr;
      e.other = &first(c.type);
      pg().onCatCollision(e);
      // Only a fall shorter than 400 moves it; a fall of 400 is no splat either way.
      EXPECT_DOUBLE_EQ(pg().cat().jumpHeight, fall < 400 ? 600 - c.above : 600 - fall);
      ASSERT_FALSE(pg().levelOver);
    }
  }
}

// A fling made while the cat is still being carried onto its perch leaves from where that carry
// ends, and the carry no longer holds the cat once it flies.
TEST_F(LabFixture, AFlingDuringTheSnapLeavesFromThePerch) {
  openLab({});
  auto* ledgeB = pg().levelRecord->mg->ofType(ObjType::Ledge).at(1);
  auto& spr = pg().catSprite();
  spr.setPosition(660, 680);  // off the ledge's centre, a short drop above it
  ticks(1);
  for (int i = 0; i < 20 && pg().perch.lock().get() != ledgeB; ++i) ticks(1);
  ASSERT_EQ(pg().perch.lock().get(), ledgeB);
  // The camera, which holds still while the cat settles, is brought to it: a finger can only
  // press on what the screen shows.
  auto& record = *pg().levelRecord;
  record.setX(record.x() - (catOnScreen().x - 160));
  const auto c = catOnScreen();
  touch(engine::TouchPhase::Began, c.x, c.y);
  touch(engine::TouchPhase::Moved, c.x, c.y + 60);
  touch(engine::TouchPhase::Ended, c.x, c.y + 60);
  ticks(1);
  ASSERT_TRUE(pg().cat().readyToJump);
  for (int i = 0; i < 3 && pg().jumpCount == 0; ++i) ticks(1);
  ASSERT_EQ(pg().jumpCount, 1);
  EXPECT_NEAR(spr.x(), 650, 1.5);  // from where the snap puts it, after one step of flight
  // Rising at once and on, drifting sideways at one steady speed: nothing carries it.
  double x = spr.x(), y = spr.y(), dx = 0;
  for (int i = 0; i < 5; ++i) {
    ticks(1);
    EXPECT_LT(spr.y(), y - 5) << "tick " << i;
    if (i > 0) {
      EXPECT_NEAR(spr.x() - x, dx, 0.01) << "tick " << i;
    }
    dx = spr.x() - x;
    x = spr.x();
    y = spr.y();
  }
}

// The cat is set down 20 above a perch's surface and falls the last units onto it: when play
// starts (from the level's start point), when the snap onto a perch ends, and when play goes on
// after a restart's flash. A drag begun while it settles does not aim; once it stands still, one
// does.
enum class Moment { PlayStarts, SnapEnds, RestartEnds };

struct SettleCase {
  const char* name;
  Moment moment;
  double x, y;  // where the cat is at that moment: the start point, or 20 above ledge B's top
};

void PrintTo(const SettleCase& c, std::ostream* os) { *os << c.name; }

class Settles : public LabFixture, public ::testing::WithParamInterface<SettleCase> {
 protected:
  template <class Done>
  void until(Done done) {
    for (int i = 0; i < 300 && !done(); ++i) ticks(1);
    ASSERT_TRUE(done());
  }
  void reach(Moment m) {
    if (m == Moment::PlayStarts) {
      open(kYardLevel);
      touch(engine::TouchPhase::Began, 20, 460);
      touch(engine::TouchPhase::Ended, 20, 460);
      until([&] { return pg().playStarted; });
      return;
    }
    openLab({});
    if (m == Moment::RestartEnds) {
      auto& b = *pg().menu->restart;
      const auto p = b.parentToContent({b.x(), b.y()});
      touch(engine::TouchPhase::Began, p.x, p.y);
      touch(engine::TouchPhase::Ended, p.x, p.y);
      ticks(2);
      until([&] { return !pg().menu->flash->isVisible() && !pg().physics().isPaused(); });
      return;
    }
    auto* ledgeB = pg().levelRecord->mg->ofType(ObjType::Ledge).at(1);
    fling(Arrival::OntoB);
    until([&] { return pg().perch.lock().get() == ledgeB; });
    ticks(4);  // the 120 ms snap
  }
  bool still() const {
    const auto v = pg().catBody()->getLinearVelocity();
    return std::abs(v.x) + std::abs(v.y) < 1;
  }
};

TEST_P(Settles, TheCatFallsTheLastUnitsAndAimsOnlyOnceStill) {
  const auto& sc = GetParam();
  reach(sc.moment);
  if (HasFatalFailure()) return;
  auto& spr = pg().catSprite();
  // There, or one step of its fall below.
  EXPECT_NEAR(spr.x(), sc.x, 0.01);
  EXPECT_GE(spr.y(), sc.y - 1e-9);
  EXPECT_LT(spr.y(), sc.y + 1);
  EXPECT_DOUBLE_EQ(pg().cat().XStart, 400);
  EXPECT_DOUBLE_EQ(pg().cat().YStart, 700);
  const auto c = catOnScreen();
  touch(engine::TouchPhase::Began, c.x, c.y);
  ticks(1);
  EXPECT_FALSE(pg().cat().readyToJump);
  EXPECT_FALSE(pg().cat().arrow->isVisible());
  touch(engine::TouchPhase::Ended, c.x, c.y);
  until([&] { return still(); });
  // On the ledge's top (720): the cat's body reaches 17 below its centre.
  EXPECT_NEAR(spr.y(), 720 - 17, 1.5);
  EXPECT_GT(spr.y(), sc.y + 1);
  const auto at = catOnScreen();
  touch(engine::TouchPhase::Began, at.x, at.y);
  ticks(1);
  EXPECT_TRUE(pg().cat().readyToJump);
  EXPECT_TRUE(pg().cat().arrow->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Moments, Settles,
                         ::testing::Values(SettleCase{"PlayStarts", Moment::PlayStarts, 400, 700},
                                           SettleCase{"SnapEnds", Moment::SnapEnds, 650, 728 - 8 - 20},
                                           SettleCase{"RestartEnds", Moment::RestartEnds, 400, 700}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace playtest
