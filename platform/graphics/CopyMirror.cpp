// SPDX-License-Identifier: GPL-3.0-or-later
#include "CopyMirror.h"

#include "ChangedAreas.h"
#include "Raster.h"
#include "TBitmap.h"

namespace {

TRect Shifted(const TRect& r, TPoint by) {
  return {r.Left + by.x, r.Top + by.y, r.Right + by.x, r.Bottom + by.y};
}

}  // namespace

bool TCopyMirror::Differing(const TBitmap& target, const TBitmap& source, TPoint offset,
                            const TRect& extent, std::vector<TRect>& differing) const {
  // The watched journal outlives its bitmap while watched, so no other bitmap can have its
  // address; an expired watch is another source.
  if (source_.lock().get() != &source.Journal() || offset != offset_) return false;
  // A few rectangles, joined where they come close; joining only ever adds pixels to copy.
  TChangedAreas areas;
  for (const TRect& r : notCopied_) areas.Add(r);
  const bool known = source.Journal().ForEachSince(sourceAt_, [&](const TRect& r) {
    areas.Add(Shifted(r, offset).Intersected(extent));
  }) && target.Journal().ForEachSince(targetAt_, [&](const TRect& r) {
    areas.Add(r.Intersected(extent));
  });
  if (!known) return false;
  differing = areas.Take();
  return true;
}

void TCopyMirror::Copy(const TBitmap& target, const TRect& dest, const TBitmap& source,
                       TPoint offset, const std::function<void(const TRect&)>& copy) {
  const TRect extent = Shifted(raster::Bounds(source), offset).Intersected(raster::Bounds(target));
  std::vector<TRect> differing;
  if (!Differing(target, source, offset, extent, differing)) differing = {extent};
  TChangedAreas left;
  for (const TRect& r : differing) {
    if (const TRect piece = r.Intersected(dest); !piece.IsEmpty()) copy(piece);
    for (const TRect& part : Subtracted(r, dest)) left.Add(part);
  }
  source_ = source.Watch();
  offset_ = offset;
  sourceAt_ = source.Journal().Now();
  targetAt_ = target.Journal().Now();
  notCopied_ = left.Take();
}
