/*
 * Turns elapsed engine time into a frame number and that number into a rectangle of a sheet's
 * image. The shared clock's step calls advance, which works out a step from the total time played
 * and lets the sequence map it to frame_. draw then adds the sequence's and the set's offsets to
 * get the sheet's frame, and frameRect turns that into texture fractions. Sheets and the clock
 * hold sprites weakly, so neither keeps one alive.
 */
#include "engine/sprite/Sprite.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "engine/Engine.hpp"
#include "engine/time/Clock.hpp"

namespace engine {

namespace {

// Advances every sprite made under one engine in that engine's sprite step. The hook owns the
// clock, so the clock ends with its engine and the next engine gets a fresh one.
struct SpriteClock {
  std::vector<std::weak_ptr<Sprite>> sprites;

  void step() {
    // A snapshot: an end handler may make or remove sprites.
    const auto snapshot = sprites;
    // The locked pointer keeps the sprite alive through advance, even if its end handler drops the
    // last other reference. Sprites made during the loop wait for the next step.
    for (const auto& w : snapshot)
      if (auto s = w.lock())
        if (!s->isRemoved() && s->isPlaying()) s->advance();
    // Sprites are registered once, in Sprite::create, so one dropped here is not advanced by the
    // clock again.
    std::erase_if(sprites, [](const std::weak_ptr<Sprite>& w) {
      auto s = w.lock();
      return !s || s->isRemoved();
    });
  }
};

std::weak_ptr<SpriteClock> g_clock;

void registerWithClock(const std::shared_ptr<Sprite>& s) {
  // A sprite made while no engine exists joins no clock, and so nothing here advances it.
  Engine* e = Engine::instance();
  if (!e) return;
  auto clock = g_clock.lock();
  if (!clock) {
    clock = std::make_shared<SpriteClock>();
    e->addStepHook(TickStep::Sprites, [clock] { clock->step(); });
    g_clock = clock;
  }
  clock->sprites.push_back(s);
}

void reportOnce(const std::string& what) {
  static std::set<std::string> reported;
  if (reported.insert(what).second) std::fprintf(stderr, "Sprite: %s\n", what.c_str());
}

void corners(const Affine& m, const Bounds& b, Point out[4]) {
  // The corners go round the box rather than row by row.
  out[0] = m.apply({b.xMin, b.yMin});
  out[1] = m.apply({b.xMax, b.yMin});
  out[2] = m.apply({b.xMax, b.yMax});
  out[3] = m.apply({b.xMin, b.yMax});
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// SpriteSheet

std::shared_ptr<SpriteSheet> SpriteSheet::create(const std::string& file, double frameW, double frameH,
                                                 int frameCount) {
  // The constructor is private, so make_shared cannot be used here.
  std::shared_ptr<SpriteSheet> s(new SpriteSheet());
  s->file_ = file;
  s->path_ = file;
  if (Engine* e = Engine::instance()) s->path_ = e->display().resolveImage(file);
  // The display only ever swaps in the double-size twin of a file.
  if (s->path_ != file) s->fileScale_ = Display::kHighResScale;
  s->frameW_ = frameW;
  s->frameH_ = frameH;
  s->frameCount_ = std::max(0, frameCount);
  return s;
}

void SpriteSheet::track(const std::shared_ptr<Sprite>& s) {
  // Dead and removed sprites are cleared out on each addition, which keeps the list from growing
  // with every sprite ever made.
  std::erase_if(sprites_, [](const std::weak_ptr<Sprite>& w) {
    auto p = w.lock();
    return !p || p->isRemoved();
  });
  sprites_.push_back(s);
}

void SpriteSheet::release() {
  if (released_) return;
  released_ = true;
  // The list is taken out before the loop, so nothing that runs during a removal can change what
  // is being walked.
  const auto live = std::move(sprites_);
  sprites_.clear();
  for (const auto& w : live)
    if (auto s = w.lock()) s->removeSelf();
  tex_.reset();
  texFrom_ = nullptr;
}

int SpriteSheet::liveSprites() const {
  int n = 0;
  for (const auto& w : sprites_)
    if (auto s = w.lock())
      if (!s->isRemoved()) ++n;
  return n;
}

bool SpriteSheet::frameRect(int n, int texW, int texH, double& u0, double& v0, double& u1, double& v1) const {
  if (n < 1 || texW <= 0 || texH <= 0 || frameW_ <= 0 || frameH_ <= 0) return false;
  if (frameCount_ > 0 && n > frameCount_) return false;
  const double pw = frameW_ * fileScale_, ph = frameH_ * fileScale_;
  // The small addition keeps a quotient a hair below a whole number from losing a column. A frame
  // larger than the image still counts as one column, and its far edge is cut to 1 below.
  const int cols = std::max(1, static_cast<int>(std::floor(texW / pw + 1e-6)));
  const int rows = std::max(1, static_cast<int>(std::floor(texH / ph + 1e-6)));
  if (n > cols * rows) return false;
  // With 50 x 40 frames in a 200 x 100 image at scale 1 there are 4 columns and 2 rows; frame 6 is
  // column 1, row 1, giving u 0.25 to 0.5 and v 0.4 to 0.8.
  const int col = (n - 1) % cols, row = (n - 1) / cols;
  u0 = col * pw / texW;
  v0 = row * ph / texH;
  u1 = std::min(1.0, (col + 1) * pw / texW);
  v1 = std::min(1.0, (row + 1) * ph / texH);
  return true;
}

Texture* SpriteSheet::texture(Renderer& r) const {
  if (released_) return nullptr;
  // The renderer is remembered even when the load gives null, so a failed image is not asked for
  // again at each draw.
  if (texFrom_ != &r) {
    tex_ = r.texture(path_);
    texFrom_ = &r;
  }
  return tex_.get();
}

// ---------------------------------------------------------------------------------------------
// SpriteSequence

double SpriteSequence::frameMs() const { return count > 0 ? durationMs / count : durationMs; }

std::optional<long> SpriteSequence::totalSteps() const {
  // For three frames, loop 2 gives 6 steps and loop -1 gives 5.
  const long c = std::max(1, count);
  if (loop > 0) return loop * c;
  if (loop == -1) return 2 * c - 1;
  return std::nullopt;  // 0 and -2 never end
}

int SpriteSequence::frameAtStep(long k) const {
  const long c = std::max(1, count);
  if (loop >= 0) return static_cast<int>(k % c) + 1;
  // There and back: 1..c, then c-1 down to 2 (endless) or to 1 (once).
  const long cycle = loop == -1 ? 2 * c - 1 : std::max(1L, 2 * c - 2);
  // Three frames with loop -2 have a cycle of 4: q 0 to 3 shows 1, 2, 3, 2. With a single frame 2
  // * c - 2 is 0, and the lower bound of 1 avoids dividing by zero.
  const long q = k % cycle;
  return static_cast<int>(q < c ? q + 1 : 2 * c - 1 - q);
}

// ---------------------------------------------------------------------------------------------
// SpriteSet

std::shared_ptr<SpriteSet> SpriteSet::create(SpriteSheetPtr sheet, int first, int count) {
  auto s = std::make_shared<SpriteSet>();
  s->first_ = std::max(1, first);
  // A 10-frame sheet with first 4 gives 7. When the sheet declares no count this stays 0, which
  // does not limit drawing: frameRect checks against the image itself.
  if (count <= 0 && sheet && sheet->frameCount() > 0) count = sheet->frameCount() - s->first_ + 1;
  s->count_ = std::max(0, count);
  s->sheet_ = std::move(sheet);
  return s;
}

void SpriteSet::addSequence(const std::string& name, int first, int count, double durationMs, int loop) {
  SpriteSequence q{name, std::max(1, first), std::max(1, count), durationMs, loop};
  for (auto& existing : sequences_)
    if (existing.name == name) {
      // Replaced in place, so the order holds; play falls back on the first sequence. Sprites
      // already prepared keep their own copy of the old one.
      existing = q;
      return;
    }
  sequences_.push_back(q);
}

const SpriteSequence* SpriteSet::sequence(const std::string& name) const {
  for (const auto& q : sequences_)
    if (q.name == name) return &q;
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Sprite

Sprite::Sprite(SpriteSetPtr set) : set_(std::move(set)) {
  if (set_ && set_->sheet()) setSize(set_->sheet()->frameWidth(), set_->sheet()->frameHeight());
}

Sprite::~Sprite() = default;

std::shared_ptr<Sprite> Sprite::create(SpriteSetPtr set) {
  // An empty set stands in for null, so the other methods can use set_ without checking it.
  if (!set) set = SpriteSet::create(nullptr);
  std::shared_ptr<Sprite> s(new Sprite(std::move(set)));
  if (const auto& sheet = s->set_->sheet()) {
    sheet->track(s);
    // A sheet already released makes sprites that are gone from the start.
    if (sheet->isReleased()) s->removeSelf();
  }
  registerWithClock(s);
  return s;
}

double Sprite::clockNow() const {
  Engine* e = Engine::instance();
  return e ? e->now() : 0;
}

const std::string& Sprite::sequence() const {
  static const std::string none;
  return seq_ ? seq_->name : none;
}

int Sprite::frame() const { return frame_; }

// A sequence starting at 5 and showing its frame 3 gives 7.
int Sprite::currentFrame() const { return seq_ ? seq_->first + frame_ - 1 : 1; }

void Sprite::prepare(const std::string& name) {
  const SpriteSequence* q = set_->sequence(name);
  if (!q) {
    reportOnce("no sequence \"" + name + "\"");
    return;
  }
  seq_ = *q;
  playing_ = false;
  ended_ = false;
  playedMs_ = 0;
  step_ = 0;
  frame_ = 1;
}

void Sprite::play() {
  if (!seq_) {
    if (set_->sequences().empty()) return;
    prepare(set_->sequences().front().name);
  }
  // Restarting the clock here would lose the time played since the last resume.
  if (playing_) return;
  if (ended_) {
    ended_ = false;
    playedMs_ = 0;
    showStep(0);
  }
  playing_ = true;
  resumedAt_ = clockNow();
}

void Sprite::pause() {
  if (!playing_) return;
  // Played from 1000 to 1250 this stores 250; resumed at 5000, an advance at 5100 then sees 350.
  playedMs_ += clockNow() - resumedAt_;
  playing_ = false;
}

void Sprite::showStep(long k) {
  step_ = k;
  frame_ = seq_->frameAtStep(k);
}

void Sprite::advance() {
  if (!playing_ || !seq_) return;
  const double elapsed = playedMs_ + (clockNow() - resumedAt_);
  const double ms = seq_->frameMs();
  // Worked out from the total time rather than counted up, so a late tick skips frames instead of
  // slowing the animation. Four frames over 400 ms at 250 ms elapsed give step 2, which is frame
  // 3.
  long k = ms > 0 ? static_cast<long>(std::floor(elapsed / ms + kTimeEpsilon)) : 1L << 40;
  const auto total = seq_->totalSteps();
  if (!total || k < *total) {
    showStep(k);
    return;
  }
  // Every pass played: stay on the last frame and tell the handler, which may start another.
  showStep(*total - 1);
  // The state is settled before the handler runs, so a prepare and play made there is not
  // overwritten afterwards.
  playing_ = false;
  ended_ = true;
  playedMs_ = 0;
  if (onSprite) {
    const SpriteEvent ev{SpritePhase::End, this, seq_->name};
    auto handler = onSprite;  // the handler may replace itself
    handler(ev);
  }
}

void Sprite::draw(Renderer& r, const Affine& world, double alpha) const {
  const auto& sheet = set_->sheet();
  if (!sheet || sheet->isReleased() || isRemoved()) return;
  Point c[4];
  corners(world, localBounds(), c);
  // Tested before the texture is fetched, so a sprite off the screen does not cause its image to
  // load.
  if (!r.onScreen(c)) return;
  Texture* tex = sheet->texture(r);
  if (!tex) return;
  double u0, v0, u1, v1;
  // Set first 11 and current frame 7 make sheet frame 17. A frame outside the image draws nothing.
  if (!sheet->frameRect(set_->first() + currentFrame() - 1, tex->pixelWidth(), tex->pixelHeight(), u0, v0, u1,
                        v1))
    return;
  r.drawQuad(tex, c, tint, alpha, u0, v0, u1, v1, blend);
}

SpritePtr newSprite(Group* parent, SpriteSetPtr set) {
  auto s = Sprite::create(std::move(set));
  // A sprite of a released sheet is returned but put nowhere. With neither an engine nor a parent
  // the sprite also stays outside any group.
  if (!s->isRemoved()) {
    if (Engine* e = Engine::instance())
      e->display().adopt(parent, s);
    else if (parent)
      parent->insert(s);
  }
  return s;
}

SpritePtr newSheetFrame(Group* parent, SpriteSheetPtr sheet, int frame) {
  // The set starts at the wanted frame, and an unprepared sprite shows its set's first frame, so
  // no sequence is needed.
  auto s = newSprite(parent, SpriteSet::create(std::move(sheet), std::max(1, frame), 1));
  s->name = s->sheet() ? s->sheet()->file() : "";
  return s;
}

}  // namespace engine
