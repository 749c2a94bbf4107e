// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include "support/ToySession.h"

// The benchmarks that run on several screens take three arguments: the screen's width and
// height, and the dots per inch its desktop asks for (192 makes the scale factor 2 and the
// sprite 128 pixels square).
inline TToyOptions ToyOnScreen(const benchmark::State& state) {
  return {.Screen = {int(state.range(0)), int(state.range(1))},
          .PixelsPerInch = int(state.range(2)),
          .Intro = TToyOptions::TIntro::Freed};
}

inline std::string ScreenLabel(const benchmark::State& state) {
  return std::to_string(state.range(0)) + "x" + std::to_string(state.range(1)) + " " +
         std::to_string(state.range(2)) + " dpi";
}

// Full HD and 4K, each at scale factor 1 and 2: a cost that follows the sprite stays flat
// across the sizes at each scale factor.
inline void OnFullHdAnd4k(benchmark::internal::Benchmark* b) {
  b->ArgNames({"width", "height", "dpi"});
  for (int dpi : {96, 192}) b->Args({1920, 1080, dpi})->Args({3840, 2160, dpi});
}
