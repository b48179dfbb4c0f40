/*
 * Keeps the tree of display objects and works out where they lie and what is drawn. A group owns
 * its children through shared pointers, while a child points back with a plain pointer, so
 * insertAt, remove and the group's destructor must keep the two in step. Transforms are multiplied
 * up the parents for touches and bounds, and passed down the children for drawing. The order of
 * children is the drawing order, the last one on top.
 */
#include "engine/display/DisplayObject.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/Engine.hpp"

namespace engine {

namespace {
std::atomic<int64_t> g_live{0};

// Anchor fractions of each reference point.
void anchorOf(RefPoint p, double& ax, double& ay) {
  switch (p) {
    case RefPoint::Center:
      ax = 0.5;
      ay = 0.5;
      break;
    case RefPoint::TopLeft:
      ax = 0;
      ay = 0;
      break;
    case RefPoint::TopCenter:
      ax = 0.5;
      ay = 0;
      break;
    case RefPoint::TopRight:
      ax = 1;
      ay = 0;
      break;
    case RefPoint::CenterLeft:
      ax = 0;
      ay = 0.5;
      break;
    case RefPoint::CenterRight:
      ax = 1;
      ay = 0.5;
      break;
    case RefPoint::BottomLeft:
      ax = 0;
      ay = 1;
      break;
    case RefPoint::BottomCenter:
      ax = 0.5;
      ay = 1;
      break;
    case RefPoint::BottomRight:
      ax = 1;
      ay = 1;
      break;
  }
}
}  // namespace

const char* toString(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began: return "began";
    case TouchPhase::Moved: return "moved";
    case TouchPhase::Ended: return "ended";
    case TouchPhase::Cancelled: return "cancelled";
  }
  return "?";
}

int64_t DisplayObject::liveCount() { return g_live.load(); }

DisplayObject::DisplayObject() { ++g_live; }
DisplayObject::~DisplayObject() { --g_live; }

// The setters of position and rotation tell the binding; changes of scale, size or reference point
// do not reach it.
void DisplayObject::setX(double v) {
  x_ = v;
  if (physics_) physics_->transformWritten(*this);
}
void DisplayObject::setY(double v) {
  y_ = v;
  if (physics_) physics_->transformWritten(*this);
}
void DisplayObject::setPosition(double x, double y) {
  x_ = x;
  y_ = y;
  if (physics_) physics_->transformWritten(*this);
}
void DisplayObject::setRotation(double deg) {
  rotation_ = deg;
  if (physics_) physics_->transformWritten(*this);
}
void DisplayObject::setAlpha(double a) { alpha_ = std::clamp(a, 0.0, 1.0); }

void DisplayObject::setReferencePoint(RefPoint p) { anchorOf(p, anchorX_, anchorY_); }

void DisplayObject::removeSelf() {
  // The flag is set before anything is detached, so a call that comes back here during the removal
  // does nothing. insertAt clears it when the object is put into a group again.
  if (removed_) return;
  removed_ = true;
  // Keep ourselves alive until the detaching is done.
  auto self = weak_from_this().lock();
  if (parent_) parent_->remove(this);
  // Dropping the handlers also releases what they captured, which could otherwise hold this object
  // in a cycle.
  onTouch = nullptr;
  onCollision = nullptr;
  onPreCollision = nullptr;
  onSprite = nullptr;
  // The binding is told while it still exists, and destroyed after that.
  if (physics_) physics_->objectRemoved(*this);
  physics_.reset();
  if (auto* e = Engine::instance()) e->objectRemoved(this);
  if (isGroup()) {
    // Children go with their group: their tweens, handlers and bodies end too.
    auto* g = static_cast<Group*>(this);
    // A copy, because each child's removeSelf erases it from children_ during the loop.
    auto kids = g->children_;
    for (auto& k : kids) k->removeSelf();
  }
}

void DisplayObject::toFront() {
  if (!parent_) return;
  // Holds the object while it is out of the list, where the erased pointer may have been the last.
  // A set parent_ means the object is in that list, so the search finds it.
  auto self = shared_from_this();
  auto& v = parent_->children_;
  v.erase(std::find(v.begin(), v.end(), self));
  v.push_back(self);
}

