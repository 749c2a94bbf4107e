// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "Raster.h"
#include "TBitmap.h"
#include "TCanvas.h"
#include "Verify.h"

namespace {

// The pixel a transparent source leaves out, or none for an opaque one.
std::optional<TPixel> TransparentKey(const TBitmap& source) {
  if (!source.Transparent) return std::nullopt;
  return ColorToPixel(source.EffectiveTransparentColor());
}

// `to` and `from` never overlap (a copy within one bitmap reads from a copy of the row). Every
// pixel is written, the skipped ones with what they held: a select in blocks of a fixed size
// that the compiler turns into vector blends, where a branch a pixel cost most of a sprite's draw.
void CopyRowKeyed(TPixel* __restrict to, const TPixel* __restrict from, int width, TPixel key) {
  constexpr int Block = 8;
  int x = 0;
  for (; x + Block <= width; x += Block) {
    for (int i = 0; i < Block; ++i) {
      const TPixel p = from[x + i];
      to[x + i] = (p & raster::kRgbMask) != key ? p : to[x + i];
    }
  }
  for (; x < width; ++x) {
    if ((from[x] & raster::kRgbMask) != key) to[x] = from[x];
  }
}

void CopyRow(TPixel* to, const TPixel* from, int width, std::optional<TPixel> key) {
  if (!key) {
    std::memmove(to, from, std::size_t(width) * sizeof(TPixel));
    return;
  }
  CopyRowKeyed(to, from, width, *key);
}

// Copies the block of `source` whose top-left is (sx, sy) onto `dest` of `target`, row by row.
// Copies the block of dest's size at (sx, sy) of source to dest, which both lie within their
// bitmaps. The two may be one bitmap: rows then run bottom-up when the block moves down, and a
// skipping copy reads each row from a copy of it, so no pixel is overwritten before it is read.
void CopyBlock(TBitmap& target, const TRect& dest, const TBitmap& source, int sx, int sy,
               std::optional<TPixel> key) {
  Verify(LiesWithin(dest, raster::Bounds(target)));
  Verify(LiesWithin(TRect{sx, sy, sx + dest.Width(), sy + dest.Height()}, raster::Bounds(source)));
  const bool sameBitmap = &target == &source;
  const bool bottomUp = sameBitmap && sy < dest.Top;
  std::vector<TPixel> rowCopy;
  for (int i = 0; i < dest.Height(); ++i) {
    const int k = bottomUp ? dest.Height() - 1 - i : i;
    const TPixel* from = source.ScanLine(sy + k) + sx;
    if (sameBitmap && key) {
      rowCopy.assign(from, from + dest.Width());
      from = rowCopy.data();
    }
    CopyRow(raster::Row(target, dest.Top + k) + dest.Left, from, dest.Width(), key);
  }
}

constexpr int CompareBlock = 16;

// Whether the CompareBlock pixels at `a` and `b` all agree, eight bytes at a time with no branch
// and no call.
bool SameBlock(const TPixel* a, const TPixel* b) {
  std::uint64_t differ = 0;
  for (int i = 0; i < CompareBlock; i += 2) {
    std::uint64_t x, y;
    std::memcpy(&x, a + i, sizeof x);
    std::memcpy(&y, b + i, sizeof y);
    differ |= x ^ y;
  }
  return differ == 0;
}

// Copies `width` pixels of `from` onto `to` where they differ, and calls changed(left, right)
// for each run of pixels that differed (runs closer than a few pixels count as one). Long
// stretches of equal pixels are passed over by memcmp, which reads them as fast as a copy would.
template <class OnChange>
void CopyRowChanges(TPixel* to, const TPixel* from, int width, OnChange changed) {
  constexpr int Stretch = 128, Gap = 32;
  int runLeft = 0, runRight = -1;
  for (int x = 0; x < width;) {
    const int m = std::min(Stretch, width - x);
    if (std::memcmp(to + x, from + x, std::size_t(m) * sizeof(TPixel)) == 0) {
      x += m;
      continue;
    }
    for (const int end = x + m; x < end; x += CompareBlock) {
      const int n = std::min(CompareBlock, end - x);
      if (n == CompareBlock ? SameBlock(to + x, from + x)
                            : std::memcmp(to + x, from + x, std::size_t(n) * sizeof(TPixel)) == 0) {
        continue;
      }
      int first = x, last = x + n - 1;
      while (to[first] == from[first]) ++first;
      while (to[last] == from[last]) --last;
      std::memcpy(to + first, from + first, std::size_t(last - first + 1) * sizeof(TPixel));
      if (runRight >= 0 && first - runRight > Gap) {
        changed(runLeft, runRight);
        runRight = -1;
      }
      if (runRight < 0) runLeft = first;
      runRight = last + 1;
    }
  }
  if (runRight >= 0) changed(runLeft, runRight);
}

// Nearest neighbour: destination index i of `destLength` samples the centre of source index
// ((2i + 1) * sourceLength) / (2 * destLength).
int Sample(int i, int sourceLength, int destLength) {
  return int((2 * std::int64_t(i) + 1) * sourceLength / (2 * std::int64_t(destLength)));
}

// Scales the part `from` of `source` onto `dest`, writing only the part `visible` of `dest`.
// Samples falling outside `source` leave their pixel alone.
// Neither dest nor from is empty; visible lies within dest and within target.
void StretchBlock(TBitmap& target, const TRect& dest, const TRect& visible, const TBitmap& source,
                  const TRect& from, std::optional<TPixel> key) {
  Verify(!dest.IsEmpty() && !from.IsEmpty());
  Verify(LiesWithin(visible, dest) && LiesWithin(visible, raster::Bounds(target)));
  const TRect sourceBounds = raster::Bounds(source);
  std::vector<int> columns(std::size_t(visible.Width()));
  for (int k = 0; k < visible.Width(); ++k) {
    const int sx = from.Left + Sample(visible.Left + k - dest.Left, from.Width(), dest.Width());
    columns[k] = sx >= sourceBounds.Left && sx < sourceBounds.Right ? sx : -1;
  }
  for (int y = visible.Top; y < visible.Bottom; ++y) {
    const int sy = from.Top + Sample(y - dest.Top, from.Height(), dest.Height());
    if (sy < sourceBounds.Top || sy >= sourceBounds.Bottom) continue;
    const TPixel* in = source.ScanLine(sy);
    TPixel* out = raster::Row(target, y) + visible.Left;
    for (int k = 0; k < visible.Width(); ++k) {
      if (columns[k] < 0) continue;
      const TPixel p = in[columns[k]];
      if (!key || (p & raster::kRgbMask) != *key) out[k] = p;
    }
  }
}

}  // namespace

