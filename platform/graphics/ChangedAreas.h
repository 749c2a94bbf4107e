// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "Types.h"

// Areas to draw or present one by one. Two of them become one where the rectangle covering
// both is cheaper than handling them apart: when it is at most twice their size together, as
// with overlapping or nearby areas. Far apart ones stay apart, so that what lies between them
// costs nothing. Empty areas are dropped.
std::vector<TRect> SeparateAreas(std::vector<TRect> areas);
// Whether one rectangle covering `a` and `b` costs less than the two apart, by that rule.
bool WorthJoining(const TRect& a, const TRect& b);
// The parts of `a` outside `b`: at most four rectangles, none if b covers a.
std::vector<TRect> Subtracted(const TRect& a, const TRect& b);

// What was drawn on a bitmap since it was last taken, as a few rectangles: two things drawn far
// apart stay two small areas instead of one box spanning the space between them. Areas are
// joined as they come (SeparateAreas), and never grow past a handful: beyond that the two whose
// joining costs least become one.
class TChangedAreas {
 public:
  void Add(const TRect& r);
  bool IsEmpty() const { return areas_.empty(); }
  // One rectangle covering them all.
  TRect Bounds() const;
  // The areas, then forgets them.
  std::vector<TRect> Take();

  static constexpr std::size_t MaxAreas = 8;

 private:
  // Joins areas_[i] with every area it should join, over and over, until none is left.
  void JoinFrom(std::size_t i);

  std::vector<TRect> areas_;
};