void DisplayObject::toBack() {
  if (!parent_) return;
  auto self = shared_from_this();
  auto& v = parent_->children_;
  v.erase(std::find(v.begin(), v.end(), self));
  // Index 0 is drawn first, beneath its siblings.
  v.insert(v.begin(), self);
}

Affine DisplayObject::localTransform() const {
  // Own coordinates: a leaf's rectangle is centred on its origin; a group's children sit in
  // its coordinates as given. The reference point is the place that x, y puts in the parent.
  double rx = 0, ry = 0;
  if (!isGroup()) {
    // A 40 x 20 leaf with its top left as reference gives (-20, -10). The last translation then
    // moves it by (20, 10), which puts that corner on x, y.
    rx = (anchorX_ - 0.5) * width();
    ry = (anchorY_ - 0.5) * height();
  } else if (anchorX_ != 0.5 || anchorY_ != 0.5) {
    // A group keeps its origin as reference unless one was set on it.
    const Bounds b = localBounds();
    // Measured from the children's present bounds, so the reference moves when they do.
    rx = b.xMin + anchorX_ * b.width();
    ry = b.yMin + anchorY_ * b.height();
  }
  // A point goes through these from last to first: shifted to the reference point, scaled, turned,
  // then moved to x, y. Another order would turn or scale it about the wrong place.
  Affine m = Affine::translate(x_, y_);
  if (rotation_ != 0) m = m * Affine::rotateDeg(rotation_);
  if (xScale_ != 1 || yScale_ != 1) m = m * Affine::scale(xScale_, yScale_);
  if (rx != 0 || ry != 0) m = m * Affine::translate(-rx, -ry);
  return m;
}

Affine DisplayObject::contentTransform() const {
  Affine m = localTransform();
  // Each ancestor goes on the left, so the point passes through the nearest parent first and the
  // root last.
  for (const DisplayObject* p = parent_; p; p = p->parent_) m = p->localTransform() * m;
  return m;
}

// Without a parent, the coordinates count as content coordinates already.
Point DisplayObject::parentToContent(Point p) const { return parent_ ? parent_->localToContent(p) : p; }
Point DisplayObject::contentToParent(Point p) const { return parent_ ? parent_->contentToLocal(p) : p; }

Bounds DisplayObject::localBounds() const {
  const double w = width(), h = height();
  return {-w / 2, -h / 2, w / 2, h / 2};
}

Bounds DisplayObject::contentBounds() const {
  const Bounds b = localBounds();
  const Affine m = contentTransform();
  // All four corners are needed, as a turn can make any of them the outermost. A 40 x 20 object
  // turned by 90 degrees gives a box of 20 x 40.
  const Point pts[4] = {m.apply({b.xMin, b.yMin}), m.apply({b.xMax, b.yMin}), m.apply({b.xMax, b.yMax}),
                        m.apply({b.xMin, b.yMax})};
  Bounds r{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
  for (const auto& p : pts) {
    r.xMin = std::min(r.xMin, p.x);
    r.yMin = std::min(r.yMin, p.y);
    r.xMax = std::max(r.xMax, p.x);
    r.yMax = std::max(r.yMax, p.y);
  }
  return r;
}

bool DisplayObject::isHitTestable() const {
  for (const DisplayObject* o = this; o; o = o->parent_) {
    if (!o->visible_ || o->alpha_ <= 0) return false;
  }
  return true;
}

bool DisplayObject::hitsPoint(Point content) const {
  const Affine m = contentTransform();
  // An object scaled to zero has no inverse transform and cannot be hit.
  if (m.det() == 0) return false;
  const Point p = m.inverse().apply(content);
  const Bounds b = localBounds();
  return b.contains(p);
}

void DisplayObject::draw(Renderer&, const Affine&, double) const {}

Group::Group() = default;

Group::~Group() {
  // Children held elsewhere outlive the group, and their plain parent pointer would be left
  // dangling.
  for (auto& c : children_) c->parent_ = nullptr;
}

void Group::insert(DisplayPtr child) { insertAt(children_.size(), std::move(child)); }

void Group::insertAt(size_t index, DisplayPtr child) {
  if (!child || child.get() == this) return;
  if (child->parent_) {
    if (child->parent_ == this) {
      auto it = std::find(children_.begin(), children_.end(), child);
      const size_t old = static_cast<size_t>(it - children_.begin());
      children_.erase(it);
      // The index counts places before the move. Moving A to index 2 in A, B, C erases A, lowers
      // the index to 1 and gives B, A, C, so A still lands before C.
      if (index > old) --index;
    } else {
      // The by-value child pointer keeps the object alive while its old group lets go of it.
      child->parent_->remove(child.get());
    }
  }
  child->parent_ = this;
  child->removed_ = false;
  index = std::min(index, children_.size());
  children_.insert(children_.begin() + static_cast<long>(index), std::move(child));
}

// Only unlinks the child: its handlers and physics binding stay, unlike with removeSelf. An object
// that is not in this group is ignored.
void Group::remove(DisplayObject* child) {
  auto it =
      std::find_if(children_.begin(), children_.end(), [&](const DisplayPtr& p) { return p.get() == child; });
  if (it == children_.end()) return;
  (*it)->parent_ = nullptr;
  children_.erase(it);
}

void Group::removeAll() {
  // Copied for the same reason as in removeSelf: the list shrinks as the children go.
  auto kids = children_;
  for (auto& k : kids) k->removeSelf();
}

int Group::indexOf(const DisplayObject* c) const {
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == c) return static_cast<int>(i);
  return -1;
}

