#include "engine/display/Raster.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace engine {

namespace {

// Four pixels, a byte for each channel (blue, green, red, alpha, blue, ...); and two pixels
// with 16 bits for each channel, for arithmetic. The compilers turn these into the processor's
// vector instructions where it has them.
using Quad = uint8_t __attribute__((vector_size(16)));
using Lanes = uint16_t __attribute__((vector_size(16)));
using Words = uint32_t __attribute__((vector_size(16)));
using TwoWords = uint32_t __attribute__((vector_size(8)));

constexpr Lanes kColour = {0xffff, 0xffff, 0xffff, 0, 0xffff, 0xffff, 0xffff, 0};
constexpr Lanes kAlphaLanes = {0, 0, 0, 0xffff, 0, 0, 0, 0xffff};
constexpr Lanes kFullAlpha = {0, 0, 0, 255, 0, 0, 0, 255};

inline Lanes splat(int v) { return Lanes{} + static_cast<uint16_t>(v); }
inline Quad load(const uint32_t* p) {
  Quad q;
  std::memcpy(&q, p, sizeof q);
  return q;
}
inline void store(uint32_t* p, Quad q) { std::memcpy(p, &q, sizeof q); }
inline Quad quadOf(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  return reinterpret_cast<Quad>(Words{a, b, c, d});
}
// Two neighbouring pixels.
inline TwoWords twoAt(const uint32_t* p) {
  TwoWords w;
  std::memcpy(&w, p, sizeof w);
  return w;
}
// The first two pixels of a quad, and the last two.
inline Lanes low(Quad q) {
  return reinterpret_cast<Lanes>(
      __builtin_shufflevector(q, Quad{}, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23));
}
inline Lanes high(Quad q) {
  return reinterpret_cast<Lanes>(
      __builtin_shufflevector(q, Quad{}, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31));
}
// Two pairs of pixels back into a quad (every lane holds at most 255).
inline Quad narrow(Lanes a, Lanes b) {
  return __builtin_shufflevector(reinterpret_cast<Quad>(a), reinterpret_cast<Quad>(b), 0, 2, 4, 6, 8, 10, 12,
                                 14, 16, 18, 20, 22, 24, 26, 28, 30);
}
// x / 255 rounded, for x up to 255 * 255.
inline Lanes div255(Lanes x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}
// p + (q - p) * w / 256 rounded, for weights w from 0 to 255 (`keep` is 256 - w).
inline Lanes lerp(Lanes p, Lanes q, Lanes keep, Lanes w) { return (p * keep + q * w + 128) >> 8; }
inline Lanes lerp(Lanes p, Lanes q, Lanes w) { return lerp(p, q, 256 - w, w); }

// A paint ready for the inner loops.
struct Pen {
  Lanes tint = splat(255), fade = splat(255);
};

// Two pixels of colour c painted over two of the screen, d.
template <Compose C, bool Tinted, bool Faded>
inline Lanes paintLanes(Lanes c, Lanes d, const Pen& pen) {
  if constexpr (Tinted) c = div255(c * pen.tint);
  Lanes a = __builtin_shufflevector(c, c, 3, 3, 3, 3, 7, 7, 7, 7);
  if constexpr (Faded) a = div255(a * pen.fade);
  if constexpr (C == Compose::Replace) {
    return (c & kColour) | (a & kAlphaLanes);
  } else if constexpr (C == Compose::Over) {
    // The colour by its opacity over what is there; the opacity as what is there lets it through.
    return div255((c | kFullAlpha) * a + d * (255 - a));
  } else {
    const Lanes sum = d + div255((c & kColour) * a);
    return sum > 255 ? splat(255) : sum;
  }
}

// Four pixels, two to each half.
struct Four {
  Lanes low, high;
};
inline Four fourOf(Quad q) { return {low(q), high(q)}; }

// Paints n pixels of colours (`colour(k)` gives pixels k to k + 3) over the screen row d; a last
// four of fewer pixels go through four of their own.
template <Compose C, bool Tinted, bool Faded, class Colours>
inline void paintPixels(uint32_t* d, int n, const Pen pen, const Colours& colour) {
  const auto paint = [&](const Four& c, Quad under) {
    if constexpr (C == Compose::Replace && !Tinted && !Faded) return narrow(c.low, c.high);
    return narrow(paintLanes<C, Tinted, Faded>(c.low, low(under), pen),
                  paintLanes<C, Tinted, Faded>(c.high, high(under), pen));
  };
  int k = 0;
  for (; k + 3 < n; k += 4) store(d + k, paint(colour(k), load(d + k)));
  if (k < n) {
    uint32_t under[4] = {}, out[4];
    std::memcpy(under, d + k, sizeof(uint32_t) * size_t(n - k));
    store(out, paint(colour(k), load(under)));
    std::memcpy(d + k, out, sizeof(uint32_t) * size_t(n - k));
  }
}

// The way of painting of one kind (`Kind<C, Tinted, Faded>::run`) that suits a paint; `opaque`
// when the pixels painted are known to be opaque.
template <template <Compose, bool, bool> class Kind>
auto painterFor(const Paint& p, bool opaque = false) {
  const bool tinted = p.r != 255 || p.g != 255 || p.b != 255, faded = p.a != 255;
  auto pick = [tinted]<Compose C, bool Faded>() {
    return tinted ? &Kind<C, true, Faded>::run : &Kind<C, false, Faded>::run;
  };
  switch (p.compose) {
    case Compose::Replace:
      return faded ? pick.template operator()<Compose::Replace, true>()
                   : pick.template operator()<Compose::Replace, false>();
    case Compose::Over:
      // Opaque pixels at full opacity cover what is under them.
      if (opaque && !faded) return pick.template operator()<Compose::Replace, false>();
      return faded ? pick.template operator()<Compose::Over, true>()
                   : pick.template operator()<Compose::Over, false>();
    case Compose::Add: break;
  }
  return faded ? pick.template operator()<Compose::Add, true>()
               : pick.template operator()<Compose::Add, false>();
}

Pen penOf(const Paint& p) {
  Pen pen;
  pen.tint = Lanes{p.b, p.g, p.r, 255, p.b, p.g, p.r, 255};
  pen.fade = splat(p.a);
  return pen;
}

PixelRect intersect(const PixelRect& a, const PixelRect& b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// Where the screen pixels of a stretched axis fall in the image: pixel centres spread evenly
// over the image part, in steps of image pixels with 16 bits of fraction; from the far end when
// the axis is mirrored.
struct Axis {
  int64_t start = 0, step = 0;
  int last = 0;
  bool mirrored = false;
  Axis(int imagePx, int screenPx, bool mirror)
      : step((int64_t(imagePx) << 16) / screenPx), last(screenPx - 1), mirrored(mirror) {
    start = ((step + 1) >> 1) - 32768;
  }
  // The image pixel (of n) that screen pixel i takes, and the weight of the one after it
  // (0 to 255); the edge pixels go on past the outer centres.
  void at(int64_t i, int n, int& index, int& weight) const {
    const int64_t fp = start + step * (mirrored ? last - i : i);
    index = static_cast<int>(std::max<int64_t>(fp, 0) >> 16);
    weight = fp < 0 ? 0 : static_cast<int>(fp >> 8) & 255;
    if (index >= n - 1) {
      index = n - 1;
      weight = 0;
    }
  }
};

// Scratch rows, kept from one drawing to the next. Each holds a few pixels more than it is
// used for, so that the last quad of a row may read past its end.
constexpr int kPad = 4;
struct Scratch {
  std::vector<uint32_t> blended;  // two image rows blended, over the columns a screen row needs
  std::vector<int> index;         // for each screen column, its image column in `blended`
  struct Weights {
    Lanes keep, take;
  };
  std::vector<Weights> weights;  // the weights of the image column after it, for each two
  std::vector<AlphaMap::Kind> kinds;
};
Scratch& scratch() {
  static thread_local Scratch s;
  return s;
}

// out[j] = a[j] blended with b[j] by w (0 to 255), for n pixels (out holds kPad more).
void blendRows(const uint32_t* a, const uint32_t* b, int w, uint32_t* out, int n) {
  if (w == 0) {
    std::memcpy(out, a, sizeof(uint32_t) * static_cast<size_t>(n));
    return;
  }
  const Lanes wv = splat(w);
  int j = 0;
  for (; j + 3 < n; j += 4) {
    const Quad p = load(a + j), q = load(b + j);
    store(out + j, narrow(lerp(low(p), low(q), wv), lerp(high(p), high(q), wv)));
  }
  for (; j < n; ++j) {
    const Lanes l = lerp(low(quadOf(a[j], 0, 0, 0)), low(quadOf(b[j], 0, 0, 0)), wv);
    out[j] = reinterpret_cast<Words>(narrow(l, l))[0];
  }
}

// Paints the screen columns [k0, k1) of a stretched row (k0 a multiple of 4) from the blended
// image row.
template <Compose C, bool Tinted, bool Faded>
struct ScaledRun {
  static void run(const Scratch& s, int k0, int k1, uint32_t* out, const Pen& pen) {
    const uint32_t* row = s.blended.data();
    const int* index = s.index.data();
    const Scratch::Weights* weights = s.weights.data();
    paintPixels<C, Tinted, Faded>(out + k0, k1 - k0, pen, [&](int k) {
      const int* i = index + k0 + k;
      const Scratch::Weights* w = weights + (k0 + k) / 2;
      // Each column's pixel and the next, then all four of each.
      const Words a = __builtin_shufflevector(twoAt(row + i[0]), twoAt(row + i[1]), 0, 1, 2, 3);
      const Words b = __builtin_shufflevector(twoAt(row + i[2]), twoAt(row + i[3]), 0, 1, 2, 3);
      const Quad p = reinterpret_cast<Quad>(__builtin_shufflevector(a, b, 0, 2, 4, 6));
      const Quad q = reinterpret_cast<Quad>(__builtin_shufflevector(a, b, 1, 3, 5, 7));
      return Four{lerp(low(p), low(q), w[0].keep, w[0].take), lerp(high(p), high(q), w[1].keep, w[1].take)};
    });
  }
};

// Paints one colour over n pixels of a screen row.
template <Compose C, bool Tinted, bool Faded>
struct FillRow {
  static void run(uint32_t* d, Quad colour, int n, const Pen& pen) {
    const Four four = fourOf(colour);
    paintPixels<C, Tinted, Faded>(d, n, pen, [&](int) { return four; });
  }
};

// A screen row across a turned (or otherwise mapped) image: the image point of its first pixel
// and the step from pixel to pixel, in image pixels with 32 bits of fraction, kept where the
// four image pixels around each point lie in the part.
struct MappedRow {
  const uint32_t* base;  // the part's top left pixel
  ptrdiff_t pitch, nextY;
  int64_t u, v, du, dv, uMost, vMost;
  bool wide;  // the part is more than a pixel wide
};

// Two screen pixels of a mapped row, at the image points (ua, va) and (ub, vb), each blended
// from the four image pixels around it: down, then across.
inline Lanes mappedTwo(const MappedRow& m, int64_t ua, int64_t va, int64_t ub, int64_t vb) {
  ua = std::clamp<int64_t>(ua, 0, m.uMost);
  va = std::clamp<int64_t>(va, 0, m.vMost);
  ub = std::clamp<int64_t>(ub, 0, m.uMost);
  vb = std::clamp<int64_t>(vb, 0, m.vMost);
  const uint32_t* pa = m.base + (va >> 32) * m.pitch + (ua >> 32);
  const uint32_t* pb = m.base + (vb >> 32) * m.pitch + (ub >> 32);
  // The pixel at each point and the one after it, in its row and in the row below.
  Words top, bottom;
  if (m.wide) {
    top = __builtin_shufflevector(twoAt(pa), twoAt(pb), 0, 1, 2, 3);
    bottom = __builtin_shufflevector(twoAt(pa + m.nextY), twoAt(pb + m.nextY), 0, 1, 2, 3);
  } else {
    top = Words{pa[0], pa[0], pb[0], pb[0]};
    bottom = Words{pa[m.nextY], pa[m.nextY], pb[m.nextY], pb[m.nextY]};
  }
  const auto weight = [](int64_t fp) { return static_cast<uint16_t>((fp >> 24) & 255); };
  const Lanes downA =
      lerp(low(reinterpret_cast<Quad>(top)), low(reinterpret_cast<Quad>(bottom)), splat(weight(va)));
  const Lanes downB =
      lerp(high(reinterpret_cast<Quad>(top)), high(reinterpret_cast<Quad>(bottom)), splat(weight(vb)));
  const uint16_t wa = weight(ua), wb = weight(ub);
  return lerp(__builtin_shufflevector(downA, downB, 0, 1, 2, 3, 8, 9, 10, 11),
              __builtin_shufflevector(downA, downB, 4, 5, 6, 7, 12, 13, 14, 15),
              Lanes{wa, wa, wa, wa, wb, wb, wb, wb});
}

// Paints n pixels of a mapped row over the screen row d, sampled four at a time (points past
// the row's end are kept inside the part and not painted).
template <Compose C, bool Tinted, bool Faded>
struct MappedRun {
  static void run(const MappedRow& m, uint32_t* d, int n, const Pen& pen) {
    int64_t u = m.u, v = m.v;
    paintPixels<C, Tinted, Faded>(d, n, pen, [&](int) {
      const Lanes first = mappedTwo(m, u, v, u + m.du, v + m.dv);
      const Lanes second = mappedTwo(m, u + 2 * m.du, v + 2 * m.dv, u + 3 * m.du, v + 3 * m.dv);
      u += 4 * m.du;
      v += 4 * m.dv;
      return Four{first, second};
    });
  }
};

}  // namespace

AlphaMap::AlphaMap(const PixelView& s) {
  w_ = s.w;
  h_ = s.h;
  cw_ = (w_ + kCell - 1) / kCell;
  ch_ = (h_ + kCell - 1) / kCell;
  std::vector<uint8_t> anyShown(size_t(cw_) * ch_, 0), anyHidden(size_t(cw_) * ch_, 0);
  for (int y = 0; y < h_; ++y) {
    const uint32_t* row = s.row(y);
    uint8_t* shown = &anyShown[size_t(y / kCell) * cw_];
    uint8_t* hidden = &anyHidden[size_t(y / kCell) * cw_];
    for (int x = 0; x < w_; ++x) {
      const uint32_t a = row[x] >> 24;
      shown[x / kCell] |= a != 0;
      hidden[x / kCell] |= a != 255;
    }
  }
  clear_.assign(size_t(cw_ + 1) * (ch_ + 1), 0);
  solid_.assign(size_t(cw_ + 1) * (ch_ + 1), 0);
  for (int j = 0; j < ch_; ++j)
    for (int i = 0; i < cw_; ++i) {
      const size_t c = size_t(j) * cw_ + i;
      at(clear_, i + 1, j + 1) =
          (anyShown[c] == 0) + at(clear_, i, j + 1) + at(clear_, i + 1, j) - at(clear_, i, j);
      at(solid_, i + 1, j + 1) =
          (anyHidden[c] == 0) + at(solid_, i, j + 1) + at(solid_, i + 1, j) - at(solid_, i, j);
    }
}

AlphaMap::Kind AlphaMap::kindOf(int x0, int y0, int x1, int y1) const {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, w_);
  y1 = std::min(y1, h_);
  if (x1 <= x0 || y1 <= y0) return Clear;
  const int i0 = x0 / kCell, j0 = y0 / kCell, i1 = (x1 - 1) / kCell + 1, j1 = (y1 - 1) / kCell + 1;
  const int n = (i1 - i0) * (j1 - j0);
  if (sum(clear_, i0, j0, i1, j1) == n) return Clear;
  if (sum(solid_, i0, j0, i1, j1) == n) return Solid;
  return Mixed;
}

