// SPDX-License-Identifier: GPL-3.0-or-later
#include "BmpImages.h"

#include <span>

#include "resources/Resources.h"

namespace {

// Assembles BMP files byte by byte and hands one of them out as a resource. Headers lays out
// zeroed headers and palette space, MakeBmp8 fills in the palette, and AppendRows adds the pixels
// and then records the file size, so it has to come last.
constexpr std::size_t kHeaders = 14;

Bytes Headers(int width, int height, int bits, std::uint32_t infoSize, std::size_t paletteSize,
              bool topDown) {
  Bytes b(kHeaders + infoSize + 4 * paletteSize, 0);
  b[0] = 'B';
  b[1] = 'M';
  // No pixels have been added yet, so the current size is where they will start: 14 + 40 + 4 * 2 =
  // 62 for two palette entries.
  PutU32(b, 10, std::uint32_t(b.size()));
  PutU32(b, 14, infoSize);
  PutU32(b, 18, std::uint32_t(width));
  // A negative height marks rows stored top first; the cast keeps its bit pattern, so -2 is
  // written as 0xFFFFFFFE.
  PutU32(b, 22, std::uint32_t(topDown ? -height : height));
  PutU16(b, 26, 1);
  PutU16(b, 28, std::uint16_t(bits));
  PutU32(b, 46, std::uint32_t(paletteSize));
  return b;
}

// Appends rows in file order, each padded to four bytes; row(y, out) appends picture row y.
template <typename RowFn>
void AppendRows(Bytes& b, int height, bool topDown, RowFn&& row) {
  // Padding is counted from the first pixel byte, because the pixels may start at an offset such
  // as 54 that is not a multiple of four.
  const std::size_t start = b.size();
  for (int i = 0; i < height; ++i) {
    row(topDown ? i : height - 1 - i, b);
    while ((b.size() - start) % 4 != 0) b.push_back(0);
  }
  PutU32(b, 2, std::uint32_t(b.size()));
}

}  // namespace

Bytes MakeBmp8(int width, int height, const std::vector<TColor>& palette,
               const std::vector<std::uint8_t>& indices, bool topDown, std::uint32_t infoSize) {
  Bytes b = Headers(width, height, 8, infoSize, palette.size(), topDown);
  for (std::size_t i = 0; i < palette.size(); ++i) {
    // Entries take four bytes, blue first; the fourth stays zero from Headers.
    const std::size_t at = kHeaders + infoSize + 4 * i;
    b[at] = GetBValue(palette[i]);
    b[at + 1] = GetGValue(palette[i]);
    b[at + 2] = GetRValue(palette[i]);
  }
  // `indices` must hold at least width * height values, since the row is copied without a check.
  AppendRows(b, height, topDown, [&](int y, Bytes& out) {
    out.insert(out.end(), indices.begin() + y * width, indices.begin() + (y + 1) * width);
  });
  return b;
}

Bytes MakeBmp24(int width, int height, const std::vector<TColor>& pixels, bool topDown) {
  Bytes b = Headers(width, height, 24, 40, 0, topDown);
  AppendRows(b, height, topDown, [&](int y, Bytes& out) {
    for (int x = 0; x < width; ++x) {
      const TColor c = pixels[std::size_t(y) * width + x];
      out.insert(out.end(), {GetBValue(c), GetGValue(c), GetRValue(c)});
    }
  });
  return b;
}

std::span<const std::uint8_t> FindBitmapResource(int id) {
  // Static because the returned span only points at these bytes, which must outlive the call.
  static const Bytes image = MakeBmp24(2, 2, {clRed, clLime, clBlue, clWhite});
  if (id == kTestBitmapId) return image;
  return {};
}
