/*
 * Builds cats through CatModule and vans through the kit, then reads back the display tree, the
 * sheets and the Box2D fixtures and compares them with exact numbers. Cat tests make their own
 * module on the harness's physics world, while van tests use the harness's kit, because a van is
 * placed relative to a level record built first. Both also follow sheet ownership: the sheets stay
 * held until cleanCat or cleanAC releases them, and a second call must find nothing left to do.
 */
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <string>

#include "FixtureLevel.hpp"
#include "KitHarness.hpp"

using namespace levels;
using fixture::KitHarness;

namespace {

using CatTest = KitHarness;
using VanTest = KitHarness;

// Gives the box edges in pixels relative to the body's origin. Box2D keeps vertices in metres, so
// each is multiplied by 80, the scale the harness sets. The limits start inverted so that the
// first vertex replaces them, and y grows downward, which makes the smallest y the top. The cast
// is unchecked: the body's first fixture must be a polygon.
void boxExtent(const engine::DisplayObject& obj, float& top, float& bottom, float& left, float& right) {
  auto* f = engine::bodyOf(obj)->raw()->GetFixtureList();
  auto* shape = static_cast<b2PolygonShape*>(f->GetShape());
  top = left = 1e9f;
  bottom = right = -1e9f;
  for (int i = 0; i < shape->m_count; ++i) {
    top = std::min(top, shape->m_vertices[i].y * 80);
    bottom = std::max(bottom, shape->m_vertices[i].y * 80);
    left = std::min(left, shape->m_vertices[i].x * 80);
    right = std::max(right, shape->m_vertices[i].x * 80);
  }
}

TEST_F(CatTest, EachCatTypeHasItsSheetNameAndBodyBox) {
  struct Row {
    int type;
    const char* name;
    const char* file;
    double frameH;
    // Box edges from the sprite's centre. The box is 25 high for all three types but sits lower
    // than centre by a different amount: for cat1, -10 to 15 has its middle at 2.5.
    float top, bottom;
  };
  const Row rows[] = {
      {1, "cat1", "Sprites/Cat1.png", 52, -10, 15},
      {2, "cat2", "Sprites/Cat2.png", 52, -8, 17},
      {3, "cat3", "Sprites/Cat3.png", 57, -7, 18},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    CatModule mod(physics, false);
    auto cat = mod.newCat(r.type, 540, 711.5);
    EXPECT_EQ(cat->name, r.name);
    EXPECT_EQ(cat->sprite->name, r.name);
    EXPECT_EQ(mod.catSheet()->file(), r.file);
    EXPECT_EQ(cat->sprite->height(), r.frameH);
    EXPECT_EQ(cat->sprite->width(), 50);
    float top, bottom, left, right;
    boxExtent(*cat->sprite, top, bottom, left, right);
    // A tolerance is needed because the edges went through float metres and back; 18 / 80 = 0.225
    // has no exact binary form.
    EXPECT_NEAR(top, r.top, 1e-4);
    EXPECT_NEAR(bottom, r.bottom, 1e-4);
    EXPECT_NEAR(left, -18, 1e-4);
    EXPECT_NEAR(right, 18, 1e-4);
    mod.cleanCat();
  }
}

TEST_F(CatTest, NewCatBuildsSpriteBodyShadowArrowImpactAndEmitter) {
  CatActor* dressed = nullptr;
  // The hook is set outside the module and captures a local by reference, so it is cleared right
  // after newCat; left in place, it would write to a dead variable when a later test makes a cat.
  setCatEmitterHook([&](CatActor& c) { dressed = &c; });
  CatModule mod(physics, false);
  auto cat = mod.newCat(2, 540, 711.5);
  setCatEmitterHook(nullptr);

  // Children bottom to top.
  ASSERT_EQ(cat->numChildren(), 5u);
  EXPECT_EQ(cat->child(0), cat->shadow.get());
  EXPECT_EQ(cat->child(1), cat->sprite.get());
  EXPECT_EQ(cat->child(2), cat->arrow.get());
  EXPECT_EQ(cat->child(3), cat->impact.get());
  EXPECT_EQ(cat->child(4), cat->emitter.get());
  EXPECT_EQ(cat->emitter->name, "Cat");
  EXPECT_EQ(engine::particles().emitter("Cat"), cat->emitter.get());
  EXPECT_EQ(dressed, cat.get());

  // The shadow lies 20 right of and 20 below the cat's start: 540 + 20 and 711.5 + 20. The impact
  // sprite sits 7 below it, at 718.5.
  EXPECT_EQ(cat->shadow->x(), 560);
  EXPECT_EQ(cat->shadow->y(), 731.5);
  EXPECT_TRUE(cat->shadow->isVisible());
  EXPECT_FALSE(cat->arrow->isVisible());
  EXPECT_FALSE(cat->impact->isVisible());
  EXPECT_EQ(cat->impact->y(), 718.5);
  EXPECT_EQ(cat->impact->sequence(), "");
  EXPECT_FALSE(cat->impact->isPlaying());
  ASSERT_TRUE(cat->impact->set()->sequence("impact"));
  EXPECT_EQ(cat->jumpHeight, 711.5);
  EXPECT_EQ(cat->XStart, 540);
  EXPECT_EQ(cat->YStart, 711.5);
  EXPECT_FALSE(cat->readyToJump);
  EXPECT_FALSE(cat->animate);
  EXPECT_EQ(typeOf(*cat->sprite), ObjType::Cat);

  // "standing" plays; all fifteen sequences are there.
  EXPECT_EQ(cat->sprite->sequence(), "standing");
  EXPECT_TRUE(cat->sprite->isPlaying());
  for (const char* s :
       {"standing", "jumpUL", "jumpUR", "jumpDL", "jumpDR", "flyingStatic", "flying", "slideL", "slideR",
        "splat", "grabbed", "shocked", "cartwheel", "invisible", "climbing"})
    EXPECT_TRUE(cat->sprite->set()->sequence(s)) << s;
  EXPECT_EQ(cat->sprite->set()->sequences().size(), 15u);
  const auto* shocked = cat->sprite->set()->sequence("shocked");
  // Seven frames from 18 end at 24, inside the sheet's 26.
  EXPECT_EQ(shocked->first, 18);
  EXPECT_EQ(shocked->count, 7);
  EXPECT_EQ(shocked->durationMs, 800);
  EXPECT_EQ(shocked->loop, 1);
  EXPECT_EQ(cat->sprite->set()->count(), 26);

  // The body: dynamic, bullet, damped, density 0.5, friction 1, no bounce.
  auto* body = engine::bodyOf(*cat->sprite);
  ASSERT_TRUE(body);
  EXPECT_EQ(body->type(), engine::BodyType::Dynamic);
  EXPECT_TRUE(body->isBullet());
  EXPECT_NEAR(body->raw()->GetAngularDamping(), 5, 1e-6);
  auto* f = body->raw()->GetFixtureList();
  EXPECT_NEAR(f->GetDensity(), 0.5, 1e-6);
  EXPECT_NEAR(f->GetFriction(), 1, 1e-6);
  EXPECT_NEAR(f->GetRestitution(), 0, 1e-6);
  EXPECT_FALSE(f->IsSensor());

  // cleanCat releases both sheets, once.
  auto catSheet = mod.catSheet(), impactSheet = mod.impactSheet();
  mod.cleanCat();
  EXPECT_TRUE(catSheet->isReleased());
  EXPECT_TRUE(impactSheet->isReleased());
  EXPECT_EQ(mod.catSheet(), nullptr);
  mod.cleanCat();
}

// The 2x frame is 100 x 114, and at scale 0.5 it shows as 50 x 57, the size of the normal cat3
// frame. width() and height() report the size before scaling. The body must not double with the
// art, so the box edges are those of the cat3 row above.
TEST_F(CatTest, HighDensityCatUsesTheDoubleSheetAtHalfScaleWithTheSameBox) {
  CatModule mod(physics, true);
  auto cat = mod.newCat(3, 100, 100);
  EXPECT_EQ(mod.catSheet()->file(), "Sprites/Cat3_2x.png");
  EXPECT_EQ(cat->sprite->width(), 100);
  EXPECT_EQ(cat->sprite->height(), 114);
  EXPECT_EQ(cat->sprite->xScale(), 0.5);
  float top, bottom, left, right;
  boxExtent(*cat->sprite, top, bottom, left, right);
  EXPECT_NEAR(top, -7, 1e-4);
  EXPECT_NEAR(bottom, 18, 1e-4);
}

TEST_F(VanTest, VanStandsAboveTheStreetRightOfTheLevel) {
  auto rec = fixture::buildBusy(*kit);
  auto van = kit->createAnimalControl(*rec);
  ASSERT_TRUE(van);
  // XMax plus the vehicle's own width of 377, and 180 above the Ground pieces, which the busy
  // level puts at y 1251.
  EXPECT_EQ(van->x(), 850 + 377);
  EXPECT_EQ(van->y(), 1251 - 180);
  EXPECT_EQ(kit->heldVanSheetCount(), 3);

  struct Row {
    engine::DisplayObject* obj;
    double x, y, scale;
    bool visible;
    const char* sequence;
  };
  // Positions are relative to the van, in drawing order from the bottom. Each screetch is 31 right
  // of and 25 below its wheel: -105 + 31 = -74 and 82 + 25 = 107. A null sequence marks a plain
  // image, for which the sprite checks are skipped.
  const Row rows[] = {
      {van->Base.get(), 0, 82, 0.91, true, nullptr},
      {van->Vehicle.get(), 0, 0, 0.91, true, nullptr},
      {van->FWheel.get(), -105, 82, 0.91, true, "Wheel"},
      {van->BWheel.get(), 78, 82, 0.91, true, "Wheel"},
      {van->FScreetch.get(), -74, 107, 1, false, "Screetch"},
      {van->BScreetch.get(), 109, 107, 1, false, "Screetch"},
      {van->Siren.get(), -10, -55, 1, true, "Siren"},
  };
  ASSERT_EQ(van->numChildren(), 7u);
  for (size_t i = 0; i < 7; ++i) {
    const Row& r = rows[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(van->child(i), r.obj);
    EXPECT_EQ(r.obj->x(), r.x);
    EXPECT_EQ(r.obj->y(), r.y);
    EXPECT_EQ(r.obj->xScale(), r.scale);
    EXPECT_EQ(r.obj->isVisible(), r.visible);
    EXPECT_FALSE(engine::bodyOf(*r.obj));
    if (r.sequence) {
      auto* s = dynamic_cast<engine::Sprite*>(r.obj);
      ASSERT_TRUE(s);
      EXPECT_EQ(s->sequence(), r.sequence);
      EXPECT_TRUE(s->isPlaying());
    }
  }
  EXPECT_EQ(van->Vehicle->width(), 377);
  EXPECT_EQ(van->Vehicle->height(), 189);
}

TEST_F(VanTest, NoGroundPutsTheVanHighAndEachVanHasFreshSheets) {
  auto rec = fixture::buildBare(*kit);
  auto first = kit->createAnimalControl(*rec);
  EXPECT_EQ(first->y(), -480);
  EXPECT_EQ(first->x(), 400 + 377);
  // Taken before cleanAC so the test can still ask this sheet whether it was released, and compare
  // it with the second van's.
  auto firstWheelSheet = first->FWheel->sheet();

  kit->cleanAC();
  EXPECT_TRUE(firstWheelSheet->isReleased());
  EXPECT_EQ(kit->heldVanSheetCount(), 0);
  kit->cleanAC();  // nothing made since: releases nothing
  EXPECT_EQ(kit->heldVanSheetCount(), 0);
  // cleanAC deals with the sheets; the van itself is taken off the display here.
  first->removeSelf();

  auto second = kit->createAnimalControl(*rec);
  EXPECT_NE(second->FWheel->sheet(), firstWheelSheet);
  EXPECT_FALSE(second->FWheel->sheet()->isReleased());
  EXPECT_EQ(kit->heldVanSheetCount(), 3);
}

}  // namespace
