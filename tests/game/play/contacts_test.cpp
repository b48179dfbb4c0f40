// Falls, splats, perches and one-way perches, on the yard's second ledge at (650, 728).

#include <cmath>

#include "PlayFixture.hpp"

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

}  // namespace
}  // namespace playtest
