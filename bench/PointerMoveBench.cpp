// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of one pointer move from the event to the pixels on screen: the handler, the
// invalidation and the paint that follows. It must not grow with the screen size.
#include <benchmark/benchmark.h>

#include "support/ToySession.h"

namespace {

void PointerMove(benchmark::State& state) {
  TToySession toy(
      {.Screen = {int(state.range(0)), int(state.range(1))}, .Intro = TToyOptions::TIntro::Freed});
  int step = 0;
  for (auto _ : state) {
    // A small circle-ish walk, as a hand moves a mouse.
    const int x = 400 + (step % 40) * 3;
    const int y = 300 + ((step / 40) % 40) * 3;
    ++step;
    toy.Push({.Kind = TBackendEventKind::MouseMove, .X = x, .Y = y});
    toy.Pump();
  }
  state.SetLabel(std::to_string(state.range(0)) + "x" + std::to_string(state.range(1)));
}
BENCHMARK(PointerMove)
    ->Args({1024, 768})
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
