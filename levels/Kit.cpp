/*
 * Turns level data into layers, display objects, bodies and keyed records, and makes the van.
 * Level functions sit in one process-wide table by number; levels looks one up and calls it with
 * the kit, and build works on the data it is given. The constructor loads the body presets and
 * sprite sheets, build draws on both, and cleanLevel drops them, after which build refuses. In
 * listing mode build only gathers file names for images. The van's three sheets live apart:
 * createAnimalControl makes them and cleanAC releases them.
 */
#include "levels/Kit.hpp"

#include <algorithm>
#include <cstdio>
#include <set>
#include <utility>

#include "engine/Engine.hpp"

namespace levels {

namespace {

// The map is made at the first call, so registerLevel also works from a static initialiser in
// another source file, whatever order those run in.
std::map<int, LevelBuilder>& registry() {
  static std::map<int, LevelBuilder> r;
  return r;
}

void say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

const engine::Color kClear{0, 0, 0, 0};

// The van's images.
constexpr const char* kScreetchFile = "Sprites/Screetch.png";
constexpr const char* kWheelFile = "Sprites/Wheel.png";
constexpr const char* kSirenFile = "Sprites/Siren.png";
constexpr const char* kVanBaseFile = "Sprites/AnimalControlBase.png";
constexpr const char* kVanFile = "Sprites/AnimalControl.png";

// The eleven sheets a level may let go right after its build.
bool releasableAfterBuild(ObjType t) {
  // Image types have no set spec, so a null here counts as not releasable.
  const SpriteSetSpec* s = spriteSetSpec(t);
  return s && s->releasable;
}

}  // namespace

// Hands back the builder it replaces, so a caller can restore it later. For a number not yet in
// the table, operator[] first makes an empty builder, and that is what comes back.
LevelBuilder registerLevel(int n, LevelBuilder builder) {
  return std::exchange(registry()[n], std::move(builder));
}
void unregisterLevel(int n) { registry().erase(n); }
bool isLevelRegistered(int n) { return registry().count(n) != 0; }

// A density given in the options wins over the display. Otherwise a content scale of 0.5 means
// high density, and exactly 1.0 does not.
LoadLevels::LoadLevels(engine::Physics& physics, KitOptions opts)
    : physics_(physics),
      highDensity_(opts.highDensity ? *opts.highDensity : engine::display().contentScaleX() < 1.0) {
  // Load order: the cat module, the presets, the sheets. Every body of the level that leaves a
  // value out takes the catalogue's material.
  physics_.setDefaultMaterial(kDefaultMaterial);
  // The cat module gets the density already decided here, so the cat's sheets and the kit's follow
  // the same choice.
  cat_ = std::make_unique<CatModule>(physics_, highDensity_);
  for (const PresetSpec& p : presetTable()) presets_[p.id] = presetFixtures(p.id);
  presetsLoaded_ = true;
  makeSheets();
}

LoadLevels::~LoadLevels() = default;

// Suffix and factor must change together: the "_2x" file has frames twice as large, so a 40 x 30
// frame is cut as 80 x 60. A set without such a file keeps factor 1 even on a high-density screen.
// Frame numbers and sequences are the same for both.
void LoadLevels::makeSheets() {
  for (const SpriteSetSpec& s : spriteSetTable()) {
    const bool hd = highDensity_ && s.hasHighDensity;
    const double f = hd ? 2.0 : 1.0;
    const std::string file = std::string(s.stem) + (hd ? "_2x" : "") + ".png";
    auto sheet = engine::SpriteSheet::create(file, s.frameW * f, s.frameH * f, s.frames);
    auto set = engine::SpriteSet::create(sheet, 1, s.frames);
    for (int i = 0; i < s.sequenceCount; ++i) {
      const SequenceSpec& q = s.sequences[i];
      set->addSequence(q.name, q.first, q.count, q.durationMs, q.loop);
    }
    sets_[s.type] = set;
  }
}

// Null for a number outside 1 to 36, even if a builder is registered for it. The set of reported
// numbers is shared by all kits, so a missing level is printed once per run, however often it is
// asked for.
LevelRecordPtr LoadLevels::levels(int n) {
  static std::set<int> reported;
  auto it = registry().find(n);
  if (n < 1 || n > 36 || it == registry().end()) {
    if (reported.insert(n).second) say("loadLevels: there is no level " + std::to_string(n));
    return nullptr;
  }
  LevelRecordPtr rec = it->second(*this);
  // The number asked for replaces the one build copied from the data. The record is null when
  // build refused or was only listing.
  if (rec) rec->levelNumber = n;
  return rec;
}

// Runs the level's builder on a temporary kit in listing mode, so the list comes from the same
// data as the level. The van's five files are added for each registered level; an unregistered one
// gives an empty list.
std::vector<std::string> LoadLevels::images(int n) {
  std::vector<std::string> files;
  if (!isLevelRegistered(n)) return files;
  engine::Physics idle;  // never started: nothing is made in it
  LoadLevels kit(idle);
  // The pointer is to a local declared before the kit, so it outlives the kit that writes through
  // it.
  kit.listing_ = &files;
  kit.levels(n);
  for (const char* f : {kScreetchFile, kWheelFile, kSirenFile, kVanBaseFile, kVanFile}) files.push_back(f);
  std::sort(files.begin(), files.end());
  // unique drops only neighbouring duplicates, so the sort has to come first.
  files.erase(std::unique(files.begin(), files.end()), files.end());
  return files;
}

LevelRecordPtr LoadLevels::build(const LevelData& data) {
  // Without this check a cleaned kit would call newCat through a null pointer, or place objects
  // with empty fixture lists. cleanShapes or cleanProperties alone is enough to end up here.
  if (!presetsLoaded_ || !cat_) {
    say("loadLevels: a level was asked for after cleanLevel; load the kit again");
    return nullptr;
  }
  // Listing ends before anything of the level is made. The cat's files replace the list, the rest
  // are appended. A sprite's file is read from its loaded sheet, so the name already carries the
  // density choice.
  if (listing_) {
    *listing_ = cat_->images(data.catType);
    for (auto rows : {data.fg, data.mg})
      for (const Placement& p : rows) {
        const CatalogueEntry& entry = catalogueEntry(p.type);
        if (!entry.isSprite())
          listing_->push_back(entry.image);
        else if (auto set = spriteSet(p.type))
          listing_->push_back(set->sheet()->file());
      }
    for (const Decoration& d : data.bg)
      if (d.image) listing_->push_back(d.image);
    return nullptr;
  }
  // 1-2. The record, its layers and size.
  auto rec = std::make_shared<LevelRecord>();
  rec->bg = std::make_shared<LayerGroup>(LayerId::Bg);
  rec->mg = std::make_shared<LayerGroup>(LayerId::Mg);
  rec->fg = std::make_shared<LayerGroup>(LayerId::Fg);
  rec->XMax = data.XMax;
  rec->YMax = data.YMax;
  rec->levelNumber = data.levelNumber;
  // createSkyAndBorders gets only the sizes and finds the bg layer through current_, so bg must
  // exist and current_ must be set before that call. It is cleared again at the end of the build.
  current_ = rec.get();

  // 3-6. Sky and borders, the back layers, the cat, the front layer.
  rec->skyBg = createSkyAndBorders(data.XMax, data.YMax);
  rec->insert(rec->skyBg);
  rec->insert(rec->bg);
  rec->insert(rec->mg);
  // The order of the insert calls is the drawing order: the cat stands in front of bg and mg and
  // behind fg.
  rec->cat = cat_->newCat(data.catType, data.catX, data.catY);
  rec->insert(rec->cat);
  rec->insert(rec->fg);

  // 7. The placements: fg, then mg, then bg; keys count down within each layer.
  auto placeLayer = [&](LayerGroup& layer, std::span<const Placement> rows) {
    // Only rows without a key index of their own are counted. With five rows, one of them given
    // index 7, n is 4: the other four get 3, 2, 1, 0 in row order, and the given one uses up no
    // number.
    int n = 0;
    for (const Placement& p : rows)
      if (!p.keyIndex) ++n;
    int next = n - 1;
    const engine::DisplayObject* previous = nullptr;
    for (const Placement& p : rows) {
      const int index = p.keyIndex ? *p.keyIndex : next--;
      auto obj = placeTyped(layer, p, objectKey(layer.id(), index), previous);
      previous = obj.get();
    }
  };
  placeLayer(*rec->fg, data.fg);
  placeLayer(*rec->mg, data.mg);
  {
    // Decorations have no index of their own, so three rows simply get 2, 1, 0. A row without an
    // image takes a number too.
    int index = static_cast<int>(data.bg.size()) - 1;
    for (const Decoration& d : data.bg) placeDecoration(*rec->bg, d, objectKey(LayerId::Bg, index--));
  }

  // 8-10. The finishing passes.
  prepareMovables(*rec);
  if (auto floor = createDumpsterFloor(*rec)) {
    rec->fg->insert(floor);
    rec->fg->store("DumpsterFloor", floor);
  }
  // Has to follow the placements, since it judges by the records they left in the layers.
  cleanUnusedSheets(*rec);
  current_ = nullptr;
  return rec;
}

// The sky rectangle reaches 200 past the level on each side: a 1000 x 800 level gives x -200 to
// 1200 and y -200 to 1000. The sky group is returned without a parent, while the borders go
// straight into the bg layer of the level being built; with no such level only the sky is made.
engine::GroupPtr LoadLevels::createSkyAndBorders(double W, double H) {
  auto& disp = engine::display();
  auto sky = std::make_shared<engine::Group>();
  auto skyRect = disp.newRect(sky.get(), -200, -200, W + 400, H + 400);
  skyRect->setFillColor(kClear);
  skyRect->name = "sky";

  LayerGroup* bg = current_ ? current_->bg.get() : nullptr;
  if (!bg) return sky;
  struct BorderRow {
    const char* key;
    double left, top, w, h;
  };
  // For a 1000 x 800 level the top strip covers y -70 to -50, the bottom one starts at y 970, the
  // left one covers x -190 to -120 and the right one starts at x 1070. The gaps at the bottom and
  // right let the cat leave the level before it touches a border.
  const BorderRow rows[4] = {
      {kBorderKeys[0], -100, -70, W + 100, 20},
      {kBorderKeys[1], -200, H + 170, W + 200, H + 200},
      {kBorderKeys[2], -190, -60, 70, H + 100},
      {kBorderKeys[3], W + 70, -50, W + 100, H + 200},
  };
  for (const BorderRow& r : rows) {
    auto rect = disp.newRect(bg, r.left, r.top, r.w, r.h);
    rect->setFillColor(kClear);
    rect->name = r.key;
    PlacedObject& rec = attachRecord(*rect);
    rec.type = ObjType::Border;
    rec.key = r.key;
    rec.layer = LayerId::Bg;
    // A sensor reports the contact without stopping the cat.
    physics_.addBody(*rect, engine::BodyType::Static, {engine::FixtureDef::rect().sensor()});
    bg->store(r.key, rect);
  }
  return sky;
}

// Each body starts static here; prepareMovables later makes those of Flower2 dynamic.
void LoadLevels::addPresetBody(engine::DisplayObject& obj, const std::vector<engine::FixtureDef>& fixtures) {
  physics_.addBody(obj, engine::BodyType::Static, fixtures);
}

// Makes one typed object, its record and its body, and stores it under its key. Returns null, with
// nothing stored, when the type's sprite set is not held; the next row then has no previous
// object.
engine::DisplayPtr LoadLevels::placeTyped(LayerGroup& layer, const Placement& p, const std::string& key,
                                          const engine::DisplayObject* previous) {
  const CatalogueEntry& entry = catalogueEntry(p.type);
  const std::string typeName(toString(p.type));
  engine::DisplayPtr obj;
  if (entry.isSprite()) {
    auto set = spriteSet(p.type);
    if (!set) {
      say("loadLevels: no sprite set for " + typeName);
      return nullptr;
    }
    auto sprite = engine::newSprite(&layer, set);
    sprite->prepare(typeName);
    sprite->play();
    obj = sprite;
  } else {
    obj = engine::display().newImage(&layer, entry.image, entry.width, entry.height);
  }
  obj->name = key;
  obj->setPosition(p.x, p.y);

  PlacedObject& rec = attachRecord(*obj);
  rec.type = p.type;
  rec.image = entry.image ? entry.image : "";
  rec.key = key;
  rec.layer = layer.id();
  rec.power = p.power;
  rec.fallHeight = p.fallHeight;
  rec.outX = p.outX;
  rec.outY = p.outY;
  if (p.rotation) {
    rec.rotation = p.rotation;
    obj->setRotation(*p.rotation);
  }
  // The row's own exit counts only when both coordinates are given. Otherwise the position of the
  // object before it replaces both, so the VentOut must be the row directly before, in the same
  // layer.
  if (p.type == ObjType::VentIn && !(p.outX && p.outY)) {
    // A vent carries the cat to the VentOut placed just before it.
    if (previous && isType(*previous, ObjType::VentOut)) {
      rec.outX = previous->x();
      rec.outY = previous->y();
    } else {
      say("loadLevels: VentIn " + key + " has no VentOut placed before it");
    }
  }

  // The body comes after position and rotation, so that it takes both.
  if (p.body == Placement::Body::Awning1Own) {
    // The row's own choice goes before the catalogue's body. A type with BodyKind::None matches
    // none of the three branches and stays without a body.
    addPresetBody(*obj, awning1OwnBodyFixtures());
  } else if (entry.body == BodyKind::Preset) {
    addPresetBody(*obj, preset(entry.preset));
  } else if (entry.body == BodyKind::PlainRect) {
    // No values are given, so the fixture takes the default material set in the constructor.
    addPresetBody(*obj, {engine::FixtureDef::rect()});
  }
  layer.store(key, obj);
  return obj;
}

engine::DisplayPtr LoadLevels::placeDecoration(LayerGroup& layer, const Decoration& d,
                                               const std::string& key) {
  engine::DisplayPtr obj;
  const std::string file = d.image ? d.image : "";
  if (file == kBirdsDecoration) {
    // The birds file is a sheet: a decoration shows its first frame.
    if (!birdsDecorSheet_) birdsDecorSheet_ = engine::SpriteSheet::create(file, 20, 10, 24);
    auto frame = engine::newSheetFrame(&layer, birdsDecorSheet_, 1);
    // Scales the 20 x 10 frame to the size asked for: 40 x 10 gives scales 2 and 1.
    frame->setScale(d.w / 20.0, d.h / 10.0);
    obj = frame;
  } else {
    obj = engine::display().newImage(&layer, file, d.w, d.h);
  }
  obj->name = key;
  obj->setPosition(d.x, d.y);
  PlacedObject& rec = attachRecord(*obj);
  // No type is set, so the passes that go by type skip decorations. A birds decoration therefore
  // doesn't keep the kit's Birds sheet, and needn't, as it draws from birdsDecorSheet_.
  rec.image = file;
  rec.key = key;
  rec.layer = LayerId::Bg;
  layer.store(key, obj);
  return obj;
}

// Notes the start position of the mg objects that move, while they still stand where they were
// placed. Other types, and other layers, are left alone.
void LoadLevels::prepareMovables(LevelRecord& record) {
  record.mg->forEach([](const LayerGroup::Entry& e) {
    if (!e.record || !e.record->type) return;
    switch (*e.record->type) {
      case ObjType::Flower2:
        // The body was added as static with the rest. The fall through then records the start
        // position for Flower2 as well.
        if (auto* b = engine::bodyOf(*e.object)) b->setType(engine::BodyType::Dynamic);
        [[fallthrough]];
      case ObjType::Birds:
      case ObjType::WindowWash:
      case ObjType::BeamLZ:
        e.record->xStart = e.object->x();
        e.record->yStart = e.object->y();
        break;
      default: break;
    }
  });
}

// Lays a hidden solid strip, 120 x 5, in the dumpster, its centre 17.5 below the dumpster's. A
// dumpster at (500, 700) gives a centre of (500, 717.5) and a top left corner of (440, 715). Null
// without a dumpster; with several, the last one visited counts.
engine::DisplayPtr LoadLevels::createDumpsterFloor(LevelRecord& record) {
  engine::DisplayObject* dumpster = nullptr;
  record.fg->forEach([&](const LayerGroup::Entry& e) {
    if (e.record && e.record->is(ObjType::Dumpster)) dumpster = e.object;
  });
  if (!dumpster) return nullptr;
  const double cx = dumpster->x(), cy = dumpster->y() + 17.5;
  auto floor = engine::display().newRect(record.fg.get(), cx - 60, cy - 2.5, 120, 5);
  floor->setVisible(false);
  floor->name = "DumpsterFloor";
  PlacedObject& rec = attachRecord(*floor);
  rec.type = ObjType::DumpsterFloor;
  rec.key = "DumpsterFloor";
  rec.layer = LayerId::Fg;
  physics_.addBody(*floor, engine::BodyType::Static, {engine::FixtureDef::rect().withBounce(0.1)});
  return floor;
}

// Releases the sheets marked releasable whose type stands in none of the three layers. They are
// gone for this kit: a later build on it that places such a type gets a message and no object.
void LoadLevels::cleanUnusedSheets(LevelRecord& record) {
  std::set<ObjType> used;
  for (LayerGroup* layer : {record.fg.get(), record.mg.get(), record.bg.get()})
    layer->forEach([&](const LayerGroup::Entry& e) {
      if (e.record && e.record->type) used.insert(*e.record->type);
    });
  for (const SpriteSetSpec& s : spriteSetTable())
    if (releasableAfterBuild(s.type) && !used.count(s.type)) releaseSheet(s.type);
}

// Erasing the entry is what makes spriteSet return null and holdsSheet false. A type already
// released, or one without a set, is passed over, so repeated calls do nothing.
void LoadLevels::releaseSheet(ObjType t) {
  auto it = sets_.find(t);
  if (it == sets_.end()) return;
  if (it->second && it->second->sheet()) it->second->sheet()->release();
  sets_.erase(it);
}

void LoadLevels::cleanShapes() {
  presets_.clear();
  presetsLoaded_ = false;
}

// Clears the same table as cleanShapes, so the second of the two calls in cleanLevel finds it
// empty.
void LoadLevels::cleanProperties() {
  presets_.clear();
  presetsLoaded_ = false;
}

// Can be called again without effect, since each step checks what is still held. The van's sheets
// are not included; cleanAC releases those.
void LoadLevels::cleanLevel() {
  cleanShapes();
  cleanProperties();
  if (cat_) {
    cat_->cleanCat();
    cat_.reset();
  }
  for (const SpriteSetSpec& s : spriteSetTable()) releaseSheet(s.type);
  if (birdsDecorSheet_) {
    birdsDecorSheet_->release();
    birdsDecorSheet_.reset();
  }
}

// Turns the siren's resting offset about the van's origin, so that it keeps its place on a tilted
// body. At 0 degrees this is the position createAnimalControl gives it.
engine::Point sirenOnRoof(double bodyRotationDeg) {
  return engine::Affine::rotateDeg(bodyRotationDeg).apply(kSirenOnRoof);
}

VanPtr LoadLevels::createAnimalControl(LevelRecord& record) {
  // The kit keeps the sheets of the van made last. A van made before without cleanAC keeps its
  // own sheets alive through its sprites and lets them go when it is removed.
  ScreetchSheet = engine::SpriteSheet::create(kScreetchFile, 101, 29, 5);
  auto screetchSet = engine::SpriteSet::create(ScreetchSheet, 1, 5);
  screetchSet->addSequence("Screetch", 1, 5, 500, 0);
  WheelSheet = engine::SpriteSheet::create(kWheelFile, 62, 62, 4);
  auto wheelSet = engine::SpriteSet::create(WheelSheet, 1, 4);
  wheelSet->addSequence("Wheel", 1, 4, 100, 0);
  SirenSheet = engine::SpriteSheet::create(kSirenFile, 110, 110, 5);
  auto sirenSet = engine::SpriteSet::create(SirenSheet, 1, 5);
  sirenSet->addSequence("Siren", 1, 5, 500, 0);

  // The first Ground of the mg layer sets the height of the street; a level without one falls back
  // to kNoStreetY.
  double street = kNoStreetY;
  if (record.mg) {
    auto grounds = record.mg->ofType(ObjType::Ground);
    if (!grounds.empty()) street = grounds.front()->y();
  }

  auto& disp = engine::display();
  auto van = std::make_shared<Van>();
  van->name = "van";
  van->Base = disp.newImage(van.get(), kVanBaseFile, 364, 82);
  van->Base->setScale(0.91);
  van->Base->setPosition(0, 82);
  van->Vehicle = disp.newImage(van.get(), kVanFile, 377, 189);
  van->Vehicle->setScale(0.91);
  van->Vehicle->setPosition(0, 0);
  // The group's origin is the centre of the vehicle image. The van starts kVanBodyWidth past the
  // right edge of the level. It has no parent yet, so the caller has to insert it.
  van->setPosition(record.XMax + kVanBodyWidth, street - kVanAboveStreet);

  auto make = [&](const engine::SpriteSetPtr& set, const char* seq, double scale, double x, double y) {
    auto s = engine::newSprite(van.get(), set);
    s->prepare(seq);
    s->play();
    s->setScale(scale);
    s->setPosition(x, y);
    return s;
  };
  van->FWheel = make(wheelSet, "Wheel", 0.91, -105, 82);
  van->BWheel = make(wheelSet, "Wheel", 0.91, 78, 82);
  // Each screech sits 31 right of its wheel's centre and 25 below it, at (-74, 107) and (109,
  // 107).
  van->FScreetch = make(screetchSet, "Screetch", 1, -105 + 31, 82 + 25);
  van->BScreetch = make(screetchSet, "Screetch", 1, 78 + 31, 82 + 25);
  van->Siren = make(sirenSet, "Siren", 1, kSirenOnRoof.x, kSirenOnRoof.y);
  // Both screeches are already playing, so showing them is all that is needed later.
  van->FScreetch->setVisible(false);
  van->BScreetch->setVisible(false);
  return van;
}

void LoadLevels::cleanAC() {
  // Goes through the addresses of the members, so that reset empties the kit's own pointers and a
  // second call finds nothing to release.
  for (auto* s : {&ScreetchSheet, &WheelSheet, &SirenSheet}) {
    if (*s) (*s)->release();
    s->reset();
  }
}

// 3 after createAnimalControl, 0 after cleanAC.
int LoadLevels::heldVanSheetCount() const {
  return (ScreetchSheet ? 1 : 0) + (WheelSheet ? 1 : 0) + (SirenSheet ? 1 : 0);
}

bool LoadLevels::holdsSheet(ObjType t) const { return sets_.count(t) != 0; }

engine::SpriteSheetPtr LoadLevels::sheet(ObjType t) const {
  auto it = sets_.find(t);
  return it == sets_.end() ? nullptr : it->second->sheet();
}

engine::SpriteSetPtr LoadLevels::spriteSet(ObjType t) const {
  auto it = sets_.find(t);
  return it == sets_.end() ? nullptr : it->second;
}

// Returns a copy, so a caller may change the fixtures without touching the table. After
// cleanShapes the list is empty.
std::vector<engine::FixtureDef> LoadLevels::preset(PresetId p) const {
  auto it = presets_.find(p);
  return it == presets_.end() ? std::vector<engine::FixtureDef>{} : it->second;
}

}  // namespace levels
