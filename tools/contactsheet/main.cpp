// tumbix_contactsheet DIR OUT.png [COLUMNS]
//
// Draws every PNG found under DIR (recursively; the "_2x" and "@2x" high-density copies are left
// out) on one sheet, in path order. Each image is scaled down to fit its cell (never up), drawn
// on a checkerboard so that white and transparent art stays visible, and labelled with its path
// relative to DIR and its size in pixels.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kCellW = 176;
constexpr int kImageH = 140;
constexpr int kLabelH = 34;
constexpr int kCellH = kImageH + kLabelH;
constexpr int kPad = 6;
constexpr int kFontSize = 11;

bool isHighDensityCopy(const std::string& stem) {
  auto endsWith = [&](const char* tail) {
    const std::string t(tail);
    return stem.size() >= t.size() && stem.compare(stem.size() - t.size(), t.size(), t) == 0;
  };
  return endsWith("_2x") || endsWith("@2x");
}

std::vector<fs::path> collectImages(const fs::path& root) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    const fs::path& p = entry.path();
    if (p.extension() != ".png") continue;
    if (isHighDensityCopy(p.stem().string())) continue;
    found.push_back(fs::relative(p, root));
  }
  std::sort(found.begin(), found.end());
  return found;
}

// Area-averaging downscale of an RGBA32 surface into a w x h one (premultiplied while summing, so
// transparent pixels do not darken the edges).
SDL_Surface* scaleDown(SDL_Surface* src, int w, int h) {
  SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!dst) return nullptr;
  const auto* sp = static_cast<const uint8_t*>(src->pixels);
  auto* dp = static_cast<uint8_t*>(dst->pixels);
  const double fx = static_cast<double>(src->w) / w;
  const double fy = static_cast<double>(src->h) / h;
  for (int y = 0; y < h; ++y) {
    const int y0 = static_cast<int>(y * fy);
    const int y1 = std::max(y0 + 1, std::min(src->h, static_cast<int>((y + 1) * fy)));
    for (int x = 0; x < w; ++x) {
      const int x0 = static_cast<int>(x * fx);
      const int x1 = std::max(x0 + 1, std::min(src->w, static_cast<int>((x + 1) * fx)));
      double r = 0, g = 0, b = 0, a = 0;
      int n = 0;
      for (int sy = y0; sy < y1; ++sy) {
        const uint8_t* row = sp + sy * src->pitch;
        for (int sx = x0; sx < x1; ++sx) {
          const uint8_t* px = row + sx * 4;
          const double al = px[3] / 255.0;
          r += px[0] * al;
          g += px[1] * al;
          b += px[2] * al;
          a += px[3];
          ++n;
        }
      }
      uint8_t* out = dp + y * dst->pitch + x * 4;
      const double alpha = a / n;
      const double k = alpha > 0 ? 255.0 / alpha / n : 0;
      out[0] = static_cast<uint8_t>(std::min(255.0, r * k));
      out[1] = static_cast<uint8_t>(std::min(255.0, g * k));
      out[2] = static_cast<uint8_t>(std::min(255.0, b * k));
      out[3] = static_cast<uint8_t>(alpha);
    }
  }
  return dst;
}

void fillChecker(SDL_Surface* sheet, const SDL_Rect& area) {
  const int sq = 8;
  for (int y = area.y; y < area.y + area.h; y += sq) {
    for (int x = area.x; x < area.x + area.w; x += sq) {
      SDL_Rect r{x, y, std::min(sq, area.x + area.w - x), std::min(sq, area.y + area.h - y)};
      const bool dark = ((x - area.x) / sq + (y - area.y) / sq) % 2 == 0;
      SDL_FillRect(
          sheet, &r,
          dark ? SDL_MapRGB(sheet->format, 150, 150, 156) : SDL_MapRGB(sheet->format, 180, 180, 186));
    }
  }
}

