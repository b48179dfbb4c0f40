#pragma once
// The world of one level: the record group with its size and its layers, the placed-object
// record every kit-made object carries, the object types and the key scheme.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Events.hpp"
#include "engine/display/DisplayObject.hpp"

namespace levels {

struct CatActor;

// Every object type a level places (the first 52), then the three types the kit makes itself:
// the level borders, the dumpster floor and the cat's sprite.
enum class ObjType : std::uint8_t {
  Awning1,
  Awning3,
  Awning4,
  Beam,
  BeamLZ,
  Birds,
  Bush1,
  Bush2,
  Bush3,
  Bush4,
  Bush5,
  CatCoin,
  Dumpster,
  DumpsterLid,
  ElecArcLeftRight,
  ElecArcUpDown,
  Electricity,
  Fence,
  Fence2,
  Flower2,
  Fog1,
  Fog2,
  Fog3,
  Ground,
  GutterJoint,
  GutterLg,
  GutterMed,
  GutterSm,
  HouseRoof,
  Ivy,
  Ledge,
  Light,
  SatDish,
  SatDish2,
  SecurityCamera,
  Sewer,
  TaxiBase,
  TaxiMain,
  TransBox,
  Tree,
  Tree2,
  VentIn,
  VentOut,
  WindGustLeft,
  WindGustRight,
  Window,
  Window4,
  Window5,
  Window8,
  WindowWash,
  WireAcross,
  WireUp,
  Border,
  DumpsterFloor,
  Cat,
};

// Number of types that levels place, and of all types.
inline constexpr int kPlacedTypeCount = 52;
inline constexpr int kObjTypeCount = 55;

// The type strings, in enum order. The placed types share their name with their image file
// and their sprite sequence ("CatCoin", "Sprites/CatCoin.png"); the kit's own are "border",
// "DumpsterFloor" and "Cat".
inline constexpr std::array<std::string_view, kObjTypeCount> kObjTypeNames{
    "Awning1",       "Awning3",     "Awning4",  "Beam",          "BeamLZ",
    "Birds",         "Bush1",       "Bush2",    "Bush3",         "Bush4",
    "Bush5",         "CatCoin",     "Dumpster", "DumpsterLid",   "ElecArcLeftRight",
    "ElecArcUpDown", "Electricity", "Fence",    "Fence2",        "Flower2",
    "Fog1",          "Fog2",        "Fog3",     "Ground",        "GutterJoint",
    "GutterLg",      "GutterMed",   "GutterSm", "HouseRoof",     "Ivy",
    "Ledge",         "Light",       "SatDish",  "SatDish2",      "SecurityCamera",
    "Sewer",         "TaxiBase",    "TaxiMain", "TransBox",      "Tree",
    "Tree2",         "VentIn",      "VentOut",  "WindGustLeft",  "WindGustRight",
    "Window",        "Window4",     "Window5",  "Window8",       "WindowWash",
    "WireAcross",    "WireUp",      "border",   "DumpsterFloor", "Cat"};

constexpr std::string_view toString(ObjType t) { return kObjTypeNames[static_cast<int>(t)]; }
// The type a string names (exact spelling), or nothing.
std::optional<ObjType> objTypeFromString(std::string_view s);

// The drawing layers that hold placed objects, with the digit of their keys.
enum class LayerId : std::uint8_t { Fg = 0, Mg = 2, Bg = 3 };
constexpr int layerDigit(LayerId l) { return static_cast<int>(l); }
const char* toString(LayerId l);

// Key of a placed object: "objects" + layer digit + index written with at least two digits
// ("objects005", "objects3101"). Within a layer of n objects the first placed has index n - 1
// and the last 0.
std::string objectKey(LayerId layer, int index);

// The record of a kit-made object, kept in its display object's userData. Builders set the
// placement fields; the kit's passes set xStart and yStart; the play scene writes the marks.
struct PlacedObject {
  PlacedObject();
  ~PlacedObject();
  PlacedObject(const PlacedObject&) = delete;
  PlacedObject& operator=(const PlacedObject&) = delete;

  // Nothing for the untyped background decorations.
  std::optional<ObjType> type;
  // The image file it shows ("" for sprites and rectangles).
  std::string image;
  // Its key in its layer ("" for objects stored under no key).
  std::string key;
  LayerId layer = LayerId::Bg;

  // Placement fields. A gutter piece without rotation lies level; a gust without power pushes
  // with factor 1 (see powerOr1); a WindowWash without fallHeight stays where it is.
  std::optional<double> rotation, outX, outY, power, fallHeight;
  // Where the object stood at build time (Flower2, Birds, WindowWash, BeamLZ of mg).
  std::optional<double> xStart, yStart;