void drawScaled(const PixelView& image, const PixelRect& part, const PixelRect& to, const PixelView& screen,
                const PixelRect& clip, const Paint& paint, const AlphaMap* map, bool mirrorX, bool mirrorY) {
  if (image.empty() || screen.empty() || to.empty()) return;
  if (paint.a == 0 && paint.compose != Compose::Replace) return;
  const PixelRect from = intersect(part, {0, 0, image.w, image.h});
  const PixelRect shown = intersect(intersect(to, clip), {0, 0, screen.w, screen.h});
  if (from.empty() || shown.empty()) return;
  const int sw = from.width(), sh = from.height(), n = shown.width();
  const Axis across(sw, to.width(), mirrorX), down(sh, to.height(), mirrorY);

  // The image column and weight of every shown screen column, and of a few more that repeat
  // the last one; then the image columns they need, and one more so that each has a next.
  Scratch& s = scratch();
  s.index.assign(size_t(n) + kPad, 0);
  s.weights.assign((size_t(n) + kPad + 1) / 2, {splat(256), splat(0)});
  int index = 0, weight = 0;
  uint16_t pair[2] = {0, 0};
  for (int k = 0; k < n + kPad; ++k) {
    if (k < n) across.at(shown.x0 + k - to.x0, sw, index, weight);
    s.index[size_t(k)] = index;
    pair[k & 1] = static_cast<uint16_t>(weight);
    if (k & 1) {
      const Lanes take{pair[0], pair[0], pair[0], pair[0], pair[1], pair[1], pair[1], pair[1]};
      s.weights[size_t(k) / 2] = {256 - take, take};
    }
  }
  const auto [first, last] = std::minmax(s.index[0], s.index[size_t(n) - 1]);
  const int c0 = first, c1 = std::min(last + 1, sw - 1), span = c1 - c0 + 1;
  for (int& i : s.index) i -= c0;
  s.blended.resize(size_t(span) + kPad);

  const Pen pen = penOf(paint);
  const auto run = painterFor<ScaledRun>(paint), solidRun = painterFor<ScaledRun>(paint, true);
  // The shown columns go in runs, each painted as the image is there (clear, opaque or mixed),
  // told again for every band of rows.
  constexpr int kRun = 64, kBand = 16;
  const int runs = (n + kRun - 1) / kRun;
  s.kinds.assign(size_t(runs), AlphaMap::Mixed);
  for (int y0 = shown.y0; y0 < shown.y1; y0 += kBand) {
    const int y1 = std::min(y0 + kBand, shown.y1);
    bool anyShown = true;
    if (map) {
      int rTop = 0, rBottom = 0, w = 0;
      down.at(y0 - to.y0, sh, rTop, w);
      down.at(y1 - 1 - to.y0, sh, rBottom, w);
      if (rBottom < rTop) std::swap(rTop, rBottom);
      anyShown = false;
      for (int j = 0; j < runs; ++j) {
        const int k0 = j * kRun, k1 = std::min(n, k0 + kRun);
        const auto [left, right] = std::minmax(s.index[size_t(k0)], s.index[size_t(k1) - 1]);
        s.kinds[size_t(j)] =
            map->kindOf(from.x0 + c0 + left, from.y0 + rTop, from.x0 + c0 + right + 2, from.y0 + rBottom + 2);
        anyShown = anyShown || s.kinds[size_t(j)] != AlphaMap::Clear;
      }
    }
    // Replacing what is there, clear parts are written clear too.
    const bool replace = paint.compose == Compose::Replace;
    if (!anyShown) {
      if (replace)
        for (int y = y0; y < y1; ++y) std::memset(screen.row(y) + shown.x0, 0, sizeof(uint32_t) * size_t(n));
      continue;
    }
    for (int y = y0; y < y1; ++y) {
      int r = 0, w = 0;
      down.at(y - to.y0, sh, r, w);
      const int r1 = std::min(r + 1, sh - 1);
      blendRows(image.row(from.y0 + r) + from.x0 + c0, image.row(from.y0 + r1) + from.x0 + c0, w,
                s.blended.data(), span);
      s.blended[size_t(span)] = s.blended[size_t(span) - 1];
      uint32_t* out = screen.row(y) + shown.x0;
      for (int j = 0; j < runs; ++j) {
        const AlphaMap::Kind kind = s.kinds[size_t(j)];
        const int k0 = j * kRun, k1 = std::min(n, k0 + kRun);
        if (kind != AlphaMap::Clear)
          (kind == AlphaMap::Solid ? solidRun : run)(s, k0, k1, out, pen);
        else if (replace)
          std::memset(out + k0, 0, sizeof(uint32_t) * size_t(k1 - k0));
      }
    }
  }
}

