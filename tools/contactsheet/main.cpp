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
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "SheetDraw.hpp"

namespace fs = std::filesystem;

namespace {

// A cell includes its gap: of 176 x 174 pixels, the image gets 170 x 134 after kPad is taken off,
// and the label strip lies below it.
constexpr int kCellW = 176;
constexpr int kImageH = 140;
constexpr int kLabelH = 34;
constexpr int kCellH = kImageH + kLabelH;
constexpr int kPad = 6;
constexpr int kFontSize = 11;

bool isHighDensityCopy(const std::string& stem) {
  auto endsWith = [&](const char* tail) {
    const std::string t(tail);
    // The length is compared first, because the unsigned subtraction would wrap around for a stem
    // shorter than the tail.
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
    // Paths are kept relative to root for sorting and labels; main joins root on again to load the
    // file.
    found.push_back(fs::relative(p, root));
  }
  // Directory iteration has no fixed order, so sorting is what makes two runs over the same folder
  // give the same sheet.
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: %s DIR OUT.png [COLUMNS]\n", argv[0]);
    return 2;
  }
  const fs::path root = argv[1];
  const std::string outPath = argv[2];
  // Checked up front because the recursive iterator throws when it is given something that is not
  // a folder.
  if (!fs::is_directory(root)) {
    std::fprintf(stderr, "tumbix_contactsheet: %s is not a folder\n", root.string().c_str());
    return 1;
  }
  const std::vector<fs::path> images = collectImages(root);
  if (images.empty()) {
    std::fprintf(stderr, "tumbix_contactsheet: no PNG files under %s\n", root.string().c_str());
    return 1;
  }
  // atoi gives 0 for text that is not a number, which the next line raises to one column. More
  // columns than images would only leave blank space, so they are capped.
  int columns = argc == 4 ? std::atoi(argv[3]) : 8;
  if (columns < 1) columns = 1;
  columns = std::min<int>(columns, static_cast<int>(images.size()));
  // Rounds up so that a part-filled last row counts: 17 images in 8 columns give (17 + 7) / 8 = 3
  // rows.
  const int rows = (static_cast<int>(images.size()) + columns - 1) / columns;

  if (TTF_Init() != 0) {
    std::fprintf(stderr, "tumbix_contactsheet: %s\n", TTF_GetError());
    return 1;
  }
  IMG_Init(IMG_INIT_PNG);
  int failures = 0;
  int saved = -1;
  {
    // The font and the sheet live in this inner block so that they are released before TTF_Quit,
    // since a font must be closed while the library is still running.
    const sheets::Font font = sheets::openLabelFont(kFontSize);
    if (!font) {
      std::fprintf(stderr, "tumbix_contactsheet: no label font: %s\n", TTF_GetError());
      TTF_Quit();
      return 1;
    }
    // Each cell carries a gap on its right and bottom, so the one extra kPad supplies the margin
    // at the left and top.
    const int sheetW = columns * kCellW + kPad;
    const int sheetH = rows * kCellH + kPad;
    const sheets::Surface sheet = sheets::newSheet(sheetW, sheetH);
    if (!sheet) {
      std::fprintf(stderr, "tumbix_contactsheet: %s\n", SDL_GetError());
      return 1;
    }
    for (size_t i = 0; i < images.size(); ++i) {
      // Cells fill row by row: with 8 columns, image 10 lands in column 2 of row 1, at x = 6 + 352
      // and y = 6 + 174.
      const int cx = kPad + static_cast<int>(i % columns) * kCellW;
      const int cy = kPad + static_cast<int>(i / columns) * kCellH;
      const SDL_Rect area{cx, cy, kCellW - kPad, kImageH - kPad};
      const std::string rel = images[i].generic_string();
      // This text stays if loading fails, so an unreadable file still has its labelled cell and
      // the rest of the sheet is drawn.
      std::string sizeText = "unreadable";
      if (const sheets::Surface img = sheets::loadRgba((root / images[i]).string())) {
        sizeText = std::to_string(img->w) + " x " + std::to_string(img->h);
        sheets::drawFitted(sheet.get(), img.get(), area);
      } else {
        ++failures;
        std::fprintf(stderr, "tumbix_contactsheet: cannot read %s: %s\n", rel.c_str(), IMG_GetError());
      }
      sheets::drawLabel(sheet.get(), font.get(), rel, cx, cy + kImageH - 2, kCellW - kPad);
      sheets::drawLabel(sheet.get(), font.get(), sizeText, cx, cy + kImageH + 13, kCellW - kPad);
    }
    saved = IMG_SavePNG(sheet.get(), outPath.c_str());
    if (saved != 0)
      std::fprintf(stderr, "tumbix_contactsheet: cannot write %s: %s\n", outPath.c_str(), IMG_GetError());
    else
      std::printf("%zu images on %d x %d sheet %s\n", images.size(), sheetW, sheetH, outPath.c_str());
  }
  IMG_Quit();
  TTF_Quit();
  // One unreadable image is enough for a failing exit code, even though the sheet has been
  // written.
  return saved == 0 && failures == 0 ? 0 : 1;
}
