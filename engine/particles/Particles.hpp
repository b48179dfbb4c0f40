#pragma once
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/display/DisplayObject.hpp"
#include "engine/display/Renderer.hpp"

namespace engine {

// The settings of one particle type. Angles are degrees, clockwise, 0 straight up and 90 to
// the right; ages are ms since a particle's birth; rates are per second except speedDrift,
// which applies once per tick. A setting left alone has no effect: 0, off, born at a point,
// pivot at the image's centre.
struct ParticleTypeDef {
  std::string image;             // file under the resources folder
  double width = 0, height = 0;  // content units at size factor 1
  double lifeMs = 0;

  double gravityFactor = 0;       // share of the facility's downward pull; negative rises
  double startSpeed = 0;          // content units per second along the particle's direction
  double speedSpread = 0;         // a random share of this is added to the start speed
  double speedDrift = 0;          // added to the speed every tick; the speed never crosses 0 by it
  double directionSpread = 0;     // the direction turns by up to half this either way (360: any)
  bool usesEmitterAngle = false;  // the emitter's rotation turns the base direction (else up)
  bool aimAtCentre = false;       // travels from the birth point straight to the emitter's position
  bool alignToPath = false;       // the image turns with the direction of motion

  double startAngle = 0, angleSpread = 0;  // image rotation at birth, plus up to angleSpread
  double spin = 0;                         // degrees per second

  double startOpacity = 0, opacitySpread = 0;
  double fadeInRate = 0;                       // per second from birth, up to 1, until fading out
  double fadeOutAfterMs = 0, fadeOutRate = 0;  // from that age on, opacity changes by the rate

  double startScale = 0, scaleSpread = 0;
  double growRate = 0;  // per second until shrinkAfterMs (or all life long)
  std::optional<double> shrinkAfterMs;
  double shrinkRate = 0;  // per second from shrinkAfterMs on, instead of growRate
  double scaleDrift = 0;  // per second, all life long

  int birthShape = 0;      // 0 point, 1 line across the emitter, 2 ring, 3 disc
  double birthRadius = 0;  // half the line's length, or the ring's or disc's radius

  bool diesOffscreen = false;
  bool additive = false;
  double tintDriftR = 0, tintDriftG = 0, tintDriftB = 0;  // per second on a 0..255 scale

  int wanderMode = 0;         // any mode but 0 wanders
  double wanderAmount = 0;    // the largest wander speed, content units per second
  double wanderInterval = 0;  // seconds between changes of the wander (0: every tick)

  std::optional<double> pivotX, pivotY;  // content units from the image's top-left corner
};

// Strength of the pull that gravityFactor scales, content units per second squared.
inline constexpr double kParticleGravity = 300.0;

class Particles;

// A defined type: its settings and what drawing needs of them.
struct ParticleType {
  std::string name;
  ParticleTypeDef def;
  std::string path;               // the file drawn on this screen
  double pivotX = 0, pivotY = 0;  // from the top-left corner, at size factor 1

  void set(const ParticleTypeDef& d);
  Texture* texture(Renderer& r) const;

 private:
  mutable TexturePtr tex_;
  mutable const Renderer* texFrom_ = nullptr;
};

// A live particle, in the coordinates of its emitter's parent.
struct Particle {
  const ParticleType* type = nullptr;
  double x = 0, y = 0;
  double dirX = 0, dirY = -1;  // unit direction of its own motion
  double speed = 0;
  double fallSpeed = 0;  // from gravity, downwards
  double wanderX = 0, wanderY = 0, wanderClock = 0;
  double angle = 0, spin = 0;
  double opacity = 0, scale = 0;
  double tintR = 255, tintG = 255, tintB = 255;
  double ageMs = 0;
};

// A named place that particles come from: a display object put into a group, moved and
// turned like any other. Its particles live in the group's coordinates (an emitter that moves
// leaves its older particles behind) and are drawn by the emitter, so they move with the group.
class Emitter : public DisplayObject {
 public:
  explicit Emitter(std::string name) { this->name = std::move(name); }

