// SPDX-License-Identifier: GPL-3.0-or-later
// The title picture stretched to the screen, as the background rebuild at start-up and after
// Escape does it: smoothly, and for comparison with whole rows and columns repeated.
#include <benchmark/benchmark.h>

#include "graphics/TBitmap.h"
#include "graphics/TCanvas.h"

namespace {

void StretchBackground(benchmark::State& state, bool smooth) {
  TBitmap picture, background;
  picture.LoadFromResourceID(10000);
  const TRect screen{0, 0, int(state.range(0)), int(state.range(1))};
  background.SetSize(screen.Right, screen.Bottom);
  for (auto _ : state) {
    if (smooth) {
      background.Canvas()->SmoothStretchDraw(screen, picture);
    } else {
      background.Canvas()->StretchDraw(screen, picture);
    }
    benchmark::DoNotOptimize(background.ScanLine(0));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * screen.Right * screen.Bottom);
}

BENCHMARK_CAPTURE(StretchBackground, Smooth, true)
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StretchBackground, Nearest, false)
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMillisecond);

}  // namespace
