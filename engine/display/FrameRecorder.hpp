#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/display/Renderer.hpp"

namespace engine {

// Draws frames through another renderer, and knows where on the screen a frame differs from
// the one drawn before it. The display draws into the recorder, which keeps every draw call
// (what it paints, with what, and the screen pixels it can touch); the frame is then compared
// with the last one drawn and drawn through the target: in full, only where it differs, or
// not at all when nothing differs.
//
// A pixel can only change when the calls that paint over it change, so the parts to draw again
// are the screen rectangles of the calls the two frames do not share, in order. Two calls are
// alike when they paint the same texture (by its id) with the same corners, colours and blend.
class FrameRecorder : public Renderer {
 public:
  explicit FrameRecorder(Renderer& target) : target_(target) {}

  // Starts recording a new frame.
  void begin();
  // Where the recorded frame differs from the last one drawn: nothing when it is the same, one
  // rectangle of the whole screen when most of it differs, a few rectangles otherwise.
  std::vector<PixelRect> damage() const;
  // Draws the recorded calls that touch `area` through the target (whose clip the caller set).
  void replay(const PixelRect& area) const;
  // The recorded frame is now what the screen shows.
  void commit();
  // Forgets the frame on the screen: the next one differs everywhere (a new or resized screen).
  void forget() { hasShown_ = false; }
  // Calls recorded in the current frame.
  size_t calls() const { return frame_.calls.size(); }

  TexturePtr texture(const std::string& path) override { return target_.texture(path); }
  TexturePtr textTexture(const std::string& font, double pixelSize, const std::string& text) override {
    return target_.textTexture(font, pixelSize, text);
  }
  void drawTriangles(Texture* tex, const Vertex* v, int nv, const int* idx, int ni, BlendMode mode) override;
  void drawQuad(Texture* tex, const Point corners[4], const Color& tint, double alpha, double u0, double v0,
                double u1, double v1, BlendMode mode) override;
  void drawGradient(const Point corners[4], const Color& top, const Color& bottom, double alpha) override;
  int screenWidth() const override { return target_.screenWidth(); }
  int screenHeight() const override { return target_.screenHeight(); }
  PixelRect visibleArea() const override { return target_.visibleArea(); }
  double pixelScale() const override { return target_.pixelScale(); }

 private:
  enum class Kind : uint8_t { Triangles, Quad, Gradient };
  struct Call {
    Kind kind = Kind::Quad;
    BlendMode mode = BlendMode::Normal;
    Texture* tex = nullptr;  // alive while its frame is drawn
    uint64_t texId = 0;
    Point c[4];
    Color tint, bottom;
    double alpha = 1, u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    PixelRect bounds;
    uint64_t hash = 0;
  };
  struct Frame {
    std::vector<Call> calls;
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    void clear() {
      calls.clear();
      vertices.clear();
      indices.clear();
    }
  };
  // The seen pixels a call with these points can touch, or nothing when it is off them.
  PixelRect boundsOf(const float* xs, const float* ys, int n, size_t stride) const;
  PixelRect boundsOf(const Point corners[4]) const;
  void add(Call call);
  static bool alike(const Call& a, const Frame& fa, const Call& b, const Frame& fb);

  Renderer& target_;
  Frame frame_, shown_;
  bool hasShown_ = false;
  int shownW_ = 0, shownH_ = 0;
  PixelRect shownArea_;
  mutable std::unordered_map<uint64_t, std::vector<int>> byHash_;
};

}  // namespace engine
