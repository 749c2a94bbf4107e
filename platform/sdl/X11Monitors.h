// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <SDL.h>

#include <vector>

#include "backend/TBackend.h"
#include "graphics/Types.h"

typedef struct _XDisplay Display;

// The monitors of the X screen that `window` is on, as RandR reports them (several monitors may
// share one output, as `xrandr --setmonitor` makes them); when none is marked primary, the first
// one is. Empty when the display is not X11 or its server knows no monitors. Without a window,
// asked on `spare` when given, else on a connection opened for the question.
std::vector<TMonitorInfo> X11Monitors(SDL_Window* window, Display* spare = nullptr);

// The size of the whole X screen: every monitor lies within it. Empty when not X11.
TSize X11ScreenSize(SDL_Window* window, Display* spare = nullptr);

struct SDL_SysWMmsg;

// Has the X server report every change of its monitors on SDL's connection, so that they arrive
// among SDL's events (as system window-manager events) and wake the event loop. Gives the first
// RandR event number, which tells those reports apart, or -1 when the server sends none.
int WatchX11Monitors(SDL_Window* window);
// Whether `msg` is one of those reports, `randrEventBase` being what the watch gave.
bool IsX11MonitorChange(const SDL_SysWMmsg& msg, int randrEventBase);

// A window manager puts a full-screen window on one monitor only. Asks it to span every monitor
// (the EWMH full-screen-monitors request); where it does not know that request, takes the
// window out of its full-screen state and places it over the whole screen itself.
void SpanAllMonitors(SDL_Window* window);
