#pragma once
// The level kit (`loadLevels`): loading it makes the body presets and the fifteen kit sprite
// sets; it builds a level's record from the level's data tables, runs the finishing passes,
// makes the animal-control van and releases everything again.
//
// A level builder is data plus one call:
//
//   namespace {
//   constexpr levels::Placement kFg[] = {
//       {levels::ObjType::Bush5, 589, 1084.5},
//       {levels::ObjType::CatCoin, 600.5, 876},
//   };
//   constexpr levels::Placement kMg[] = {
//       {levels::ObjType::Ledge, 540, 739.5},
//       levels::Placement{levels::ObjType::GutterLg, 300, 400}.rot(-90),
//       {levels::ObjType::VentOut, 100, 200},
//       {levels::ObjType::VentIn, 400, 500},          // outX, outY: the VentOut just before
//   };
//   constexpr levels::Decoration kBg[] = {
//       levels::deco("Sprites/House4.png", 410, 728),  // size from the decoration table
//       {"Sprites/House1.png", 521, 800, 970, 728},    // or given
//   };
//   }  // namespace
//   levels::LevelRecordPtr level1(levels::LoadLevels& kit) {
//     return kit.build({.catType = 2, .XMax = 850, .YMax = 1200, .catX = 540, .catY = 711.5,
//                       .fg = kFg, .mg = kMg, .bg = kBg});
//   }
//   TUMBIX_LEVEL(1, level1)
//
// Each table is one layer in the order of placement (first placed lowest); the kit computes
// the keys. Builder sources live in levels/stage1/, levels/stage2/ and levels/stage3/ (every
// .cpp there is linked into the game, so TUMBIX_LEVEL registers it).

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>

#include "engine/physics/Physics.hpp"
#include "engine/sprite/Sprite.hpp"
#include "levels/Cat.hpp"
#include "levels/Catalogue.hpp"
#include "levels/LevelRecord.hpp"
#include "levels/Van.hpp"

namespace levels {

// One typed placement of fg or mg. Extra fields only where the type takes them: rotation on
// gutter pieces, power on gusts, fallHeight on WindowWash; outX and outY on a VentIn are
// computed by the kit from the VentOut placed just before it unless given.
struct Placement {
  // Departures from the type's preset that level data may ask for.
  enum class Body : std::uint8_t {
    Preset,
    Awning1Own,  // solid, bounce 1.01, the awning1 shape, no friction given
  };

  ObjType type;
  double x, y;
  std::optional<double> rotation{}, outX{}, outY{}, power{}, fallHeight{};
  // The key index to use instead of the next of the countdown (this placement then takes no
  // index from it).
  std::optional<int> keyIndex{};
  Body body = Body::Preset;

  constexpr Placement rot(double deg) const {
    Placement p = *this;
    p.rotation = deg;
    return p;
  }
  constexpr Placement out(double ox, double oy) const {
    Placement p = *this;
    p.outX = ox;
    p.outY = oy;
    return p;
  }
  constexpr Placement pow(double f) const {
    Placement p = *this;
    p.power = f;
    return p;
  }
  constexpr Placement fall(double d) const {
    Placement p = *this;
    p.fallHeight = d;
    return p;
  }
  constexpr Placement key(int index) const {
    Placement p = *this;
    p.keyIndex = index;
    return p;
  }
  constexpr Placement ownAwningBody() const {
    Placement p = *this;
    p.body = Body::Awning1Own;
    return p;
  }
};

// One untyped background image without body.
struct Decoration {
  const char* image;
  double w, h, x, y;
};

// A decoration whose size comes from the decoration table (an unknown file does not compile
// in a constant table).
constexpr Decoration deco(const char* file, double x, double y) {
  const int i = decorationIndex(file);
  if (i < 0) throw std::invalid_argument("not a decoration image");
  return {file, kDecorationImages[i].width, kDecorationImages[i].height, x, y};
}

// Everything that tells one level from another.
struct LevelData {
  int catType = 2;
  double XMax = 0, YMax = 0;
  double catX = 0, catY = 0;
  std::span<const Placement> fg{}, mg{};
  std::span<const Decoration> bg{};
  int levelNumber = 0;
};

class LoadLevels;
using LevelBuilder = std::function<LevelRecordPtr(LoadLevels&)>;

// The builders level1 .. level36 by number. Builder files register through TUMBIX_LEVEL;
// tests may register their own. Returns the builder it replaced (empty when there was none).
LevelBuilder registerLevel(int n, LevelBuilder builder);
void unregisterLevel(int n);
bool isLevelRegistered(int n);

struct LevelRegistrar {
  LevelRegistrar(int n, LevelRecordPtr (*fn)(LoadLevels&)) { registerLevel(n, fn); }
};
#define TUMBIX_LEVEL_CAT2(a, b) a##b
#define TUMBIX_LEVEL_CAT(a, b) TUMBIX_LEVEL_CAT2(a, b)
#define TUMBIX_LEVEL(n, fn) \
  static ::levels::LevelRegistrar TUMBIX_LEVEL_CAT(tumbixLevelRegistrar_, __LINE__){(n), (fn)};

struct KitOptions {
  // High-density screen (coin and lamp sheets from their "_2x" files); by default, whether the
  // horizontal content scale is below 1.
  std::optional<bool> highDensity;
};

// The kit of one play. Construct it with the physics world already running; destroy it (after
// cleanAC and cleanLevel, and after removing the van and the record) to unload it.
class LoadLevels {
 public:
  explicit LoadLevels(engine::Physics& physics, KitOptions opts = {});
  ~LoadLevels();
  LoadLevels(const LoadLevels&) = delete;
  LoadLevels& operator=(const LoadLevels&) = delete;

