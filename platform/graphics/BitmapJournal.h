// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "Types.h"

// Where a bitmap's pixels were written lately, oldest first, so that a copy of it made earlier
// can be brought up to date by copying only those rectangles. It is short: asking about writes
// older than its last Capacity entries, or older than the last time every pixel was replaced,
// answers "not known", and the caller must take everything as changed.
class TBitmapJournal {
 public:
  using Position = std::uint64_t;
  static constexpr std::size_t Capacity = 64;

  // What is written from now on comes after this position.
  Position Now() const {
    sealed_ = true;
    return count_;
  }
  // Pixels of `r` were written. Entries nobody has looked past yet grow to take in nearby
  // writes, so that a run of small ones (a pixel at a time) does not push everything out.
  void Add(const TRect& r);
  // Every pixel may have changed.
  void AddAll() {
    replacedAt_ = ++count_;
    sealed_ = true;
  }

  // Calls f(rect) for every rectangle written since `from` (some may overlap); false, having
  // called nothing, when that is no longer known.
  template <class F>
  bool ForEachSince(Position from, F f) const {
    if (from < replacedAt_ || from > count_ || count_ - from > Capacity) return false;
    for (Position i = from; i < count_; ++i) f(entries_[i % Capacity]);
    return true;
  }

 private:
  std::array<TRect, Capacity> entries_{};
  Position count_ = 0;
  Position replacedAt_ = 0;
  // Entries from here on were added after the last position was handed out: they may grow.
  Position openFrom_ = 0;
  mutable bool sealed_ = true;
};
