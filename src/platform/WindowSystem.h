// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the desktop's window system itself says about a window, where SDL only knows what it
// asked for. On X11 without a window manager nobody carries out a full-screen request, while
// SDL already takes the window for as big as the display.
struct SDL_Window;

namespace platform {

// Whether a window manager runs that can put the window in full screen (on X11: one that
// announces itself on the root window). True where the question does not arise.
bool WindowManagerPresent(SDL_Window* window);

// The window's size as the window system has it; false when it cannot be asked (then the
// sizes are SDL's).
bool RealWindowSize(SDL_Window* window, int& width, int& height);

}  // namespace platform
