/*
 * Looks for signs that GL would be drawn by the processor, first in the environment, then in the X
 * server's extensions, and answers false without them.
 */
#include "engine/platform/SoftwareGl.hpp"

#include <SDL_syswm.h>

#include <cstdlib>
#include <cstring>

#ifdef SDL_VIDEO_DRIVER_X11
#include <X11/Xlib.h>
#endif

namespace engine {

bool glOnlyInSoftware(SDL_Window* window) {
  if (const char* soft = std::getenv("LIBGL_ALWAYS_SOFTWARE"); soft && *soft && std::strcmp(soft, "0") != 0)
    return true;
#ifdef SDL_VIDEO_DRIVER_X11
  SDL_SysWMinfo wm;
  // SDL_GetWindowWMInfo needs the caller's SDL version filled in beforehand.
  SDL_VERSION(&wm.version);
  if (!window || !SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11) return false;
  int opcode = 0, event = 0, error = 0;
  ::Display* x = wm.info.x11.display;
  return !XQueryExtension(x, "DRI3", &opcode, &event, &error) &&
         !XQueryExtension(x, "DRI2", &opcode, &event, &error);
#else
  (void)window;
  return false;
#endif
}

}  // namespace engine
