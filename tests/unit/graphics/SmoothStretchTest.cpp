// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "graphics/TBitmap.h"
#include "graphics/TCanvas.h"

namespace {

// Checks smooth scaling by stretching tiny bitmaps with known pixels and reading the target back.
// Sources are set pixel by pixel, drawn into a target through its canvas, and compared with blends
// worked out by hand, with the source itself or with the same scaling done unclipped. Row resizes
// the bitmap it is given to a strip one pixel high and returns that same bitmap, while RowOf turns
// a row back into a list of colours.
TBitmap& Row(TBitmap& bitmap, const std::vector<TColor>& colors) {
  bitmap.SetSize(int(colors.size()), 1);
  for (int x = 0; x < int(colors.size()); ++x) bitmap.Canvas()->SetPixel(x, 0, colors[x]);
  return bitmap;
}

std::vector<TColor> RowOf(const TBitmap& bitmap, int y = 0) {
  std::vector<TColor> colors;
  for (int x = 0; x < bitmap.Width(); ++x) colors.push_back(bitmap.Canvas()->Pixel(x, y));
  return colors;
}

// Channel values are multiples of 16, so every blend below is exact.
constexpr TColor A = RGB(0, 0, 0);
constexpr TColor B = RGB(160, 64, 32);
constexpr TColor C = RGB(32, 240, 224);
constexpr TColor D = RGB(224, 128, 16);

TEST(SmoothStretchDraw, BlendsNeighboursByWhereEachCentreFalls) {
  struct Case {
    std::vector<TColor> source;
    int width;
    std::vector<TColor> expected;
  };
  // The centre of target pixel x falls at (x + 0.5) * source width / target width - 0.5 in the
  // source. From 2 to 4 pixels, x = 1 falls at 0.25, a quarter of the way from A to B; x = 0 falls
  // at -0.25 and is held at A.
  const Case cases[] = {
      // Outer pixels keep their colour; in between, a quarter and three quarters of the way.
      {{A, B}, 4, {A, RGB(40, 16, 8), RGB(120, 48, 24), B}},
      {{A, B, C}, 3, {A, B, C}},
      // Halving averages each pair.
      {{A, B, C, D}, 2, {RGB(80, 32, 16), RGB(128, 184, 120)}},
      {{B}, 3, {B, B, B}},
  };
  for (const Case& c : cases) {
    TBitmap source, target;
    Row(source, c.source);
    target.SetSize(c.width, 1);
    target.Canvas()->SmoothStretchDraw({0, 0, c.width, 1}, source);
    EXPECT_EQ(RowOf(target), c.expected) << c.source.size() << " to " << c.width;
  }
}

TEST(SmoothStretchDraw, BlendsRowsAsItBlendsColumns) {
  TBitmap source, target;
  source.SetSize(2, 2);
  source.Canvas()->SetPixel(0, 0, A);
  source.Canvas()->SetPixel(1, 0, B);
  source.Canvas()->SetPixel(0, 1, C);
  source.Canvas()->SetPixel(1, 1, D);
  target.SetSize(4, 4);
  target.Canvas()->SmoothStretchDraw({0, 0, 4, 4}, source);
  // Rows 0 and 3 have their centres beyond those of the outer source rows, so they blend sideways
  // only.
  EXPECT_EQ(RowOf(target, 0), (std::vector<TColor>{A, RGB(40, 16, 8), RGB(120, 48, 24), B}));
  EXPECT_EQ(RowOf(target, 3), (std::vector<TColor>{C, RGB(80, 212, 172), RGB(176, 156, 68), D}));
  // A quarter of the way down: three quarters of the top row's blend, a quarter of the bottom's.
  EXPECT_EQ(target.Canvas()->Pixel(1, 1), RGB(50, 65, 49));
  // Column 0 is held at the left source column and row 2 falls at 0.75, so this is a quarter of A
  // and three quarters of C: 240 * 3 / 4 = 180 in green.
  EXPECT_EQ(target.Canvas()->Pixel(0, 2), RGB(24, 180, 168));
}

TEST(SmoothStretchDraw, SameSizeCopiesEveryPixelEvenTheTransparentColour) {
  TBitmap source, target;
  source.SetSize(7, 5);
  for (int y = 0; y < 5; ++y) {
    // Gives each pixel its own colour, so a shifted or swapped pixel shows. The largest values,
    // 222, 204 and 255, stay within a channel.
    for (int x = 0; x < 7; ++x) source.Canvas()->SetPixel(x, y, RGB(37 * x, 51 * y, 255 - x * y));
  }
  // The row comparison below includes this pixel, so it must arrive like the others although the
  // source is marked transparent.
  source.Canvas()->SetPixel(3, 2, clFuchsia);
  source.Transparent = true;
  source.TransparentMode = tmFixed;
  target.SetSize(7, 5);
  target.Canvas()->SmoothStretchDraw({0, 0, 7, 5}, source);
  for (int y = 0; y < 5; ++y) EXPECT_EQ(RowOf(target, y), RowOf(source, y)) << "row " << y;
}

// Clipping keeps the very blends the unclipped scaling makes, and reports only what it drew.
TEST(SmoothStretchDraw, ClippedResultMatchesTheWholeScaling) {
  TBitmap source, whole, clipped;
  source.SetSize(7, 5);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 7; ++x) source.Canvas()->SetPixel(x, y, RGB(40 * x, 60 * y, 7));
  }
  whole.SetSize(64, 64);
  whole.Canvas()->SmoothStretchDraw({10, 15, 50, 40}, source);
  // Nothing fills this bitmap, so the white expected outside the clip is what SetSize leaves.
  clipped.SetSize(16, 12);
  clipped.Canvas()->SetClipRect({1, 2, 15, 12});
  clipped.Canvas()->TakeChangedRect();
  // The same 40 x 25 box as above, moved by -20 on both axes, hence the + 20 when reading the
  // whole scaling. It overlaps the bitmap on every side, so the changed box must equal the clip.
  clipped.Canvas()->SmoothStretchDraw({-10, -5, 30, 20}, source);
  EXPECT_EQ(clipped.Canvas()->TakeChangedRect(), (TRect{1, 2, 15, 12}));
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 16; ++x) {
      const TColor expected =
          y < 2 || x < 1 || x >= 15 ? clWhite : whole.Canvas()->Pixel(x + 20, y + 20);
      ASSERT_EQ(clipped.Canvas()->Pixel(x, y), expected) << x << "," << y;
    }
  }
}

}  // namespace
