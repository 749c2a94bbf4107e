// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <SDL.h>

// SDL shows a window by asking for it to be mapped, then waits without end for the server to
// say it is. A window manager that ends, or misses the request, before it maps the window
// would leave the program waiting there for good, deaf even to being told to end. Maps
// `window` itself instead, asking again each second, until it is; true then (nothing is done
// off X11). False when the program was told to end (SIGTERM, SIGINT) while it waited: the
// window must not be shown through SDL then, and SDL hears of the signal at its next look at
// the events. A window manager that stays but never shows the window ends the program, with
// one line on standard error and exit status 1, after a few seconds.
bool X11MapAndWait(SDL_Window* window);
