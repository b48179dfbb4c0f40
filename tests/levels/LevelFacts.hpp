#pragma once
// What the level tests of the three stages share: a level built afresh for each row of a stage's
// table, its placements by layer, type and image, the checks every stage makes of a built level
// (size and start, keys counting down, counts by type and by image, the fields each type may
// carry, the vents, the sheets kept), the table of placements a level's play depends on, and the
// clean build of every level of a stage.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "levels/KitHarness.hpp"

namespace fixture {

inline constexpr levels::LayerId kLayers[] = {levels::LayerId::Fg, levels::LayerId::Mg, levels::LayerId::Bg};

inline bool isGutter(levels::ObjType t) {
  using T = levels::ObjType;
  return t == T::GutterLg || t == T::GutterMed || t == T::GutterSm || t == T::GutterJoint;
}
inline bool isGust(levels::ObjType t) {
  return t == levels::ObjType::WindGustLeft || t == levels::ObjType::WindGustRight;
}
inline bool isFog(levels::ObjType t) {
  using T = levels::ObjType;
  return t == T::Fog1 || t == T::Fog2 || t == T::Fog3;
}
// The typed placements the catalogue gives no body: the small bushes and the fog.
inline bool isBodiless(levels::ObjType t) {
  using T = levels::ObjType;
  return t == T::Bush1 || t == T::Bush2 || t == T::Bush3 || t == T::Bush4 || isFog(t);
}

// The typed placements of a level, fg first, then mg, each in placement order.
inline std::vector<levels::PlacedObject*> typedOnes(const levels::LevelRecord& rec) {
  auto out = placed(*rec.fg);
  for (auto* p : placed(*rec.mg)) out.push_back(p);
  return out;
}
inline std::vector<levels::PlacedObject*> ofType(const levels::LevelRecord& rec, levels::ObjType t) {
  std::vector<levels::PlacedObject*> out;
  for (auto* p : typedOnes(rec))
    if (p->is(t)) out.push_back(p);
  return out;
}
inline std::vector<levels::PlacedObject*> decorations(const levels::LevelRecord& rec,
                                                      std::string_view image) {
  std::vector<levels::PlacedObject*> out;
  for (auto* p : placed(*rec.bg))
    if (p->image == image) out.push_back(p);
  return out;
}
inline levels::PlacedObject* keyed(const levels::LevelRecord& rec, levels::LayerId l,
                                   const std::string& key) {
  return levels::placedOf(rec.layer(l).find(key));
}

// Size, level number, cat and start.
inline void expectSizeAndStart(const levels::LevelRecord& rec, int n, double XMax, double YMax, int catType,
                               double catX, double catY) {
  EXPECT_EQ(rec.XMax, XMax);
  EXPECT_EQ(rec.YMax, YMax);
  EXPECT_EQ(rec.levelNumber, n);
  EXPECT_EQ(rec.cat->catType, catType);
  EXPECT_EQ(rec.cat->sprite->x(), catX);
  EXPECT_EQ(rec.cat->sprite->y(), catY);
}

// One mg placement that takes a key of its own instead of the next of the countdown: its place
// in the layer and its index.
struct OwnKey {
  int at = -1, index = -1;
};

// Each layer holds its count of placements, keyed from the stated first key down to index 00
// without a gap and without a repeat.
inline void expectLayersKeyedDown(const levels::LevelRecord& rec, const int (&counts)[3],
                                  const char* const (&firstKeys)[3], OwnKey own = {}) {
  std::set<std::string> keys;
  for (int i = 0; i < 3; ++i) {
    const auto objs = placed(rec.layer(kLayers[i]));
    ASSERT_EQ(static_cast<int>(objs.size()), counts[i]) << toString(kLayers[i]);
    EXPECT_EQ(objs.front()->key, firstKeys[i]);
    const bool hasOwn = kLayers[i] == levels::LayerId::Mg && own.at >= 0;
    int next = static_cast<int>(objs.size()) - 1 - (hasOwn ? 1 : 0);
    for (size_t k = 0; k < objs.size(); ++k) {
      const bool mine = hasOwn && static_cast<int>(k) == own.at;
      EXPECT_EQ(objs[k]->key, levels::objectKey(kLayers[i], mine ? own.index : next--));
      EXPECT_TRUE(keys.insert(objs[k]->key).second) << objs[k]->key << " repeats";
    }
  }
}

// Typed placements by type (every fg and mg placement has one), and decorations by image (no bg
// placement has a type or a body).
inline std::map<levels::ObjType, int> typedCounts(const levels::LevelRecord& rec) {
  std::map<levels::ObjType, int> out;
  for (auto* p : typedOnes(rec)) {
    if (!p->type) {
      ADD_FAILURE() << p->key << " in " << toString(p->layer) << " has no type";
      continue;
    }
    ++out[*p->type];
  }
  return out;
}
inline std::map<std::string, int> decorationCounts(const levels::LevelRecord& rec) {
  std::map<std::string, int> out;
  for (auto* p : placed(*rec.bg)) {
    EXPECT_FALSE(p->type) << p->key;
    EXPECT_EQ(engine::bodyOf(*p->object), nullptr) << p->key;
    ++out[p->image];
  }
  return out;
}

inline void expectThreeCoinsInFg(const levels::LevelRecord& rec) {
  int coins = 0;
  for (auto* p : placed(*rec.fg)) coins += p->is(levels::ObjType::CatCoin);
  EXPECT_EQ(coins, 3);
}

// A typed placement has its body (none for the bodiless types) and only the fields its type
// means something to: a rotation, never 0, only on gutter pieces and turning the object; a power
// only on gusts; a fall height only on window-washer platforms; an exit only on vent entrances.
inline const b2Body* expectBodyAndFieldsOfItsType(const levels::PlacedObject& p) {
  SCOPED_TRACE(p.key + " " + std::string(toString(*p.type)));
  auto* body = engine::bodyOf(*p.object);
  if (isBodiless(*p.type)) {
    EXPECT_EQ(body, nullptr);
  } else {
    EXPECT_NE(body, nullptr);
  }
  if (p.rotation) {
    EXPECT_TRUE(isGutter(*p.type));
    EXPECT_NE(*p.rotation, 0);
  }
  EXPECT_EQ(p.object->rotation(), p.rotationOr0());
  if (p.power) {
    EXPECT_TRUE(isGust(*p.type));
  }
  if (p.fallHeight) {
    EXPECT_TRUE(p.is(levels::ObjType::WindowWash));
  }
  EXPECT_EQ(p.outX.has_value(), p.is(levels::ObjType::VentIn));
  EXPECT_EQ(p.outY.has_value(), p.is(levels::ObjType::VentIn));
  return body ? body->raw() : nullptr;
}

// Every vent entrance comes right after its exit and leads there.
inline void expectVentsLeadToTheExitBeforeThem(const levels::LevelRecord& rec) {
  const auto mg = placed(*rec.mg);
  for (size_t i = 0; i < mg.size(); ++i) {
    if (!mg[i]->is(levels::ObjType::VentIn)) continue;
    ASSERT_GT(i, 0u);
    ASSERT_TRUE(mg[i - 1]->is(levels::ObjType::VentOut)) << mg[i]->key;
    EXPECT_EQ(mg[i]->outX, mg[i - 1]->object->x()) << mg[i]->key;
    EXPECT_EQ(mg[i]->outY, mg[i - 1]->object->y()) << mg[i]->key;
  }
}

// The kit keeps the sheets that never go and those of the types kept; it released the others.
inline void expectSheetsKept(const levels::LoadLevels& kit, const std::set<levels::ObjType>& kept) {
  for (const auto& s : levels::spriteSetTable())
    EXPECT_EQ(kit.holdsSheet(s.type), !s.releasable || kept.count(s.type) == 1) << toString(s.type);
}

// A level built afresh for each row of a stage's table of levels (a row names its level as n).
template <class Row>
class BuiltLevel : public KitHarness, public ::testing::WithParamInterface<Row> {
 protected:
  void SetUp() override {
    KitHarness::SetUp();
    rec = kit->levels(this->GetParam().n);
    ASSERT_TRUE(rec) << "level " << this->GetParam().n << " is not registered";
  }
  std::vector<levels::PlacedObject*> all(levels::LayerId l) const { return placed(rec->layer(l)); }
  std::vector<levels::PlacedObject*> typedOnes() const { return fixture::typedOnes(*rec); }
  std::vector<levels::PlacedObject*> ofType(levels::ObjType t) const { return fixture::ofType(*rec, t); }
  std::vector<levels::PlacedObject*> decorations(std::string_view image) const {
    return fixture::decorations(*rec, image);
  }
  levels::LevelRecordPtr rec;
};

template <class Row>
std::string levelName(const ::testing::TestParamInfo<Row>& info) {
  return "Level" + std::to_string(info.param.n);
}

// A placement the game and its players depend on. With a key, that placement must be it; with
// the key "", some placement of the layer must be it. Every field is checked, an empty one as
// absent.
struct Telling {
  int n;
  levels::LayerId layer;
  const char* key;
  std::optional<levels::ObjType> type;
  const char* image;  // for decorations
  double x, y;
  std::optional<double> power{}, fall{}, rotation{}, outX{}, outY{};
};

// Levels built one after another from a fresh kit each.
class LevelTables : public KitHarness {
 protected:
  levels::LevelRecordPtr build(int n) {
    load(false);
    return kit->levels(n);
  }

