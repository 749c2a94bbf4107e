// SPDX-License-Identifier: GPL-3.0-or-later
#include "PngWriter.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}
constexpr std::array<std::uint32_t, 256> CrcTable = MakeCrcTable();

std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::uint8_t b : bytes) c = CrcTable[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::uint32_t Adler32(std::span<const std::uint8_t> bytes) {
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t byte : bytes) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  return b << 16 | a;
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(value >> shift));
}

void PutChunk(std::vector<std::uint8_t>& out, std::string_view type,
              std::span<const std::uint8_t> data) {
  PutU32(out, std::uint32_t(data.size()));
  const std::size_t typeAt = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  PutU32(out, Crc32(std::span(out).subspan(typeAt)));
}

// Each row is preceded by its filter byte; 0 leaves the row as it is.
std::vector<std::uint8_t> FilteredRows(const TRgbaImage& image) {
  const std::size_t rowBytes = std::size_t(image.Width) * 4;
  std::vector<std::uint8_t> rows;
  for (int y = 0; y < image.Height; ++y) {
    rows.push_back(0);
    auto row = image.Pixels.begin() + std::ptrdiff_t(y * rowBytes);
    rows.insert(rows.end(), row, row + std::ptrdiff_t(rowBytes));
  }
  return rows;
}

// A zlib stream of stored deflate blocks, each at most 65535 bytes long.
std::vector<std::uint8_t> StoredZlib(std::span<const std::uint8_t> data) {
  std::vector<std::uint8_t> out{0x78, 0x01};
  std::size_t at = 0;
  do {
    const std::size_t length = std::min<std::size_t>(65535, data.size() - at);
    const bool last = at + length == data.size();
    out.push_back(last ? 1 : 0);
    out.push_back(std::uint8_t(length));
    out.push_back(std::uint8_t(length >> 8));
    out.push_back(std::uint8_t(~length));
    out.push_back(std::uint8_t(~length >> 8));
    out.insert(out.end(), data.begin() + std::ptrdiff_t(at),
               data.begin() + std::ptrdiff_t(at + length));
    at += length;
  } while (at < data.size());
  PutU32(out, Adler32(data));
  return out;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const TRgbaImage& image) {
  std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  PutU32(header, std::uint32_t(image.Width));
  PutU32(header, std::uint32_t(image.Height));
  // 8 bits a channel, colour type 6 (RGBA), standard compression and filters, no interlace.
  header.insert(header.end(), {8, 6, 0, 0, 0});
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", StoredZlib(FilteredRows(image)));
  PutChunk(png, "IEND", {});
  return png;
}
