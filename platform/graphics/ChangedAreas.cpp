// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChangedAreas.h"

#include <cstdint>
#include <limits>

namespace {

// Widened before multiplying, since the product of two int sides may not fit in an int.
std::int64_t Area(const TRect& r) { return std::int64_t(r.Width()) * r.Height(); }

// The pixels the joined rectangle covers beyond the two.
std::int64_t JoiningCost(const TRect& a, const TRect& b) {
  // Overlapping pixels are subtracted twice, so the cost can be negative: two identical 10 x 10
  // areas give 100 - 200 = -100.
  return Area(a.United(b)) - Area(a) - Area(b);
}

}  // namespace

bool WorthJoining(const TRect& a, const TRect& b) {
  // Two 10 x 10 squares side by side with a gap of 20 just join (400 <= 400); with a gap of 21
  // they stay apart (410 > 400).
  return Area(a.United(b)) <= 2 * (Area(a) + Area(b));
}

std::vector<TRect> Subtracted(const TRect& a, const TRect& b) {
  const TRect common = a.Intersected(b);
  if (common.IsEmpty()) return a.IsEmpty() ? std::vector<TRect>{} : std::vector<TRect>{a};
  std::vector<TRect> parts;
  // The bands above and below take the full width of `a`, the side pieces only the rows of
  // `common`, so no two parts overlap.
  const TRect candidates[] = {
      {a.Left, a.Top, a.Right, common.Top},
      {a.Left, common.Bottom, a.Right, a.Bottom},
      {a.Left, common.Top, common.Left, common.Bottom},
      {common.Right, common.Top, a.Right, common.Bottom},
  };
  for (const TRect& part : candidates) {
    if (!part.IsEmpty()) parts.push_back(part);
  }
  return parts;
}

// Since the areas pass through Add one by one, the result also holds at most MaxAreas rectangles.
std::vector<TRect> SeparateAreas(std::vector<TRect> areas) {
  TChangedAreas separate;
  for (const TRect& r : areas) separate.Add(r);
  return separate.Take();
}

void TChangedAreas::JoinFrom(std::size_t i) {
  for (std::size_t j = 0; j < areas_.size();) {
    if (j == i || !WorthJoining(areas_[i], areas_[j])) {
      ++j;
      continue;
    }
    // The joined area keeps the earlier place, so the order areas came in is kept.
    const std::size_t kept = std::min(i, j), dropped = std::max(i, j);
    areas_[kept] = areas_[i].United(areas_[j]);
    areas_.erase(areas_.begin() + std::ptrdiff_t(dropped));
    // The grown area may now be near ones already passed over, so the scan follows it to its new
    // index and starts again. Each join removes an area, which ends the loop.
    i = kept;
    j = 0;
  }
}

void TChangedAreas::Add(const TRect& r) {
  if (r.IsEmpty()) return;
  for (const TRect& area : areas_) {
    // An area that already covers `r` leaves the list untouched.
    if (area.United(r) == area) return;
  }
  areas_.push_back(r);
  JoinFrom(areas_.size() - 1);
  // At most one area is over the limit here, so a single forced join is enough.
  if (areas_.size() <= MaxAreas) return;
  std::size_t bestI = 0, bestJ = 1;
  std::int64_t best = std::numeric_limits<std::int64_t>::max();
  for (std::size_t i = 0; i < areas_.size(); ++i) {
    for (std::size_t j = i + 1; j < areas_.size(); ++j) {
      if (const std::int64_t cost = JoiningCost(areas_[i], areas_[j]); cost < best) {
        best = cost;
        bestI = i;
        bestJ = j;
      }
    }
  }
  areas_[bestI] = areas_[bestI].United(areas_[bestJ]);
  areas_.erase(areas_.begin() + std::ptrdiff_t(bestJ));
  // The forced join made a larger rectangle, which may now be worth joining with others.
  JoinFrom(bestI);
}

TRect TChangedAreas::Bounds() const {
  TRect all;
  for (const TRect& area : areas_) all = all.United(area);
  return all;
}

std::vector<TRect> TChangedAreas::Take() {
  std::vector<TRect> taken;
  taken.swap(areas_);
  return taken;
}
