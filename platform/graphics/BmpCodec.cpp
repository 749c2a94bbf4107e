// SPDX-License-Identifier: GPL-3.0-or-later
#include "BmpCodec.h"

#include <array>
#include <cstddef>
#include <string>

#include "Exceptions.h"
#include "LittleEndianReader.h"

namespace {

// Offsets in ReadHeader count from the start of the file, so each info header field sits at 14
// plus its place in that header.
constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kBiRgb = 0;

[[noreturn]] void Reject(const std::string& why) {
  throw EInvalidGraphic("Invalid bitmap image: " + why);
}

struct Header {
  int width = 0;
  int height = 0;
  bool topDown = false;
  int bitCount = 0;
  std::size_t pixelOffset = 0;
  std::size_t paletteOffset = 0;
  std::uint32_t paletteSize = 0;
};

Header ReadHeader(const TLittleEndianReader& in) {
  if (in.U16(0) != 0x4D42) Reject("no BM signature");
  const std::uint32_t infoSize = in.U32(14);
  if (infoSize < kInfoHeaderSize)
    Reject("unsupported info header size " + std::to_string(infoSize));
  // The smallest accepted header ends at byte 54, past the last fixed field read below (bytes 46
  // to 49).
  in.Need(kFileHeaderSize, infoSize);

  Header h;
  // Both sides are held in 64 bits so that negating the lowest 32-bit height cannot overflow.
  const std::int64_t width = in.I32(18);
  const std::int64_t height = in.I32(22);
  if (in.U16(26) != 1) Reject("plane count is not 1");
  h.bitCount = in.U16(28);
  if (h.bitCount != 8 && h.bitCount != 24) Reject(std::to_string(h.bitCount) + " bits a pixel");
  if (in.U32(30) != kBiRgb) Reject("compressed data");
  const std::int64_t rows = height < 0 ? -height : height;
  // Rejecting zero rows here also keeps `h.height - 1` in DecodeBmp from going negative.
  if (width <= 0 || rows == 0 || width > TBitmap::MaxSide || rows > TBitmap::MaxSide) {
    Reject("size " + std::to_string(width) + " x " + std::to_string(height));
  }
  h.width = int(width);
  h.height = int(rows);
  h.topDown = height < 0;
  h.pixelOffset = in.U32(10);
  // The palette follows the info header at whatever size that header declares, so larger headers
  // are skipped over.
  h.paletteOffset = kFileHeaderSize + infoSize;
  if (h.bitCount == 8) {
    const std::uint32_t used = in.U32(46);
    // A stored count of zero stands for the full 256 entries.
    h.paletteSize = used == 0 ? 256 : used;
    if (h.paletteSize > 256) Reject("palette of " + std::to_string(used) + " colours");
    in.Need(h.paletteOffset, std::uint64_t(h.paletteSize) * 4);
  }
  return h;
}

std::array<TPixel, 256> ReadPalette(const TLittleEndianReader& in, const Header& h) {
  // Entries past paletteSize stay zero, and DecodeRow8 rejects indices that would reach them. A
  // 24-bit image has paletteSize 0, so nothing is read.
  std::array<TPixel, 256> palette{};
  for (std::uint32_t i = 0; i < h.paletteSize; ++i) {
    const auto bgr = in.Bytes(h.paletteOffset + 4 * std::size_t(i), 4);
    // Bytes 10 20 30 (hex) become 0x302010; the fourth byte of an entry is ignored.
    palette[i] = TPixel(bgr[2]) << 16 | TPixel(bgr[1]) << 8 | bgr[0];
  }
  return palette;
}

void DecodeRow8(const std::uint8_t* src, TPixel* out, int width, const std::array<TPixel, 256>& pal,
                std::uint32_t paletteSize) {
  for (int x = 0; x < width; ++x) {
    if (src[x] >= paletteSize) Reject("palette index " + std::to_string(src[x]) + " out of range");
    out[x] = pal[src[x]];
  }
}

void DecodeRow24(const std::uint8_t* src, TPixel* out, int width) {
  for (int x = 0; x < width; ++x, src += 3) {
    out[x] = TPixel(src[2]) << 16 | TPixel(src[1]) << 8 | src[0];
  }
}

}  // namespace

// The header and the extent of the pixel data are checked before Pixels is allocated, so a short
// file claiming a huge size is refused first.
DecodedBmp DecodeBmp(std::span<const std::uint8_t> data) {
  const TLittleEndianReader in(data, "Invalid bitmap image: data is truncated");
  const Header h = ReadHeader(in);
  const std::size_t rowBytes = (std::size_t(h.width) * h.bitCount + 7) / 8;
  // Rows are padded to a multiple of four bytes: 5 pixels at 24 bits take 15 bytes and a stride of
  // 16.
  const std::size_t stride = (rowBytes + 3) & ~std::size_t(3);
  // Some writers leave the padding off the last row; what the pixels need must be there.
  in.Need(h.pixelOffset, stride * (h.height - 1) + rowBytes);

  DecodedBmp out{h.width, h.height, h.bitCount == 8 ? pf8bit : pf24bit, {}};
  out.Pixels.resize(std::size_t(h.width) * h.height);
  const auto palette = ReadPalette(in, h);
  for (int row = 0; row < h.height; ++row) {
    // Only rowBytes are requested, not the stride, because the last row may lack its padding.
    const std::uint8_t* src = in.Bytes(h.pixelOffset + stride * row, rowBytes).data();
    // In a bottom-up file of 3 rows, file row 0 lands on y = 2.
    const int y = h.topDown ? row : h.height - 1 - row;
    TPixel* dst = out.Pixels.data() + std::size_t(y) * h.width;
    if (h.bitCount == 8) {
      DecodeRow8(src, dst, h.width, palette, h.paletteSize);
    } else {
      DecodeRow24(src, dst, h.width);
    }
  }
  return out;
}
