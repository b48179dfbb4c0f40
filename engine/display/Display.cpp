/*
 * Maps the content area to the window and makes display objects that are placed in it.
 * setWindowSize derives the scale, the offsets and the screen rectangle, and the edge placement
 * and the choice of image files rest on those values. Listeners hear of a change once all of them
 * are set. The constructors hand their object to adopt, which finds it a parent.
 */
#include "engine/display/Display.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/Engine.hpp"

namespace engine {

void Display::setWindowSize(int pxW, int pxH) {
  // At least one pixel, so the scale never becomes zero and can be divided by.
  const int w = std::max(1, pxW), h = std::max(1, pxH);
  const bool changed = w != winW_ || h != winH_;
  winW_ = w;
  winH_ = h;
  // For 320 x 480 content in a 1000 x 1000 window the scale is min(3.125, 2.083) = 2.083. The
  // screen is then 750 wide and 1000 high, with a band of 125 pixels on either side.
  scale_ = std::min(static_cast<double>(winW_) / contentW_, static_cast<double>(winH_) / contentH_);
  offX_ = (winW_ - contentW_ * scale_) / 2;
  offY_ = (winH_ - contentH_ * scale_) / 2;
  // The content area fits in the window, and every screen shape between the widest and the
  // tallest holds it: the screen is never smaller than the content.
  const int sw = wholeWindow_ ? winW_ : std::min(winW_, static_cast<int>(std::lround(winH_ * kWidestScreen)));
  const int sh =
      wholeWindow_ ? winH_ : std::min(winH_, static_cast<int>(std::lround(winW_ / kTallestScreen)));
  const PixelRect before = screen_;
  screen_.x0 = (winW_ - sw) / 2;
  screen_.y0 = (winH_ - sh) / 2;
  screen_.x1 = screen_.x0 + sw;
  screen_.y1 = screen_.y0 + sh;
  // The screen is compared too, because setWholeWindowScreen can change it while the window keeps
  // its size.
  if (changed || !(before == screen_)) resized_.dispatch();
}

void Display::setWholeWindowScreen(bool whole) {
  wholeWindow_ = whole;
  setWindowSize(winW_, winH_);
}

ScreenEdges Display::screenEdges() const {
  const Point tl = screenToContent(screen_.x0, screen_.y0), br = screenToContent(screen_.x1, screen_.y1);
  return {tl.x, tl.y, br.x, br.y};
}

void Display::placeByScreenEdges(const DisplayPtr& obj, EdgePlacement place) {
  if (!obj || !place) return;
  place(*obj, screenEdges());
  // The listener needs its own token to remove itself, but add returns the token only after the
  // listener is made, hence the shared slot. The object is held weakly so that the listener does
  // not keep it alive.
  auto token = std::make_shared<ListenerToken>();
  *token = resized_.add([this, token, weak = std::weak_ptr<DisplayObject>(obj), place = std::move(place)] {
    if (auto o = weak.lock())
      place(*o, screenEdges());
    else
      resized_.remove(*token);
  });
  if (Scope* s = Scope::current())
    s->onEnd([token] {
      // Looks the engine up again, since it may be gone by the time the scope ends.
      if (auto* e = Engine::instance()) e->display().removeResizeListener(*token);
    });
}

bool Display::fileExists(const std::string& rel) const {
  auto it = fileCache_.find(rel);
  if (it != fileCache_.end()) return it->second;
  std::error_code ec;
  const bool ok = std::filesystem::is_regular_file(std::filesystem::path(resources_) / rel, ec);
  // Misses are remembered as well: a file created later is not seen until setResourcesDir clears
  // the cache.
  fileCache_[rel] = ok;
  return ok;
}

std::string Display::resolveImage(const std::string& name) const {
  // The small tolerance lets a scale that rounding left just under 2 still count.
  if (scale_ >= kHighResScale - 1e-9) {
    const auto dot = name.rfind('.');
    if (dot != std::string::npos) {
      for (const char* suffix : {"_2x", "@2x"}) {
        const std::string alt = name.substr(0, dot) + suffix + name.substr(dot);
        if (fileExists(alt)) return alt;
      }
    }
  }
  // insert succeeds the first time only, so a missing image is reported once per name.
  if (!fileExists(name) && reported_.insert(name).second)
    std::fprintf(stderr, "Image not found: %s\n", name.c_str());
  return name;
}

void Display::warm(const std::vector<std::string>& names) {
  for (const auto& n : names)
    if (std::find(warmQueue_.begin(), warmQueue_.end(), n) == warmQueue_.end()) warmQueue_.push_back(n);
}

std::optional<std::string> Display::nextToWarm() {
  if (warmQueue_.empty()) return std::nullopt;
  std::string name = std::move(warmQueue_.front());
  warmQueue_.pop_front();
  // Resolved when taken, not when queued, so a resize in between still gives the right file.
  return resolveImage(name);
}

std::shared_ptr<Group> Display::drawingToWarm() {
  auto g = warmDrawing_.lock();
  if (g && !g->isVisible() && !g->isRemoved()) return g;
  // Forgotten once seen showing or removed, so hiding the scene again later does not bring it back
  // here.
  warmDrawing_.reset();
  return nullptr;
}

void Display::adopt(Group* parent, const DisplayPtr& obj) {
  if (!parent) {
    Engine* e = Engine::instance();
    parent = e ? e->defaultParent() : nullptr;
  }
  // With no parent and no engine the object stays unattached, and the caller's pointer alone keeps
  // it.
  if (parent) parent->insert(obj);
}

std::shared_ptr<Group> Display::newGroup(Group* parent) {
  auto g = std::make_shared<Group>();
  adopt(parent, g);
  return g;
}

std::shared_ptr<Image> Display::newImage(Group* parent, const std::string& name, double w, double h) {
  auto img = std::make_shared<Image>(resolveImage(name), w, h);
  // Keeps the name that was asked for, even when a double-size file is drawn.
  img->name = name;
  adopt(parent, img);
  return img;
}

std::shared_ptr<Rect> Display::newRect(Group* parent, double left, double top, double w, double h) {
  auto r = std::make_shared<Rect>(w, h);
  r->setPosition(left + w / 2, top + h / 2);
  adopt(parent, r);
  return r;
}

std::shared_ptr<Rect> Display::newRoundedRect(Group* parent, double left, double top, double w, double h,
                                              double radius) {
  auto r = newRect(parent, left, top, w, h);
  r->setCornerRadius(radius);
  return r;
}

std::shared_ptr<Text> Display::newText(Group* parent, const std::string& text, double x, double y,
                                       const std::string& font, double size) {
  auto t = std::make_shared<Text>(text, font, size);
  t->setPosition(x, y);
  adopt(parent, t);
  return t;
}

}  // namespace engine