// Draws text left-aligned at (x, y), cut from the left with "..." until it fits maxW.
void drawLabel(SDL_Surface* sheet, TTF_Font* font, std::string text, int x, int y, int maxW) {
  int w = 0, h = 0;
  bool cut = false;
  while (!text.empty() && TTF_SizeUTF8(font, ((cut ? "..." : "") + text).c_str(), &w, &h) == 0 && w > maxW) {
    text.erase(0, 1);
    cut = true;
  }
  const std::string shown = (cut ? "..." : "") + text;
  SDL_Surface* s = TTF_RenderUTF8_Blended(font, shown.c_str(), SDL_Color{20, 20, 24, 255});
  if (!s) return;
  SDL_Rect dst{x, y, s->w, s->h};
  SDL_BlitSurface(s, nullptr, sheet, &dst);
  SDL_FreeSurface(s);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: %s DIR OUT.png [COLUMNS]\n", argv[0]);
    return 2;
  }
  const fs::path root = argv[1];
  const std::string outPath = argv[2];
  if (!fs::is_directory(root)) {
    std::fprintf(stderr, "tumbix_contactsheet: %s is not a folder\n", root.string().c_str());
    return 1;
  }
  const std::vector<fs::path> images = collectImages(root);
  if (images.empty()) {
    std::fprintf(stderr, "tumbix_contactsheet: no PNG files under %s\n", root.string().c_str());
    return 1;
  }
  int columns = argc == 4 ? std::atoi(argv[3]) : 8;
  if (columns < 1) columns = 1;
  columns = std::min<int>(columns, static_cast<int>(images.size()));
  const int rows = (static_cast<int>(images.size()) + columns - 1) / columns;

  if (TTF_Init() != 0) {
    std::fprintf(stderr, "tumbix_contactsheet: %s\n", TTF_GetError());
    return 1;
  }
  TTF_Font* font = TTF_OpenFont(TUMBIX_CONTACTSHEET_FONT, kFontSize);
  if (!font) {
    std::fprintf(stderr, "tumbix_contactsheet: cannot open %s: %s\n", TUMBIX_CONTACTSHEET_FONT,
                 TTF_GetError());
    TTF_Quit();
    return 1;
  }
  IMG_Init(IMG_INIT_PNG);

  const int sheetW = columns * kCellW + kPad;
  const int sheetH = rows * kCellH + kPad;
  SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, sheetW, sheetH, 32, SDL_PIXELFORMAT_RGBA32);
  if (!sheet) {
    std::fprintf(stderr, "tumbix_contactsheet: %s\n", SDL_GetError());
    return 1;
  }
  SDL_FillRect(sheet, nullptr, SDL_MapRGB(sheet->format, 236, 236, 240));

  int failures = 0;
  for (size_t i = 0; i < images.size(); ++i) {
    const int cx = kPad + static_cast<int>(i % columns) * kCellW;
    const int cy = kPad + static_cast<int>(i / columns) * kCellH;
    const SDL_Rect area{cx, cy, kCellW - kPad, kImageH - kPad};
    fillChecker(sheet, area);

    const std::string rel = images[i].generic_string();
    SDL_Surface* loaded = IMG_Load((root / images[i]).string().c_str());
    std::string sizeText = "unreadable";
    if (loaded) {
      sizeText = std::to_string(loaded->w) + " x " + std::to_string(loaded->h);
      SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
      if (rgba) {
        const double k =
            std::min({1.0, static_cast<double>(area.w) / rgba->w, static_cast<double>(area.h) / rgba->h});
        const int w = std::max(1, static_cast<int>(rgba->w * k));
        const int h = std::max(1, static_cast<int>(rgba->h * k));
        SDL_Surface* fitted = (w == rgba->w && h == rgba->h) ? rgba : scaleDown(rgba, w, h);
        if (fitted) {
          SDL_SetSurfaceBlendMode(fitted, SDL_BLENDMODE_BLEND);
          SDL_Rect dst{area.x + (area.w - w) / 2, area.y + (area.h - h) / 2, w, h};
          SDL_BlitSurface(fitted, nullptr, sheet, &dst);
          if (fitted != rgba) SDL_FreeSurface(fitted);
        }
        SDL_FreeSurface(rgba);
      }
      SDL_FreeSurface(loaded);
    } else {
      ++failures;
      std::fprintf(stderr, "tumbix_contactsheet: cannot read %s: %s\n", rel.c_str(), IMG_GetError());
    }
    drawLabel(sheet, font, rel, cx, cy + kImageH - 2, kCellW - kPad);
    drawLabel(sheet, font, sizeText, cx, cy + kImageH + 13, kCellW - kPad);
  }

  const int saved = IMG_SavePNG(sheet, outPath.c_str());
  if (saved != 0)
    std::fprintf(stderr, "tumbix_contactsheet: cannot write %s: %s\n", outPath.c_str(), IMG_GetError());
  else
    std::printf("%zu images on %d x %d sheet %s\n", images.size(), sheetW, sheetH, outPath.c_str());

  SDL_FreeSurface(sheet);
  TTF_CloseFont(font);
  IMG_Quit();
  TTF_Quit();
  return saved == 0 && failures == 0 ? 0 : 1;
}
