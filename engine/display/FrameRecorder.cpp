/*
 * Each draw call is reduced to a record with clipped screen bounds and a hash, then stored in
 * frame_ in the order it arrives. damage() walks those records against shown_, using the hashes to
 * find candidates and a full comparison to confirm them, and gathers the bounds of whatever has no
 * partner. A frame runs through begin(), the draw calls, damage(), replay() for the rectangles
 * wanted, and commit(). commit() must come last: it moves the records to shown_ and leaves frame_
 * empty, so a later replay() would draw nothing.
 */
#include "engine/display/FrameRecorder.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// Pixels a call may touch beyond its corners: rounding to whole pixels and the smoothing of
// scaled and turned images.
constexpr int kMargin = 2;
// Calls of the new frame are matched with calls of the last one at most this far ahead.
constexpr int kMatchWindow = 512;
// Differences closer than this are drawn as one rectangle.
constexpr int kJoinPx = 16;
// At most this many rectangles are drawn again, and no more than this share of the screen.
constexpr size_t kMostRects = 8;
constexpr double kMostShare = 0.5;

struct Hasher {
  uint64_t h = 1469598103934665603ull;
  void word(uint64_t w) {
    h ^= w;
    h *= 1099511628211ull;
    // Multiplying carries bits only upwards, so this folds high bits back down; otherwise the low
    // bits would never depend on the high bits of the input.
    h ^= h >> 29;
  }
  // Hashes the exact bits, so 0.0 and -0.0 hash apart although they compare equal; that can only
  // cause an extra redraw, never a missed one.
  void num(double d) {
    uint64_t w = 0;
    std::memcpy(&w, &d, sizeof w);
    word(w);
  }
  void num(float f) {
    uint32_t w = 0;
    std::memcpy(&w, &f, sizeof w);
    word(w);
  }
  void color(const Color& c) {
    num(c.r);
    num(c.g);
    num(c.b);
    num(c.a);
  }
};

PixelRect join(const PixelRect& a, const PixelRect& b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// The gap must be under kJoinPx on both axes: 15 pixels apart counts as near, 16 does not.
bool near(const PixelRect& a, const PixelRect& b) {
  return a.x0 < b.x1 + kJoinPx && b.x0 < a.x1 + kJoinPx && a.y0 < b.y1 + kJoinPx && b.y0 < a.y1 + kJoinPx;
}

// Gathers rectangles, joining those that touch or nearly do, and keeping only a few.
class Region {
 public:
  void add(PixelRect r) {
    if (r.empty()) return;
    // A joined rectangle may now reach others: join until none is near.
    for (bool joined = true; joined;) {
      joined = false;
      for (size_t i = 0; i < rects_.size(); ++i)
        if (near(rects_[i], r)) {
          r = join(r, rects_[i]);
          // Erasing shifts the later indices, so the scan stops and starts over with the grown
          // rectangle. Each round removes one entry, so the loop ends.
          rects_.erase(rects_.begin() + static_cast<long>(i));
          joined = true;
          break;
        }
    }
    rects_.push_back(r);
    while (rects_.size() > kMostRects) joinCheapestPair();
  }
  const std::vector<PixelRect>& rects() const { return rects_; }

 private:
  void joinCheapestPair() {
    size_t bi = 0, bj = 1;
    long long best = -1;
    for (size_t i = 0; i < rects_.size(); ++i)
      for (size_t j = i + 1; j < rects_.size(); ++j) {
        // The pixels a join would redraw needlessly. Two 10 x 10 rectangles side by side with a
        // gap of 20 join to 40 x 10, so the cost is 400 - 200 = 200.
        const long long grow = join(rects_[i], rects_[j]).area() - rects_[i].area() - rects_[j].area();
        if (best < 0 || grow < best) {
          best = grow;
          bi = i;
          bj = j;
        }
      }
    rects_[bi] = join(rects_[bi], rects_[bj]);
    // bj is greater than bi, so erasing it leaves the joined rectangle in place.
    rects_.erase(rects_.begin() + static_cast<long>(bj));
  }
  std::vector<PixelRect> rects_;
};

}  // namespace

void FrameRecorder::begin() { frame_.clear(); }

// Needs at least one point, as the first seeds the extremes. The stride counts floats, not bytes.
PixelRect FrameRecorder::boundsOf(const float* xs, const float* ys, int n, size_t stride) const {
  float x0 = xs[0], x1 = xs[0], y0 = ys[0], y1 = ys[0];
  for (int i = 1; i < n; ++i) {
    const float x = xs[i * stride], y = ys[i * stride];
    x0 = std::min(x0, x);
    x1 = std::max(x1, x);
    y0 = std::min(y0, y);
    y1 = std::max(y1, y);
  }
  const PixelRect seen = visibleArea();
  // Written as a negated test because comparisons with NaN are false: a NaN first point stays in
  // the extremes and ends up here, before the casts to int.
  if (!(x1 >= seen.x0 && y1 >= seen.y0 && x0 <= seen.x1 && y0 <= seen.y1))
    return {};  // unseen (or not a number)
  // With a visible area from 0 to 800, x from 10.3 to 20.6 gives 10 - 2 = 8 and 21 + 2 = 23.
  return {std::max(seen.x0, static_cast<int>(std::floor(x0)) - kMargin),
          std::max(seen.y0, static_cast<int>(std::floor(y0)) - kMargin),
          std::min(seen.x1, static_cast<int>(std::ceil(x1)) + kMargin),
          std::min(seen.y1, static_cast<int>(std::ceil(y1)) + kMargin)};
}

