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

// Lines of text centred on x, the first line's top at `top`. Returns the bottom of the last line.
double addLines(Group& parent, const std::vector<std::string>& lines, double x, double top, double size,
                Color color);

inline double lineHeight(double size) { return size * 1.25; }

}  // namespace overlaykit
}  // namespace engine
