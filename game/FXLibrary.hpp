#pragma once
// The game's catalogue of particle effects (module lib_particleEffects_01, reached through the
// global `FXLibrary`): the 41 particle types, the presets that dress a named emitter with them,
// and the clean-up of the images it loads in advance.
//
// The play scene runs Initialize on every construction, before the level is built, so that the
// cat actor and the level set-up find the types defined when they dress their emitters. A preset
// first detaches everything from the emitter, then attaches its own types in order: it always
// replaces what the emitter carried. It never creates, places or starts the emitter.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/Shapes.hpp"

namespace game {

// Where particles are born around the emitter.
enum FxBirthShape : int { kBirthPoint = 0, kBirthLine = 1, kBirthRing = 2, kBirthDisc = 3 };

// One particle type's settings. A field left at its default has no effect; shrinkAfterMs unset
// means the growth lasts all life long, and an unset pivot is the image's centre.
struct FxTypeDef {
  std::string image;  // file in "Particle_Images/"
  double width = 0, height = 0;
  double lifeMs = 0;
  double gravityFactor = 0;
  double startSpeed = 0, speedSpread = 0, speedDrift = 0;
  double directionSpread = 0;
  double startAngle = 0, angleSpread = 0, spin = 0;
  double startOpacity = 0, opacitySpread = 0;
  double fadeInRate = 0;
  double fadeOutRate = 0, fadeOutAfterMs = 0;
  double startScale = 0, scaleSpread = 0;
  double growRate = 0;
  double shrinkRate = 0;
  std::optional<double> shrinkAfterMs{};
  int birthShape = kBirthPoint;
  double birthRadius = 0;
  bool usesEmitterAngle = false;
  bool aimAtCentre = false;
  bool alignToPath = false;
  double scaleDrift = 0;
  bool diesOffscreen = false;
  bool additive = false;
  double tintDriftR = 0, tintDriftG = 0, tintDriftB = 0;
  int wanderMode = 0;
  double wanderAmount = 0, wanderInterval = 0;
  std::optional<double> pivotX{}, pivotY{};
};

struct FxType {
  const char* name;
  FxTypeDef def;
};

// One type attached by a preset: particles per second, ms of emission, ms before it starts.
struct FxAttachment {
  const char* type;
  double rate, durationMs, delayMs;
};

struct FxPreset {
  const char* name;
  std::vector<FxAttachment> types;
};

struct FxHiddenImage {
  const char* file;
  double width, height;
};

// Where the library sends its type definitions and attachments: the engine's particle facility
// unless a stand-in is set (tests record what the presets do with one).
class FxFacility {
 public:
  virtual ~FxFacility() = default;
  virtual void defineType(const std::string& name, const FxTypeDef& def) = 0;
  virtual void detachAll(const std::string& emitter) = 0;
  virtual void attach(const std::string& emitter, const std::string& type, double rate, double durationMs,
                      double delayMs) = 0;
};
// Null puts the engine's facility back.
void setFxFacility(FxFacility* f);

class ParticleEffects {
 public:
  // Loads the images in advance (hidden, at the top level of the display) and defines every type.
  void Initialize();

  // The presets: each takes the name of an emitter its caller has created.
  void AttachPosterExplosion(const std::string& emitter);
  void AttachCatJump(const std::string& emitter);
  void AttachWinScreen(const std::string& emitter);
  void AttachGutterWater(const std::string& emitter);
  void AttachSuckIn(const std::string& emitter);
  void AttachBlowOut(const std::string& emitter);
  void AttachWindUp(const std::string& emitter);
  void AttachWindAcross(const std::string& emitter);
  void AttachElectricity(const std::string& emitter);
  void AttachTumbixCloud(const std::string& emitter);
  void AttachPosterExplosionGrande(const std::string& emitter);
  void AttachSunRays(const std::string& emitter);
  void AttachPosterEffect(const std::string& emitter);

  // Removes every image loaded in advance (those already gone with their scene are only
  // dropped) and empties the list.
  void CleanUp();

  // Dresses an emitter with the preset of that name; false for an unknown preset.
  bool attachPreset(const std::string& preset, const std::string& emitter);

  // The images Initialize loaded, in its order; they stay listed until the next run or CleanUp.
  std::vector<std::shared_ptr<engine::Image>> hiddenImages;

  static const std::vector<FxType>& types();
  static const std::vector<FxPreset>& presets();
  static const std::vector<FxHiddenImage>& hiddenImageFiles();
  static const char* imageFolder() { return "Particle_Images/"; }
};

// The library, loaded once at start-up and kept for the run.
extern ParticleEffects FXLibrary;

}  // namespace game
