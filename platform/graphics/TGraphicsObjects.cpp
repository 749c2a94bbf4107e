// SPDX-License-Identifier: GPL-3.0-or-later
#include "TGraphicsObjects.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "Verify.h"

namespace {

// a * b / c rounded to the nearest integer, halves away from zero, as the Windows call does.
// The result is kept within +-INT_MAX so that callers may negate it. c > 0.
int MulDiv(int a, int b, int c) {
  Verify(c > 0);
  const std::int64_t product = std::int64_t(a) * b;
  const std::int64_t half = c / 2;
  const std::int64_t q = (product >= 0 ? product + half : product - half) / c;
  constexpr std::int64_t kMax = std::numeric_limits<int>::max();
  return int(std::clamp(q, -kMax, kMax));
}

}  // namespace

// Points and pixels are tied by -Height = Size * PixelsPerInch / 72 either way round; a positive
// Height (a cell height) gives a negative Size, and back.
void TFont::SetSize(int points) {
  size_ = points;
  height_ = -MulDiv(points, pixelsPerInch_, 72);
}

void TFont::SetHeight(int height) {
  height_ = height;
  size_ = -MulDiv(height, 72, pixelsPerInch_);
}

void TFont::SetPixelsPerInch(int ppi) {
  if (ppi <= 0) return;
  pixelsPerInch_ = ppi;
  SetSize(size_);
}