  void expectTellings(const std::vector<Telling>& tellings) {
    std::set<int> levelsTold;
    for (const auto& t : tellings) levelsTold.insert(t.n);
    for (int n : levelsTold) {
      auto rec = build(n);
      ASSERT_TRUE(rec) << n;
      for (const Telling& t : tellings)
        if (t.n == n) expectTelling(*rec, t);
      rec->removeSelf();
      kit->cleanLevel();
    }
  }

  // Each level builds through the kit with a body for every bodied placement (and the dumpster's
  // floor where the level has one), and cleaning up leaves no body, no sheet and no display
  // object behind.
  void expectEachBuildsAndCleansUp(int first, int last, const std::function<int(int n)>& floors) {
    const auto baseline = engine::DisplayObject::liveCount();
    for (int n = first; n <= last; ++n) {
      SCOPED_TRACE("level " + std::to_string(n));
      load(false);
      std::vector<engine::SpriteSheetPtr> sheets;
      for (const auto& s : levels::spriteSetTable()) sheets.push_back(kit->sheet(s.type));
      auto rec = kit->levels(n);
      ASSERT_TRUE(rec);
      int bodied = 0;
      for (auto* p : fixture::typedOnes(*rec)) bodied += !isBodiless(*p->type);
      EXPECT_EQ(physics.bodyCount(), 4 + bodied + floors(n) + 1);  // borders, placements, floor, the cat
      sheets.push_back(kit->cat()->catSheet());
      kit->cleanLevel();
      rec->removeSelf();
      rec.reset();
      kit.reset();
      eng.tick();
      EXPECT_EQ(physics.bodyCount(), 0);
      for (auto& s : sheets) EXPECT_TRUE(s->isReleased());
      sheets.clear();
      EXPECT_EQ(engine::DisplayObject::liveCount(), baseline);
    }
  }

