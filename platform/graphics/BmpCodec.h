// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "TBitmap.h"
#include "TColor.h"

// A Windows BMP file image turned into top-down rows of pixels.
struct DecodedBmp {
  int Width = 0;
  int Height = 0;
  TPixelFormat Format = pf24bit;
  std::vector<TPixel> Pixels;
};

// Reads an uncompressed 8-bit (palette) or 24-bit BMP with a BITMAPINFOHEADER or a later, larger
// info header, bottom-up or top-down. Throws EInvalidGraphic for anything else or anything that
// does not fit in `data`.
DecodedBmp DecodeBmp(std::span<const std::uint8_t> data);
