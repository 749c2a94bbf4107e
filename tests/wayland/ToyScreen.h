// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>

#include "graphics/TBitmap.h"
#include "graphics/Types.h"

// Whether `screen` shows `picture` exactly with its top-left at most `slack` pixels from `at`
// either way: where a compositor places a window, it is looked for near where it belongs.
bool ShowsNear(const TBitmap& screen, const TBitmap& picture, TPoint at, int slack = 40);

// The picture in `ppm`, a binary PPM ("P6", width, height, maximum 255, one whitespace, then RGB
// triples); a blank `width` x `height` one when it is not a picture of that size.
std::unique_ptr<TBitmap> PpmBitmap(const std::string& ppm, int width, int height);
