// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <SDL.h>

#include <optional>

#include "graphics/Types.h"

struct SDL_SysWMmsg;

// Pointer motion one report at a time: the X server sends a window one motion event, then
// none until the program asks where the pointer is. However fast the pointer is driven, the
// program reads one move per look instead of every intermediate position, and a look always
// gives the latest one.
// The raw report the input extension would add for every move is switched off with it; SDL
// then no longer knows where the pointer is between its own motion events, which
// X11GlobalPointer tells instead.
void X11AskMotionHints(SDL_Window* window);
// Where the pointer is on the screen, asked through `window`'s connection; nothing when it is
// not an X window.
std::optional<TPoint> X11GlobalPointer(SDL_Window* window);
// Whether `message` reports a move, such a report or a full one. After either the program looks
// at the pointer: a hint asks for that to get the next report, and SDL drops a full report of
// the place it last saw the pointer at, though the program's own looks may have seen it
// elsewhere since (after a click at the screen's edge, the pointer back where SDL last saw it
// left the sprite at the edge).
bool IsX11Motion(const SDL_SysWMmsg& message);
// Whether `message` reports a key or a button going down or up.
bool IsX11Input(const SDL_SysWMmsg& message);
// Looks at the pointer, which also asks for the next report: where it is in `window`, or
// nothing when it is outside it (or `window` is not an X window).
std::optional<TPoint> X11PointerIn(SDL_Window* window);
