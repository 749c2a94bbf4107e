// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// A small generator whose output is fixed by its seed alone, on every compiler and standard
// library, so that a failing storm can be replayed anywhere from the seed it prints.
class TSplitMix64 {
 public:
  explicit TSplitMix64(std::uint64_t seed) : state_(seed) {}

  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // 0 <= result < n (n > 0); the bias of the modulo is far below anything a storm can notice.
  std::uint32_t Below(std::uint32_t n) { return std::uint32_t(Next() % n); }
  int Between(int low, int high) { return low + int(Below(std::uint32_t(high - low + 1))); }
  bool OneIn(std::uint32_t n) { return Below(n) == 0; }

 private:
  std::uint64_t state_;
};