  bool isRunning() const { return running_; }
  // Live particles, and particles made since the last start.
  size_t liveParticles() const { return particles_.size(); }
  long emittedSinceStart() const { return emitted_; }
  const std::vector<Particle>& particles() const { return particles_; }

  Bounds localBounds() const override { return {0, 0, 0, 0}; }
  bool hitsPoint(Point) const override { return false; }
  void draw(Renderer& r, const Affine& world, double alpha) const override;

 private:
  friend class Particles;
  struct Attachment {
    std::string type;
    double rate = 0, durationMs = 0, delayMs = 0;
    long emitted = 0;
  };
  std::vector<Attachment> attached_;
  std::vector<Particle> particles_;
  bool running_ = false;
  double runMs_ = 0;  // time since the start
  long emitted_ = 0;
  mutable std::vector<Vertex> verts_;
  mutable std::vector<int> idx_;
};
using EmitterPtr = std::shared_ptr<Emitter>;

// The particle facility: named types, named emitters, the per-frame update and the clean-up.
// One per engine, reached with Particles::get(); its types and emitters go with their engine.
class Particles {
 public:
  static Particles& get();
  Particles(const Particles&) = delete;
  Particles& operator=(const Particles&) = delete;

  // Defines or redefines a type.
  void createType(const std::string& name, const ParticleTypeDef& def);
  bool hasType(const std::string& name) const { return types_.count(name) > 0; }
  const ParticleTypeDef* typeDef(const std::string& name) const;

  // Makes an emitter at (x, y) turned by `direction`, where objects without a parent go (the
  // caller then inserts it into its group). A name in use replaces the old emitter, which is
  // removed with its particles. The two flags are accepted and have no effect.
  EmitterPtr createEmitter(const std::string& name, double x, double y, double direction = 0,
                           bool flagA = false, bool flagB = false);
  Emitter* emitter(const std::string& name) const;

  // Emits `rate` particles of a type per second for `durationMs` (0: for as long as the
  // emitter runs), beginning `delayMs` after the emitter's start.
  void attach(const std::string& emitter, const std::string& type, double rate, double durationMs,
              double delayMs);
  void detachAll(const std::string& emitter);

  // A normal start runs each attached type after its delay for its duration; a burst makes, at
  // once, as many particles of each attached type as its rate, and nothing more. Starting a
  // running emitter starts it over.
  void start(const std::string& emitter, bool singleBurst = false);
  // Ends the emitting; live particles live out their lives.
  void stop(const std::string& emitter);
  // Removes the emitter and its particles.
  void deleteEmitter(const std::string& name);

  // Advances every emitter and particle by one tick (1000/30 ms).
  void update();
  // Every emitter and every type gone.
  void cleanUp();

  size_t liveParticles() const;

  // How often each operation above has been asked for since the facility was made, by
  // operation and the emitter or type it named: "createType Spark", "createEmitter Cat",
  // "emitter Poster", "attach Cat", "start Cat", "update", "cleanUp". What a scene asks of the
  // facility, for tests; the facility's own inner work is not counted.
  const std::map<std::string, long>& calls() const { return calls_; }

  ~Particles();

 private:
  Particles() = default;
  void note(const char* op, const std::string& name = {}) const;
  Emitter* lookup(const std::string& name) const;
  void removeEmitter(const std::string& name);
  Emitter* find(const std::string& name, const char* op) const;
  void emit(Emitter& e, const ParticleType& t, int n);
  void step(Emitter& e, double dtMs);
  void report(const std::string& what) const;

  std::map<std::string, std::unique_ptr<ParticleType>> types_;
  // Only emitters listed here hold particles, so a type outlives every particle made of it.
  std::map<std::string, std::weak_ptr<Emitter>> emitters_;
  mutable std::set<std::string> reported_;
  mutable std::map<std::string, long> calls_;
};

// Shortcut to the running engine's facility.
inline Particles& particles() { return Particles::get(); }

}  // namespace engine
