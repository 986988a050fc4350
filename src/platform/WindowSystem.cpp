// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/WindowSystem.h"

#include <SDL.h>
#include <SDL_syswm.h>

#ifdef FIFTYUP_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace platform {

namespace {
#ifdef FIFTYUP_HAVE_X11
// Asks the X server itself about an SDL window. Both public functions go through X11Of, which
// fetches the native handles and turns down a null window or one SDL runs on another subsystem.
// Built without X11, they give fixed answers and SDL's own size.
bool X11Of(SDL_Window* window, SDL_SysWMinfo& info) {
  // SDL reads this version before it fills the struct, so it must be set first.
  SDL_VERSION(&info.version);
  return window && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11;
}
#endif
}  // namespace

bool WindowManagerPresent(SDL_Window* window) {
#ifdef FIFTYUP_HAVE_X11
  SDL_SysWMinfo info;
  if (!X11Of(window, info)) return true;
  Display* display = info.info.x11.display;
  // A window manager of the freedesktop.org kind names its own check window on the root.
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // A missing property, or one of another type, still returns Success but with no items, so the
  // count has to be checked too.
  const bool named = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                        &format, &count, &after, &data) == Success &&
                     data && count == 1;
  if (data) XFree(data);
  return named;
#else
  (void)window;
  return true;
#endif
}

bool RealWindowSize(SDL_Window* window, int& width, int& height) {
  // SDL's size goes in first and stays there on each false return below.
  if (window) SDL_GetWindowSize(window, &width, &height);
#ifdef FIFTYUP_HAVE_X11
  SDL_SysWMinfo info;
  if (!X11Of(window, info)) return false;
  XWindowAttributes a{};
  if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a)) return false;
  width = a.width;
  height = a.height;
  return true;
#else
  return false;
#endif
}

}  // namespace platform
