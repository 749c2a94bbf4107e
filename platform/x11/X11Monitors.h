// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "X11Connection.h"
#include "backend/TBackend.h"

// The monitors of the screen as RandR reports them (several may share one output, as
// `xrandr --setmonitor` makes them), exactly one of them primary (the first when the server
// marks none); the whole screen as one monitor where the server knows no monitors.
std::vector<TMonitorInfo> QueryMonitors(const X11Connection& x, TSize screen);

// The size of the whole screen now: every monitor lies within it.
TSize QueryScreenSize(const X11Connection& x);

// What the desktop's X resources ask programs to draw at (Xft.dpi); 0 where they say nothing
// usable.
int QueryPixelsPerInch(const X11Connection& x);

// The pixels per inch in the text of a resource database, as `xrdb -query` lists it; 0 for
// none, or a value that is no screen's.
int PixelsPerInchInResources(std::string_view resources);
