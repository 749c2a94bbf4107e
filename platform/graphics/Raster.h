// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Helpers shared by the canvas's raster files; not part of the library's interface.

#include <algorithm>
#include <cstddef>
#include <utility>

#include "TBitmap.h"
#include "Types.h"
#include "Verify.h"

// The canvas's own way to the pixels, which, unlike ScanLine, leaves telling what it wrote to
// the canvas.
struct TRasterAccess {
  static TPixel* Row(TBitmap& bitmap, int y) { return bitmap.Row(y); }
};

namespace raster {

inline TPixel* Row(TBitmap& bitmap, int y) { return TRasterAccess::Row(bitmap, y); }

// Every caller coordinate is clamped to this range before any arithmetic, so that sums and
// products of a few of them stay far inside 64 bits (and sums inside 32) whatever is passed in.
// It is far beyond any bitmap side, so clamping never changes what lands on a bitmap.
constexpr int kCoordLimit = 1 << 24;

constexpr int ClampCoord(int v) { return std::clamp(v, -kCoordLimit, kCoordLimit); }

constexpr TRect ClampedRect(int left, int top, int right, int bottom) {
  return {ClampCoord(left), ClampCoord(top), ClampCoord(right), ClampCoord(bottom)};
}

// GDI accepts a rectangle given with its corners swapped.
constexpr TRect Normalized(TRect r) {
  if (r.Right < r.Left) std::swap(r.Left, r.Right);
  if (r.Bottom < r.Top) std::swap(r.Top, r.Bottom);
  return r;
}

inline TRect Bounds(const TBitmap& bitmap) { return {0, 0, bitmap.Width(), bitmap.Height()}; }

// The low 24 bits are the colour; anything above is not compared.
constexpr TPixel kRgbMask = 0xFFFFFF;

// r lies within the bitmap (an empty r is fine).
inline void Fill(TBitmap& target, const TRect& r, TPixel pixel) {
  Verify(LiesWithin(r, Bounds(target)));
  for (int y = r.Top; y < r.Bottom; ++y) {
    std::fill_n(Row(target, y) + r.Left, std::size_t(std::max(0, r.Width())), pixel);
  }
}

}  // namespace raster
