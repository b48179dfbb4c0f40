#pragma once
// The object catalogue: how each placed type is drawn (image file and size, or a sprite of one
// of the kit's sets), which layer it stands in and which body preset it gets; the body
// presets; the kit's fifteen sprite sets; and the decoration images of the background.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "engine/display/Geometry.hpp"
#include "engine/physics/Physics.hpp"
#include "levels/LevelRecord.hpp"

namespace levels {

// ---- body presets -------------------------------------------------------------------------

// The one material of every level fixture that leaves a value out: the friction of the awnings,
// the dumpster's walls and floor and the softer awning of the gutter ring, the bounce of the
// lamps, and the whole of the typed Window5. The kit gives it to the physics world when it is
// loaded. Without friction an awning sends a cat that arrives turned (off an upright gutter, say)
// back up instead of kicking it sideways. Measured over the levels whose layouts are fixed, every
// one of them but level 21 then leaves a degree or more to aim on each fling of its widest way;
// with friction 0.2 levels 14, 15 and 33 did not (0.9, 0 and 0.45 degrees), nor with friction 0.3
// and a bounce of 0.2 levels 14 and 15.
inline constexpr engine::Material kDefaultMaterial{.density = 1, .friction = 0, .bounce = 0};

enum class PresetId : std::uint8_t {
  wireAcross,
  wireUp,
  window,
  window4,
  window8,
  dumpsterLid,
  fence,
  fence2,
  windGustLeft,
  windGustRight,
  elecArcLeftRight,
  elecArcUpDown,
  taxiBase,
  taxiMain,
  electricity,
  ventIn,
  ventOut,
  birds,
  sewer,
  transBox,
  satDish,
  satDish2,
  ivy,
  bush5,
  catCoin,
  ledge,
  light,
  securityCamera,
  tree,
  tree2,
  ground,
  windowWash,
  beamLZ,
  beam,
  gutterLg,
  gutterMed,
  gutterSm,
  gutterJoint,
  houseRoof,
  awning1,
  awning3,
  awning4,
  flower2,
  dumpster,
};
inline constexpr int kPresetCount = 44;
// "ledgePreset", "dumpsterPreset", ...
const char* presetName(PresetId p);

// One fixture of a preset as data: no shape means the object's own rectangle.
struct FixtureSpec {
  enum class Shape : std::uint8_t { Rect, Polygon, Circle };
  Shape shape = Shape::Rect;
  bool sensor = false;
  std::optional<double> friction, bounce, density;
  double radius = 0;
  std::array<engine::Point, 5> points{};
  int pointCount = 0;

