// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/IcoImage.h"

// A complete PNG file of `image` (8-bit RGBA, not interlaced). The pixels are stored without
// compression: icons are tiny, and the build then needs no compression library.
std::vector<std::uint8_t> EncodePng(const TRgbaImage& image);
