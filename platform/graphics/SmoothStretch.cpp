// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "Raster.h"
#include "TBitmap.h"
#include "TCanvas.h"

namespace {

// Sample positions and blend weights are counted in 1/256 of a source pixel: finer steps than a
// screen can show at any enlargement of a picture, and two channels still blend in one word.
constexpr int kFractionBits = 8;
constexpr std::int64_t kOne = 1 << kFractionBits;

// The two neighbouring source indices a destination index reads, and the weight of the second.
struct TTap {
  int First;
  int Second;
  std::uint32_t Weight;
};

// Destination index i of `destLength` samples the source where its centre falls, with pixel
// centres aligned: ((2i + 1) * sourceLength / (2 * destLength)) - 1/2. Samples beyond the outer
// source centres take the outer pixel itself, so the edges are not blended with nothing.
TTap Tap(int i, int sourceLength, int destLength) {
  const std::int64_t at =
      (2 * std::int64_t(i) + 1) * sourceLength * kOne / (2 * std::int64_t(destLength)) - kOne / 2;
  if (at <= 0) return {0, 0, 0};
  const int first = int(at >> kFractionBits);
  if (first >= sourceLength - 1) return {sourceLength - 1, sourceLength - 1, 0};
  return {first, first + 1, std::uint32_t(at & (kOne - 1))};
}

// a * (1 - weight) + b * weight, rounded, per channel. Red and blue go together: each has eight
// bits of headroom above it in the word, enough for the product with a weight of at most 256.
TPixel Mix(TPixel a, TPixel b, std::uint32_t weight) {
  const std::uint32_t rest = kOne - weight;
  const std::uint32_t redBlue =
      ((a & 0xFF00FF) * rest + (b & 0xFF00FF) * weight + 0x800080) >> kFractionBits;
  const std::uint32_t green =
      ((a & 0x00FF00) * rest + (b & 0x00FF00) * weight + 0x008000) >> kFractionBits;
  return (redBlue & 0xFF00FF) | (green & 0x00FF00);
}

// Row `from` blended along x at every column tap, into `to`.
void BlendColumns(const TPixel* from, const std::vector<TTap>& columns, std::vector<TPixel>& to) {
  for (std::size_t k = 0; k < columns.size(); ++k) {
    const TTap& c = columns[k];
    to[k] = Mix(from[c.First], from[c.Second], c.Weight);
  }
}

}  // namespace

// Bilinear filtering in fixed point, in two passes: source rows are blended along x once each
// (enlarging, a row serves several destination rows), then every destination row blends the two
// source rows around it. The column taps are worked out once for the whole draw.
void TCanvas::SmoothStretchDraw(const TRect& dest, const TBitmap& source) {
  const TRect d = raster::ClampedRect(dest.Left, dest.Top, dest.Right, dest.Bottom);
  if (d.IsEmpty() || source.Width() == 0 || source.Height() == 0) return;
  const TRect visible = d.Intersected(clip_);
  if (visible.IsEmpty()) return;
  const std::size_t width = std::size_t(visible.Width());
  std::vector<TTap> columns(width);
  for (std::size_t k = 0; k < width; ++k) {
    columns[k] = Tap(visible.Left + int(k) - d.Left, source.Width(), d.Width());
  }
  std::vector<TPixel> upper(width), lower(width);
  int upperRow = -1, lowerRow = -1;
  for (int y = visible.Top; y < visible.Bottom; ++y) {
    const TTap row = Tap(y - d.Top, source.Height(), d.Height());
    if (row.First != upperRow) {
      if (row.First == lowerRow) {
        std::swap(upper, lower);
        std::swap(upperRow, lowerRow);
      } else {
        BlendColumns(source.ScanLine(row.First), columns, upper);
        upperRow = row.First;
      }
    }
    if (row.Second != lowerRow) {
      BlendColumns(source.ScanLine(row.Second), columns, lower);
      lowerRow = row.Second;
    }
    TPixel* out = raster::Row(target_, y) + visible.Left;
    for (std::size_t k = 0; k < width; ++k) out[k] = Mix(upper[k], lower[k], row.Weight);
  }
  Touch(visible);
}
