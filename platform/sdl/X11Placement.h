// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <SDL.h>

typedef struct _XDisplay Display;

// Whether a window manager (one that follows the desktop conventions) runs on `display`.
bool X11WindowManagerRunning(Display* display);

// With no window manager, SDL asks for full-screen through hints nobody reads and the X window
// keeps its design size. Places `window` over the whole screen itself in that case; with a
// window manager it does nothing, as the manager honours the request.
void CoverScreenWithoutWindowManager(SDL_Window* window, int width, int height);

// Marks `window`, before it is first shown, as a dialog of the window it is kept above. Some
// managers lift a focused full-screen window into a layer above all others and take only its
// dialogs along: a plain window that names it as its owner stays below it, raised or not.
void X11MarkAsDialog(SDL_Window* window);
