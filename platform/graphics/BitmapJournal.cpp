// SPDX-License-Identifier: GPL-3.0-or-later
#include "BitmapJournal.h"

#include <algorithm>

#include "ChangedAreas.h"

void TBitmapJournal::Add(const TRect& r) {
  if (r.IsEmpty()) return;
  if (!sealed_) {
    // Only the last few: a long run of writes far apart is cheaper kept than compared.
    constexpr Position Looked = 4;
    const Position first = std::max(openFrom_, count_ > Looked ? count_ - Looked : 0);
    for (Position i = count_; i-- > first;) {
      TRect& entry = entries_[i % Capacity];
      if (WorthJoining(entry, r)) {
        entry = entry.United(r);
        return;
      }
    }
  } else {
    openFrom_ = count_;
    sealed_ = false;
  }
  entries_[count_ % Capacity] = r;
  ++count_;
}
