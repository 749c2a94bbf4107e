// SPDX-License-Identifier: GPL-3.0-or-later
#include "MonotonicClock.h"

#include <time.h>

// Scales in 64 bits, then keeps the low 32, so unsigned differences survive the wrap.
std::uint32_t MonotonicMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return std::uint32_t(std::uint64_t(now.tv_sec) * 1000u + std::uint64_t(now.tv_nsec) / 1'000'000u);
}
