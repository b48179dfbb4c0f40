/*
 * Holds input in one queue until process() delivers it in order of arrival. A touch is offered
 * first to the holder of all touches, then to the object focused for its id, then to the objects
 * under it from the top down, and last to the general listeners. Focus is kept in weak pointers,
 * so it keeps no object alive, and a removed object counts as having none. Handlers may change
 * focus or queue more input while they run, which is why handlers are copied before being called.
 */
#include "engine/input/Input.hpp"

namespace engine {

void Input::queueTouch(TouchPhase phase, int id, double x, double y) {
  queue_.push_back(TouchIn{phase, id, x, y});
}
void Input::queueWheel(double x, double y, double notches) { queue_.push_back(WheelIn{x, y, notches}); }
void Input::queueKey(const std::string& name, KeyPhase phase) { queue_.push_back(KeyIn{name, phase}); }
void Input::queueSystem(SystemEventType type) { queue_.push_back(SysIn{type}); }
void Input::queueMemoryWarning() { queue_.push_back(MemIn{}); }

void Input::setFocus(DisplayObject* obj, int id) {
  // The object must be owned by a shared_ptr; otherwise the weak pointer is empty and the focus
  // has no effect.
  if (obj)
    focus_[id] = obj->weak_from_this();
  else
    focus_.erase(id);
}

namespace {
// The pointer returned owns nothing, so it is good only while something else keeps the object.
DisplayObject* live(const std::weak_ptr<DisplayObject>& w) {
  auto p = w.lock();
  return p && !p->isRemoved() ? p.get() : nullptr;
}
}  // namespace

DisplayObject* Input::focus(int id) const {
  if (auto* all = focusOfAllTouches()) return all;
  auto it = focus_.find(id);
  return it == focus_.end() ? nullptr : live(it->second);
}

DisplayObject* Input::focusOfAllTouches() const { return live(focusAll_); }

void Input::setFocusOfAllTouches(DisplayObject* obj) {
  if (!obj) {
    focusAll_.reset();
    return;
  }
  focusAll_ = obj->weak_from_this();
  // Touches down and focused elsewhere are taken from their objects, which hear that they were
  // cancelled.
  std::vector<std::pair<int, DisplayPtr>> taken;
  for (const auto& [id, w] : focus_) {
    auto p = w.lock();
    // Only touches still down are cancelled, and the new holder does not hear a cancel for its
    // own. Moving the pointer into the list keeps the owner alive through its handler.
    if (p && !p->isRemoved() && p.get() != obj && touches_.count(id)) taken.emplace_back(id, std::move(p));
  }
  // Cleared before any handler runs, so a focus set by a handler is not wiped afterwards.
  focus_.clear();
  for (const auto& [id, owner] : taken) {
    if (!owner->onTouch) continue;
    const Down& d = touches_.at(id);
    TouchEvent ev;
    ev.phase = TouchPhase::Cancelled;
    ev.id = id;
    ev.x = d.x;
    ev.y = d.y;
    ev.xStart = d.xStart;
    ev.yStart = d.yStart;
    ev.time = lastTime_;
    ev.target = owner.get();
    auto h = owner->onTouch;
    h(ev);
  }
}

void Input::objectRemoved(DisplayObject* obj) {
  // Entries whose object is already gone are swept out along the way.
  std::erase_if(focus_, [&](const auto& kv) {
    auto p = kv.second.lock();
    return !p || p.get() == obj;
  });
  if (focusAll_.lock().get() == obj) focusAll_.reset();
}

void Input::collectHits(Group& root, Point p, std::vector<DisplayPtr>& out) {
  // Topmost first: children from the last; a group counts as hit after any hit descendant.
  const auto& kids = root.children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    const DisplayPtr& c = *it;
    if (!c->isVisible() || c->alpha() <= 0) continue;
    if (c->isGroup()) {
      const size_t before = out.size();
      collectHits(static_cast<Group&>(*c), p, out);
      // The group follows its descendants: a hit label inside a button group gives label, then
      // button, so the label may claim the touch first. A group with no hit descendant is not hit
      // itself.
      if (out.size() > before) out.push_back(c);
    } else if (c->hitsPoint(p)) {
      out.push_back(c);
    }
  }
}

