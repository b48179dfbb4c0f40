#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/DisplayObject.hpp"
#include "engine/display/Renderer.hpp"

namespace engine {

class Sprite;

// One image cut into frames of equal size, laid out left to right, then top to bottom, and
// numbered from 1. The frame size is given in the pixels of the named file, which is also the
// size in content units at which a sprite shows a frame. On a double-density screen the
// display may draw the file's "_2x" twin instead; its frames are twice as large in pixels and
// the sheet accounts for that, so a sprite reads the same size on every screen. (A game that
// names a "_2x" file itself gets that file's frame size and scales its sprites itself.)
//
// Sprites made from a sheet share it. Releasing the sheet removes its live sprites from the
// display at once; a released sheet draws nothing.
class SpriteSheet {
 public:
  // frameCount 0: as many frames as the image holds.
  static std::shared_ptr<SpriteSheet> create(const std::string& file, double frameW, double frameH,
                                             int frameCount = 0);

  const std::string& file() const { return file_; }
  // The file actually drawn on this screen.
  const std::string& path() const { return path_; }
  double frameWidth() const { return frameW_; }
  double frameHeight() const { return frameH_; }
  int frameCount() const { return frameCount_; }
  // Pixels of the drawn file per pixel of the named one (2 when the "_2x" twin is drawn).
  double fileScale() const { return fileScale_; }

  void release();
  bool isReleased() const { return released_; }
  // Sprites of this sheet still on the display.
  int liveSprites() const;

  // Where frame n (1-based) lies in a texture of the drawn file, as texture fractions. False
  // when the frame lies outside the image (or beyond the declared count).
  bool frameRect(int n, int texW, int texH, double& u0, double& v0, double& u1, double& v1) const;
  // The drawn file's texture, loaded once per renderer.
  Texture* texture(Renderer& r) const;

 private:
  friend class Sprite;
  SpriteSheet() = default;
  void track(const std::shared_ptr<Sprite>& s);

  std::string file_, path_;
  double frameW_ = 0, frameH_ = 0, fileScale_ = 1;
  int frameCount_ = 0;
  bool released_ = false;
  std::vector<std::weak_ptr<Sprite>> sprites_;
  mutable TexturePtr tex_;
  mutable const Renderer* texFrom_ = nullptr;
};
using SpriteSheetPtr = std::shared_ptr<SpriteSheet>;

// A named run of frames within a set, played for `durationMs` per pass. Loop: 0 repeats
// endlessly; n > 0 plays n passes and stops on the last frame; -1 plays forwards and then
// backwards once and stops on the first frame; -2 goes forwards and backwards endlessly. Every
// frame shows for durationMs / count; a there-and-back does not repeat its turning frames
// (-1 over three frames: 1 2 3 2 1).
struct SpriteSequence {
  std::string name;
  int first = 1;  // within the set
  int count = 1;
  double durationMs = 1000;
  int loop = 0;

  double frameMs() const;
  // Steps before the sequence ends; nullopt when it never does.
  std::optional<long> totalSteps() const;
  // Frame of the sequence (1..count) shown at step k (0-based).
  int frameAtStep(long k) const;
};

// A run of consecutive frames of one sheet, and the sequences played on it.
class SpriteSet {
 public:
  // count 0: every frame of the sheet from `first` on.
  static std::shared_ptr<SpriteSet> create(SpriteSheetPtr sheet, int first = 1, int count = 0);

  void addSequence(const std::string& name, int first, int count, double durationMs, int loop);
  const SpriteSequence* sequence(const std::string& name) const;
  const std::vector<SpriteSequence>& sequences() const { return sequences_; }

  const SpriteSheetPtr& sheet() const { return sheet_; }
  int first() const { return first_; }
  int count() const { return count_; }

 private:
  SpriteSheetPtr sheet_;
  int first_ = 1, count_ = 0;
  std::vector<SpriteSequence> sequences_;
};
using SpriteSetPtr = std::shared_ptr<SpriteSet>;

// A display object that shows one frame of a set at a time and plays the set's sequences on
// the engine's virtual clock. Made unprepared it shows the set's first frame and does not
// animate. When a sequence that ends has played all its passes, the sprite's onSprite handler
// gets an End event; the handler may prepare and play another sequence at once.
//
// Animation runs in the engine's sprite step: the first sprite made under an engine registers
// one step hook with it, and every sprite made under that engine is advanced there.
class Sprite : public DisplayObject {
 public:
  // A sprite outside the display; newSprite puts one in a group.
  static std::shared_ptr<Sprite> create(SpriteSetPtr set);
  ~Sprite() override;

  // Chooses a sequence and shows its first frame, not playing. An unknown name changes nothing.
  void prepare(const std::string& name);
  // Plays the prepared sequence: resumes after a pause, starts over after the end. Unprepared,
  // plays the set's first sequence.
  void play();
  void pause();
  bool isPlaying() const { return playing_; }

  // The prepared sequence's name ("" when unprepared).
  const std::string& sequence() const;
  // The frame shown, counted within the sequence (1-based).
  int frame() const;
  // The frame shown, counted within the set (1-based).
  int currentFrame() const;

  const SpriteSetPtr& set() const { return set_; }
  const SpriteSheetPtr& sheet() const { return set_->sheet(); }

  Color tint;  // multiplies the frame's colours
  BlendMode blend = BlendMode::Normal;
  void draw(Renderer& r, const Affine& world, double alpha) const override;

  // Moves the animation to the engine's current time (the sprite step calls it).
  void advance();

 private:
  explicit Sprite(SpriteSetPtr set);
  double clockNow() const;
  void showStep(long k);

  SpriteSetPtr set_;
  std::optional<SpriteSequence> seq_;
  bool playing_ = false;
  bool ended_ = false;
  double playedMs_ = 0;   // time played before the last resume
  double resumedAt_ = 0;  // clock time of the last play()
  long step_ = 0;
  int frame_ = 1;  // within the sequence
};
using SpritePtr = std::shared_ptr<Sprite>;

// A sprite of a set, put into `parent` (null: where objects without a parent go).
SpritePtr newSprite(Group* parent, SpriteSetPtr set);
// One frame of a sheet shown as a still image.
SpritePtr newSheetFrame(Group* parent, SpriteSheetPtr sheet, int frame = 1);

}  // namespace engine
