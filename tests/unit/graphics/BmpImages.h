// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/TColor.h"
#include "support/LittleEndian.h"

// BMP file images made in memory, for the decoder and resource tests.

// `indices` and `pixels` are given top row first; the file stores rows bottom-up unless `topDown`.
Bytes MakeBmp8(int width, int height, const std::vector<TColor>& palette,
               const std::vector<std::uint8_t>& indices, bool topDown = false,
               std::uint32_t infoSize = 40);
Bytes MakeBmp24(int width, int height, const std::vector<TColor>& pixels, bool topDown = false);

// Bitmap resources the test program links in: this one is a 24-bit 2 x 2 image, red, lime over
// blue, white. Any other id is missing.
constexpr int kTestBitmapId = 101;