  engine::FixtureDef toFixture() const;
};

struct PresetSpec {
  PresetId id;
  // One fixture, or two for the dumpster's walls.
  std::array<FixtureSpec, 2> fixtures;
  int fixtureCount = 1;
};

// The 44 presets, in PresetId order.
const std::array<PresetSpec, kPresetCount>& presetTable();
const PresetSpec& presetSpec(PresetId p);
// The fixtures of a preset, ready for Physics::addBody.
std::vector<engine::FixtureDef> presetFixtures(PresetId p);

// The one Awning1 of its level with a body of its own: solid, bounce 1.01, the awning1 shape.
std::vector<engine::FixtureDef> awning1OwnBodyFixtures();

// ---- object types ---------------------------------------------------------------------------

enum class BodyKind : std::uint8_t {
  None,       // no body (Bush1 to Bush4, Fog1 to Fog3)
  Preset,     // static, with `preset`
  PlainRect,  // static, the image rectangle, solid, the default material (the typed Window5)
};

struct CatalogueEntry {
  ObjType type;
  // Image file for image types; null for sprite types, which draw their type's kit set.
  const char* image;
  // The display size, or the sprite's frame size.
  double width, height;
  LayerId layer;
  BodyKind body;
  PresetId preset;  // meaningful when body == Preset
  bool isSprite() const { return image == nullptr; }
};

// The 52 placed types, in ObjType order.
const std::array<CatalogueEntry, kPlacedTypeCount>& catalogue();
// The entry of a placed type (the kit's own types have none: throws std::out_of_range).
const CatalogueEntry& catalogueEntry(ObjType t);

// ---- kit sprite sets ----------------------------------------------------------------------

struct SequenceSpec {
  const char* name;
  int first, count;
  double durationMs;
  int loop;
};

struct SpriteSetSpec {
  ObjType type;
  // File stem: "Sprites/CatCoin" -> "Sprites/CatCoin.png", or "Sprites/CatCoin_2x.png".
  const char* stem;
  double frameW, frameH;
  int frames;
  // Whether the kit takes the "_2x" file (frames twice as large) on a high-density screen.
  bool hasHighDensity;
  // Whether cleanUnusedSheets may release it when the level places no object of its type.
  bool releasable;
  std::array<SequenceSpec, 4> sequences;
  int sequenceCount;
};

inline constexpr int kSpriteSetCount = 15;
// The fifteen sets, in the order the kit makes them.
const std::array<SpriteSetSpec, kSpriteSetCount>& spriteSetTable();
// The set spec of a sprite type, or null for image types.
const SpriteSetSpec* spriteSetSpec(ObjType t);

// ---- decoration images --------------------------------------------------------------------

struct DecorationImage {
  std::string_view file;
  double width, height;
};

// The untyped background images and their display sizes ("Sprites/House1.png" has a second
// size, 521 x 800, which a builder gives itself).
inline constexpr std::array<DecorationImage, 43> kDecorationImages{{
    {"Sprites/908VK.png", 98, 69},
    {"Sprites/BackgroundBushes.png", 900, 352},
    {"Sprites/BackgroundFence.png", 200, 150},
    {"Sprites/BackgroundLowRise.png", 1024, 788},
    {"Sprites/Birds.png", 20, 10},
    {"Sprites/Brick.png", 304, 220},
    {"Sprites/Brick2.png", 304, 221},
    {"Sprites/Bush1.png", 70, 47},
    {"Sprites/Bush2.png", 74, 115},
    {"Sprites/Bush3.png", 101, 69},
    {"Sprites/Bush4.png", 130, 57},
    {"Sprites/Cat2LZ.png", 26, 27},
    {"Sprites/Cat3LZ.png", 29, 43},
    {"Sprites/Crane.png", 350, 690},
    {"Sprites/Door.png", 79, 183},
    {"Sprites/Door2.png", 152, 182},
    {"Sprites/Door3.png", 71, 159},
    {"Sprites/Door4.png", 69, 159},
    {"Sprites/Exit.png", 68, 61},
    {"Sprites/Fence2.png", 506, 107},
    {"Sprites/Flower.png", 25, 38},
    {"Sprites/Flower2.png", 25, 40},
    {"Sprites/Glass.png", 304, 220},
    {"Sprites/House1.png", 520, 799},
    {"Sprites/House2.png", 520, 799},
    {"Sprites/House3.png", 520, 799},
    {"Sprites/House4.png", 520, 799},
    {"Sprites/MissingCatPoster.png", 30, 37},
    {"Sprites/MissingCatPoster2.png", 29, 37},
    {"Sprites/MissingCatPoster3.png", 23, 33},
    {"Sprites/Rope.png", 4, 344},
    {"Sprites/StoreSignButcher.png", 171, 53},
    {"Sprites/StoreSignDentist.png", 171, 53},
    {"Sprites/StoreSignLaundry.png", 171, 53},
    {"Sprites/StoreSignPizza.png", 171, 53},
    {"Sprites/StoreSignTailor.png", 171, 53},
    {"Sprites/Top.png", 301, 25},
    {"Sprites/WaterTower.png", 195, 240},
    {"Sprites/Window2.png", 250, 150},
    {"Sprites/Window3.png", 250, 150},
    {"Sprites/Window5.png", 58, 82},
    {"Sprites/Window6.png", 250, 150},
    {"Sprites/Window7.png", 65, 131},
}};

// Index of a file in the decoration table, or -1. (Written with indices and characters only, so
// that it also evaluates at compile time in sanitised builds.)
constexpr int decorationIndex(std::string_view file) {
  for (size_t i = 0; i < kDecorationImages.size(); ++i) {
    const std::string_view d = kDecorationImages[i].file;
    if (d.size() != file.size()) continue;
    size_t k = 0;
    while (k < d.size() && d[k] == file[k]) ++k;
    if (k == d.size()) return static_cast<int>(i);
  }
  return -1;
}
// The decoration image of a file, or null.
inline const DecorationImage* findDecoration(std::string_view file) {
  const int i = decorationIndex(file);
  return i < 0 ? nullptr : &kDecorationImages[i];
}

// The one decoration file that is a sprite sheet: placed as a decoration it shows frame 1.
inline constexpr std::string_view kBirdsDecoration = "Sprites/Birds.png";

}  // namespace levels
