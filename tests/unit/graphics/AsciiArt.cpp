// SPDX-License-Identifier: GPL-3.0-or-later
#include "AsciiArt.h"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

#include "graphics/TCanvas.h"

namespace {

// Converts between bitmaps and text drawings with one character a pixel, so that tests can paint
// and compare pictures as text. One table serves both directions, so its characters and its
// colours must each stay unique. Drawings are first stripped of their surrounding blank lines and
// shared indent, and comparison is done on text, so that a mismatch can print both pictures.
constexpr std::pair<char, TColor> kLegend[] = {
    {'.', clWhite}, {'#', clBlack},   {'r', clRed},    {'b', clBlue},
    {'g', clLime},  {'f', clFuchsia}, {'y', clYellow},
};

char CharOf(TColor color) {
  for (const auto& [c, value] : kLegend) {
    if (value == color) return c;
  }
  // Not in the legend, so a '?' in an expected picture matches any unlisted colour.
  return '?';
}

std::vector<std::string> Rows(std::string_view picture) {
  std::vector<std::string> rows;
  std::size_t start = 0;
  // For "ab\ncd" start goes 0, 3, 6 and stops past the size of 5. A final newline yields one more
  // empty row, trimmed below.
  while (start <= picture.size()) {
    const std::size_t end = std::min(picture.find('\n', start), picture.size());
    rows.emplace_back(picture.substr(start, end - start));
    start = end + 1;
  }
  auto blank = [](const std::string& r) { return r.find_first_not_of(" \t") == std::string::npos; };
  while (!rows.empty() && blank(rows.front())) rows.erase(rows.begin());
  while (!rows.empty() && blank(rows.back())) rows.pop_back();
  // Blank rows inside the picture give npos and so do not lower the minimum.
  std::size_t indent = std::string::npos;
  for (const auto& r : rows) indent = std::min(indent, r.find_first_not_of(' '));
  for (auto& r : rows) r.erase(0, indent);
  return rows;
}

std::string Join(const std::vector<std::string>& rows) {
  std::string out;
  for (const auto& r : rows) out += r + '\n';
  return out;
}

}  // namespace

TColor ColorOf(char c) {
  for (const auto& [key, value] : kLegend) {
    if (key == c) return value;
  }
  // Spaces end up here too, so painted rows cannot have gaps or trailing spaces.
  throw std::invalid_argument(std::string("no colour for '") + c + "'");
}

std::string ToAscii(const TBitmap& bitmap) {
  std::string out;
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) out += CharOf(bitmap.Canvas()->Pixel(x, y));
    out += '\n';
  }
  return out;
}

void PaintAscii(TBitmap& bitmap, std::string_view picture) {
  const auto rows = Rows(picture);
  // The first row sets the width for all; a blank picture gives a 0 by 0 bitmap.
  bitmap.SetSize(rows.empty() ? 0 : int(rows[0].size()), int(rows.size()));
  for (int y = 0; y < int(rows.size()); ++y) {
    for (int x = 0; x < int(rows[y].size()); ++x) {
      bitmap.Canvas()->SetPixel(x, y, ColorOf(rows[y][x]));
    }
  }
}

::testing::AssertionResult LooksLike(const TBitmap& bitmap, std::string_view picture) {
  const std::string expected = Join(Rows(picture));
  const std::string actual = ToAscii(bitmap);
  if (expected == actual) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\nexpected:\n" << expected << "actual:\n" << actual;
}