void TCanvas::CopyOnto(const TRect& dest, const TBitmap& source, int sx, int sy,
                       std::optional<TPixel> key) {
  if (key || &source == &target_) {
    CopyBlock(target_, dest, source, sx, sy, key);
    Touch(dest);
    return;
  }
  Verify(LiesWithin(dest, raster::Bounds(target_)));
  Verify(LiesWithin(TRect{sx, sy, sx + dest.Width(), sy + dest.Height()}, raster::Bounds(source)));
  const TPoint offset{dest.Left - sx, dest.Top - sy};
  mirror_.Copy(target_, dest, source, offset, [&](const TRect& piece) {
    CopyPiece(piece, source, piece.Left - offset.x, piece.Top - offset.y);
  });
}

void TCanvas::CopyPiece(const TRect& dest, const TBitmap& source, int sx, int sy) {
  if (!copiesCountChangesOnly_) {
    CopyBlock(target_, dest, source, sx, sy, std::nullopt);
    Touch(dest);
    return;
  }
  for (int k = 0; k < dest.Height(); ++k) {
    const int y = dest.Top + k;
    CopyRowChanges(raster::Row(target_, y) + dest.Left, source.ScanLine(sy + k) + sx, dest.Width(),
                   [&](int left, int right) {
                     changed_.Add({dest.Left + left, y, dest.Left + right, y + 1});
                   });
  }
  // The journal takes the piece whole: one entry, where the runs would be one a row.
  target_.journal_->Add(dest);
}

void TCanvas::Draw(int x, int y, const TBitmap& source) {
  x = raster::ClampCoord(x);
  y = raster::ClampCoord(y);
  const TRect dest = TRect{x, y, x + source.Width(), y + source.Height()}.Intersected(clip_);
  if (dest.IsEmpty()) return;
  CopyOnto(dest, source, dest.Left - x, dest.Top - y, TransparentKey(source));
}

void TCanvas::StretchDraw(const TRect& dest, const TBitmap& source) {
  const TRect d = raster::ClampedRect(dest.Left, dest.Top, dest.Right, dest.Bottom);
  if (d.IsEmpty() || source.Width() == 0 || source.Height() == 0) return;
  if (d.Width() == source.Width() && d.Height() == source.Height()) {
    Draw(d.Left, d.Top, source);
    return;
  }
  const TRect visible = d.Intersected(clip_);
  if (visible.IsEmpty()) return;
  StretchBlock(target_, d, visible, source, raster::Bounds(source), TransparentKey(source));
  Touch(visible);
}

void TCanvas::CopyRect(const TRect& dest, const TCanvas& source, const TRect& sourceRect) {
  const TRect d = raster::ClampedRect(dest.Left, dest.Top, dest.Right, dest.Bottom);
  const TRect s =
      raster::ClampedRect(sourceRect.Left, sourceRect.Top, sourceRect.Right, sourceRect.Bottom);
  if (d.IsEmpty() || s.IsEmpty()) return;
  const TBitmap& from = source.Target();
  if (d.Width() != s.Width() || d.Height() != s.Height()) {
    const TRect visible = d.Intersected(clip_);
    if (visible.IsEmpty()) return;
    StretchBlock(target_, d, visible, from, s, std::nullopt);
    Touch(visible);
    return;
  }
  const int dx = d.Left - s.Left;
  const int dy = d.Top - s.Top;
  const TRect inSource = s.Intersected(raster::Bounds(from));
  const TRect to =
      TRect{inSource.Left + dx, inSource.Top + dy, inSource.Right + dx, inSource.Bottom + dy}
          .Intersected(clip_);
  if (to.IsEmpty()) return;
  CopyOnto(to, from, to.Left - dx, to.Top - dy, std::nullopt);
}
