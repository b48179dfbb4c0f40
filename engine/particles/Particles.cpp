#include "engine/particles/Particles.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Engine.hpp"
#include "engine/time/Clock.hpp"

namespace engine {

void ParticleType::set(const ParticleTypeDef& d) {
  def = d;
  path = d.image;
  if (Engine* e = Engine::instance()) path = e->display().resolveImage(d.image);
  pivotX = d.pivotX.value_or(d.width / 2);
  pivotY = d.pivotY.value_or(d.height / 2);
  tex_.reset();
  texFrom_ = nullptr;
}

Texture* ParticleType::texture(Renderer& r) const {
  if (texFrom_ != &r) {
    tex_ = r.texture(path);
    texFrom_ = &r;
  }
  return tex_.get();
}

namespace {

constexpr double kDegToRad = kPi / 180.0;
// On-screen size in pixels under which particles are drawn without their turn.
constexpr double kUprightBelowPx = 6.0;

double rnd() {
  Engine* e = Engine::instance();
  return e ? e->random().fraction() : 0.5;
}

// Unit vector of a direction in degrees (clockwise, 0 up).
void dirVector(double deg, double& x, double& y) {
  const double r = deg * kDegToRad;
  x = std::sin(r);
  y = -std::cos(r);
}

// Splits a step of the life [age - dt, age] at `at`: the parts before and after it.
void splitAt(double ageMs, double dtMs, double at, double& before, double& after) {
  const double start = ageMs - dtMs;
  before = std::clamp(at - start, 0.0, dtMs);
  after = dtMs - before;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The facility

Particles::~Particles() = default;

Particles& Particles::get() {
  // One facility per engine: a do-nothing step hook owns it, so it ends with its engine and
  // the next engine starts with no types and no emitters.
  static std::weak_ptr<Particles> current;
  Engine* e = Engine::instance();
  if (!e) {
    static Particles detached;
    return detached;
  }
  if (auto p = current.lock()) return *p;
  std::shared_ptr<Particles> p(new Particles());
  e->addStepHook(TickStep::Sprites, [p] {});
  current = p;
  return *p;
}

void Particles::report(const std::string& what) const {
  if (reported_.insert(what).second) std::fprintf(stderr, "Particles: %s\n", what.c_str());
}

void Particles::note(const char* op, const std::string& name) const {
  ++calls_[name.empty() ? std::string(op) : std::string(op) + " " + name];
}

void Particles::createType(const std::string& name, const ParticleTypeDef& def) {
  note("createType", name);
  auto& slot = types_[name];
  // Redefined in place: particles already made of the type take the new settings.
  if (!slot) slot = std::make_unique<ParticleType>();
  slot->name = name;
  slot->set(def);
}

const ParticleTypeDef* Particles::typeDef(const std::string& name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : &it->second->def;
}

EmitterPtr Particles::createEmitter(const std::string& name, double x, double y, double direction, bool,
                                    bool) {
  note("createEmitter", name);
  removeEmitter(name);
  auto e = std::make_shared<Emitter>(name);
  e->setPosition(x, y);
  e->setRotation(direction);
  if (Engine* eng = Engine::instance()) eng->display().adopt(nullptr, e);
  emitters_[name] = e;
  return e;
}

Emitter* Particles::emitter(const std::string& name) const {
  note("emitter", name);
  return lookup(name);
}

Emitter* Particles::lookup(const std::string& name) const {
  auto it = emitters_.find(name);
  if (it == emitters_.end()) return nullptr;
  auto e = it->second.lock();
  return e && !e->isRemoved() ? e.get() : nullptr;
}

Emitter* Particles::find(const std::string& name, const char* op) const {
  note(op, name);
  Emitter* e = lookup(name);
  if (!e) report(std::string(op) + ": no emitter \"" + name + "\"");
  return e;
}

void Particles::attach(const std::string& emitter, const std::string& type, double rate, double durationMs,
                       double delayMs) {
  Emitter* e = find(emitter, "attach");
  if (!e) return;
  if (!types_.count(type)) {
    report("attach: no particle type \"" + type + "\"");
    return;
  }
  e->attached_.push_back({type, std::max(0.0, rate), durationMs, std::max(0.0, delayMs), 0});
}

void Particles::detachAll(const std::string& emitter) {
  if (Emitter* e = find(emitter, "detach")) e->attached_.clear();
}

void Particles::start(const std::string& emitter, bool singleBurst) {
  Emitter* e = find(emitter, "start");
  if (!e) return;
  e->runMs_ = 0;
  e->emitted_ = 0;
  for (auto& a : e->attached_) a.emitted = 0;
  if (!singleBurst) {
    e->running_ = true;
    return;
  }
  e->running_ = false;
  for (const auto& a : e->attached_) {
    auto it = types_.find(a.type);
    if (it == types_.end()) continue;
    emit(*e, *it->second, static_cast<int>(std::floor(a.rate + 1e-9)));
  }
}

void Particles::stop(const std::string& emitter) {
  if (Emitter* e = find(emitter, "stop")) e->running_ = false;
}

void Particles::deleteEmitter(const std::string& name) {
  note("deleteEmitter", name);
  removeEmitter(name);
}

void Particles::removeEmitter(const std::string& name) {
  auto it = emitters_.find(name);
  if (it == emitters_.end()) return;
  if (auto e = it->second.lock()) {
    e->particles_.clear();
    e->running_ = false;
    e->removeSelf();
  }
  emitters_.erase(it);
}

void Particles::cleanUp() {
  note("cleanUp");
  const auto names = emitters_;
  for (const auto& [name, w] : names) removeEmitter(name);
  emitters_.clear();
  types_.clear();
}

size_t Particles::liveParticles() const {
  size_t n = 0;
  for (const auto& [name, w] : emitters_)
    if (auto e = w.lock()) n += e->particles_.size();
  return n;
}

void Particles::update() {
  note("update");
  for (auto it = emitters_.begin(); it != emitters_.end();) {
    auto e = it->second.lock();
    if (!e || e->isRemoved()) {
      // Gone with its group: its particles go too.
      if (e) e->particles_.clear();
      it = emitters_.erase(it);
      continue;
    }
    step(*e, kTickMs);
    ++it;
  }
}

void Particles::step(Emitter& e, double dtMs) {
  const double dt = dtMs / 1000.0;

  // The visible screen in the emitter's parent's coordinates, for the types that die off it.
  bool haveScreen = false;
  Affine toContent;
  double sx0 = 0, sy0 = 0, sx1 = 0, sy1 = 0;
  if (Engine* eng = Engine::instance()) {
    const Display& d = eng->display();
    toContent = e.parent() ? e.parent()->contentTransform() : Affine{};
    const ScreenEdges edges = d.screenEdges();
    sx0 = edges.left;
    sy0 = edges.top;
    sx1 = edges.right;
    sy1 = edges.bottom;
    haveScreen = true;
  }

  size_t out = 0;
  for (size_t i = 0; i < e.particles_.size(); ++i) {
    Particle p = e.particles_[i];
    const ParticleTypeDef& d = p.type->def;
    p.ageMs += dtMs;
    if (p.ageMs >= d.lifeMs - kTimeEpsilon) continue;

    // Speed and motion.
    if (d.speedDrift != 0) {
      const double s = p.speed + d.speedDrift;
      p.speed = (s > 0) == (p.speed > 0) || p.speed == 0 ? s : 0;
    }
    p.fallSpeed += d.gravityFactor * kParticleGravity * dt;
    if (d.wanderMode != 0 && d.wanderAmount != 0) {
      p.wanderClock -= dt;
      if (p.wanderClock <= 0) {
        p.wanderX = (rnd() - 0.5) * d.wanderAmount;
        p.wanderY = (rnd() - 0.5) * d.wanderAmount;
        p.wanderClock = d.wanderInterval;
      }
    }
    const double vx = p.dirX * p.speed + p.wanderX;
    const double vy = p.dirY * p.speed + p.fallSpeed + p.wanderY;
    p.x += vx * dt;
    p.y += vy * dt;
    if (d.alignToPath) {
      if (vx * vx + vy * vy > 1e-12) p.angle = std::atan2(vx, -vy) / kDegToRad;
    } else {
      p.angle += d.spin * dt;
    }

    // Opacity: fading in until the fade-out begins, then the fade-out's rate.
    double before, after;
    splitAt(p.ageMs, dtMs, d.fadeOutAfterMs, before, after);
    if (before > 0 && d.fadeInRate != 0 && p.opacity < 1)
      p.opacity = std::min(1.0, p.opacity + d.fadeInRate * before / 1000);
    if (after > 0) p.opacity += d.fadeOutRate * after / 1000;
    p.opacity = std::clamp(p.opacity, 0.0, 1.0);
    // Faded out for good: nothing can bring it back.
    if (p.opacity <= 0 && d.fadeOutRate < 0 && p.ageMs >= d.fadeOutAfterMs) continue;

    // Size: growing until the shrink begins (if it ever does), plus the drift all along.
    if (d.shrinkAfterMs) {
      splitAt(p.ageMs, dtMs, *d.shrinkAfterMs, before, after);
      p.scale += (d.growRate * before + d.shrinkRate * after) / 1000;
    } else {
      p.scale += d.growRate * dt;
    }
    p.scale = std::max(0.0, p.scale + d.scaleDrift * dt);

    if (d.tintDriftR != 0 || d.tintDriftG != 0 || d.tintDriftB != 0) {
      p.tintR = std::clamp(p.tintR + d.tintDriftR * dt, 0.0, 255.0);
      p.tintG = std::clamp(p.tintG + d.tintDriftG * dt, 0.0, 255.0);
      p.tintB = std::clamp(p.tintB + d.tintDriftB * dt, 0.0, 255.0);
    }

    if (d.diesOffscreen && haveScreen) {
      const Point c = toContent.apply({p.x, p.y});
      const double m = std::max(d.width, d.height) * p.scale;
      if (c.x < sx0 - m || c.x > sx1 + m || c.y < sy0 - m || c.y > sy1 + m) continue;
    }
    e.particles_[out++] = p;
  }
  e.particles_.resize(out);

  // New particles, at the moments each attached type is due: a type emitting `rate` a second
  // from its delay on makes one at the delay and one every 1000 / rate ms after it.
  if (!e.running_) return;
  const double t1 = e.runMs_ + dtMs;
  bool more = false;
  for (auto& a : e.attached_) {
    const bool forever = a.durationMs <= 0;
    const double end = forever ? t1 : a.delayMs + a.durationMs;
    if (forever || t1 < end) more = true;
    if (a.rate <= 0 || t1 <= a.delayMs) continue;
    const double span = std::min(t1, end) - a.delayMs;
    const long due = static_cast<long>(std::ceil(span * a.rate / 1000.0 - 1e-9));
    if (due > a.emitted) {
      auto it = types_.find(a.type);
      if (it != types_.end()) emit(e, *it->second, static_cast<int>(due - a.emitted));
      a.emitted = due;
    }
  }
  e.runMs_ = t1;
  if (!more) e.running_ = false;
}

void Particles::emit(Emitter& e, const ParticleType& t, int n) {
  if (n <= 0) return;
  const ParticleTypeDef& d = t.def;
  const double ox = e.x(), oy = e.y(), rot = e.rotation();
  double ax, ay;  // across the emitter, for births on a line
  dirVector(rot + 90, ax, ay);
  e.particles_.reserve(e.particles_.size() + static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    Particle p;
    p.type = &t;
    // Birth place.
    double bx = 0, by = 0;
    switch (d.birthShape) {
      case 1: {
        const double s = (rnd() * 2 - 1) * d.birthRadius;
        bx = ax * s;
        by = ay * s;
        break;
      }
      case 2: {
        double ux, uy;
        dirVector(rnd() * 360, ux, uy);
        bx = ux * d.birthRadius;
        by = uy * d.birthRadius;
        break;
      }
      case 3: {
        double ux, uy;
        dirVector(rnd() * 360, ux, uy);
        const double r = d.birthRadius * std::sqrt(rnd());
        bx = ux * r;
        by = uy * r;
        break;
      }
      default: break;
    }
    p.x = ox + bx;
    p.y = oy + by;
    // Direction: up, or the emitter's turn, spread either way; or straight at the emitter.
    const double base = d.usesEmitterAngle ? rot : 0;
    dirVector(base + (rnd() - 0.5) * d.directionSpread, p.dirX, p.dirY);
    if (d.aimAtCentre) {
      const double len = std::hypot(bx, by);
      if (len > 1e-9) {
        p.dirX = -bx / len;
        p.dirY = -by / len;
      }
    }
    p.speed = d.startSpeed + rnd() * d.speedSpread;
    p.angle = d.startAngle + rnd() * d.angleSpread;
    if (d.alignToPath) {
      const double vx = p.dirX * p.speed, vy = p.dirY * p.speed;
      if (vx * vx + vy * vy > 1e-12) p.angle = std::atan2(vx, -vy) / kDegToRad;
    }
    p.opacity = std::clamp(d.startOpacity + rnd() * d.opacitySpread, 0.0, 1.0);
    p.scale = std::max(0.0, d.startScale + rnd() * d.scaleSpread);
    e.particles_.push_back(p);
  }
  e.emitted_ += n;
}

// ---------------------------------------------------------------------------------------------
// Drawing

void Emitter::draw(Renderer& r, const Affine& world, double alpha) const {
  if (particles_.empty()) return;
  // Particles live in the parent's coordinates.
  const Affine local = localTransform();
  if (std::abs(local.det()) < 1e-12) return;
  const Affine m = world * local.inverse();
  const double sw = r.screenWidth(), sh = r.screenHeight();
  const double pxPerUnit = std::sqrt(std::abs(m.det()));

  // One batch of triangles per type and blend, in the order the types first appear.
  std::vector<const ParticleType*> order;
  for (const auto& p : particles_)
    if (std::find(order.begin(), order.end(), p.type) == order.end()) order.push_back(p.type);

  for (const ParticleType* t : order) {
    Texture* tex = t->texture(r);
    if (!tex) continue;
    const ParticleTypeDef& d = t->def;
    verts_.clear();
    idx_.clear();
    for (const auto& p : particles_) {
      if (p.type != t || p.opacity <= 0 || p.scale <= 0) continue;
      // The image's corners around its pivot, scaled and turned, then placed.
      const double s = p.scale;
      const double l = -t->pivotX * s, tp = -t->pivotY * s, rt = (d.width - t->pivotX) * s,
                   bt = (d.height - t->pivotY) * s;
      // A particle of a few pixels is drawn upright: its turn cannot be seen, and the software
      // renderer copies upright images much faster than it fills turned ones.
      const bool tiny = std::max(d.width, d.height) * s * pxPerUnit < kUprightBelowPx;
      const double rad = tiny ? 0 : p.angle * kDegToRad, cs = std::cos(rad), sn = std::sin(rad);
      const double lx[4] = {l, rt, rt, l}, ly[4] = {tp, tp, bt, bt};
      Point c[4];
      double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
      for (int k = 0; k < 4; ++k) {
        const double px = p.x + lx[k] * cs - ly[k] * sn, py = p.y + lx[k] * sn + ly[k] * cs;
        c[k] = m.apply({px, py});
        x0 = std::min(x0, c[k].x);
        x1 = std::max(x1, c[k].x);
        y0 = std::min(y0, c[k].y);
        y1 = std::max(y1, c[k].y);
      }
      if (x1 < 0 || y1 < 0 || x0 > sw || y0 > sh) continue;  // off screen
      const float cr = float(p.tintR / 255), cg = float(p.tintG / 255), cb = float(p.tintB / 255),
                  ca = float(p.opacity * alpha);
      const int base = static_cast<int>(verts_.size());
      static const float us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
      for (int k = 0; k < 4; ++k)
        verts_.push_back({float(c[k].x), float(c[k].y), cr, cg, cb, ca, us[k], vs[k]});
      for (int k : {0, 1, 2, 0, 2, 3}) idx_.push_back(base + k);
    }
    if (!verts_.empty())
      r.drawTriangles(tex, verts_.data(), static_cast<int>(verts_.size()), idx_.data(),
                      static_cast<int>(idx_.size()), d.additive ? BlendMode::Additive : BlendMode::Normal);
  }
}

}  // namespace engine