  // Marks the play scene keeps on objects: coin grabbed, window hit, perch made a sensor,
  // WindowWash fallen, arc cycle counter, the taxi's start height.
  bool grabbed = false;
  bool hit = false;
  bool sensorBool = false;
  bool fallen = false;
  int counter = 0;
  std::optional<double> startY;

  // The display object this record belongs to (its owner; valid while the record lives).
  engine::DisplayObject* object = nullptr;

  double powerOr1() const { return power.value_or(1.0); }
  double rotationOr0() const { return rotation.value_or(0.0); }
  bool is(ObjType t) const { return type && *type == t; }
};

// Attaches a fresh record to an object (replacing its userData) and returns it.
PlacedObject& attachRecord(engine::DisplayObject& obj);
// The kit record of an object, or null for objects that carry none (emitters, arrows, effects).
PlacedObject* placedOf(const engine::DisplayObject& obj);
inline PlacedObject* placedOf(const engine::DisplayObject* obj) { return obj ? placedOf(*obj) : nullptr; }
// The object's type, or nothing (untyped decorations and objects without a record).
std::optional<ObjType> typeOf(const engine::DisplayObject& obj);
inline bool isType(const engine::DisplayObject& obj, ObjType t) {
  auto ty = typeOf(obj);
  return ty && *ty == t;
}

// One drawing layer: a display group (children drawn in insertion order) and a key-to-object
// list in the order the keys were first stored. Scans walk the list and see only what is
// stored under a key and still on the display; objects inserted without a key are drawn but
// never scanned.
class LayerGroup : public engine::Group {
 public:
  explicit LayerGroup(LayerId id) : id_(id) {}
  LayerId id() const { return id_; }

  // Stores `obj` under `key` (replacing an object stored there, at its place in the list).
  // The object is not inserted into the group by this.
  void store(const std::string& key, const engine::DisplayPtr& obj);
  // The object under `key`, or null (also when it has been removed from the display).
  engine::DisplayObject* find(const std::string& key) const;
  engine::DisplayPtr findPtr(const std::string& key) const;
  bool has(const std::string& key) const { return find(key) != nullptr; }

  struct Entry {
    std::string key;
    engine::DisplayObject* object;
    PlacedObject* record;  // null when the object carries none
  };
  // The live keyed objects, in list order.
  std::vector<Entry> entries() const;
  // Calls fn(entry) for each live keyed object, in list order (safe if fn removes objects).
  template <class Fn>
  void forEach(Fn&& fn) const {
    for (const Entry& e : entries()) fn(e);
  }
  // Live keyed objects of one type, in list order.
  std::vector<engine::DisplayObject*> ofType(ObjType t) const;
  // Number of live keyed objects.
  size_t keyedCount() const { return entries().size(); }
  // Keys in list order (also those whose object is gone).
  std::vector<std::string> keys() const;

 private:
  LayerId id_;
  std::vector<std::pair<std::string, std::weak_ptr<engine::DisplayObject>>> list_;
  std::map<std::string, size_t> index_;
};
using LayerPtr = std::shared_ptr<LayerGroup>;

// The keys of the four level borders in bg, in the order the kit makes them.
inline constexpr std::array<const char*, 4> kBorderKeys{"topBorder", "bottomBorder", "leftBorder",
                                                        "rightBorder"};

// The whole world of one level as one display group. Its children, bottom to top, are also
// its fields: skyBg, bg, mg, cat, fg. Level coordinates: origin at the level's top left, x to
// the right, y down, the playing area 0..XMax by 0..YMax.
class LevelRecord : public engine::Group {
 public:
  engine::GroupPtr skyBg;
  LayerPtr bg, mg, fg;
  std::shared_ptr<CatActor> cat;
  double XMax = 0;
  double YMax = 0;
  // The level number it was built for (0 for a level built from data outside the registry).
  int levelNumber = 0;

  // The play scene's touch state for pan and pinch, kept on the record.
  std::map<int, engine::TouchEvent> previousTouches;
  int numPreviousTouches = 0;
  std::optional<engine::TouchEvent> firstTouch;
  double distance = 0;
  bool isFocus = false;

  LayerGroup& layer(LayerId id) const { return id == LayerId::Fg ? *fg : id == LayerId::Mg ? *mg : *bg; }

  // The four borders leave gaps (beside the right edge, below the right border, around the left
  // one), through which a cat could fall for ever. This is the border of the side a point lies
  // beyond, past the line of that border's inner edge (below the bottom border's top, right of
  // the right border's left edge, ...), the bottom one first; null inside the frame they draw.
  engine::DisplayObject* borderBeyond(double x, double y) const;
};
using LevelRecordPtr = std::shared_ptr<LevelRecord>;

}  // namespace levels
