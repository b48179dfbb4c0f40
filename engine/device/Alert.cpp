/*
 * Builds a modal alert as a group of cover, panel, text lines and button rectangles in the
 * engine's overlay, and reports one answer per alert shown. The group pointer is the open flag:
 * showAlert refuses while it is set, and close clears it. Button touches, the back key and outside
 * callers all meet in answerAlert, which closes the panel, runs the callback and then shows the
 * next alert from the queue that showAlertInTurn fills.
 */
#include "engine/device/Alert.hpp"

#include <cstdio>

#include "engine/device/OverlayKit.hpp"

namespace engine {

namespace {
constexpr double kPad = 16, kTitleSize = 18, kMessageSize = 14, kButtonH = 40, kGap = 8;
const Color kInk = overlaykit::kPanelInk;
const Color kButton{0.2, 0.45, 0.85, 1};
const Color kButtonDown{0.12, 0.3, 0.62, 1};
const Color kButtonInk{1, 1, 1, 1};
}  // namespace

AlertOverlay::AlertOverlay(Engine& engine) : engine_(engine) {}

// An alert still open is taken down without an answer, and only while the engine instance exists,
// since engine_ is a reference. The key handler captures this, so it must not outlive the overlay.
AlertOverlay::~AlertOverlay() {
  if (group_ && Engine::instance()) {
    engine_.input().setModalKeyHandler(nullptr);
    group_->removeSelf();
  }
}

bool AlertOverlay::showAlert(const std::string& title, const std::string& message,
                             std::vector<std::string> buttons, AlertCallback callback) {
  // Refusing before anything is assigned keeps the open alert's text, buttons and callback intact.
  if (group_) return false;
  if (buttons.size() > kMaxButtons) {
    std::fprintf(stderr, "alert: only %zu buttons are shown, %zu given\n", kMaxButtons, buttons.size());
    buttons.resize(kMaxButtons);
  }
  title_ = title;
  message_ = message;
  buttons_ = std::move(buttons);
  // The answer belongs to whoever asked, whatever scene is current when it comes.
  callback_ = Scope::bind(std::move(callback));
  backDown_ = false;

  const int cw = engine_.display().contentWidth(), ch = engine_.display().contentHeight();
  const double inner = kPanelWidth - 2 * kPad;
  const auto titleLines = overlaykit::wrapText(title_, overlaykit::kFont, kTitleSize, inner);
  lines_ = overlaykit::wrapText(message_, overlaykit::kFont, kMessageSize, inner);
  const double titleH = titleLines.size() * overlaykit::lineHeight(kTitleSize);
  const double messageH = lines_.size() * overlaykit::lineHeight(kMessageSize);
  // This sum must match the layout below: the buttons' share is 2 * 8 + 40 = 56, the same double
  // gap that is added to y when they are placed.
  const double panelH = kPad + titleH + kGap + messageH + (buttons_.empty() ? 0 : 2 * kGap + kButtonH) + kPad;
  const double cx = cw / 2.0, top = (ch - panelH) / 2;

  group_ = std::make_shared<Group>();
  group_->name = "alert";
  overlaykit::addScreenCover(*group_, overlaykit::kScreenDim, cw, ch);
  overlaykit::addPanel(*group_, kPanelWidth, panelH, cx, top + panelH / 2);
  double y = overlaykit::addLines(*group_, titleLines, cx, top + kPad, kTitleSize, kInk);
  y = overlaykit::addLines(*group_, lines_, cx, y + kGap, kMessageSize, kInk);

  buttonObjs_.clear();
  const size_t n = buttons_.size();
  if (n > 0) {
    // The buttons share the inner width equally. With three, inner is 270 - 32 = 238, so each is
    // (238 - 16) / 3 = 74 wide and their centres lie at cx - 82, cx and cx + 82.
    const double bw = (inner - (n - 1) * kGap) / n, by = y + 2 * kGap + kButtonH / 2;
    for (size_t i = 0; i < n; ++i) {
      auto b = std::make_shared<Rect>(bw, kButtonH);
      b->name = "alertButton";
      b->setPosition(cx - inner / 2 + bw / 2 + i * (bw + kGap), by);
      b->setFillColor(kButton);
      b->setCornerRadius(8);
      const int index = static_cast<int>(i) + 1;
      // The handler is stored in the button itself, so capturing the shared pointer would make a
      // cycle that keeps the button alive.
      Rect* raw = b.get();
      b->onTouch = [this, raw, index](TouchEvent& e) {
        const bool inside = raw->hitsPoint({e.x, e.y});
        switch (e.phase) {
          case TouchPhase::Began:
            engine_.input().setFocus(raw, e.id);
            raw->setFillColor(kButtonDown);
            break;
          case TouchPhase::Moved: raw->setFillColor(inside ? kButtonDown : kButton); break;
          case TouchPhase::Ended:
            engine_.input().setFocus(nullptr, e.id);
            raw->setFillColor(kButton);
            // Answering comes last because it removes the group holding this button; raw is not
            // used afterwards. A release outside the button answers nothing, and the alert stays
            // open.
            if (inside) answerAlert(index);
            break;
          case TouchPhase::Cancelled:
            engine_.input().setFocus(nullptr, e.id);
            raw->setFillColor(kButton);
            break;
        }
        return true;
      };
      group_->insert(b);
      buttonObjs_.push_back(b);
      overlaykit::addLines(*group_, {buttons_[i]}, b->x(), by - overlaykit::lineHeight(kMessageSize) / 2,
                           kMessageSize, kButtonInk);
    }
  }
  engine_.overlay().insert(group_);
  engine_.input().setModalKeyHandler([this](const KeyEvent& e) { return onKey(e); });
  return true;
}

bool AlertOverlay::onKey(const KeyEvent& e) {
  if (e.name == "back") {
    // The release closes it, once its press was seen: the release of the key that opened the
    // alert does not close it again.
    if (e.phase == KeyPhase::Down)
      backDown_ = true;
    else if (backDown_)
      answerAlert(0);
  }
  return true;  // modal: no key reaches the game behind it
}

// The index is 1-based, as in the callback. The button's position is relative to its parent, hence
// the conversion.
std::optional<Point> AlertOverlay::buttonCenter(int index) const {
  if (!group_ || index < 1 || index > static_cast<int>(buttonObjs_.size())) return std::nullopt;
  auto b = buttonObjs_[index - 1].lock();
  if (!b) return std::nullopt;
  return b->parentToContent({b->x(), b->y()});
}

void AlertOverlay::close() {
  engine_.input().setModalKeyHandler(nullptr);
  // Emptying group_ before the removal means the alert already counts as closed while the group is
  // being detached.
  auto g = std::move(group_);
  group_.reset();
  if (g) g->removeSelf();
  buttonObjs_.clear();
}

void AlertOverlay::showAlertInTurn(const std::string& title, const std::string& message,
                                   std::vector<std::string> buttons, AlertCallback callback) {
  // The queue is checked too because, inside an answer's callback, no group is open while others
  // may still wait; showing at once would overtake them.
  if (!group_ && waiting_.empty()) {
    showAlert(title, message, std::move(buttons), std::move(callback));
    return;
  }
  // Binding happens on queuing, so the callback belongs to the scope that asked, not the one
  // current when its turn comes.
  waiting_.push_back({title, message, std::move(buttons), Scope::bind(std::move(callback))});
}

bool AlertOverlay::answerAlert(int index) {
  if (!group_ || index < 0 || index > static_cast<int>(buttons_.size())) return false;
  // The callback is moved out and the alert closed before the call, so the callback can open a new
  // alert, which sets callback_ afresh.
  auto cb = std::move(callback_);
  callback_ = nullptr;
  close();
  if (cb) cb(index);
  // The answer may have opened another alert; the next waiting one comes after it.
  if (!group_ && !waiting_.empty()) {
    Waiting next = std::move(waiting_.front());
    waiting_.pop_front();
    showAlert(next.title, next.message, std::move(next.buttons), std::move(next.callback));
  }
  return true;
}

}  // namespace engine
