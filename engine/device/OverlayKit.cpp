/*
 * Builds the parts of an overlay. Text is broken into lines by measured width, and the cover, the
 * panel and the lines are shapes put into the group the caller gives. Later insertions draw on
 * top, so the cover goes in first, then the panel, then the text.
 */
#include "engine/device/OverlayKit.hpp"

#include <sstream>

namespace engine::overlaykit {

namespace {
double measure(const std::string& s, const std::string& font, double size) {
  return Text(s, font, size).width();
}
}  // namespace

std::vector<std::string> wrapText(const std::string& text, const std::string& font, double size,
                                  double maxWidth) {
  std::vector<std::string> lines;
  std::istringstream paragraphs(text);
  std::string para;
  while (std::getline(paragraphs, para)) {
    std::istringstream words(para);
    std::string word, line;
    while (words >> word) {
      // An empty line takes its first word unmeasured; otherwise a word wider than maxWidth would
      // push a blank line before itself.
      const std::string tried = line.empty() ? word : line + " " + word;
      if (line.empty() || measure(tried, font, size) <= maxWidth) {
        line = tried;
      } else {
        lines.push_back(line);
        line = word;
      }
    }
    // Runs for a blank paragraph too, so "a\n\nb" gives three lines. Empty text gives none.
    lines.push_back(line);
  }
  return lines;
}

std::shared_ptr<Rect> addScreenCover(Group& parent, Color fill, int contentW, int contentH) {
  // With 320 x 480 content this spans -320 to 640 across and -480 to 960 down.
  auto r = std::make_shared<Rect>(3.0 * contentW, 3.0 * contentH);
  r->setPosition(contentW / 2.0, contentH / 2.0);
  r->setFillColor(fill);
  r->onTouch = [](TouchEvent&) { return true; };
  parent.insert(r);
  return r;
}

std::shared_ptr<Rect> addPanel(Group& parent, double width, double height, double cx, double cy) {
  auto panel = std::make_shared<Rect>(width, height);
  panel->setPosition(cx, cy);
  panel->setFillColor(kPanelFill);
  panel->setCornerRadius(12);
  parent.insert(panel);
  return panel;
}

double addLines(Group& parent, const std::vector<std::string>& lines, double x, double top, double size,
                Color color) {
  const double lh = lineHeight(size);
  double y = top;
  for (const auto& l : lines) {
    auto t = std::make_shared<Text>(l, kFont, size);
    t->setFillColor(color);
    t->setPosition(x, y + lh / 2);
    parent.insert(t);
    y += lh;
  }
  return y;
}

}  // namespace engine::overlaykit
