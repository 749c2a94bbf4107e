// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "BitmapJournal.h"
#include "Types.h"

class TBitmap;

// What the last opaque copy onto a bitmap left behind: the area it reached now holds the
// source's pixels. The next copy of the same source at the same offset need then copy only what
// either bitmap wrote since, and what earlier copies did not reach; repainting a wide area to
// move a small thing across it then costs the small thing's places. Whatever it cannot vouch
// for (another source or offset, a bitmap replaced or gone, a journal past its length) is
// copied whole.
class TCopyMirror {
 public:
  // Brings `dest` of `target` to hold `source` shifted by `offset` (dest lies within both),
  // calling copy(piece) for each part that may differ, then remembers the copy.
  void Copy(const TBitmap& target, const TRect& dest, const TBitmap& source, TPoint offset,
            const std::function<void(const TRect&)>& copy);

 private:
  // The parts of the source's area on the target that may differ from it, in target
  // coordinates; false when that is not known.
  bool Differing(const TBitmap& target, const TBitmap& source, TPoint offset, const TRect& extent,
                 std::vector<TRect>& differing) const;

  std::weak_ptr<const TBitmapJournal> source_;
  TPoint offset_;
  TBitmapJournal::Position sourceAt_ = 0;
  TBitmapJournal::Position targetAt_ = 0;
  // What the copies left out of the source's area on the target, as it was then.
  std::vector<TRect> notCopied_;
};
