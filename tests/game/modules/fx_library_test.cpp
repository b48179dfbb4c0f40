/*
 * Checks the particle effects library from type definitions to bursts. Initialize() defines the
 * particle types and creates the hidden images, presets replace the types attached to a named
 * emitter, and CleanUp() drops the images. The library object and the particle facility are shared
 * by the tests, so the fixture clears them around each one. The preset table runs against a
 * recording facility, while the burst test uses the real one to count what is emitted.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/particles/Particles.hpp"
#include "game/FXLibrary.hpp"
#include "support/Headless.hpp"

using namespace engine;
using game::FXLibrary;
using game::ParticleEffects;

namespace {

// The engine member is built before the constructor body runs and destroyed after the destructor
// body, so images and emitters are released while the engine still exists. The constructor only
// empties the list, so handles left from elsewhere cannot reach the new test.
struct FxTest : ::testing::Test {
  FxTest() { FXLibrary.hiddenImages.clear(); }
  ~FxTest() override {
    FXLibrary.CleanUp();
    particles().cleanUp();
  }
  Engine e{testing_support::Headless::config(TUMBIX_ASSETS_DIR)};
};

// Looks at direct children only. Searching backwards from position 0 can match only at the start,
// so this is a prefix test.
int hiddenImagesIn(const Group& g) {
  int n = 0;
  for (const auto& c : g.children())
    if (c->name.rfind("Particle_Images/", 0) == 0) ++n;
  return n;
}

TEST_F(FxTest, InitializeDefinesEveryTypeAndHidesItsImagesInTheSceneBeingBuilt) {
  // Two visits of the play scene: each construction's images join that scene's group.
  for (int visit = 0; visit < 2; ++visit) {
    auto scene = std::make_shared<Group>();
    e.stage().insert(scene);
    // Initialize() takes no parent, so the default parent is what puts its images into the scene.
    // It is reset straight after, before the scene is removed.
    e.setDefaultParent(scene.get());
    FXLibrary.Initialize();
    e.setDefaultParent(nullptr);

    EXPECT_EQ(hiddenImagesIn(*scene), 13);
    // The list still holds the first visit's handles when the second visit initializes, so 13
    // here, not 26, shows that it is replaced and not appended to. It is fatal because the loop
    // below indexes 13 entries.
    ASSERT_EQ(FXLibrary.hiddenImages.size(), 13u);
    for (size_t i = 0; i < 13; ++i) {
      const auto& img = FXLibrary.hiddenImages[i];
      EXPECT_FALSE(img->isVisible());
      EXPECT_EQ(img->parent(), scene.get());
      EXPECT_EQ(img->name, std::string("Particle_Images/") + ParticleEffects::hiddenImageFiles()[i].file);
      EXPECT_EQ(img->width(), ParticleEffects::hiddenImageFiles()[i].width);
    }
    std::set<std::string> names;
    for (const auto& t : ParticleEffects::types()) {
      names.insert(t.name);
      EXPECT_TRUE(particles().hasType(t.name)) << t.name;
    }
    // A name used twice would enter the set once and lower this count.
    EXPECT_EQ(names.size(), 41u);
    scene->removeSelf();
    particles().cleanUp();  // leaving the play scene releases the facility
  }
}

// Settings as the facility received them, for the types whose behaviour hangs on one field.
TEST_F(FxTest, TypeSettingsReachTheFacility) {
  FXLibrary.Initialize();
  auto def = [](const std::string& n) { return particles().typeDef(n); };
  ASSERT_NE(def("TumbixCloud"), nullptr);
  EXPECT_EQ(def("TumbixCloud")->image, "Particle_Images/CatJumpCloud.png");
  EXPECT_EQ(def("TumbixCloud")->width, 60);
  EXPECT_EQ(def("TumbixCloud")->startScale, 4);
  EXPECT_EQ(def("TumbixCloud")->growRate, 1);
  // This field is optional, and leaving it unset differs from giving 0; FireballSlow below does
  // set it, to 1000.
  EXPECT_FALSE(def("TumbixCloud")->shrinkAfterMs.has_value());
  EXPECT_EQ(def("TumbixCloud")->fadeOutRate, -1.25);
  EXPECT_EQ(def("TumbixCloud")->fadeOutAfterMs, 1);
  EXPECT_EQ(def("BlowOutConfettiWhite")->startSpeed, -100);
  EXPECT_EQ(def("BlowOutConfettiBlack")->startSpeed, -50);
  EXPECT_TRUE(def("SuckInConfettiOrange")->aimAtCentre);
  EXPECT_EQ(def("SuckInConfettiOrange")->birthShape, 2);
  EXPECT_EQ(def("SuckInConfettiOrange")->birthRadius, 50);
  EXPECT_EQ(def("SuckInConfettiOrange")->fadeOutRate, -6);
  EXPECT_EQ(def("SuckInConfettiOrange")->fadeOutAfterMs, 10);
  EXPECT_EQ(def("ElectricSparks")->pivotX, 4.0);
  EXPECT_EQ(def("ElectricSparks")->pivotY, 32.0);
  EXPECT_EQ(def("ElectricSparks")->scaleDrift, -1);
  EXPECT_EQ(def("FireballSlow")->tintDriftB, -75);
  EXPECT_EQ(def("FireballSlow")->shrinkAfterMs, 1000.0);
  EXPECT_EQ(def("WinScreenSparkYellow")->wanderMode, 2);
  EXPECT_EQ(def("WinScreenSparkYellow")->birthShape, 3);

  // Only the wind confetti, rain and fog turn with their emitter; smoke and fire rise.
  std::set<std::string> turning, rising;
  // Both sets are gathered over all types, so a type that wrongly gains the setting fails the
  // comparison just as one that loses it does.
  for (const auto& t : ParticleEffects::types()) {
    const auto* d = def(t.name);
    if (d->usesEmitterAngle) turning.insert(t.name);
    // A negative gravity factor is what makes particles rise.
    if (d->gravityFactor < 0) rising.insert(t.name);
  }
  EXPECT_EQ(turning,
            (std::set<std::string>{"WindAcrossConfettiWhite", "WindAcrossConfettiOrange", "Rain", "Fog"}));
  EXPECT_EQ(rising, (std::set<std::string>{"LightSmoke", "HeavySmokeBright", "HeavySmokeDark", "Fire"}));
}

// Records what the presets ask of the facility.
struct Recorder : game::FxFacility {
  std::vector<std::string> log;
  void defineType(const std::string& name, const game::FxTypeDef&) override {
    log.push_back("define " + name);
  }
  void detachAll(const std::string& emitter) override { log.push_back("detach " + emitter); }
  void attach(const std::string& emitter, const std::string& type, double rate, double d,
              double delay) override {
    char buf[160];
    // Ten significant digits keep a long duration such as 9999999 as written; plain %g would print
    // 1e+07 and miss the expected text. The order of the fields must match the strings in the
    // preset table.
    std::snprintf(buf, sizeof buf, "%s %s %.10g %.10g %.10g", emitter.c_str(), type.c_str(), rate, d, delay);
    log.push_back(buf);
  }
};

struct PresetCase {
  const char* name;
  // A member pointer lets one loop call each preset on the shared library object.
  void (ParticleEffects::*preset)(const std::string&);
  std::vector<std::string> attached;  // "type rate duration delay", in order
};

TEST(FxPresets, EachDetachesThenAttachesItsTypesInOrder) {
  using P = ParticleEffects;
  const std::vector<PresetCase> cases = {
      {"PosterExplosion",
       &P::AttachPosterExplosion,
       {"ExplosionSmoke 0 500 750", "FireballSlow 0 400 0", "FireballBright 0 400 0",
        "ExplosionSparks 100 100 100", "PosterExplosionFlash 20 100 0"}},
      {"CatJump", &P::AttachCatJump, {"CatJumpCloud 10 100 0"}},
      {"WinScreen",
       &P::AttachWinScreen,
       {"ConfettiWhite 10 999999 1000", "WinScreenFlash 1 999999 0", "ConfettiOrange 7 999999 1000",
        "ConfettiBlack 7 999999 1000", "ExplosionSparks 0 999999 100", "WinScreenSparkYellow 0 999999 1000"}},
      {"GutterWater", &P::AttachGutterWater, {"WaterDrop1 16 500 0", "WaterDrop2 14 500 0"}},
      {"SuckIn", &P::AttachSuckIn, {"SuckInConfettiWhite 10 500 0", "SuckInConfettiOrange 10 500 0"}},
      {"BlowOut", &P::AttachBlowOut, {"BlowOutConfettiWhite 10 600 0", "BlowOutConfettiBlack 6 600 0"}},
      {"WindUp", &P::AttachWindUp, {"WindUpConfettiWhite 7 1000 0"}},
      {"WindAcross",
       &P::AttachWindAcross,
       {"WindAcrossConfettiWhite 10 500 0", "WindAcrossConfettiOrange 10 500 0", "CatJumpCloud 0 1000 0"}},
      {"Electricity",
       &P::AttachElectricity,
       {"ElectricSparkWhite 20 500 0", "ElectricSparkOrange 20 500 0", "ElectricSparkYellow 20 500 0",
        "ElectricityFlash 8 500 0", "ElectricPoof 1 1000 0"}},
      {"TumbixCloud", &P::AttachTumbixCloud, {"TumbixCloud 1 1000 0"}},
      {"PosterExplosionGrande",
       &P::AttachPosterExplosionGrande,
       {"ExplosionSparks 35 100 100", "PosterExplosionFlash 3 100 0"}},
      {"SunRays", &P::AttachSunRays, {"Ray 1 9999999 0"}},
      {"PosterEffect", &P::AttachPosterEffect, {"PosterEffectSparkle 1 9999999 0"}},
  };
  // Calls made by the presets go to the recorder from here on, so this test needs neither an
  // engine nor defined types.
  Recorder rec;
  game::setFxFacility(&rec);
  for (const auto& c : cases) {
    rec.log.clear();
    (FXLibrary.*c.preset)("Win2");
    // The detach must come first: run after the attaches, it would strip what the preset had just
    // added.
    std::vector<std::string> want{"detach Win2"};
    for (const auto& a : c.attached) want.push_back("Win2 " + a);
    EXPECT_EQ(rec.log, want) << c.name;
  }
  // The recorder is a local, so the library must let go of it before the test returns.
  game::setFxFacility(nullptr);
  // A preset added to the library without a row in this table fails here.
  EXPECT_EQ(ParticleEffects::presets().size(), cases.size());
}

TEST_F(FxTest, PresetsNameOnlyDefinedTypes) {
  FXLibrary.Initialize();
  // Compares names across two separate tables, so a misspelt type in a preset is caught without
  // having to run the effect.
  for (const auto& p : ParticleEffects::presets())
    for (const auto& a : p.types) EXPECT_TRUE(particles().hasType(a.type)) << p.name << ": " << a.type;
}

// With the real facility: a preset replaces what the emitter carried, and a burst releases the
// rate of each attached type at once.
TEST_F(FxTest, BurstsCarryOnlyTheLastPresetsTypes) {
  FXLibrary.Initialize();
  struct Case {
    std::vector<void (ParticleEffects::*)(const std::string&)> presets;
    long burst;
  };
  using P = ParticleEffects;
  // Each expected number is a sum of rates for the last preset alone. If the first poster's types
  // stayed attached, the first case would give 100 + 20 + 35 + 3 = 158 instead of 38; in the
  // second, electricity would add 20 + 20 + 20 + 8 + 1 = 69 to the cloud's 1.
  const std::vector<Case> cases = {
      {{&P::AttachPosterExplosion, &P::AttachPosterExplosionGrande}, 35 + 3},  // third poster
      {{&P::AttachElectricity, &P::AttachTumbixCloud}, 1},                     // a lost attempt's cloud
      {{&P::AttachPosterExplosion}, 100 + 20},  // fireballs and smoke at rate 0
  };
  for (const auto& c : cases) {
    auto em = particles().createEmitter("Poster", 160, 240);
    e.stage().insert(em);
    for (auto p : c.presets) (FXLibrary.*p)("Poster");
    particles().start("Poster", true);
    e.tick();
    // One tick is enough even for ExplosionSparks, attached with a delay of 100: its full rate is
    // already counted, so a burst does not wait for the delay.
    EXPECT_EQ(em->emittedSinceStart(), c.burst);
    // Frees the name, since the next case creates an emitter called Poster again.
    particles().deleteEmitter("Poster");
  }
}

TEST_F(FxTest, CleanUpRemovesTheImagesAndEmptiesTheList) {
  auto scene = std::make_shared<Group>();
  e.stage().insert(scene);
  e.setDefaultParent(scene.get());
  FXLibrary.Initialize();
  e.setDefaultParent(nullptr);
  // This extra handle keeps the image object alive after the list drops it, so its removal can
  // still be asked about.
  auto first = FXLibrary.hiddenImages[0];
  FXLibrary.CleanUp();
  EXPECT_TRUE(FXLibrary.hiddenImages.empty());
  EXPECT_TRUE(first->isRemoved());
  EXPECT_EQ(scene->numChildren(), 0u);
  // A second call meets an empty list and must change nothing.
  FXLibrary.CleanUp();
  EXPECT_TRUE(FXLibrary.hiddenImages.empty());

  // After the scene has gone with its images, only the list is emptied.
  FXLibrary.Initialize();
  // The stage is emptied first, so CleanUp() runs when there is no scene content left to take the
  // images out of.
  e.stage().removeAll();
  FXLibrary.CleanUp();
  EXPECT_TRUE(FXLibrary.hiddenImages.empty());
}

}  // namespace
