// SPDX-License-Identifier: GPL-3.0-or-later
// What the event storm costs the toy: each event of its mix with the paints that follow, and a
// burst of pointer moves queued at once, which must come out as one paint for the turn of the
// loop rather than one per move. On full HD and 4K screens, at scale factors 1 and 2.
#include <benchmark/benchmark.h>

#include "OnScreen.h"
#include "support/EventMix.h"

namespace {

// The storm's own mix, on a screen that keeps its size and a toy that is never closed, so that
// every event is timed on the same running toy. A turn of the loop follows every 1 to 8 events,
// as in the storm.
void MonkeyMixPerEvent(benchmark::State& state) {
  TToySession toy(ToyOnScreen(state));
  TEventMix mix(0x5EED0001, {.FixedScreen = true, .AvoidAltF4 = true});
  std::uint32_t untilTurn = 1;
  for (auto _ : state) {
    const TMonkeyStep step = mix.Next({.Backend = toy.Backend(), .Main = MainWindow->Handle()});
    if (--untilTurn == 0 || step.EndsTurn) {
      toy.Pump();
      untilTurn = 1 + mix.Random().Below(8);
    }
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(ScreenLabel(state));
}
BENCHMARK(MonkeyMixPerEvent)
    ->Apply(OnFullHdAnd4k)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Ten thousand moves sweeping the whole screen, handled in one turn: one paint, of where the
// sprite was last shown and where it is now (two copies to the screen when they lie apart), so
// the pixels presented per burst follow the sprite's size, not the screen's.
void PointerBurst(benchmark::State& state) {
  constexpr int Moves = 10000;
  const TToyOptions options = ToyOnScreen(state);
  const TSize screen = options.Screen;
  TToySession toy(options);
  auto& presents = toy.Backend().FindWindow(MainWindow->Handle())->Presents;
  std::size_t copies = 0;
  double pixels = 0;
  int step = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < Moves; ++i, ++step) {
      toy.Push({.Kind = TBackendEventKind::MouseMove,
                .X = (step * 7) % screen.cx,
                .Y = (step * 3) % screen.cy});
    }
    presents.clear();
    state.ResumeTiming();
    toy.Pump();
    copies += presents.size();
    for (const std::vector<TRect>& areas : presents) {
      for (const TRect& r : areas) pixels += double(r.Width()) * r.Height();
    }
  }
  state.counters["presents_per_burst"] =
      benchmark::Counter(double(copies), benchmark::Counter::kAvgIterations);
  state.counters["pixels_per_burst"] =
      benchmark::Counter(pixels, benchmark::Counter::kAvgIterations);
  state.SetLabel(ScreenLabel(state));
}
BENCHMARK(PointerBurst)->Apply(OnFullHdAnd4k)->Unit(benchmark::kMillisecond);

}  // namespace
