// SPDX-License-Identifier: GPL-3.0-or-later
// The text back end alone: opening a face at a size (a canvas does it when its font changes),
// and rendering what the toy draws: a big bold letter for a key, the longest line of the
// welcome window, at scale factors 1 and 2, with the face's glyphs already rendered or not.
#include <benchmark/benchmark.h>

#include <string>

#include "graphics/TextRasterizer.h"

namespace {

constexpr const char* kLongestLine =
    "Appuie sur les touches 0 \xE0 9 et l'image devient une forme ou un chiffre...";

void OpenFont(benchmark::State& state) {
  for (auto _ : state) {
    auto font = TFontHandle::Open({"Arial", int(state.range(0)), true, false});
    benchmark::DoNotOptimize(font.get());
  }
}
BENCHMARK(OpenFont)->Arg(64)->Arg(128)->Unit(benchmark::kMicrosecond);

void RenderLetter(benchmark::State& state) {
  auto font = TFontHandle::Open({"Arial", int(state.range(0)), true, false});
  char letter = 'A';
  for (auto _ : state) {
    const TTextImage image = font->Render(std::string(1, letter));
    benchmark::DoNotOptimize(image.Mask.data());
    letter = letter == 'Z' ? 'A' : char(letter + 1);
  }
}
BENCHMARK(RenderLetter)->Arg(64)->Arg(128)->Unit(benchmark::kMicrosecond);

void RenderIntroLine(benchmark::State& state) {
  auto font = TFontHandle::Open({"Comic Sans MS", int(state.range(0)), false, false});
  for (auto _ : state) {
    const TTextImage image = font->Render(kLongestLine);
    benchmark::DoNotOptimize(image.Mask.data());
  }
}
BENCHMARK(RenderIntroLine)->Arg(13)->Arg(26)->Unit(benchmark::kMicrosecond);

// As the welcome window's first paint does it: a new face at its size, every glyph rendered
// for the first time.
void OpenAndRenderIntroLine(benchmark::State& state) {
  for (auto _ : state) {
    auto font = TFontHandle::Open({"Comic Sans MS", int(state.range(0)), false, false});
    const TTextImage image = font->Render(kLongestLine);
    benchmark::DoNotOptimize(image.Mask.data());
  }
}
BENCHMARK(OpenAndRenderIntroLine)->Arg(13)->Arg(26)->Unit(benchmark::kMicrosecond);

}  // namespace
