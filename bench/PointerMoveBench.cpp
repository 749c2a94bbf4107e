// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of one pointer move from the event to the pixels on screen: the handler, the
// invalidation and the paint that follows. It must not grow with the screen size, only with
// the sprite's area, which a high-density screen's scale factor multiplies.
#include <benchmark/benchmark.h>

#include "OnScreen.h"

namespace {

// One move per iteration, to the place `to` gives for the step, each handled and painted.
template <typename Place>
void MoveEachIteration(benchmark::State& state, Place to) {
  TToySession toy(ToyOnScreen(state));
  int step = 0;
  for (auto _ : state) {
    const TPoint at = to(step++);
    toy.Push({.Kind = TBackendEventKind::MouseMove, .X = at.x, .Y = at.y});
    toy.Pump();
  }
  state.SetLabel(ScreenLabel(state));
}

// Arguments: the screen's width and height, and the dots per inch its desktop asks for.
void PointerMove(benchmark::State& state) {
  // A small circle-ish walk, as a hand moves a mouse.
  MoveEachIteration(state, [](int step) {
    return TPoint{400 + (step % 40) * 3, 300 + ((step / 40) % 40) * 3};
  });
}
BENCHMARK(PointerMove)
    ->ArgNames({"width", "height", "dpi"})
    ->Args({1024, 768, 96})
    ->Args({1920, 1080, 96})
    ->Args({3840, 2160, 96})
    // Scale factor 2: the sprite is 128 pixels square.
    ->Args({1920, 1080, 192})
    ->Args({3840, 2160, 192})
    ->Unit(benchmark::kMicrosecond);

// A move across the screen and back, as the outside benchmark makes them: the paint covers the
// wide box between the two places, what is presented only the two places.
void PointerMoveAcross(benchmark::State& state) {
  const int width = int(state.range(0)), y = int(state.range(1)) - 200;
  MoveEachIteration(state, [&](int step) { return TPoint{step % 2 ? 200 : width - 200, y}; });
}
BENCHMARK(PointerMoveAcross)
    ->ArgNames({"width", "height", "dpi"})
    ->Args({1920, 1080, 96})
    ->Args({3840, 2160, 96})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