PixelRect FrameRecorder::boundsOf(const Point corners[4]) const {
  float xs[4], ys[4];
  for (int i = 0; i < 4; ++i) {
    xs[i] = static_cast<float>(corners[i].x);
    ys[i] = static_cast<float>(corners[i].y);
  }
  return boundsOf(xs, ys, 4, 1);
}

void FrameRecorder::add(Call call) {
  if (call.bounds.empty()) return;  // paints nothing on the screen
  // The id outlives the pointer, which commit() drops, so frames are compared by id; 0 stands for
  // no texture.
  call.texId = call.tex ? call.tex->id() : 0;
  Hasher h;
  h.word(static_cast<uint64_t>(call.kind) << 8 | static_cast<uint64_t>(call.mode));
  h.word(call.texId);
  if (call.kind == Kind::Triangles) {
    // Hashes the contents and not firstVertex or firstIndex, so the same mesh still matches when
    // other calls have moved it within the arrays.
    for (int i = 0; i < call.vertexCount; ++i) {
      const Vertex& v = frame_.vertices[static_cast<size_t>(call.firstVertex + i)];
      for (float f : {v.x, v.y, v.r, v.g, v.b, v.a, v.u, v.v}) h.num(f);
    }
    for (int i = 0; i < call.indexCount; ++i)
      h.word(static_cast<uint64_t>(frame_.indices[static_cast<size_t>(call.firstIndex + i)]));
  } else {
    for (const Point& p : call.c) {
      h.num(p.x);
      h.num(p.y);
    }
    h.color(call.tint);
    h.color(call.bottom);
    for (double d : {call.alpha, call.u0, call.v0, call.u1, call.v1}) h.num(d);
  }
  call.hash = h.h;
  frame_.calls.push_back(call);
}

void FrameRecorder::drawTriangles(Texture* tex, const Vertex* v, int nv, const int* idx, int ni,
                                  BlendMode mode) {
  if (nv <= 0 || ni <= 0) return;
  Call c;
  c.kind = Kind::Triangles;
  c.mode = mode;
  c.tex = tex;
  // Offsets are kept instead of pointers, since the arrays may reallocate as later calls append to
  // them.
  c.firstVertex = static_cast<int>(frame_.vertices.size());
  c.vertexCount = nv;
  c.firstIndex = static_cast<int>(frame_.indices.size());
  c.indexCount = ni;
  c.bounds = boundsOf(&v[0].x, &v[0].y, nv, sizeof(Vertex) / sizeof(float));
  // The geometry must be in the frame before add(), which reads it back to compute the hash.
  frame_.vertices.insert(frame_.vertices.end(), v, v + nv);
  frame_.indices.insert(frame_.indices.end(), idx, idx + ni);
  add(c);
}

void FrameRecorder::drawQuad(Texture* tex, const Point corners[4], const Color& tint, double alpha, double u0,
                             double v0, double u1, double v1, BlendMode mode) {
  Call c;
  c.kind = Kind::Quad;
  c.mode = mode;
  c.tex = tex;
  std::copy(corners, corners + 4, c.c);
  c.tint = tint;
  c.alpha = alpha;
  c.u0 = u0;
  c.v0 = v0;
  c.u1 = u1;
  c.v1 = v1;
  c.bounds = boundsOf(corners);
  add(c);
}

void FrameRecorder::drawGradient(const Point corners[4], const Color& top, const Color& bottom,
                                 double alpha) {
  Call c;
  c.kind = Kind::Gradient;
  std::copy(corners, corners + 4, c.c);
  // The top colour shares the tint field; texture and blend mode keep their defaults.
  c.tint = top;
  c.bottom = bottom;
  c.alpha = alpha;
  c.bounds = boundsOf(corners);
  add(c);
}

