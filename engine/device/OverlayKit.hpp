#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/display/DisplayObject.hpp"
#include "engine/display/Shapes.hpp"

namespace engine {

// Pieces the engine's own overlays (alerts, the game network's banner and views) are drawn with.
namespace overlaykit {

// The face the overlays write in; the renderer maps the name to its font file.
inline constexpr const char* kFont = "Helvetica";

// Breaks text into lines no wider than maxWidth at spaces; "\n" always breaks. A word wider
// than the line gets a line of its own.
std::vector<std::string> wrapText(const std::string& text, const std::string& font, double size,
                                  double maxWidth);

// A rectangle over the whole screen (letterbox included) that claims every touch.
std::shared_ptr<Rect> addScreenCover(Group& parent, Color fill, int contentW, int contentH);

// The colours of the engine's panels and the text on them.
inline constexpr Color kPanelFill{0.96, 0.96, 0.97, 0.98};
inline constexpr Color kPanelInk{0.1, 0.1, 0.12, 1};
inline constexpr Color kScreenDim{0, 0, 0, 0.45};

// A rounded panel of the given size centred on (cx, cy).
std::shared_ptr<Rect> addPanel(Group& parent, double width, double height, double cx, double cy);

// Lines of text centred on x, the first line's top at `top`. Returns the bottom of the last line.
double addLines(Group& parent, const std::vector<std::string>& lines, double x, double top, double size,
                Color color);

inline double lineHeight(double size) { return size * 1.25; }

}  // namespace overlaykit
}  // namespace engine
