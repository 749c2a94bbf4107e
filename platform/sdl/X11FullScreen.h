// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <SDL.h>

// SDL gives a window the user may not resize its own size as both the least and the most it
// may have, which would keep a window manager from giving it the size of a grown screen. For a
// window that asks for full screen itself, before it is first shown; nothing off X11.
void X11LeaveSizeToFullScreen(SDL_Window* window);

// A window manager that frames windows maps the program's window inside its frame, which SDL
// takes as shown, and only then maps the frame: until it does, the server refuses the window
// the focus and the holds on the keyboard and pointer, and takes no placement request for it.
// Waits until `window`, just shown, can be seen, for at most half a second; at once with no
// window manager or off X11.
void X11AwaitViewable(SDL_Window* window);
