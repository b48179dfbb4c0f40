/*
 * Builds a level's cat as one display group and holds the two sheets it draws from. newCat looks
 * up the type's row, makes the sheets and sprite sets, adds the parts from bottom to top, gives
 * the sprite its record and dynamic body, and ends by handing the finished actor to the emitter
 * hook. That hook is shared by every CatModule and must be set before newCat to take effect;
 * cleanCat gives the sheets back.
 */
#include "levels/Cat.hpp"

#include "engine/Engine.hpp"
#include "levels/LevelRecord.hpp"

namespace levels {

namespace {

constexpr CatTypeSpec kCatTypes[3] = {
    {1, "cat1", "Sprites/Cat1", 50, 52, -10, 15},
    {2, "cat2", "Sprites/Cat2", 50, 52, -8, 17},
    {3, "cat3", "Sprites/Cat3", 50, 57, -7, 18},
};

struct CatSequence {
  const char* name;
  int first, count;
  double ms;
  int loop;
};
// A row gives a first frame and a count, not a last frame: "shocked" covers 18 to 24 (18 + 7 - 1),
// and "climbing" ends on 26, which kCatFrames must reach. Rows may share frames, as "cartwheel"
// does with the jumps.
constexpr CatSequence kCatSequences[] = {
    {"standing", 1, 4, 700, 0},  {"jumpUL", 6, 1, 500, 1},     {"jumpUR", 7, 1, 500, 1},
    {"jumpDL", 5, 1, 500, 1},    {"jumpDR", 8, 1, 500, 1},     {"flyingStatic", 9, 1, 200, 1},
    {"flying", 9, 3, 250, 0},    {"slideL", 12, 1, 500, 0},    {"slideR", 13, 1, 500, 0},
    {"splat", 14, 1, 500, 1},    {"grabbed", 15, 3, 400, 1},   {"shocked", 18, 7, 800, 1},
    {"cartwheel", 6, 4, 250, 0}, {"invisible", 24, 1, 200, 1}, {"climbing", 25, 2, 200, 0},
};
constexpr int kCatFrames = 26;
constexpr const char* kImpactFile = "Sprites/Impact.png";
constexpr const char* kShadowFile = "Sprites/Shadow.png";
constexpr const char* kArrowFile = "Sprites/Arrow.png";

// A local static is built at first use, so the hook can be set even during static initialisation
// in another source file.
CatEmitterHook& hookSlot() {
  static CatEmitterHook h;
  return h;
}

}  // namespace

const CatTypeSpec& catTypeSpec(int type) {
  return (type >= 1 && type <= 3) ? kCatTypes[type - 1] : kCatTypes[1];
}

void setCatEmitterHook(CatEmitterHook hook) { hookSlot() = std::move(hook); }
const CatEmitterHook& catEmitterHook() { return hookSlot(); }

CatModule::CatModule(engine::Physics& physics, std::optional<bool> highDensity)
    : physics_(physics), highDensity_(highDensity ? *highDensity : engine::display().contentScaleX() < 1.0) {}

CatModule::~CatModule() = default;

std::vector<std::string> CatModule::images(int catType) const {
  const std::string sheet = std::string(catTypeSpec(catType).stem) + (highDensity_ ? "_2x" : "") + ".png";
  return {sheet, kImpactFile, kShadowFile, kArrowFile};
}

CatActorPtr CatModule::newCat(int catType, double x, double y) {
  const CatTypeSpec& spec = catTypeSpec(catType);
  auto cat = std::make_shared<CatActor>();
  cat->catType = spec.type;
  cat->name = spec.name;
  auto& disp = engine::display();

  // Impact sheet, set and sequence.
  impactSheet_ = engine::SpriteSheet::create(kImpactFile, 67, 34, 4);
  auto impactSet = engine::SpriteSet::create(impactSheet_, 1, 4);
  impactSet->addSequence("impact", 1, 4, 400, 0);

  // The cat's sheet for its type and the screen's density.
  const double f = highDensity_ ? 2.0 : 1.0;
  // Both frame sides double on the "_2x" sheet: type 1's 50 x 52 becomes 100 x 104, and
  // setScale(0.5) below brings it back to 50 x 52.
  catSheet_ =
      engine::SpriteSheet::create(images(catType).front(), spec.frameW * f, spec.frameH * f, kCatFrames);
  auto catSet = engine::SpriteSet::create(catSheet_, 1, kCatFrames);
  for (const auto& s : kCatSequences) catSet->addSequence(s.name, s.first, s.count, s.ms, s.loop);

  // Shadow, below the cat.
  cat->shadow = disp.newImage(cat.get(), kShadowFile, 75, 71);
  cat->shadow->setPosition(x + 20, y + 20);

  // The cat sprite with its dynamic body.
  cat->sprite = engine::newSprite(cat.get(), catSet);
  cat->sprite->name = spec.name;
  cat->sprite->prepare("standing");
  cat->sprite->play();
  if (highDensity_) cat->sprite->setScale(0.5);
  cat->sprite->setPosition(x, y);
  cat->XStart = x;
  cat->YStart = y;
  cat->readyToJump = false;
  cat->animate = false;
  PlacedObject& rec = attachRecord(*cat->sprite);
  rec.type = ObjType::Cat;
  rec.layer = LayerId::Mg;
  auto box = engine::FixtureDef::polygon(
                 {{-18, spec.boxTop}, {18, spec.boxTop}, {18, spec.boxBottom}, {-18, spec.boxBottom}})
                 .withDensity(0.5)
                 .withFriction(1)
                 .withBounce(0);
  engine::BodyOptions opts;
  // A bullet body gets continuous collision checks; without them a fast cat could pass through a
  // thin perch between two steps.
  opts.isBullet = true;
  opts.angularDamping = 5;
  physics_.addBody(*cat->sprite, engine::BodyType::Dynamic, {box}, opts);

  // Aiming arrow, turned about its bottom centre, hidden.
  cat->arrow = disp.newImage(cat.get(), kArrowFile, 25, 63);
  // Comes before setPosition so that (x, y) places the arrow's bottom centre and not its middle.
  cat->arrow->setReferencePoint(engine::RefPoint::BottomCenter);
  cat->arrow->setPosition(x, y);
  cat->arrow->setVisible(false);

  // Impact sprite, unprepared and hidden.
  cat->impact = engine::newSprite(cat.get(), impactSet);
  cat->impact->setPosition(x, y + 7);
  cat->impact->setVisible(false);

  cat->jumpHeight = cat->sprite->y();

  // The "Cat" emitter, last child, dressed by the game.
  cat->emitter =
      engine::particles().createEmitter("Cat", cat->sprite->x(), cat->sprite->y(), 0, false, false);
  // A null emitter still leaves a complete cat but skips the hook, so the hook can rely on
  // cat.emitter being set.
  if (cat->emitter) {
    cat->insert(cat->emitter);
    if (const auto& hook = catEmitterHook()) hook(*cat);
  }
  return cat;
}

void CatModule::cleanCat() {
  // Both pointers are null before the first newCat and after a clean-up, so a repeated call does
  // nothing.
  if (impactSheet_) impactSheet_->release();
  if (catSheet_) catSheet_->release();
  impactSheet_.reset();
  catSheet_.reset();
}

}  // namespace levels
