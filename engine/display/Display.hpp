#pragma once
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/display/DisplayObject.hpp"
#include "engine/display/Renderer.hpp"
#include "engine/display/Shapes.hpp"
#include "engine/time/Listeners.hpp"

namespace engine {

// The device screen's edges in content coordinates (beyond the content area beside a letterbox).
struct ScreenEdges {
  double left = 0, top = 0, right = 0, bottom = 0;
};

// The content area (320 x 480 by default), letterboxed and centred in the window, and the
// constructors of display objects.
//
// The game's screen is the window as far as a phone or tablet held upright could be: the window,
// narrowed to the widest such screen (3:4) or cut to the tallest (9:16), centred on the content
// area. Everything the game shows, places by the screen's edges and is touched on lies inside it;
// the bands of a window of another shape beside or above and below it show the backdrop alone, one
// quiet colour, and take no touch.
class Display {
 public:
  // Width to height of the widest and of the tallest screen.
  static constexpr double kWidestScreen = 3.0 / 4.0;
  static constexpr double kTallestScreen = 9.0 / 16.0;
  // What the bands show.
  static constexpr Color kBandColor{22 / 255.0, 24 / 255.0, 31 / 255.0, 1};

  Display(int contentW, int contentH) : contentW_(contentW), contentH_(contentH) {
    setWindowSize(contentW, contentH);
  }

  // Screen size in pixels: recomputes the letterbox, and tells the resize listeners when it
  // changed (what is placed by the screen's edges follows them there).
  void setWindowSize(int pxW, int pxH);
  // The screen is the whole window, whatever its shape (a tool's picture of a whole level); off,
  // it keeps to a phone's or tablet's shape again. Tells the resize listeners when that changes.
  void setWholeWindowScreen(bool whole);
  ListenerToken addResizeListener(std::function<void()> fn) { return resized_.add(std::move(fn)); }
  void removeResizeListener(ListenerToken t) { resized_.remove(t); }
  ScreenEdges screenEdges() const;
  // Places an object by the screen's edges now, and again whenever the screen changes size, for
  // as long as the object lives and the scope current now (the scene being built) lasts.
  using EdgePlacement = std::function<void(DisplayObject&, const ScreenEdges&)>;
  void placeByScreenEdges(const DisplayPtr& obj, EdgePlacement place);
  int windowWidth() const { return winW_; }
  int windowHeight() const { return winH_; }
  int contentWidth() const { return contentW_; }
  int contentHeight() const { return contentH_; }
  // Pixels per content unit.
  double pixelScale() const { return scale_; }
  // Content units per pixel, horizontally and vertically (0.5 on a screen of twice the size).
  double contentScaleX() const { return 1.0 / scale_; }
  double contentScaleY() const { return 1.0 / scale_; }
  // Content coordinates of the screen's top-left corner (negative beside a letterbox).
  double screenOriginX() const { return (screen_.x0 - offX_) / scale_; }
  double screenOriginY() const { return (screen_.y0 - offY_) / scale_; }
  // The screen's pixels in the window.
  const PixelRect& screenPixels() const { return screen_; }
  // The visible content size under letterbox scaling.
  double viewableContentWidth() const { return contentW_; }
  double viewableContentHeight() const { return contentH_; }
  Point screenToContent(double px, double py) const { return {(px - offX_) / scale_, (py - offY_) / scale_}; }
  Affine contentToScreen() const { return Affine::translate(offX_, offY_) * Affine::scale(scale_, scale_); }

  // Images are looked up under the resources folder.
  void setResourcesDir(std::string dir) {
    resources_ = std::move(dir);
    fileCache_.clear();
  }
  const std::string& resourcesDir() const { return resources_; }
  // The file an image name draws: on screens of at least twice the content resolution the
  // "_2x" file, else the "@2x" file, when one exists; otherwise the file itself.
  std::string resolveImage(const std::string& name) const;
  // Scale from which the double-size files are chosen.
  static constexpr double kHighResScale = 2.0;
  bool fileExists(const std::string& rel) const;

  // Constructors. A null parent means the current default parent (the scene being built, or the stage).
  std::shared_ptr<Group> newGroup(Group* parent = nullptr);
  std::shared_ptr<Image> newImage(Group* parent, const std::string& name, double w, double h);
  // A rectangle given by its left, top, width and height; its x, y is its centre.
  std::shared_ptr<Rect> newRect(Group* parent, double left, double top, double w, double h);
  std::shared_ptr<Rect> newRoundedRect(Group* parent, double left, double top, double w, double h,
                                       double radius);
  std::shared_ptr<Text> newText(Group* parent, const std::string& text, double x, double y,
                                const std::string& font, double size);
  // Puts an object made elsewhere (a sprite, an emitter) into a parent the same way.
  void adopt(Group* parent, const DisplayPtr& obj);

  // Images soon to be shown (by name, as given to newImage): the platform loads them ahead,
  // a few each tick, so that showing them later costs no loading (a loading card warms the
  // scene it leads to).
  void warm(const std::vector<std::string>& names);
  // The next image to load ahead, by the file drawn on this screen; nothing when none waits.
  std::optional<std::string> nextToWarm();
  size_t waitingToWarm() const { return warmQueue_.size(); }
  // A scene built behind a loading card, not shown yet: the platform draws it ahead, off the
  // screen, so that the scaled and turned copies of its images its first frame is drawn from
  // are made before it shows.
  void warmDrawing(const std::shared_ptr<Group>& scene) { warmDrawing_ = scene; }
  // That scene while it is still hidden; nothing once it shows or is gone.
  std::shared_ptr<Group> drawingToWarm();

 private:
  int contentW_, contentH_;
  int winW_ = 0, winH_ = 0;
  double scale_ = 1, offX_ = 0, offY_ = 0;
  PixelRect screen_;
  bool wholeWindow_ = false;
  std::string resources_;
  mutable std::map<std::string, bool> fileCache_;
  mutable std::set<std::string> reported_;
  std::deque<std::string> warmQueue_;
  std::weak_ptr<Group> warmDrawing_;
  ListenerList<std::function<void()>> resized_;
};

}  // namespace engine