// The hash rejects most differing calls cheaply. The full comparison is still needed, because a
// collision would otherwise pass a changed call off as unchanged and leave old pixels on the
// screen.
bool FrameRecorder::alike(const Call& a, const Frame& fa, const Call& b, const Frame& fb) {
  if (a.hash != b.hash || a.kind != b.kind || a.mode != b.mode || a.texId != b.texId ||
      !(a.bounds == b.bounds))
    return false;
  if (a.kind == Kind::Triangles) {
    // Equal counts are required before the walks below, which take their length from a alone.
    if (a.vertexCount != b.vertexCount || a.indexCount != b.indexCount) return false;
    const auto va = fa.vertices.begin() + a.firstVertex, vb = fb.vertices.begin() + b.firstVertex;
    for (int i = 0; i < a.vertexCount; ++i) {
      const Vertex &x = va[i], &y = vb[i];
      if (x.x != y.x || x.y != y.y || x.r != y.r || x.g != y.g || x.b != y.b || x.a != y.a || x.u != y.u ||
          x.v != y.v)
        return false;
    }
    return std::equal(fa.indices.begin() + a.firstIndex, fa.indices.begin() + a.firstIndex + a.indexCount,
                      fb.indices.begin() + b.firstIndex);
  }
  for (int i = 0; i < 4; ++i)
    if (a.c[i].x != b.c[i].x || a.c[i].y != b.c[i].y) return false;
  auto same = [](const Color& p, const Color& q) {
    return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a;
  };
  return same(a.tint, b.tint) && same(a.bottom, b.bottom) && a.alpha == b.alpha && a.u0 == b.u0 &&
         a.v0 == b.v0 && a.u1 == b.u1 && a.v1 == b.v1;
}

std::vector<PixelRect> FrameRecorder::damage() const {
  const int w = screenWidth(), h = screenHeight();
  const PixelRect screen{0, 0, w, h};
  // Recorded bounds are clipped to the visible area, so they are comparable only while it and the
  // screen size stay the same.
  if (!hasShown_ || w != shownW_ || h != shownH_ || !(visibleArea() == shownArea_)) return {screen};
  // Each call of the new frame is matched with the first alike call of the shown frame after
  // the last match, within a window; calls left unmatched on either side are what changed.
  byHash_.clear();
  // Indices go in ascending, which the binary search below relies on.
  for (size_t i = 0; i < shown_.calls.size(); ++i)
    byHash_[shown_.calls[i].hash].push_back(static_cast<int>(i));
  Region region;
  // Starting at -1 lets the first match be call 0.
  int last = -1;
  auto unmatchedShown = [&](int from, int to) {
    for (int i = from; i < to; ++i) region.add(shown_.calls[static_cast<size_t>(i)].bounds);
  };
  for (const Call& c : frame_.calls) {
    int match = -1;
    if (auto it = byHash_.find(c.hash); it != byHash_.end()) {
      const auto& at = it->second;
      // Searching only past the last match keeps the order. If A, B becomes B, A, then B matches
      // call 1, and A counts as both removed and added, so the new stacking is redrawn.
      for (auto k = std::upper_bound(at.begin(), at.end(), last); k != at.end() && *k - last <= kMatchWindow;
           ++k)
        if (alike(c, frame_, shown_.calls[static_cast<size_t>(*k)], shown_)) {
          match = *k;
          break;
        }
    }
    // last stays put, so an inserted call does not stop the ones after it from matching.
    if (match < 0) {
      region.add(c.bounds);
      continue;
    }
    // Shown calls that were jumped over are gone from the new frame, and what lay under them must
    // be redrawn. From A, B, C to A, C, D, the bounds of B are added here and those of D above.
    unmatchedShown(last + 1, match);
    last = match;
  }
  // Shown calls after the final match have gone too; if nothing matched, that is all of them.
  unmatchedShown(last + 1, static_cast<int>(shown_.calls.size()));
  long long area = 0;
  for (const PixelRect& r : region.rects()) area += r.area();
  if (area > kMostShare * visibleArea().area()) return {screen};
  return region.rects();
}

void FrameRecorder::replay(const PixelRect& area) const {
  // Recorded order is painting order, so later calls land on top. A call that reaches into the
  // area is drawn whole, which is why the clip matters.
  for (const Call& c : frame_.calls) {
    if (!c.bounds.intersects(area)) continue;
    switch (c.kind) {
      case Kind::Triangles:
        target_.drawTriangles(c.tex, &frame_.vertices[static_cast<size_t>(c.firstVertex)], c.vertexCount,
                              &frame_.indices[static_cast<size_t>(c.firstIndex)], c.indexCount, c.mode);
        break;
      case Kind::Quad: target_.drawQuad(c.tex, c.c, c.tint, c.alpha, c.u0, c.v0, c.u1, c.v1, c.mode); break;
      case Kind::Gradient: target_.drawGradient(c.c, c.tint, c.bottom, c.alpha); break;
    }
  }
}

void FrameRecorder::commit() {
  // Swapping avoids copying the frame and lets the old arrays' storage serve the next recording.
  std::swap(shown_, frame_);
  frame_.clear();
  for (Call& c : shown_.calls) c.tex = nullptr;  // only the id is used from now on
  hasShown_ = true;
  shownW_ = screenWidth();
  shownH_ = screenHeight();
  shownArea_ = visibleArea();
}

}  // namespace engine