void Input::deliverTouch(const TouchIn& t, const std::vector<Group*>& layers, double nowMs) {
  const bool last = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled;
  if (t.phase == TouchPhase::Began) {
    offScreen_.erase(t.id);
    if (screen_ && !screen_->contains({t.x, t.y})) {
      // A press outside the screen mutes its id until release, so dragging onto the screen does
      // not start a touch. A new press with that id clears the old mark first.
      offScreen_.insert(t.id);
      return;
    }
  } else if (offScreen_.count(t.id)) {
    if (last) offScreen_.erase(t.id);
    return;
  }
  if (t.phase == TouchPhase::Began) touches_[t.id] = {t.x, t.y, t.x, t.y};
  auto down = touches_.find(t.id);
  if (down == touches_.end()) {
    // A move or release without a press (e.g. the press fell in a blocked moment): still a
    // well-formed event, starting where it is.
    down = touches_.emplace(t.id, Down{t.x, t.y, t.x, t.y}).first;
  }
  down->second.x = t.x;
  down->second.y = t.y;
  TouchEvent ev;
  ev.phase = t.phase;
  ev.id = t.id;
  ev.x = t.x;
  ev.y = t.y;
  ev.xStart = down->second.xStart;
  ev.yStart = down->second.yStart;
  ev.time = nowMs;
  // Forgotten before the handlers run, so a handler that takes all touches on a release does not
  // also cause a cancel for this one. The event already holds its own copies.
  if (last) touches_.erase(down);

  // Every touch goes to the holder of them all, while there is one.
  if (auto* all = focusOfAllTouches()) {
    if (all->onTouch) {
      ev.target = all;
      auto h = all->onTouch;
      h(ev);
    }
    // The holder takes the touch even without a handler; nothing below sees it.
    return;
  }
  // A touch with focus goes to its object only.
  auto f = focus_.find(t.id);
  if (f != focus_.end()) {
    auto obj = f->second.lock();
    if (obj && !obj->isRemoved()) {
      if (obj->onTouch) {
        ev.target = obj.get();
        auto h = obj->onTouch;
        h(ev);
      }
      // Focus outlasts the release: the entry stays until it is set again, cleared, or its object
      // goes.
      return;
    }
    // The focused object is gone, so the touch goes on to the hit test like any other.
    focus_.erase(f);
  }

  std::vector<DisplayPtr> hits;
  // Hits are gathered layer by layer in the order given, so the first layer has the first claim.
  for (Group* g : layers)
    if (g && g->isVisible() && g->alpha() > 0) collectHits(*g, {t.x, t.y}, hits);
  for (const auto& h : hits) {
    // Checked again here because an earlier handler in this loop may have removed the object; the
    // list itself keeps it alive.
    if (!h->onTouch || h->isRemoved()) continue;
    ev.target = h.get();
    auto handler = h->onTouch;
    if (handler(ev)) return;
  }
  ev.target = nullptr;
  touch_.dispatchUntil([](bool claimed) { return claimed; }, ev);
}

void Input::process(const std::vector<Group*>& layers, double nowMs) {
  lastTime_ = nowMs;
  // Events queued while delivering wait for the next tick.
  std::deque<Item> items;
  // Swapping empties the queue before delivery, so a handler that queues input cannot keep this
  // loop running.
  items.swap(queue_);
  for (auto& item : items) {
    if (auto* t = std::get_if<TouchIn>(&item)) {
      deliverTouch(*t, layers, nowMs);
    } else if (auto* w = std::get_if<WheelIn>(&item)) {
      if (screen_ && !screen_->contains({w->x, w->y})) continue;
      const WheelEvent ev{w->x, w->y, w->notches, nowMs};
      wheel_.dispatchOrdered(
          true, [](bool claimed) { return claimed; }, ev);
    } else if (auto* k = std::get_if<KeyIn>(&item)) {
      KeyEvent ev{k->name, k->phase};
      if (modalKey_) {
        auto m = modalKey_;
        // A modal handler that returns false lets the key go on to the ordinary listeners.
        if (m(ev)) continue;
      }
      keys_.dispatchOrdered(
          true, [](bool claimed) { return claimed; }, ev);
    } else if (auto* s = std::get_if<SysIn>(&item)) {
      SystemEvent ev{s->type};
      system_.dispatch(ev);
    } else {
      memory_.dispatch();
    }
  }
}

}  // namespace engine
