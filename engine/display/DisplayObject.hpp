#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Events.hpp"
#include "engine/display/Geometry.hpp"

namespace engine {

class Group;
class Renderer;

// Where an object's x, y sits on its own rectangle.
enum class RefPoint {
  Center,
  TopLeft,
  TopCenter,
  TopRight,
  CenterLeft,
  CenterRight,
  BottomLeft,
  BottomCenter,
  BottomRight
};

// A physics body (or anything else) that follows a display object. The object tells it when
// the game writes its position or rotation, and when it is removed.
class PhysicsBinding {
 public:
  virtual ~PhysicsBinding() = default;
  virtual void transformWritten(DisplayObject& obj) = 0;
  virtual void objectRemoved(DisplayObject& obj) = 0;
};

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
 public:
  DisplayObject();
  DisplayObject(const DisplayObject&) = delete;
  DisplayObject& operator=(const DisplayObject&) = delete;
  virtual ~DisplayObject();

  // Position of the reference point in the parent's coordinates.
  double x() const { return x_; }
  double y() const { return y_; }
  void setX(double v);
  void setY(double v);
  void setPosition(double x, double y);
  void translate(double dx, double dy) { setPosition(x_ + dx, y_ + dy); }

  // Degrees, positive turns clockwise on screen.
  double rotation() const { return rotation_; }
  void setRotation(double deg);

  double xScale() const { return xScale_; }
  double yScale() const { return yScale_; }
  void setXScale(double s) { xScale_ = s; }
  void setYScale(double s) { yScale_ = s; }
  void setScale(double s) { xScale_ = yScale_ = s; }
  void setScale(double sx, double sy) {
    xScale_ = sx;
    yScale_ = sy;
  }

  double alpha() const { return alpha_; }
  void setAlpha(double a);
  bool isVisible() const { return visible_; }
  void setVisible(bool v) { visible_ = v; }

  // The object's own, unscaled size.
  virtual double width() const { return width_; }
  virtual double height() const { return height_; }
  virtual void setSize(double w, double h) {
    width_ = w;
    height_ = h;
  }

  // Reference point: keeps x, y and moves the object around it.
  void setReferencePoint(RefPoint p);
  void setAnchor(double ax, double ay) {
    anchorX_ = ax;
    anchorY_ = ay;
  }
  double anchorX() const { return anchorX_; }
  double anchorY() const { return anchorY_; }

  Group* parent() const { return parent_; }
  // Detaches the object from its parent, ends its tweens and touch focus, and removes its body.
  void removeSelf();
  bool isRemoved() const { return removed_; }
  void toFront();
  void toBack();

  // Transforms: local (own coordinates around the reference point) to parent, and to content.
  Affine localTransform() const;
  Affine contentTransform() const;
  Point localToContent(Point p) const { return contentTransform().apply(p); }
  Point contentToLocal(Point p) const { return contentTransform().inverse().apply(p); }
  // Converts between the parent's coordinates and the content's.
  Point parentToContent(Point p) const;
  Point contentToParent(Point p) const;
  // The object's rectangle in its own coordinates (groups: the union of their children).
  virtual Bounds localBounds() const;
  Bounds contentBounds() const;

  // Visible to touches: this object and all its ancestors are visible and none has alpha 0.
  bool isHitTestable() const;
  // Whether a content point falls on this object's own rectangle (groups never do themselves).
  virtual bool hitsPoint(Point content) const;

  // Drawing. `world` maps own coordinates to screen pixels; alpha is the product down the tree.
  virtual void draw(Renderer& r, const Affine& world, double alpha) const;
  virtual bool isGroup() const { return false; }
  // Whether drawing the object with `world` at full alpha paints every pixel of the screen with
  // no see-through pixel, so that whatever is drawn before it cannot be seen.
  virtual bool hidesScreen(Renderer&, const Affine&) const { return false; }

  // Per-object handlers.
  TouchHandler onTouch;
  CollisionHandler onCollision;
  PreCollisionHandler onPreCollision;
  SpriteHandler onSprite;

  // A name for the console and for tests.
  std::string name;
  // Free slot for the game's own record of this object.
  std::shared_ptr<void> userData;

  PhysicsBinding* physics() const { return physics_.get(); }
  void setPhysics(std::unique_ptr<PhysicsBinding> b) { physics_ = std::move(b); }
  std::unique_ptr<PhysicsBinding> takePhysics() { return std::move(physics_); }
  // Sets position and rotation from a body without telling the body back.
  void syncFromBody(double x, double y, double rotation) {
    x_ = x;
    y_ = y;
    rotation_ = rotation;
  }

  // Number of live display objects (for tests of leaks).
  static int64_t liveCount();

 protected:
  double width_ = 0, height_ = 0;

 private:
  friend class Group;
  double x_ = 0, y_ = 0, rotation_ = 0, xScale_ = 1, yScale_ = 1, alpha_ = 1;
  double anchorX_ = 0.5, anchorY_ = 0.5;
  bool visible_ = true;
  bool removed_ = false;
  Group* parent_ = nullptr;
  std::unique_ptr<PhysicsBinding> physics_;
};

using DisplayPtr = std::shared_ptr<DisplayObject>;

class Group : public DisplayObject {
 public:
  Group();
  ~Group() override;
  bool isGroup() const override { return true; }

  // Appends on top, or inserts at a 0-based index (clamped). An object in another group moves.
  void insert(DisplayPtr child);
  void insertAt(size_t index, DisplayPtr child);
  void remove(DisplayObject* child);
  size_t numChildren() const { return children_.size(); }
  DisplayObject* child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  DisplayPtr childPtr(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  const std::vector<DisplayPtr>& children() const { return children_; }
  void removeAll();
  int indexOf(const DisplayObject* c) const;

  double width() const override { return localBounds().width(); }
  double height() const override { return localBounds().height(); }
  Bounds localBounds() const override;
  bool hitsPoint(Point) const override { return false; }
  void draw(Renderer& r, const Affine& world, double alpha) const override;

 private:
  friend class DisplayObject;
  std::vector<DisplayPtr> children_;
};

using GroupPtr = std::shared_ptr<Group>;

}  // namespace engine
