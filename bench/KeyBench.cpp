// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of one keystroke that redraws the sprite, from the key-down and character events to
// the pixels on screen: the handlers, the drawing into the sprite and the paint that follows.
// At 1920 x 1080 and, on a high-density screen (scale factor 2, a 128-pixel sprite), at
// 3840 x 2160.
#include <benchmark/benchmark.h>

#include "OnScreen.h"

namespace {

using Kind = TBackendEventKind;

struct TKeystroke {
  TKeyCode Key;
  char Char;  // 0: the key types nothing
};

void Keystrokes(benchmark::State& state, std::vector<TKeystroke> strokes) {
  TToySession toy(ToyOnScreen(state));
  std::size_t next = 0;
  for (auto _ : state) {
    const TKeystroke& stroke = strokes[next++ % strokes.size()];
    toy.Push({.Kind = Kind::KeyDown, .Key = stroke.Key});
    if (stroke.Char) toy.Push({.Kind = Kind::Char, .Char = stroke.Char});
    toy.Pump();
  }
}

void OnScreens(benchmark::internal::Benchmark* b) {
  b->ArgNames({"width", "height", "dpi"})
      ->Args({1920, 1080, 96})
      ->Args({3840, 2160, 192})
      ->Unit(benchmark::kMicrosecond);
}

// Pictures: the function keys one after the other.
BENCHMARK_CAPTURE(Keystrokes, Picture,
                  {{VkFunctionKey(1), 0}, {VkFunctionKey(3), 0}, {VkFunctionKey(6), 0}})
    ->Apply(OnScreens);
// Shapes: digit keys on a layout where they type a character the toy ignores, so the shape
// stays; triangles and octagons are flood-filled.
BENCHMARK_CAPTURE(Keystrokes, Shape, {{'3', '"'}, {'4', '\''}, {'2', '\xE9'}, {'1', '&'}})
    ->Apply(OnScreens);
// Characters: letters, each a different glyph in the next colour.
BENCHMARK_CAPTURE(Keystrokes, Character, {{'A', 'a'}, {'W', 'w'}, {'Q', 'q'}, {'G', 'g'}})
    ->Apply(OnScreens);

}  // namespace
