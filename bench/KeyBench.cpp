// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of one keystroke that redraws the sprite, from the key-down and character events to
// the pixels on screen: the handlers, the drawing into the sprite and the paint that follows.
#include <benchmark/benchmark.h>

#include "support/ToySession.h"

namespace {

using Kind = TBackendEventKind;

struct TKeystroke {
  TKeyCode Key;
  char Char;  // 0: the key types nothing
};

void Keystrokes(benchmark::State& state, std::vector<TKeystroke> strokes) {
  TToySession toy({.Screen = {1920, 1080}, .Intro = TToyOptions::TIntro::Freed});
  std::size_t next = 0;
  for (auto _ : state) {
    const TKeystroke& stroke = strokes[next++ % strokes.size()];
    toy.Push({.Kind = Kind::KeyDown, .Key = stroke.Key});
    if (stroke.Char) toy.Push({.Kind = Kind::Char, .Char = stroke.Char});
    toy.Pump();
  }
}

// Pictures: the function keys one after the other.
BENCHMARK_CAPTURE(Keystrokes, Picture,
                  {{VkFunctionKey(1), 0}, {VkFunctionKey(3), 0}, {VkFunctionKey(6), 0}})
    ->Unit(benchmark::kMicrosecond);
// Shapes: digit keys on a layout where they type a character the toy ignores, so the shape
// stays; triangles and octagons are flood-filled.
BENCHMARK_CAPTURE(Keystrokes, Shape, {{'3', '"'}, {'4', '\''}, {'2', '\xE9'}, {'1', '&'}})
    ->Unit(benchmark::kMicrosecond);
// Characters: letters, each a different glyph in the next colour.
BENCHMARK_CAPTURE(Keystrokes, Character, {{'A', 'a'}, {'W', 'w'}, {'Q', 'q'}, {'G', 'g'}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
