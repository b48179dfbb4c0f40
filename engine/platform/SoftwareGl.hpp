#pragma once
#include <SDL.h>

namespace engine {

// Whether a graphics card's renderer in this window could only be the processor drawing for it,
// known without making one: GL is asked to draw in software (LIBGL_ALWAYS_SOFTWARE), or the X
// display offers GL no direct rendering (neither DRI2 nor DRI3: a virtual or remote display).
// False where it cannot tell.
bool glOnlyInSoftware(SDL_Window* window);

}  // namespace engine
