/*
 * Builds levels with the kit and checks what comes out: keys and drawing order, looks, physics
 * bodies, borders, and which sprite sheets stay held. The fixture gives a test its own physics
 * world at 80 points per metre and a freshly loaded kit. A test then builds a record, finds an
 * object by its layer key, and goes on from the object to its placement record through placedOf
 * and to its Box2D fixture through onlyFixture. Order matters for the kit: sheets and the cat must
 * be fetched before cleanLevel, after which it builds nothing until it is loaded again. The level
 * registry lives outside the kit, so a test that changes it has to put it back.
 */
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "FixtureLevel.hpp"
#include "KitHarness.hpp"

using namespace levels;
using fixture::KitHarness;

namespace {

using KitTest = KitHarness;

// Keys in the order the layer holds its entries, which is the order of placement, so comparing the
// vectors checks names and sequence together.
std::vector<std::string> keysOf(const LayerGroup& layer) {
  std::vector<std::string> out;
  for (const auto& e : layer.entries()) out.push_back(e.key);
  return out;
}

TEST_F(KitTest, KeysCountDownWithinEachLayer) {
  auto rec = fixture::buildBusy(*kit);
  ASSERT_TRUE(rec);

  // Six fg objects, then the dumpster floor the kit adds.
  EXPECT_EQ(keysOf(*rec->fg),
            (std::vector<std::string>{"objects005", "objects004", "objects003", "objects002", "objects001",
                                      "objects000", "DumpsterFloor"}));

  // Fifteen mg objects count down from 14; the camera keeps the index it was given.
  auto mg = keysOf(*rec->mg);
  // An ASSERT, because the fixed indices below would read past the end of a shorter vector.
  ASSERT_EQ(mg.size(), 16u);
  EXPECT_EQ(mg.front(), "objects214");
  EXPECT_EQ(mg[14], "objects200");
  EXPECT_EQ(mg.back(), "objects230");

  // bg: the four borders first (also first in drawing order), then 102 decorations from 101.
  auto bg = keysOf(*rec->bg);
  ASSERT_EQ(bg.size(), 4u + fixture::kBusyBgCount);
  EXPECT_EQ(std::vector<std::string>(bg.begin(), bg.begin() + 4),
            (std::vector<std::string>{"topBorder", "bottomBorder", "leftBorder", "rightBorder"}));
  EXPECT_EQ(bg[4], "objects3101");
  EXPECT_EQ(bg[5], "objects3100");
  // Position 95 is the 92nd decoration: 95 less the 4 borders is 91 steps down from 101, which
  // gives index 10 and the key "objects310". It is the last index with two natural digits; from 9
  // down a zero is padded in.
  EXPECT_EQ(bg[95], "objects310");
  EXPECT_EQ(bg.back(), "objects300");
  for (int i = 0; i < 4; ++i) EXPECT_EQ(rec->bg->child(i), rec->bg->find(bg[i]));

  // The record's children are its fields, bottom to top.
  ASSERT_EQ(rec->numChildren(), 5u);
  // These positions are the drawing order: the cat stands in front of mg and behind fg, so
  // anything moved between those two layers changes sides with the cat.
  EXPECT_EQ(rec->child(0), rec->skyBg.get());
  EXPECT_EQ(rec->child(1), rec->bg.get());
  EXPECT_EQ(rec->child(2), rec->mg.get());
  EXPECT_EQ(rec->child(3), rec->cat.get());
  EXPECT_EQ(rec->child(4), rec->fg.get());
  EXPECT_EQ(rec->XMax, 850);
  EXPECT_EQ(rec->YMax, 1200);
}

// The digit after "objects" is the layer (0 for Fg, 2 for Mg, 3 for Bg) and the index follows with
// at least two digits. Two is a minimum and not a limit: index 100 keeps its three digits, so
// "objects310" and "objects3100" stay different keys.
TEST_F(KitTest, ObjectKeyPadsToTwoDigits) {
  EXPECT_EQ(objectKey(LayerId::Fg, 5), "objects005");
  EXPECT_EQ(objectKey(LayerId::Mg, 3), "objects203");
  EXPECT_EQ(objectKey(LayerId::Bg, 10), "objects310");
  EXPECT_EQ(objectKey(LayerId::Bg, 100), "objects3100");
}

// A removed object must vanish from the lookup by key and from the scan by type alike. The coin
// "objects004" goes, and two of the level's three coins are left.
TEST_F(KitTest, ScansSkipRemovedObjects) {
  auto rec = fixture::buildBusy(*kit);
  auto* coin = rec->fg->find("objects004");
  ASSERT_TRUE(coin);
  coin->removeSelf();
  EXPECT_FALSE(rec->fg->has("objects004"));
  EXPECT_EQ(rec->fg->ofType(ObjType::CatCoin).size(), 2u);
}

// One expected object. The flag fg picks the layer to search, w and h are the displayed size in
// points, and angleDeg is in degrees, while Box2D keeps its angle in radians.
struct TypedCase {
  const char* layerKey;
  bool fg;
  ObjType type;
  bool sprite;
  double w, h;
  bool sensor;
  double friction;
  b2Shape::Type shape;
  double angleDeg;
};

TEST_F(KitTest, TypedObjectsTakeTheirCatalogueLookAndPresetBody) {
  auto rec = fixture::buildBusy(*kit);
  // The rows cover both looks (animated sprite or still image), solid and sensor bodies, box and
  // circle shapes, and one turned object. Where friction is given as kDefaultMaterial.friction,
  // the body has no friction of its own.
  const TypedCase cases[] = {
      {"objects214", false, ObjType::Ledge, false, 68, 21, false, 20, b2Shape::e_polygon, 0},
      {"objects213", false, ObjType::Light, true, 78, 108, false, 20, b2Shape::e_polygon, 0},
      {"objects001", true, ObjType::Tree, false, 284, 293, false, 20, b2Shape::e_polygon, 0},
      {"objects004", true, ObjType::CatCoin, true, 37, 48, true, kDefaultMaterial.friction,
       b2Shape::e_polygon, 0},
      {"objects211", false, ObjType::VentIn, true, 100, 109, true, kDefaultMaterial.friction,
       b2Shape::e_circle, 0},
      {"objects208", false, ObjType::GutterLg, false, 147, 19, false, 0, b2Shape::e_polygon, -90},
      {"objects207", false, ObjType::GutterMed, false, 78, 18, false, 0, b2Shape::e_polygon, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layerKey);
    auto* obj = (c.fg ? rec->fg : rec->mg)->find(c.layerKey);
    ASSERT_TRUE(obj);
    auto* rec0 = placedOf(*obj);
    ASSERT_TRUE(rec0);
    EXPECT_EQ(rec0->type, c.type);
    EXPECT_EQ(rec0->key, c.layerKey);
    EXPECT_EQ(obj->width(), c.w);
    EXPECT_EQ(obj->height(), c.h);
    auto* sprite = dynamic_cast<engine::Sprite*>(obj);
    EXPECT_EQ(sprite != nullptr, c.sprite);
    if (sprite) {
      // A sprite plays the sequence named after its type, so toString(type) ties the type, the
      // sequence and, for still images, the start of the file name together.
      EXPECT_EQ(sprite->sequence(), toString(c.type));
      EXPECT_TRUE(sprite->isPlaying());
      EXPECT_EQ(sprite->sheet(), kit->sheet(c.type));
    } else {
      EXPECT_EQ(dynamic_cast<engine::Image*>(obj)->path().find(std::string("Sprites/") +
                                                               std::string(toString(c.type))),
                0u);
    }
    auto* body = engine::bodyOf(*obj);
    ASSERT_TRUE(body);
    EXPECT_EQ(body->type(), engine::BodyType::Static);
    b2Fixture* f = onlyFixture(*obj);
    ASSERT_TRUE(f);
    // onlyFixture returns just the head of the body's fixture list; this check is what proves that
    // there is no second one.
    EXPECT_EQ(f->GetNext(), nullptr);
    EXPECT_EQ(f->IsSensor(), c.sensor);
    EXPECT_NEAR(f->GetFriction(), c.friction, 1e-6);
    EXPECT_EQ(f->GetType(), c.shape);
    // The turned gutter is the telling row: -90 degrees must reach the body as about -1.571
    // radians and still read -90 on the display object.
    EXPECT_NEAR(body->raw()->GetAngle(), c.angleDeg * b2_pi / 180, 1e-6);
    EXPECT_NEAR(obj->rotation(), c.angleDeg, 1e-9);
  }
  // The vent's circle, and its exit at the VentOut placed just before it (two vents, one exit).
  auto* vent = rec->mg->find("objects211");
  // A radius of 30 points at 80 points per metre is 0.375 m in the world.
  EXPECT_NEAR(onlyFixture(*vent)->GetShape()->m_radius, 30.0 / 80, 1e-6);
  for (const char* k : {"objects211", "objects209"}) {
    auto* r = placedOf(rec->mg->find(k));
    ASSERT_TRUE(r->outX && r->outY) << k;
    EXPECT_EQ(*r->outX, 100);
    EXPECT_EQ(*r->outY, 200);
  }
  // A gutter without rotation reads none; the turned one keeps -90.
  EXPECT_FALSE(placedOf(rec->mg->find("objects207"))->rotation);
  EXPECT_EQ(placedOf(rec->mg->find("objects208"))->rotation, -90);
  // The ledge's strip: 4 high at 8 above its centre.
  auto* ledgeShape = static_cast<b2PolygonShape*>(onlyFixture(*rec->mg->find("objects214"))->GetShape());
  // Vertices are relative to the body and in metres, hence the factor 80. With y growing downward
  // the top edge is the smallest value, so the search starts from the opposite extremes. The image
  // is 21 high and reaches up to -10.5; the strip from -8 to -4 therefore starts 2.5 below the
  // image's top edge.
  float top = 1e9f, bottom = -1e9f;
  for (int i = 0; i < ledgeShape->m_count; ++i) {
    top = std::min(top, ledgeShape->m_vertices[i].y * 80);
    bottom = std::max(bottom, ledgeShape->m_vertices[i].y * 80);
  }
  EXPECT_NEAR(top, -8, 1e-4);
  EXPECT_NEAR(bottom, -4, 1e-4);
}

TEST_F(KitTest, PlacementDeparturesAndMultiFixtureBodies) {
  auto rec = fixture::buildBusy(*kit);
  // The awning with its own body bounces 1.01, with the default friction.
  auto* awning = onlyFixture(*rec->mg->find("objects201"));
  // A restitution above 1 gives back more speed than came in: a hit at 10 m/s leaves at 10.1, as
  // long as the other body's restitution is not higher, since Box2D by default uses the larger of
  // the two.
  EXPECT_NEAR(awning->GetRestitution(), 1.01, 1e-6);
  EXPECT_NEAR(awning->GetFriction(), kDefaultMaterial.friction, 1e-6);
  EXPECT_FALSE(awning->IsSensor());
  // The typed Window5: a solid rectangle of the default material.
  auto* window5 = onlyFixture(*rec->mg->find("objects200"));
  EXPECT_FALSE(window5->IsSensor());
  EXPECT_NEAR(window5->GetRestitution(), kDefaultMaterial.bounce, 1e-6);
  EXPECT_NEAR(window5->GetFriction(), kDefaultMaterial.friction, 1e-6);
  // The dumpster: two walls of bounce 0.1 and nothing between them.
  auto* dumpster = rec->fg->find("objects000");
  ASSERT_TRUE(isType(*dumpster, ObjType::Dumpster));
  // Here onlyFixture serves as the start of the list: the count fixes the number of walls and the
  // loop then visits both.
  EXPECT_EQ(engine::bodyOf(*dumpster)->fixtureCount(), 2);
  for (b2Fixture* f = onlyFixture(*dumpster); f; f = f->GetNext())
    EXPECT_NEAR(f->GetRestitution(), 0.1, 1e-6);
}

TEST_F(KitTest, BackgroundDecorationsHaveNoTypeAndNoBody) {
  auto rec = fixture::buildBusy(*kit);
  int decorations = 0;
  for (const auto& e : rec->bg->entries()) {
    // Even an untyped decoration has a placement record; what it lacks is the type inside it. Code
    // that reads a record's type must therefore cope with an empty one.
    ASSERT_TRUE(e.record) << e.key;
    if (e.key.rfind("objects", 0) != 0) {
      EXPECT_EQ(e.record->type, ObjType::Border);
      auto* b = engine::bodyOf(*e.object);
      ASSERT_TRUE(b);
      EXPECT_TRUE(b->isSensor());
      EXPECT_EQ(b->type(), engine::BodyType::Static);
      continue;
    }
    ++decorations;
    EXPECT_FALSE(e.record->type) << e.key;
    EXPECT_FALSE(engine::bodyOf(*e.object)) << e.key;
  }
  EXPECT_EQ(decorations, fixture::kBusyBgCount);
  // Window5 shows its image untyped; the birds sheet placed as decoration shows one 20 x 10 frame.
  auto* window5 = rec->bg->find("objects399");
  EXPECT_EQ(placedOf(window5)->image, "Sprites/Window5.png");
  auto* birds = dynamic_cast<engine::Sprite*>(rec->bg->find("objects3100"));
  ASSERT_TRUE(birds);
  EXPECT_EQ(birds->sheet()->file(), "Sprites/Birds.png");
  EXPECT_EQ(birds->currentFrame(), 1);
  EXPECT_EQ(birds->width(), 20);
  EXPECT_EQ(birds->height(), 10);
}

// No call prepares the movable objects here: the build itself has done it by the time it returns.
// The flower becomes a dynamic body, the birds stay static, and both have their start position
// recorded, so a recorded start does not imply a dynamic body.
TEST_F(KitTest, PrepareMovablesFreesTheFlowerAndRecordsStarts) {
  auto rec = fixture::buildBusy(*kit);
  auto* flower = rec->mg->find("objects206");
  ASSERT_TRUE(isType(*flower, ObjType::Flower2));
  EXPECT_EQ(engine::bodyOf(*flower)->type(), engine::BodyType::Dynamic);
  EXPECT_NEAR(onlyFixture(*flower)->GetDensity(), 0.05, 1e-6);
  EXPECT_EQ(placedOf(flower)->xStart, 820.5);
  EXPECT_EQ(placedOf(flower)->yStart, 1069);
  auto* birds = rec->mg->find("objects205");
  EXPECT_EQ(engine::bodyOf(*birds)->type(), engine::BodyType::Static);
  EXPECT_EQ(placedOf(birds)->xStart, 517);
  EXPECT_EQ(placedOf(birds)->yStart, 767);
  EXPECT_FALSE(placedOf(rec->mg->find("objects214"))->xStart);  // a ledge does not move
}

TEST_F(KitTest, DumpsterFloorSitsBetweenTheWalls) {
  auto rec = fixture::buildBusy(*kit);
  auto* floor = rec->fg->find("DumpsterFloor");
  ASSERT_TRUE(floor);
  // The floor is the layer's last child and so comes after the objects the level placed. At 120 x
  // 5 around (300, 1117.5) it spans x 240 to 360 and y 1115 to 1120. It is invisible, yet its body
  // is solid.
  EXPECT_EQ(rec->fg->child(rec->fg->numChildren() - 1), floor);
  EXPECT_TRUE(isType(*floor, ObjType::DumpsterFloor));
  EXPECT_EQ(floor->x(), 300);
  EXPECT_EQ(floor->y(), 1117.5);
  EXPECT_EQ(floor->width(), 120);
  EXPECT_EQ(floor->height(), 5);
  EXPECT_FALSE(floor->isVisible());
  auto* f = onlyFixture(*floor);
  EXPECT_FALSE(f->IsSensor());
  EXPECT_NEAR(f->GetRestitution(), 0.1, 1e-6);
  EXPECT_EQ(engine::bodyOf(*floor)->type(), engine::BodyType::Static);

  // The same kit builds a second level without a new load: a build releases unused sheets but
  // keeps the presets, which only go with cleanLevel. With no Dumpster placed, fg holds the one
  // bush and nothing added.
  auto bare = fixture::buildBare(*kit);
  EXPECT_FALSE(bare->fg->has("DumpsterFloor"));
  EXPECT_EQ(bare->fg->numChildren(), 1u);
}

TEST_F(KitTest, SkyAndBordersCoverTheirRectangles) {
  auto rec = fixture::buildBusy(*kit);  // 850 x 1200
  struct Row {
    const char* key;
    double xMin, xMax, yMin, yMax;
  };
  // Edges for W = 850 and H = 1200. The bottom border starts at H + 170 = 1370 and the right one
  // at W + 70 = 920, the same lines that borderBeyond is tested against further down. Exact
  // comparison works because halves of whole numbers are exact in a double.
  const Row rows[] = {
      {"topBorder", -100, 850, -70, -50},
      {"bottomBorder", -200, 850, 1370, 2 * 1200 + 370},
      {"leftBorder", -190, -120, -60, 1240},
      {"rightBorder", 920, 1870, -50, 1350},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.key);
    auto* b = rec->bg->find(r.key);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->x() - b->width() / 2, r.xMin);
    EXPECT_EQ(b->x() + b->width() / 2, r.xMax);
    EXPECT_EQ(b->y() - b->height() / 2, r.yMin);
    EXPECT_EQ(b->y() + b->height() / 2, r.yMax);
    EXPECT_EQ(static_cast<engine::Rect*>(b)->fillColor().a, 0);
  }
  ASSERT_EQ(rec->skyBg->numChildren(), 1u);
  auto* sky = rec->skyBg->child(0);
  // The sky reaches 200 past the level on each side: 850 + 200 = 1050 and 1200 + 200 = 1400.
  EXPECT_EQ(sky->x() - sky->width() / 2, -200);
  EXPECT_EQ(sky->x() + sky->width() / 2, 1050);
  EXPECT_EQ(sky->y() - sky->height() / 2, -200);
  EXPECT_EQ(sky->y() + sky->height() / 2, 1400);
  EXPECT_TRUE(sky->isVisible());
}