Bounds Group::localBounds() const {
  // The first corner starts the box. Without this flag the default bounds would be counted in as
  // if they were a point of some child. Hidden children count too, and an empty group returns the
  // default bounds.
  bool any = false;
  Bounds r;
  for (const auto& c : children_) {
    const Bounds cb = c->localBounds();
    const Affine m = c->localTransform();
    const Point pts[4] = {m.apply({cb.xMin, cb.yMin}), m.apply({cb.xMax, cb.yMin}),
                          m.apply({cb.xMax, cb.yMax}), m.apply({cb.xMin, cb.yMax})};
    for (const auto& p : pts) {
      if (!any) {
        r = {p.x, p.y, p.x, p.y};
        any = true;
      }
      r.xMin = std::min(r.xMin, p.x);
      r.yMin = std::min(r.yMin, p.y);
      r.xMax = std::max(r.xMax, p.x);
      r.yMax = std::max(r.yMax, p.y);
    }
  }
  return r;
}

void Group::draw(Renderer& r, const Affine& world, double alpha) const {
  // Children under the topmost one that hides the whole screen (an opaque backdrop) cannot be
  // seen: drawing starts there. Only children large enough to span the screen are looked at.
  size_t first = 0;
  // In a group drawn below full alpha even an opaque child lets things through, so nothing can be
  // skipped.
  if (alpha >= 1 && children_.size() > 1) {
    const double stretch = std::max(std::hypot(world.a, world.b), std::hypot(world.c, world.d));
    const PixelRect seen = r.visibleArea();
    const double sw = seen.width(), sh = seen.height();
    // Goes from the top child down to index 1. Index 0 needs no test, since drawing starts there
    // anyway.
    for (size_t i = children_.size(); i-- > 1;) {
      const DisplayObject& c = *children_[i];
      // Nested groups are passed over here; each makes the same search among its own children when
      // drawn.
      if (c.isGroup() || !c.isVisible() || c.alpha() < 1) continue;
      if (c.width_ * std::abs(c.xScale_) * stretch < sw || c.height_ * std::abs(c.yScale_) * stretch < sh)
        continue;
      // The exact test is left to the object, and is asked only after the cheaper size test has
      // passed.
      if (c.hidesScreen(r, world * c.localTransform())) {
        first = i;
        break;
      }
    }
  }
  for (size_t i = first; i < children_.size(); ++i) {
    const auto& c = children_[i];
    if (!c->isVisible() || c->alpha() <= 0) continue;
    // Alpha multiplies down the tree: a child at 0.5 in a group at 0.5 is drawn at 0.25.
    c->draw(r, world * c->localTransform(), alpha * c->alpha());
  }
}

}  // namespace engine
