#pragma once
// Drawing on review sheets: images scaled down into cells on a checkerboard, and labels under
// them. Shared by the contact sheets of the art and the review sheets of the levels.

#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>
#include <string>

namespace sheets {

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

struct FontClose {
  void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
using Font = std::unique_ptr<TTF_Font, FontClose>;

// A blank sheet of w x h in the sheets' light grey.
Surface newSheet(int w, int h);
// An image file as RGBA32, or nothing (IMG_GetError says why).
Surface loadRgba(const std::string& path);
// The label font at a pixel size, or nothing (TTF_GetError says why). TTF_Init must have run.
Font openLabelFont(int size);

// Draws img into area, scaled down to fit (never up) and centred, over a checkerboard so that
// white and transparent art stays visible. Returns the rectangle the image took.
SDL_Rect drawFitted(SDL_Surface* sheet, SDL_Surface* img, const SDL_Rect& area);
// Draws text left-aligned at (x, y), cut from the left with "..." until it fits maxW.
void drawLabel(SDL_Surface* sheet, TTF_Font* font, std::string text, int x, int y, int maxW);

}  // namespace sheets