 private:
  static void expectTelling(const levels::LevelRecord& rec, const Telling& t) {
    SCOPED_TRACE("level " + std::to_string(t.n) + " " + toString(t.layer) + " " + t.key + " at " +
                 std::to_string(t.x) + ", " + std::to_string(t.y));
    std::vector<levels::PlacedObject*> candidates;
    if (*t.key) {
      auto* p = keyed(rec, t.layer, t.key);
      ASSERT_NE(p, nullptr);
      candidates.push_back(p);
    } else {
      candidates = placed(rec.layer(t.layer));
    }
    bool found = false;
    for (auto* p : candidates) {
      const bool same = p->type == t.type && (t.type || p->image == t.image) && p->object->x() == t.x &&
                        p->object->y() == t.y;
      if (!same) continue;
      found = true;
      EXPECT_EQ(p->power, t.power);
      EXPECT_EQ(p->fallHeight, t.fall);
      EXPECT_EQ(p->rotation, t.rotation);
      EXPECT_EQ(p->object->rotation(), t.rotation.value_or(0));
      EXPECT_EQ(p->outX, t.outX);
      EXPECT_EQ(p->outY, t.outY);
    }
    if (!found && *t.key) {
      const auto* p = candidates.front();
      ADD_FAILURE() << "it is " << (p->type ? std::string(toString(*p->type)) : p->image) << " at ("
                    << p->object->x() << ", " << p->object->y() << ")";
    } else {
      EXPECT_TRUE(found) << "no such placement";
    }
  }
};

}  // namespace fixture
