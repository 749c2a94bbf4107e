// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "graphics/TBitmap.h"
#include "graphics/Types.h"

// Whether `screen` shows `picture` exactly with its top-left at most `slack` pixels from `at`
// either way: where a compositor places a window, it is looked for near where it belongs.
bool ShowsNear(const TBitmap& screen, const TBitmap& picture, TPoint at, int slack = 40);
