// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// Milliseconds from a fixed point before the program started, wrapping at 2^32.
std::uint32_t MonotonicMilliseconds();