void drawMapped(const PixelView& image, const PixelRect& part, Point p0, Point p1, Point p3,
                const PixelView& screen, const PixelRect& clip, const Paint& paint, const AlphaMap* map) {
  if (image.empty() || screen.empty()) return;
  if (paint.a == 0 && paint.compose != Compose::Replace) return;
  const PixelRect from = intersect(part, {0, 0, image.w, image.h});
  if (from.empty()) return;
  const int sw = from.width(), sh = from.height();
  // Screen = p0 + u ex + v ey, for (u, v) in image pixels of the part; and back.
  const double exx = (p1.x - p0.x) / sw, exy = (p1.y - p0.y) / sw;
  const double eyx = (p3.x - p0.x) / sh, eyy = (p3.y - p0.y) / sh;
  const double det = exx * eyy - exy * eyx;
  if (!(std::abs(det) > 1e-12)) return;
  const double uX = eyy / det, uY = -eyx / det, vX = -exy / det, vY = exx / det;
  // The screen rows and columns the parallelogram can touch.
  const double xs[4] = {p0.x, p1.x, p3.x, p1.x + p3.x - p0.x}, ys[4] = {p0.y, p1.y, p3.y, p1.y + p3.y - p0.y};
  const auto [bx0, bx1] = std::minmax_element(xs, xs + 4);
  const auto [by0, by1] = std::minmax_element(ys, ys + 4);
  const auto whole = [](double v) { return static_cast<int>(std::clamp(std::floor(v), -1e8, 1e8)); };
  const PixelRect box{whole(*bx0), whole(*by0), whole(*bx1) + 1, whole(*by1) + 1};
  const PixelRect shown = intersect(intersect(box, clip), {0, 0, screen.w, screen.h});
  if (shown.empty()) return;

  const Pen pen = penOf(paint);
  const auto paintRow = painterFor<MappedRun>(paint), solidRow = painterFor<MappedRun>(paint, true);
  // Image positions with 32 bits of fraction, kept where the four pixels around them lie in
  // the part (an image part one pixel wide or high has its one pixel as the next).
  constexpr double kOne = 4294967296.0;
  const int64_t uMost = sw > 1 ? (int64_t(sw - 1) << 32) - 1 : 0,
                vMost = sh > 1 ? (int64_t(sh - 1) << 32) - 1 : 0;
  const ptrdiff_t pitch = image.pitch, nextY = sh > 1 ? pitch : 0;
  const uint32_t* base = image.row(from.y0) + from.x0;
  const int64_t du = std::llround(uX * kOne), dv = std::llround(vX * kOne);
  for (int y = shown.y0; y < shown.y1; ++y) {
    // The pixel centres of this row whose point falls inside the part, where u = uX x + uRow
    // and v = vX x + vRow.
    const double cy = y + 0.5 - p0.y;
    const double uRow = uY * cy - uX * p0.x, vRow = vY * cy - vX * p0.x;
    double lo = shown.x0 + 0.5, hi = shown.x1 - 0.5;
    const auto keepWithin = [&](double a, double b, double most) {  // a x + b in [0, most)
      if (std::abs(a) < 1e-12) {
        if (b < 0 || b >= most) hi = lo - 1;
        return;
      }
      const double e0 = -b / a, e1 = (most - b) / a;
      lo = std::max(lo, std::min(e0, e1));
      hi = std::min(hi, std::max(e0, e1) - 1e-9);
    };
    keepWithin(uX, uRow, sw);
    keepWithin(vX, vRow, sh);
    if (hi < lo) continue;
    const int x0 = std::max(shown.x0, static_cast<int>(std::ceil(lo - 0.5)));
    const int x1 = std::min(shown.x1, static_cast<int>(std::floor(hi - 0.5)) + 1);
    if (x1 <= x0) continue;
    // Image pixel centres lie half a pixel in.
    const int64_t u = std::llround((uX * (x0 + 0.5) + uRow - 0.5) * kOne);
    const int64_t v = std::llround((vX * (x0 + 0.5) + vRow - 0.5) * kOne);
    const MappedRow row{base, pitch, nextY, u, v, du, dv, uMost, vMost, sw > 1};
    if (!map) {
      paintRow(row, screen.row(y) + x0, x1 - x0, pen);
      continue;
    }
    // In runs, each painted as the image is where it passes (clear, opaque or mixed): the
    // image pixels a run reads lie in the box of its first and last points and the pixels
    // after them.
    constexpr int kRun = 32;
    for (int k0 = 0; k0 < x1 - x0; k0 += kRun) {
      const int k1 = std::min(x1 - x0, k0 + kRun);
      const auto pixel = [](int64_t fp, int64_t most) {
        return static_cast<int>(std::clamp<int64_t>(fp, 0, most) >> 32);
      };
      const int ua = pixel(u + k0 * du, uMost), ub = pixel(u + (k1 - 1) * du, uMost);
      const int va = pixel(v + k0 * dv, vMost), vb = pixel(v + (k1 - 1) * dv, vMost);
      const AlphaMap::Kind kind = map->kindOf(from.x0 + std::min(ua, ub), from.y0 + std::min(va, vb),
                                              from.x0 + std::max(ua, ub) + 2, from.y0 + std::max(va, vb) + 2);
      if (kind == AlphaMap::Clear) {
        // Replacing what is there, clear parts are written clear.
        if (paint.compose == Compose::Replace)
          std::memset(screen.row(y) + x0 + k0, 0, sizeof(uint32_t) * size_t(k1 - k0));
        continue;
      }
      MappedRow at = row;
      at.u += k0 * du;
      at.v += k0 * dv;
      (kind == AlphaMap::Solid ? solidRow : paintRow)(at, screen.row(y) + x0 + k0, k1 - k0, pen);
    }
  }
}