// Outside a level and the sky's margin of 200 around it, every point lies inside a border's
// sensor or beyond the line of one, so that a cat that leaves a level always meets a border. Inside
// the margin the gaps the borders leave stay open, and a point inside the frame is beyond none.
TEST_F(KitTest, NoLevelLeavesAWayOutPastItsBorders) {
  constexpr double kMargin = 200, kStep = 25;
  for (int n = 1; n <= 36; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    // A fresh kit for each level; the physics world is shared by the whole loop.
    load(false);
    auto rec = kit->levels(n);
    const double W = rec->XMax, H = rec->YMax, s = physics.scale();
    std::vector<b2Fixture*> sensors;
    for (const char* key : kBorderKeys) {
      auto* b = rec->bg->find(key);
      ASSERT_TRUE(b) << key;
      sensors.push_back(onlyFixture(*b));
      ASSERT_TRUE(sensors.back() && sensors.back()->IsSensor()) << key;
    }
    // Box2D tests points in metres, so the point is divided by the scale: (920, 1360) becomes
    // (11.5, 17).
    auto inSensor = [&](double x, double y) {
      for (auto* f : sensors)
        if (f->TestPoint(b2Vec2(static_cast<float>(x / s), static_cast<float>(y / s)))) return true;
      return false;
    };
    int open = 0;
    // The grid reaches well past the level: for 850 x 1200, x runs from -1350 to 2200 and y from
    // -1700 to 3300. Both loops stop after three open points, so one bad level does not flood the
    // log.
    for (double x = -W - 500; x <= 2 * W + 500 && open < 3; x += kStep)
      for (double y = -H - 500; y <= 2 * H + 900 && open < 3; y += kStep) {
        if (x >= -kMargin && x <= W + kMargin && y >= -kMargin && y <= H + kMargin) continue;
        if (!inSensor(x, y) && !rec->borderBeyond(x, y)) {
          ADD_FAILURE() << "(" << x << ", " << y << ") is open";
          ++open;
        }
      }
    EXPECT_FALSE(rec->borderBeyond(W / 2, H / 2));
    // Three points around the lower right corner, each crossing at most one line. For 850 x 1200,
    // (885, 1300) is short of both 920 and 1370, (885, 1371) has passed only the bottom line, and
    // (921, 1360) only the right one.
    EXPECT_FALSE(rec->borderBeyond(W + 35, H + 100));  // beside the right edge, above the street
    EXPECT_EQ(rec->borderBeyond(W + 35, H + 171), rec->bg->find("bottomBorder"));
    EXPECT_EQ(rec->borderBeyond(W + 71, H + 160), rec->bg->find("rightBorder"));
  }
}

