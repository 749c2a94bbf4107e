/*
 * Decodes the first image listed in an icon file into top-down 32-bit pixels, with 0xFF in the top
 * byte where the icon is opaque. Header fields go through bounds-checked little-endian reads. The
 * palette, colour image and mask are then located one after another, and the end of the mask is
 * checked once against the data. The row loop relies on that check, since it reads through plain
 * pointers.
 */
#include "IcoCodec.h"

#include <string>

#include "Exceptions.h"

namespace {

[[noreturn]] void Reject(const std::string& why) { throw EInvalidGraphic("Invalid icon: " + why); }

// Comparing `at` first keeps the unsigned subtraction from wrapping, and no sum is formed that
// could overflow.
std::uint32_t U32(std::span<const std::uint8_t> d, std::size_t at) {
  if (at > d.size() || d.size() - at < 4) Reject("data is truncated");
  return std::uint32_t(d[at]) | std::uint32_t(d[at + 1]) << 8 | std::uint32_t(d[at + 2]) << 16 |
         std::uint32_t(d[at + 3]) << 24;
}

std::uint16_t U16(std::span<const std::uint8_t> d, std::size_t at) {
  if (at > d.size() || d.size() - at < 2) Reject("data is truncated");
  return std::uint16_t(d[at] | d[at + 1] << 8);
}

// Rows fill whole 32-bit units: 33 pixels at 1 bit take 8 bytes, 48 pixels at 4 bits take 24.
std::size_t Stride(int width, int bits) { return ((std::size_t(width) * bits + 31) / 32) * 4; }

}  // namespace

DecodedIcon DecodeIco(std::span<const std::uint8_t> data) {
  if (U16(data, 0) != 0 || U16(data, 2) != 1 || U16(data, 4) == 0) Reject("no icon directory");
  // The first directory entry starts after the 6-byte directory header and holds its image's
  // offset at byte 12; further entries are not looked at.
  const std::size_t offset = U32(data, 6 + 12);
  const std::size_t info = offset;
  if (U32(data, info) < 40) Reject("unsupported header");
  const auto width = std::int32_t(U32(data, info + 4));
  // The stored height covers the colour image and the mask.
  const auto height = std::int32_t(U32(data, info + 8)) / 2;
  const int bits = U16(data, info + 14);
  if (width <= 0 || height <= 0 || width > 256 || height > 256) Reject("bad size");
  if (bits != 4 && bits != 8 && bits != 24) Reject(std::to_string(bits) + " bits a pixel");
  if (U32(data, info + 16) != 0) Reject("compressed data");

  // A stored count of zero means the full palette, 16 colours at 4 bits or 256 at 8; 24-bit images
  // have none.
  const std::size_t colours =
      bits <= 8 ? (U32(data, info + 32) ? U32(data, info + 32) : 1u << bits) : 0;
  if (colours > (1u << 8)) Reject("palette too large");
  const std::size_t palette = info + U32(data, info);
  const std::size_t image = palette + colours * 4;
  const std::size_t mask = image + Stride(width, bits) * height;
  // The mask lies last, so its end bounds the palette and colour image too.
  if (mask + Stride(width, 1) * height > data.size()) Reject("data is truncated");

  DecodedIcon out{width, height, std::vector<std::uint32_t>(std::size_t(width) * height)};
  for (int row = 0; row < height; ++row) {
    const std::uint8_t* src = data.data() + image + Stride(width, bits) * row;
    const std::uint8_t* andMask = data.data() + mask + Stride(width, 1) * row;
    // Rows are stored bottom-up, so the first one read fills the last row of the output.
    std::uint32_t* dst = out.Pixels.data() + std::size_t(height - 1 - row) * width;
    for (int x = 0; x < width; ++x) {
      std::uint32_t rgb;
      if (bits == 24) {
        rgb = std::uint32_t(src[3 * x + 2]) << 16 | std::uint32_t(src[3 * x + 1]) << 8 | src[3 * x];
      } else {
        // At 4 bits the left pixel of each pair is in the high half of the byte: x = 0 takes the
        // high half of byte 0, x = 1 the low.
        const unsigned index = bits == 8 ? src[x] : (x % 2 ? src[x / 2] & 0x0F : src[x / 2] >> 4);
        if (index >= colours) Reject("palette index out of range");
        const std::uint8_t* bgr = data.data() + palette + 4 * index;
        rgb = std::uint32_t(bgr[2]) << 16 | std::uint32_t(bgr[1]) << 8 | bgr[0];
      }
      // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by 5.
      const bool transparent = (andMask[x / 8] >> (7 - x % 8)) & 1;
      // A transparent pixel loses its colour as well and becomes plain 0.
      dst[x] = transparent ? 0 : 0xFF000000u | rgb;
    }
  }
  return out;
}
