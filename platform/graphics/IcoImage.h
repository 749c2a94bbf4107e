// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <vector>

// A picture as the desktop wants its icons: rows top-down, four bytes a pixel in the order red,
// green, blue, alpha, with see-through pixels as (0, 0, 0, 0).
struct TRgbaImage {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Pixels;
};

// Decodes the `size` x `size` picture of a Windows icon file: an uncompressed 1, 4 or 8-bit
// image whose AND mask marks the see-through pixels. Throws EInvalidGraphic when the file
// holds no such picture or is malformed.
TRgbaImage ReadIcoImage(std::span<const std::uint8_t> file, int size);