TEST_F(KitTest, UnusedSheetsGoAfterTheBuildAndTheRestInCleanLevel) {
  // The map shares ownership of the sheets, so they can still be asked whether they were released
  // after the kit has let go of them.
  std::map<ObjType, engine::SpriteSheetPtr> sheets;
  for (const auto& s : spriteSetTable()) sheets[s.type] = kit->sheet(s.type);
  EXPECT_EQ(kit->heldSheetCount(), 15);

  auto rec = fixture::buildBusy(*kit);
  // Eight of the fifteen stay. The coin, lamp and two arc sheets are kept whatever the level
  // holds; the vents, birds and window stay because this level places them.
  const std::set<ObjType> kept = {
      ObjType::CatCoin, ObjType::Light,   ObjType::ElecArcUpDown, ObjType::ElecArcLeftRight,
      ObjType::VentIn,  ObjType::VentOut, ObjType::Birds,         ObjType::Window};
  for (const auto& [type, sheet] : sheets) {
    SCOPED_TRACE(std::string(toString(type)));
    EXPECT_EQ(kit->holdsSheet(type), kept.count(type) == 1);
    EXPECT_EQ(sheet->isReleased(), kept.count(type) == 0);
  }
  // Fetched before cleanLevel, since kit->cat() is null afterwards.
  auto catSheet = kit->cat()->catSheet();
  ASSERT_TRUE(catSheet);

  kit->cleanLevel();
  for (const auto& [type, sheet] : sheets) EXPECT_TRUE(sheet->isReleased()) << toString(type);
  EXPECT_TRUE(catSheet->isReleased());
  EXPECT_EQ(kit->heldSheetCount(), 0);
  EXPECT_FALSE(kit->hasPresets());
  EXPECT_EQ(kit->cat(), nullptr);
  // Released sheets take their sprites off the display.
  EXPECT_FALSE(rec->fg->has("objects004"));
  // A build without a fresh load has nothing to build with.
  EXPECT_EQ(fixture::buildBare(*kit), nullptr);
}

