// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <SDL.h>

// SDL gives a window the user may not resize its own size as both the least and the most it
// may have, which would keep a window manager from giving it the size of a grown screen. For a
// window that asks for full screen itself, before it is first shown; nothing off X11.
void X11LeaveSizeToFullScreen(SDL_Window* window);
