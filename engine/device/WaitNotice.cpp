/*
 * Shows a waiting panel that show builds once and afterwards only recolours, so it can be called
 * on every tick of the wait. A different message tears the group down and builds it anew, since
 * the panel's height depends on the wrapped text. The dots are held weakly; the group owns them.
 */
#include "engine/device/WaitNotice.hpp"

#include "engine/device/OverlayKit.hpp"

namespace engine {

namespace {
constexpr double kWidth = 250, kPad = 16, kTextSize = 14, kDot = 8, kDotGap = 10;
const Color kDotOn{0.2, 0.45, 0.85, 1};
const Color kDotOff{0.2, 0.45, 0.85, 0.25};
}  // namespace

WaitNotice::WaitNotice(Engine& engine) : engine_(engine) {}

WaitNotice::~WaitNotice() {
  // With no engine there is no overlay to detach from, and the group is simply released.
  if (Engine::instance()) hide();
}

void WaitNotice::show(const std::string& message, int waitedMs) {
  if (group_ && message != message_) hide();
  if (!group_) {
    message_ = message;
    const int cw = engine_.display().contentWidth(), ch = engine_.display().contentHeight();
    const auto lines = overlaykit::wrapText(message, overlaykit::kFont, kTextSize, kWidth - 2 * kPad);
    const double textH = lines.size() * overlaykit::lineHeight(kTextSize);
    // One line of text gives 16 + 17.5 + 16 + 8 + 16 = 73.5.
    const double h = kPad + textH + kPad + kDot + kPad;
    const double cx = cw / 2.0, top = (ch - h) / 2;
    group_ = std::make_shared<Group>();
    group_->name = "waitNotice";
    overlaykit::addScreenCover(*group_, overlaykit::kScreenDim, cw, ch);
    overlaykit::addPanel(*group_, kWidth, h, cx, top + h / 2);
    const double y = overlaykit::addLines(*group_, lines, cx, top + kPad, kTextSize, overlaykit::kPanelInk);
    dots_.clear();
    // Four dots take 4 * 8 + 3 * 10 = 62, so their centres start at cx - 27 and step by 18.
    const double row = kDots * kDot + (kDots - 1) * kDotGap;
    for (int i = 0; i < kDots; ++i) {
      auto d = std::make_shared<Rect>(kDot, kDot);
      d->setCornerRadius(kDot / 2);
      d->setPosition(cx - row / 2 + kDot / 2 + i * (kDot + kDotGap), y + kPad + kDot / 2);
      group_->insert(d);
      dots_.push_back(d);
    }
    engine_.overlay().insert(group_);
    // Matches no dot, so the new dots get coloured below.
    lit_ = -1;
  }
  // At 600 ms dot 2 is lit; at 1000 ms the row starts over at dot 0.
  const int lit = (waitedMs < 0 ? 0 : waitedMs / kDotMs) % kDots;
  if (lit == lit_) return;
  lit_ = lit;
  for (int i = 0; i < kDots; ++i)
    if (auto d = dots_[static_cast<size_t>(i)].lock()) d->setFillColor(i == lit ? kDotOn : kDotOff);
}

void WaitNotice::hide() {
  auto g = std::move(group_);
  group_.reset();
  dots_.clear();
  lit_ = -1;
  if (g) g->removeSelf();
}

}  // namespace engine