TEST_F(KitTest, ALevelWithoutAnimatedObjectsKeepsOnlyCoinLampAndArcSheets) {
  auto rec = fixture::buildBare(*kit);
  EXPECT_EQ(kit->heldSheetCount(), 4);
  for (ObjType t : {ObjType::CatCoin, ObjType::Light, ObjType::ElecArcUpDown, ObjType::ElecArcLeftRight})
    EXPECT_TRUE(kit->holdsSheet(t)) << toString(t);
}

// Numbers outside 1 to 36 and numbers without a builder both give a null record, not an error, so
// a caller has to check the result.
TEST_F(KitTest, LevelsDispatchesToRegisteredBuildersOnly) {
  EXPECT_EQ(kit->levels(0), nullptr);
  EXPECT_EQ(kit->levels(37), nullptr);
  // Level 36 with a builder of the test's, then with none; its own builder comes back after.
  struct Restore {
    // registerLevel returns the builder it replaces, and that is kept here. Putting it back in a
    // destructor also works when an ASSERT leaves the test early; otherwise a later test that
    // builds level 36 in the same process would get the wrong level or none.
    LevelBuilder real;
    ~Restore() {
      if (real) registerLevel(36, real);
    }
  } restore{registerLevel(36, fixture::buildBare)};
  ASSERT_TRUE(restore.real);
  auto rec = kit->levels(36);
  ASSERT_TRUE(rec);
  // The builder receives only the kit and is not told a number, so the 36 has to come from the
  // dispatch in levels().
  EXPECT_EQ(rec->levelNumber, 36);
  EXPECT_EQ(rec->XMax, 400);
  unregisterLevel(36);
  EXPECT_FALSE(isLevelRegistered(36));
  EXPECT_EQ(kit->levels(36), nullptr);
}

