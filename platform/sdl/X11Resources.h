// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

typedef struct _XDisplay Display;

// The logical resolution in dots per inch that the desktop asks programs to draw at, through the
// Xft.dpi resource on the X server (set by desktop settings or xrdb); 0 when it sets none, when
// its value is not a plausible resolution, or when the display is not X11.
int X11LogicalPixelsPerInch(Display* display);
