#pragma once
// The cat actor: the one moving body of a level. The `cat` module builds it for a level
// builder (newCat) and releases its two sheets at the end of a play (cleanCat).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/Display.hpp"
#include "engine/particles/Particles.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/sprite/Sprite.hpp"

namespace levels {

// The cat's display group. Children bottom to top: shadow, sprite, arrow, impact, emitter.
struct CatActor : public engine::Group {
  std::shared_ptr<engine::Image> shadow;  // "Sprites/Shadow.png" 75 x 71, at (x + 20, y + 20)
  engine::SpritePtr sprite;               // the cat, with its dynamic body; "standing" playing
  std::shared_ptr<engine::Image> arrow;  // "Sprites/Arrow.png" 25 x 63, anchored at its bottom centre, hidden
  engine::SpritePtr impact;              // impact sprite, unprepared and hidden, at (x, y + 7)
  engine::EmitterPtr emitter;            // the particle emitter "Cat", last child

  // The y from which a fall is measured; the start y after creation.
  double jumpHeight = 0;

  // Fields of the cat sprite. The sprite's own name is `name` too, and its record (placedOf)
  // has type Cat.
  int catType = 2;
  std::string name;  // "cat1", "cat2" or "cat3"
  double XStart = 0, YStart = 0;
  bool readyToJump = false;  // an aim is in progress
  bool animate = false;      // a special animation must not be replaced by the speed-driven one
};
using CatActorPtr = std::shared_ptr<CatActor>;

// Per cat type: sheet stem, frame size (normal density) and the body box.
struct CatTypeSpec {
  int type;
  const char* name;
  const char* stem;  // "Sprites/Cat2" -> "Sprites/Cat2.png" or "Sprites/Cat2_2x.png"
  double frameW, frameH;
  double boxTop, boxBottom;  // the box spans x -18 to 18
};
const CatTypeSpec& catTypeSpec(int type);  // type 1, 2 or 3; other values give type 2's

// Set once by the game: dresses the "Cat" emitter when a cat is made (the cat-jump preset).
// Without one the emitter is made undressed.
using CatEmitterHook = std::function<void(CatActor&)>;
void setCatEmitterHook(CatEmitterHook hook);
const CatEmitterHook& catEmitterHook();

// The `cat` module. Its constructor is its load-time code: it decides once whether the screen
// is high-density (horizontal content scale below 1).
class CatModule {
 public:
  explicit CatModule(engine::Physics& physics, std::optional<bool> highDensity = std::nullopt);
  ~CatModule();
  CatModule(const CatModule&) = delete;
  CatModule& operator=(const CatModule&) = delete;

  // `new`: builds the cat of type 1, 2 or 3 at (x, y) in level coordinates. Needs the physics
  // world running. The cat's sheet and the impact sheet are kept until cleanCat.
  CatActorPtr newCat(int catType, double x, double y);
  // Releases the two sheets of the last newCat, if still held, and forgets them.
  void cleanCat();
  // The image files a cat of this type draws.
  std::vector<std::string> images(int catType) const;

  bool highDensity() const { return highDensity_; }
  const engine::SpriteSheetPtr& catSheet() const { return catSheet_; }
  const engine::SpriteSheetPtr& impactSheet() const { return impactSheet_; }

 private:
  engine::Physics& physics_;
  bool highDensity_;
  engine::SpriteSheetPtr catSheet_, impactSheet_;
};

}  // namespace levels