TEST_F(KitTest, HighDensityCoinSheetHasDoubleFramesButTheSameBody) {
  load(true);
  auto rec = fixture::buildBusy(*kit);
  auto* coin = rec->fg->find("objects004");
  auto* sprite = dynamic_cast<engine::Sprite*>(coin);
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->sheet()->file(), "Sprites/CatCoin_2x.png");
  // The frame doubles from 37 x 48 to 74 x 96, but the body must not: its right edge stays at 37 /
  // 2 = 18.5 points from the centre, so a coin is caught at the same distance on either density.
  EXPECT_EQ(coin->width(), 74);
  EXPECT_EQ(coin->height(), 96);
  EXPECT_EQ(kit->sheet(ObjType::Light)->file(), "Sprites/Light_2x.png");
  // The window has no double-density twin, so the plain file is used even when high density is
  // asked for.
  EXPECT_EQ(kit->sheet(ObjType::Window)->file(), "Sprites/Window.png");
  auto* shape = static_cast<b2PolygonShape*>(onlyFixture(*coin)->GetShape());
  float xMax = 0;
  for (int i = 0; i < shape->m_count; ++i) xMax = std::max(xMax, shape->m_vertices[i].x * 80);
  EXPECT_NEAR(xMax, 18.5, 1e-4);
}