void halve(const PixelView& image, const PixelView& half) {
  for (int y = 0; y < half.h; ++y) {
    const uint32_t* a = image.row(2 * y);
    const uint32_t* b = image.row(2 * y + 1);
    uint32_t* out = half.row(y);
    for (int x = 0; x < half.w; ++x) {
      // Both rows' pairs summed lane by lane, then each channel's four halved twice, rounded.
      const Lanes top = low(quadOf(a[2 * x], a[2 * x + 1], 0, 0)),
                  bottom = low(quadOf(b[2 * x], b[2 * x + 1], 0, 0));
      const Lanes sum = top + bottom;
      const Lanes four = (sum + __builtin_shufflevector(sum, sum, 4, 5, 6, 7, 0, 1, 2, 3) + 2) >> 2;
      out[x] = reinterpret_cast<Words>(narrow(four, four))[0];
    }
  }
}

void fillRect(const PixelRect& to, const PixelView& screen, const PixelRect& clip, const Paint& paint) {
  if (screen.empty() || (paint.a == 0 && paint.compose != Compose::Replace)) return;
  const PixelRect shown = intersect(intersect(to, clip), {0, 0, screen.w, screen.h});
  if (shown.empty()) return;
  // The colour as an opaque pixel, painted at the paint's opacity.
  const uint32_t px = 0xff000000u | uint32_t(paint.r) << 16 | uint32_t(paint.g) << 8 | paint.b;
  const Paint opacity{255, 255, 255, paint.a, paint.compose};
  const Pen pen = penOf(opacity);
  const auto fill = painterFor<FillRow>(opacity);
  for (int y = shown.y0; y < shown.y1; ++y)
    fill(screen.row(y) + shown.x0, quadOf(px, px, px, px), shown.width(), pen);
}

}  // namespace engine
