// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// What the bare window shows: a picture that differs from place to place, so that a frame left
// over from an earlier run or a half-drawn one cannot pass for the complete frame.
inline std::uint32_t BarePatternPixel(int x, int y) {
  return (std::uint32_t((x >> 3) & 0xFF) << 16) | (std::uint32_t((y >> 3) & 0xFF) << 8) | 0x80u;
}

// The square the bare window draws under the pointer, as the toy draws its sprite there.
constexpr std::uint32_t BareSquarePixel = 0xFFFFFF;
constexpr int BareSquareSize = 64;