TEST_F(KitTest, BuildingAndCleaningTwiceLeavesNothingBehind) {
  // Counted with a loaded kit but compared after the kit is gone, so the match also needs loading
  // alone to create no display objects.
  const auto baseline = engine::DisplayObject::liveCount();
  std::vector<engine::SpriteSheetPtr> sheets;
  for (int round = 0; round < 2; ++round) {
    load(false);
    for (const auto& s : spriteSetTable()) sheets.push_back(kit->sheet(s.type));
    auto rec = fixture::buildBusy(*kit);
    ASSERT_TRUE(rec);
    // Borders, fg, mg, the cat and the dumpster floor; decorations have none.
    EXPECT_EQ(physics.bodyCount(), 4 + 6 + 16 + 1 + 1);
    auto van = kit->createAnimalControl(*rec);
    rec->insert(van);
    // The cat's sheets have to be collected while kit->cat() still exists, that is before
    // cleanLevel.
    sheets.push_back(kit->cat()->catSheet());
    sheets.push_back(kit->cat()->impactSheet());
    kit->cleanAC();
    kit->cleanLevel();
    // Taking the objects off the display is not enough: the local pointers own them too, so both
    // are reset, and the counts are read only after a tick.
    van->removeSelf();
    rec->removeSelf();
    van.reset();
    rec.reset();
    kit.reset();
    eng.tick();
    EXPECT_EQ(physics.bodyCount(), 0);
    EXPECT_EQ(engine::DisplayObject::liveCount(), baseline);
  }
  for (const auto& s : sheets) EXPECT_TRUE(s->isReleased()) << s->file();
}

}  // namespace