  // The record of level n (1 to 36) from its registered builder; null for any other n or an
  // unregistered one (said once on the console per number).
  LevelRecordPtr levels(int n);

  // The builder template: record and layers, size, sky and borders, cat, the three layers'
  // placements (fg, mg, bg), then prepareMovables, createDumpsterFloor and cleanUnusedSheets.
  LevelRecordPtr build(const LevelData& data);

  // The image files a play of level n draws from the kit (its placed objects, decorations,
  // cat and van), read from the level's data without building it: what its loading card warms.
  static std::vector<std::string> images(int n);

  // Passes of the template (used by build; public for the play scene's tests).
  // The sky group (a transparent rectangle 400 larger than the level, centred on it) and the
  // four border sensors into the bg of the build in progress.
  engine::GroupPtr createSkyAndBorders(double width, double height);
  void prepareMovables(LevelRecord& record);
  // The dumpster's invisible floor, or null when fg holds no Dumpster.
  engine::DisplayPtr createDumpsterFloor(LevelRecord& record);
  void cleanUnusedSheets(LevelRecord& record);
  // Which exit each vent entrance leads to, told at a glance: both vents of a pair carry the
  // pair's number on a small plate (an exit that two entrances share carries one number). The
  // plates draw over mg and carry no record.
  void markVentPairs(LevelRecord& record);

  // End of a play: drops the presets, cleans and unloads the cat module, releases every kit
  // sheet still held.
  void cleanLevel();
  void cleanShapes();
  void cleanProperties();

  // The van for a record (the caller inserts it above fg), with three fresh sheets kept until
  // cleanAC.
  VanPtr createAnimalControl(LevelRecord& record);
  // Releases the sheets of the van made last, if still held.
  void cleanAC();

  // ---- state, for the play scene and tests ----
  engine::Physics& physics() { return physics_; }
  bool highDensity() const { return highDensity_; }
  // The cat module (null after cleanLevel).
  CatModule* cat() { return cat_.get(); }
  // Whether the kit still holds the sheet of a sprite type, and the sheet itself (null if not).
  bool holdsSheet(ObjType t) const;
  engine::SpriteSheetPtr sheet(ObjType t) const;
  engine::SpriteSetPtr spriteSet(ObjType t) const;
  // Number of kit sheets held (15 after load).
  int heldSheetCount() const { return static_cast<int>(sets_.size()); }
  // The van sheets held (0 or 3).
  int heldVanSheetCount() const;
  bool hasPresets() const { return presetsLoaded_; }
  // Fixtures of a preset while the presets are loaded (empty otherwise).
  std::vector<engine::FixtureDef> preset(PresetId p) const;
  // The record being built (null outside build).
  LevelRecord* buildInProgress() const { return current_; }

 private:
  engine::DisplayPtr placeTyped(LayerGroup& layer, const Placement& p, const std::string& key,
                                const engine::DisplayObject* lastVentOut);
  engine::DisplayPtr placeDecoration(LayerGroup& layer, const Decoration& d, const std::string& key);
  void addPresetBody(engine::DisplayObject& obj, const std::vector<engine::FixtureDef>& fixtures);
  void releaseSheet(ObjType t);
  void makeSheets();

  engine::Physics& physics_;
  bool highDensity_;
  std::unique_ptr<CatModule> cat_;
  std::map<PresetId, std::vector<engine::FixtureDef>> presets_;
  bool presetsLoaded_ = false;
  std::map<ObjType, engine::SpriteSetPtr> sets_;
  // The frame-1 sheet of the birds decoration, made when a level first needs it.
  engine::SpriteSheetPtr birdsDecorSheet_;
  LevelRecord* current_ = nullptr;
  // Set while images() reads a level's data: build() then lists instead of building.
  std::vector<std::string>* listing_ = nullptr;
  engine::SpriteSheetPtr ScreetchSheet, WheelSheet, SirenSheet;
};

}  // namespace levels
