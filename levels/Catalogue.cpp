/*
 * Holds the fixed data of everything a level can place (body shapes, images, sizes, layers,
 * animation sequences) and the lookups that hand it out. A placed type leads to its catalogue
 * entry, the entry's preset to one or two fixture specs, and toFixture turns those into engine
 * fixtures; types without a plain image find their sheet in the sprite set table. Presets, their
 * names and catalogue entries are indexed by enum value, so their rows must follow the enums'
 * order, while sprite sets are searched by type and may stand in any order.
 */
#include "levels/Catalogue.hpp"

namespace levels {

namespace {

using Shape = FixtureSpec::Shape;
using P = engine::Point;

// A sensor reports contacts but does not push back. The spec carries no size, because toFixture
// calls the engine's rect() without one; only circles and polygons bring their own measurements.
constexpr FixtureSpec sensorRect() { return {Shape::Rect, true, {}, {}, {}, 0, {}, 0}; }
constexpr FixtureSpec sensorCircle(double r) { return {Shape::Circle, true, {}, {}, {}, r, {}, 0}; }
// An empty friction, bounce or density is passed on as empty, which is not the same as 0: ledge
// asks for a bounce of 0, while light leaves its bounce unset.
constexpr FixtureSpec poly(bool sensor, std::optional<double> friction, std::optional<double> bounce,
                           std::optional<double> density, std::initializer_list<P> pts) {
  FixtureSpec f{Shape::Polygon, sensor, friction, bounce, density, 0, {}, 0};
  // Points keep the order given, which is the order of the outline's corners, and pointCount grows
  // with them. The list must fit the spec's fixed points array.
  for (P p : pts) f.points[f.pointCount++] = p;
  return f;
}
constexpr FixtureSpec sensorPoly(std::initializer_list<P> pts) { return poly(true, {}, {}, {}, pts); }
// Used by the four gutter pieces with 0 and 0: they stop the cat but neither hold it by friction
// nor throw it back, unlike the perches with their friction of 20.
constexpr FixtureSpec solidRect(double friction, double bounce) {
  return {Shape::Rect, false, friction, bounce, {}, 0, {}, 0};
}
// The second fixture slot stays empty and is not turned into a fixture, since presetFixtures stops
// at the count of 1.
constexpr PresetSpec one(PresetId id, FixtureSpec f) { return {id, {f, {}}, 1}; }

// Perches stand on thin strips at their standing surface, with friction 20; the awnings bounce
// harder than they are hit (1.07).
constexpr std::initializer_list<P> kAwning1Shape = {{-48, -22}, {48, -22}, {48, -8}, {-48, -8}};

using I = PresetId;
// Row n must be the preset whose enum value is n: presetSpec indexes the table without comparing
// the id, so a misplaced row would give one object another's shape. Points are offsets from the
// object's centre, with y growing downward. For example, catCoin's 18.5 and 24 are half of its 37
// x 48 image, and beam's strip from 175 to 200 lies at the foot of a picture 396 high, whose lower
// edge is at 198.
const std::array<PresetSpec, kPresetCount> kPresets{{
    one(I::wireAcross, sensorRect()),
    one(I::wireUp, sensorRect()),
    one(I::window, sensorRect()),
    one(I::window4, sensorRect()),
    one(I::window8, sensorRect()),
    one(I::dumpsterLid, sensorRect()),
    one(I::fence, sensorRect()),
    one(I::fence2, sensorRect()),
    one(I::windGustLeft, sensorRect()),
    one(I::windGustRight, sensorRect()),
    one(I::elecArcLeftRight, sensorRect()),
    one(I::elecArcUpDown, sensorRect()),
    one(I::taxiBase, sensorRect()),
    one(I::taxiMain, sensorRect()),
    one(I::electricity, sensorCircle(30)),
    one(I::ventIn, sensorCircle(30)),
    one(I::ventOut, sensorCircle(30)),
    one(I::birds, sensorCircle(80)),
    one(I::sewer, sensorPoly({{-30, -55}, {30, -55}, {30, 20}, {-30, 20}})),
    one(I::transBox, sensorPoly({{-20, -20}, {20, -20}, {20, 20}, {-20, 20}})),
    one(I::satDish, sensorPoly({{-28, 9}, {20, -44}, {18, -27}, {0, -5}, {-25, 8}})),
    one(I::satDish2, sensorPoly({{-23, -49}, {29, 3}, {12, -4}, {-1, -17}, {-15, -32}})),
    one(I::ivy, sensorPoly({{-26, 83}, {0, -57}, {26, 83}})),
    one(I::bush5, sensorPoly({{-60, 0}, {60, 0}, {60, 40}, {-60, 40}})),
    one(I::catCoin, sensorPoly({{-18.5, -24}, {18.5, -24}, {18.5, 24}, {-18.5, 24}})),
    one(I::ledge, poly(false, 20, 0, {}, {{-35, -8}, {35, -8}, {35, -4}, {-35, -4}})),
    one(I::light, poly(false, 20, {}, {}, {{-20, -52}, {20, -52}, {20, -42}, {-20, -42}})),
    one(I::securityCamera, poly(false, 20, 0, {}, {{-15, -23}, {20, -23}, {20, -14}, {-15, -14}})),
    one(I::tree, poly(false, 20, 0, {}, {{-115, -115}, {115, -115}, {115, -95}, {-115, -95}})),
    one(I::tree2, poly(false, 20, 0, {}, {{-95, -114}, {75, -114}, {75, -94}, {-95, -94}})),
    one(I::ground, poly(false, 20, 0, {}, {{-300, -122}, {300, -122}, {300, 5}, {-300, 5}})),
    one(I::windowWash, poly(false, 20, 0, {}, {{-54, 113}, {54, 113}, {54, 120}, {-54, 120}})),
    one(I::beamLZ, poly(false, 20, 0, {}, {{-100, 175}, {100, 175}, {100, 200}, {-100, 200}})),
    one(I::beam, poly(false, 20, 0, {}, {{-100, 175}, {100, 175}, {100, 200}, {-100, 200}})),
    one(I::gutterLg, solidRect(0, 0)),
    one(I::gutterMed, solidRect(0, 0)),
    one(I::gutterSm, solidRect(0, 0)),
    one(I::gutterJoint, solidRect(0, 0)),
    one(I::houseRoof, poly(false, 0, 0, {}, {{-121, 57}, {1, -56}, {121, 57}})),
    one(I::awning1, poly(false, {}, 1.07, {}, kAwning1Shape)),
    one(I::awning3, poly(false, {}, 1.07, {}, {{-153, -48}, {153, -48}, {153, -36}, {-153, -36}})),
    one(I::awning4, poly(false, {}, 1.07, {}, {{-153, -48}, {153, -48}, {153, -36}, {-153, -36}})),
    one(I::flower2, poly(false, 0.2, {}, 0.05, {{-12, 0}, {12, 0}, {12, 20}, {-12, 20}})),
    // The dumpster's two walls, not mirror images; its floor is a separate object.
    {I::dumpster,
     {poly(false, {}, 0.1, {}, {{-66, -40}, {-60, -40}, {-60, 60}, {-66, 60}}),
      poly(false, {}, 0.1, {}, {{60, -40}, {65, -40}, {66, 65}, {60, 65}})},
     2},
}};

// Runs parallel to kPresets and is indexed by the same enum value, so a preset that is added,
// removed or moved must change at the same place in both.
constexpr const char* kPresetNames[kPresetCount] = {"wireAcrossPreset",
                                                    "wireUpPreset",
                                                    "windowPreset",
                                                    "window4Preset",
                                                    "window8Preset",
                                                    "dumpsterLidPreset",
                                                    "fencePreset",
                                                    "fence2Preset",
                                                    "windGustLeftPreset",
                                                    "windGustRightPreset",
                                                    "elecArcLeftRightPreset",
                                                    "elecArcUpDownPreset",
                                                    "taxiBasePreset",
                                                    "taxiMainPreset",
                                                    "electricityPreset",
                                                    "ventInPreset",
                                                    "ventOutPreset",
                                                    "birdsPreset",
                                                    "sewerPreset",
                                                    "transBoxPreset",
                                                    "satDishPreset",
                                                    "satDish2Preset",
                                                    "ivyPreset",
                                                    "bush5Preset",
                                                    "catCoinPreset",
                                                    "ledgePreset",
                                                    "lightPreset",
                                                    "securityCameraPreset",
                                                    "treePreset",
                                                    "tree2Preset",
                                                    "groundPreset",
                                                    "windowWashPreset",
                                                    "beamLZPreset",
                                                    "beamPreset",
                                                    "gutterLgPreset",
                                                    "gutterMedPreset",
                                                    "gutterSmPreset",
                                                    "gutterJointPreset",
                                                    "houseRoofPreset",
                                                    "awning1Preset",
                                                    "awning3Preset",
                                                    "awning4Preset",
                                                    "flower2Preset",
                                                    "dumpsterPreset"};

using T = ObjType;
using L = LayerId;
// Rows with kNone still need some value in the preset column and carry bush5 as a filler; for
// Bush1 to Bush4 and the fogs it does not describe a body. Only the row of Bush5 itself uses that
// shape through kPre.
constexpr BodyKind kNone = BodyKind::None, kPre = BodyKind::Preset;

// Indexed by ObjType, so the rows must follow the enum's order. The two numbers are the width and
// height. A null image means that the type is drawn from a sprite set, and kSets has a row for
// each such type with the same frame size: Light is 78 x 108 in both tables, so a change of size
// has to be made twice. Window5 shares the size of Window but has a still image, and its body kind
// is PlainRect, where the other rows with a body use kPre.
const std::array<CatalogueEntry, kPlacedTypeCount> kCatalogue{{
    {T::Awning1, "Sprites/Awning1.png", 98, 62, L::Mg, kPre, I::awning1},
    {T::Awning3, "Sprites/Awning3.png", 307, 131, L::Mg, kPre, I::awning3},
    {T::Awning4, "Sprites/Awning4.png", 307, 131, L::Mg, kPre, I::awning4},
    {T::Beam, "Sprites/Beam.png", 200, 396, L::Mg, kPre, I::beam},
    {T::BeamLZ, "Sprites/BeamLZ.png", 200, 396, L::Mg, kPre, I::beamLZ},
    {T::Birds, nullptr, 20, 10, L::Mg, kPre, I::birds},
    {T::Bush1, "Sprites/Bush1.png", 70, 47, L::Fg, kNone, I::bush5},
    {T::Bush2, "Sprites/Bush2.png", 74, 115, L::Fg, kNone, I::bush5},
    {T::Bush3, "Sprites/Bush3.png", 101, 69, L::Fg, kNone, I::bush5},
    {T::Bush4, "Sprites/Bush4.png", 130, 57, L::Fg, kNone, I::bush5},
    {T::Bush5, "Sprites/Bush5.png", 146, 87, L::Fg, kPre, I::bush5},
    {T::CatCoin, nullptr, 37, 48, L::Fg, kPre, I::catCoin},
    {T::Dumpster, "Sprites/Dumpster.png", 146, 87, L::Fg, kPre, I::dumpster},
    {T::DumpsterLid, nullptr, 59, 63, L::Mg, kPre, I::dumpsterLid},
    {T::ElecArcLeftRight, nullptr, 124, 29, L::Mg, kPre, I::elecArcLeftRight},
    {T::ElecArcUpDown, nullptr, 29, 124, L::Mg, kPre, I::elecArcUpDown},
    {T::Electricity, nullptr, 50, 51, L::Mg, kPre, I::electricity},
    {T::Fence, "Sprites/Fence.png", 506, 64, L::Fg, kPre, I::fence},
    {T::Fence2, "Sprites/Fence2.png", 506, 107, L::Fg, kPre, I::fence2},
    {T::Flower2, "Sprites/Flower2.png", 25, 40, L::Mg, kPre, I::flower2},
    {T::Fog1, "Sprites/Fog1.png", 753, 387, L::Fg, kNone, I::bush5},
    {T::Fog2, "Sprites/Fog2.png", 835, 419, L::Fg, kNone, I::bush5},
    {T::Fog3, "Sprites/Fog3.png", 855, 485, L::Fg, kNone, I::bush5},
    {T::Ground, "Sprites/Ground.png", 600, 250, L::Mg, kPre, I::ground},
    {T::GutterJoint, "Sprites/GutterJoint.png", 25, 20, L::Mg, kPre, I::gutterJoint},
    {T::GutterLg, "Sprites/GutterLg.png", 147, 19, L::Mg, kPre, I::gutterLg},
    {T::GutterMed, "Sprites/GutterMed.png", 78, 18, L::Mg, kPre, I::gutterMed},
    {T::GutterSm, "Sprites/GutterSm.png", 38, 15, L::Mg, kPre, I::gutterSm},
    {T::HouseRoof, "Sprites/HouseRoof.png", 245, 116, L::Mg, kPre, I::houseRoof},
    {T::Ivy, "Sprites/Ivy.png", 62, 167, L::Mg, kPre, I::ivy},
    {T::Ledge, "Sprites/Ledge.png", 68, 21, L::Mg, kPre, I::ledge},
    {T::Light, nullptr, 78, 108, L::Mg, kPre, I::light},
    {T::SatDish, "Sprites/SatDish.png", 79, 101, L::Mg, kPre, I::satDish},
    {T::SatDish2, "Sprites/SatDish2.png", 78, 101, L::Mg, kPre, I::satDish2},
    {T::SecurityCamera, "Sprites/SecurityCamera.png", 45, 52, L::Mg, kPre, I::securityCamera},
    {T::Sewer, nullptr, 102, 58, L::Mg, kPre, I::sewer},
    {T::TaxiBase, "Sprites/TaxiBase.png", 319, 71, L::Fg, kPre, I::taxiBase},
    {T::TaxiMain, "Sprites/TaxiMain.png", 358, 118, L::Fg, kPre, I::taxiMain},
    {T::TransBox, nullptr, 122, 131, L::Mg, kPre, I::transBox},
    {T::Tree, "Sprites/Tree.png", 284, 293, L::Fg, kPre, I::tree},
    {T::Tree2, "Sprites/Tree2.png", 241, 285, L::Fg, kPre, I::tree2},
    {T::VentIn, nullptr, 100, 109, L::Mg, kPre, I::ventIn},
    {T::VentOut, nullptr, 100, 109, L::Mg, kPre, I::ventOut},
    {T::WindGustLeft, nullptr, 175, 75, L::Mg, kPre, I::windGustLeft},
    {T::WindGustRight, nullptr, 175, 75, L::Mg, kPre, I::windGustRight},
    {T::Window, nullptr, 58, 82, L::Mg, kPre, I::window},
    {T::Window4, nullptr, 65, 131, L::Mg, kPre, I::window4},
    {T::Window5, "Sprites/Window5.png", 58, 82, L::Mg, BodyKind::PlainRect, I::window},
    {T::Window8, "Sprites/Window8.png", 65, 131, L::Mg, kPre, I::window8},
    {T::WindowWash, "Sprites/WindowWash.png", 110, 240, L::Mg, kPre, I::windowWash},
    {T::WireAcross, "Sprites/WireAcross.png", 139, 32, L::Mg, kPre, I::wireAcross},
    {T::WireUp, "Sprites/WireUp.png", 14, 119, L::Mg, kPre, I::wireUp},
}};

// Takes a first frame and a number of frames, so CatCoin2 with 6 and 5 plays frames 6 to 10. The
// last frame, first + count - 1, must not pass the sheet's frame count: WindGustOff with 14 and 2
// ends exactly on 15. Sequences of one set may overlap, as Electricity1 to Electricity3 do by
// starting at 1, 4 and 6 for six frames each. In a set's row the number after the sequence list
// must equal the number of sequences in it.
constexpr SequenceSpec S(const char* n, int first, int count, double ms, int loop) {
  return {n, first, count, ms, loop};
}

// The coin sheet holds three designs of five frames, so its set reaches frame 15.
const std::array<SpriteSetSpec, kSpriteSetCount> kSets{{
    {T::TransBox, "Sprites/TransBox", 122, 131, 8, false, true, {S("TransBox", 1, 8, 1000, 0)}, 1},
    {T::CatCoin,
     "Sprites/CatCoin",
     37,
     48,
     15,
     true,
     false,
     {S("CatCoin", 1, 5, 750, -2), S("CatCoin1", 1, 5, 750, -2), S("CatCoin2", 6, 5, 750, -2),
      S("CatCoin3", 11, 5, 750, -2)},
     4},
    {T::ElecArcUpDown,
     "Sprites/ElecArcUpDown",
     29,
     124,
     8,
     false,
     false,
     {S("ElecArcUpDown", 1, 6, 500, 1), S("Off", 7, 1, 500, 1)},
     2},
    {T::ElecArcLeftRight,
     "Sprites/ElecArcLeftRight",
     124,
     29,
     8,
     false,
     false,
     {S("ElecArcLeftRight", 1, 6, 500, 1), S("Off", 7, 1, 500, 1)},
     2},
    {T::Electricity,
     "Sprites/Electricity",
     50,
     51,
     12,
     false,
     true,
     {S("Electricity", 1, 6, 1000, 0), S("Electricity1", 1, 6, 1000, 0), S("Electricity2", 4, 6, 1200, 0),
      S("Electricity3", 6, 6, 900, 0)},
     4},
    {T::WindGustRight,
     "Sprites/WindGustRight",
     175,
     75,
     15,
     false,
     true,
     {S("WindGustRight", 1, 13, 1200, 0), S("WindGustOff", 14, 2, 2000, 0)},
     2},
    {T::Light,
     "Sprites/Light",
     78,
     108,
     2,
     true,
     false,
     {S("Light", 1, 1, 200, 1), S("LightOn", 1, 2, 160, 3)},
     2},
    {T::WindGustLeft,
     "Sprites/WindGustLeft",
     175,
     75,
     15,
     false,
     true,
     {S("WindGustLeft", 1, 13, 1200, 0), S("WindGustOff", 14, 2, 2000, 0)},
     2},
    {T::Window,
     "Sprites/Window",
     58,
     82,
     4,
     false,
     true,
     {S("WindowOpen", 1, 3, 4000, 1), S("Window", 4, 1, 1000, 0), S("WindowClose", 1, 3, 500, -1)},
     3},
    {T::Window4,
     "Sprites/Window4",
     65,
     131,
     4,
     false,
     true,
     {S("WindowOpen", 1, 3, 4000, 1), S("Window4", 4, 1, 1000, 0), S("WindowClose", 1, 3, 500, -1)},
     3},
    {T::Sewer, "Sprites/Sewer", 102, 58, 10, false, true, {S("Sewer", 1, 10, 1000, 0)}, 1},
    {T::Birds,
     "Sprites/Birds",
     20,
     10,
     24,
     false,
     true,
     {S("Birds", 1, 1, 1000, 0), S("BirdsFly", 1, 24, 2000, 0)},
     2},
    {T::VentIn, "Sprites/VentIn", 100, 109, 5, false, true, {S("VentIn", 1, 5, 1000, 0)}, 1},
    {T::VentOut, "Sprites/VentOut", 100, 109, 5, false, true, {S("VentOut", 1, 5, 1000, 0)}, 1},
    {T::DumpsterLid,
     "Sprites/DumpsterLid",
     59,
     63,
     2,
     false,
     true,
     {S("DumpsterLid", 1, 1, 1000, 0), S("DumpsterLidClosed", 2, 1, 1000, 0)},
     2},
}};

}  // namespace

// Translates the compact table form into the engine's own type. The shape comes first because each
// case replaces the whole of f; the sensor flag and material values set before the switch would be
// lost.
engine::FixtureDef FixtureSpec::toFixture() const {
  engine::FixtureDef f;
  switch (shape) {
    case Shape::Rect: f = engine::FixtureDef::rect(); break;
    case Shape::Circle: f = engine::FixtureDef::circle(radius); break;
    case Shape::Polygon:
      // Copies only the points in use. The array has a fixed size, and its unused tail would add
      // extra corners at (0, 0): ivy is a triangle and must arrive with 3 points.
      f = engine::FixtureDef::polygon({points.begin(), points.begin() + pointCount});
      break;
  }
  // These four apply to all shapes alike, and empty material values stay empty in the result.
  f.isSensor = sensor;
  f.friction = friction;
  f.bounce = bounce;
  f.density = density;
  return f;
}

// The enum value is used directly as an index with no range check, so p must be one of the presets
// in the table. The text is a literal and stays valid for the whole run.
const char* presetName(PresetId p) { return kPresetNames[static_cast<int>(p)]; }
const std::array<PresetSpec, kPresetCount>& presetTable() { return kPresets; }
// The reference points into the constant table, so it can be kept without copying. As with
// presetName, p must be a real preset.
const PresetSpec& presetSpec(PresetId p) { return kPresets[static_cast<int>(p)]; }

// Builds a new list at each call, so a caller may change its copy without touching the preset. The
// dumpster gives two fixtures, one per wall; the other presets give one.
std::vector<engine::FixtureDef> presetFixtures(PresetId p) {
  const PresetSpec& s = presetSpec(p);
  std::vector<engine::FixtureDef> out;
  for (int i = 0; i < s.fixtureCount; ++i) out.push_back(s.fixtures[i].toFixture());
  return out;
}

// Gives Awning1's outline with a bounce of 1.01 where the preset has 1.07. A landing at speed 100
// would leave at about 101 and not 107, as far as the awning's bounce decides it. The outline is
// shared with the preset through kAwning1Shape, so a change to its corners reaches both.
std::vector<engine::FixtureDef> awning1OwnBodyFixtures() {
  return {poly(false, {}, 1.01, {}, kAwning1Shape).toFixture()};
}

const std::array<CatalogueEntry, kPlacedTypeCount>& catalogue() { return kCatalogue; }

// Turns the type into a row by its position alone, which works only while the placed types come
// first in ObjType, without gaps and in the table's order.
const CatalogueEntry& catalogueEntry(ObjType t) {
  const int i = static_cast<int>(t);
  // ObjType also has values that are not placed from the catalogue, such as Cat. They must lie at
  // or above kPlacedTypeCount to end here and not be given some other type's row.
  if (i >= kPlacedTypeCount) throw std::out_of_range("not a placed object type");
  return kCatalogue[i];
}

const std::array<SpriteSetSpec, kSpriteSetCount>& spriteSetTable() { return kSets; }

// Searches row by row because only some types have a set, so the enum value cannot serve as an
// index. The result points into the constant table: the caller does not own it and must not delete
// it.
const SpriteSetSpec* spriteSetSpec(ObjType t) {
  for (const auto& s : kSets)
    if (s.type == t) return &s;
  // A normal answer and not an error: Awning1, for example, has a plain image in the catalogue and
  // no set. Callers must test for null before reading the result.
  return nullptr;
}

}  // namespace levels
