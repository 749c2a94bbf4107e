// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/IcoImage.h"

// A complete PNG file of `image` (8-bit RGBA, not interlaced), written by libpng. Throws
// std::runtime_error when libpng refuses the picture.
std::vector<std::uint8_t> EncodePng(const TRgbaImage& image);