namespace {

// Every file the kit draws is among the game's assets (sheets with their "_2x" twins where the
// kit picks those itself).
TEST_F(KitTest, EveryFileTheKitNamesShips) {
  // Names are gathered first and checked in one loop, so a single run reports each missing file.
  // Catalogue entries without an image are skipped, as no string can be made from a null pointer.
  std::vector<std::string> files;
  for (const auto& e : catalogue())
    if (e.image) files.push_back(e.image);
  for (const auto& s : spriteSetTable()) {
    files.push_back(std::string(s.stem) + ".png");
    if (s.hasHighDensity) files.push_back(std::string(s.stem) + "_2x.png");
  }
  for (const auto& d : kDecorationImages) files.emplace_back(d.file);
  for (int t = 1; t <= 3; ++t) {
    files.push_back(std::string(catTypeSpec(t).stem) + ".png");
    files.push_back(std::string(catTypeSpec(t).stem) + "_2x.png");
  }
  for (const char* f : {"Sprites/Impact.png", "Sprites/Shadow.png", "Sprites/Arrow.png",
                        "Sprites/Screetch.png", "Sprites/Wheel.png", "Sprites/Siren.png",
                        "Sprites/AnimalControl.png", "Sprites/AnimalControlBase.png"})
    files.push_back(f);
  for (const auto& f : files) EXPECT_TRUE(engine::display().fileExists(f)) << f;
}

}  // namespace

namespace {

TEST_F(KitTest, AVentInTakesItsExitOnlyFromTheVentOutJustBeforeIt) {
  // Given exits stand; a VentIn after anything but a VentOut gets none (and the kit says so).
  constexpr Placement mg[] = {
      {ObjType::VentOut, 50, 60},
      {ObjType::Ledge, 70, 80},
      {ObjType::VentIn, 300, 300},
      Placement{ObjType::VentIn, 400, 300}.out(11, 12),
  };
  // Four objects get the indices 3 down to 0. "objects201" is the VentIn at (300, 300): the ledge
  // stands between it and the VentOut, so it gets no exit. "objects200" follows another VentIn and
  // keeps its own (11, 12). No fg list is given, which still yields a layer, only an empty one.
  auto rec = kit->build({.catType = 2, .XMax = 500, .YMax = 500, .catX = 70, .catY = 52, .mg = mg});
  ASSERT_TRUE(rec);
  EXPECT_FALSE(placedOf(rec->mg->find("objects201"))->outX);
  EXPECT_EQ(placedOf(rec->mg->find("objects200"))->outX, 11);
  EXPECT_EQ(placedOf(rec->mg->find("objects200"))->outY, 12);
  EXPECT_TRUE(rec->fg->entries().empty());
}

}  // namespace
