#pragma once

#include <cstdint>
#include <span>
#include <vector>

// An icon image with its transparency: top-down rows of 0xAARRGGBB pixels, alpha 0 or 255.
struct DecodedIcon {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint32_t> Pixels;
};

// Reads the first image of a Windows .ico file: uncompressed 4, 8 or 24 bits a pixel with its
// AND mask. Throws EInvalidGraphic for anything else or anything that does not fit in `data`.
DecodedIcon DecodeIco(std::span<const std::uint8_t> data);
