// SPDX-License-Identifier: GPL-3.0-or-later
#include "IcoImage.h"

#include <algorithm>
#include <array>
#include <string>

#include "Exceptions.h"
#include "LittleEndianReader.h"

namespace {

using TRgb = std::array<std::uint8_t, 3>;

// Only the palette is copied. Both spans point into the caller's file bytes, so a TDib must not
// outlive them.
struct TDib {
  int Size = 0;
  int BitCount = 0;
  std::vector<TRgb> Palette;
  std::span<const std::uint8_t> Colours;  // bottom-up rows of palette indices
  std::span<const std::uint8_t> Mask;     // bottom-up rows, one bit a pixel, set = see-through
};

constexpr std::size_t DirectoryBytes = 6;
constexpr std::size_t EntryBytes = 16;

// Rows are padded to whole 32-bit words: 20 pixels of 4 bits are 80 bits, (80 + 31) / 32 = 3
// words, so 12 bytes.
std::size_t RowBytes(int width, int bitCount) {
  return (std::size_t(width) * bitCount + 31) / 32 * 4;
}

// The offset of the image whose directory entry says `size` x `size` (0 stands for 256).
std::size_t FindImage(const TLittleEndianReader& file, int size) {
  if (file.U16(0) != 0 || file.U16(2) != 1) throw EInvalidGraphic("not an icon file");
  const int count = file.U16(4);
  for (int i = 0; i < count; ++i) {
    const std::size_t entry = DirectoryBytes + std::size_t(i) * EntryBytes;
    const int width = file.U8(entry) == 0 ? 256 : file.U8(entry);
    const int height = file.U8(entry + 1) == 0 ? 256 : file.U8(entry + 1);
    // The first entry of the right size wins, whatever its depth. The returned offset is not
    // checked here; later reads through `file` check it.
    if (width == size && height == size) return file.U32(entry + 12);
  }
  throw EInvalidGraphic("the icon file has no " + std::to_string(size) + " x " +
                        std::to_string(size) + " picture");
}

// Entries are four bytes, blue first, and the fourth is ignored. The whole range is checked before
// the loop indexes it.
std::vector<TRgb> ReadPalette(const TLittleEndianReader& file, std::size_t at, std::size_t count) {
  std::vector<TRgb> palette;
  auto bytes = file.Bytes(at, count * 4);
  for (std::size_t i = 0; i < count; ++i) {
    palette.push_back({bytes[i * 4 + 2], bytes[i * 4 + 1], bytes[i * 4]});
  }
  return palette;
}

// The bit depth of the bitmap header at `at`, once it is known to be one this tool reads.
int CheckedBitCount(const TLittleEndianReader& file, std::size_t at, int size) {
  static constexpr std::array<std::uint8_t, 4> PngSignature{0x89, 'P', 'N', 'G'};
  // This test precedes the header checks because the signature, read as a header length, would
  // pass the minimum of 40 and fail later with a misleading message.
  if (std::equal(PngSignature.begin(), PngSignature.end(), file.Bytes(at, 4).begin())) {
    throw EInvalidGraphic("PNG pictures inside icon files are not supported");
  }
  if (file.U32(at) < 40) throw EInvalidGraphic("unknown bitmap header in the icon file");
  // The stored height counts the colour rows and the mask rows together.
  if (std::int32_t(file.U32(at + 4)) != size || std::int32_t(file.U32(at + 8)) != 2 * size) {
    throw EInvalidGraphic("the picture's size disagrees with the icon directory");
  }
  const int bitCount = file.U16(at + 14);
  if (bitCount != 1 && bitCount != 4 && bitCount != 8) {
    throw EInvalidGraphic("only 1, 4 and 8-bit icon pictures are supported");
  }
  if (file.U32(at + 16) != 0) {
    throw EInvalidGraphic("compressed icon pictures are not supported");
  }
  return bitCount;
}

TDib ReadDib(const TLittleEndianReader& file, std::size_t at, int size) {
  TDib dib;
  dib.Size = size;
  dib.BitCount = CheckedBitCount(file, at, size);
  const std::uint32_t used = file.U32(at + 32);
  // Zero means a full palette, such as 16 colours at 4 bits. Refusing larger counts before reading
  // keeps the palette to 256 entries at most.
  const std::size_t colours = used == 0 ? std::size_t(1) << dib.BitCount : used;
  if (colours > std::size_t(1) << dib.BitCount) throw EInvalidGraphic("oversized palette");
  // The header's own length is used, so headers longer than 40 bytes are skipped correctly.
  const std::size_t paletteAt = at + file.U32(at);
  dib.Palette = ReadPalette(file, paletteAt, colours);
  const std::size_t coloursAt = paletteAt + colours * 4;
  dib.Colours = file.Bytes(coloursAt, RowBytes(size, dib.BitCount) * size);
  // The mask follows the padded colour rows directly: at 32 x 32 and 4 bits, 512 colour bytes and
  // then 128 mask bytes.
  dib.Mask = file.Bytes(coloursAt + dib.Colours.size(), RowBytes(size, 1) * size);
  return dib;
}

int PaletteIndex(const TDib& dib, int x, int row) {
  const std::size_t bit = std::size_t(x) * dib.BitCount;
  const std::uint8_t byte = dib.Colours[row * RowBytes(dib.Size, dib.BitCount) + bit / 8];
  // The leftmost pixel sits in the highest bits. At 4 bits, x = 5 starts at bit 20: byte 2, shift
  // 8 - 4 - 4 = 0, the low half.
  const int shift = 8 - dib.BitCount - int(bit % 8);
  return (byte >> shift) & ((1 << dib.BitCount) - 1);
}

bool Masked(const TDib& dib, int x, int row) {
  return (dib.Mask[row * RowBytes(dib.Size, 1) + x / 8] >> (7 - x % 8)) & 1;
}

}  // namespace

TRgbaImage ReadIcoImage(std::span<const std::uint8_t> bytes, int size) {
  const TLittleEndianReader file(bytes, "the icon file ends too early");
  // FindImage runs first and only matches sizes 1 to 256, which bounds every size computed
  // afterwards.
  const TDib dib = ReadDib(file, FindImage(file, size), size);
  TRgbaImage image{size, size, std::vector<std::uint8_t>(std::size_t(size) * size * 4)};
  for (int y = 0; y < size; ++y) {
    const int row = size - 1 - y;
    for (int x = 0; x < size; ++x) {
      // Skipped pixels keep the zeros the vector was created with, and their palette index is
      // never checked.
      if (Masked(dib, x, row)) continue;
      const std::size_t index = PaletteIndex(dib, x, row);
      // A palette may be shorter than the depth allows: with 10 colours at 8 bits, index 12 ends
      // here.
      if (index >= dib.Palette.size()) throw EInvalidGraphic("colour outside the palette");
      std::uint8_t* pixel = &image.Pixels[(std::size_t(y) * size + x) * 4];
      const TRgb& colour = dib.Palette[index];
      std::copy(colour.begin(), colour.end(), pixel);
      pixel[3] = 255;
    }
  }
  return image;
}
