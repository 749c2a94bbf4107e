// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "AsciiArt.h"
#include "graphics/TBitmap.h"
#include "graphics/TCanvas.h"

namespace {

// Even-odd test against the polygon through the pixel centres of `corners`.
bool StrictlyInside(const std::vector<TPoint>& corners, double x, double y) {
  bool inside = false;
  for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
    const TPoint a = corners[i], b = corners[j];
    if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * (b.x - a.x) / double(b.y - a.y)) {
      inside = !inside;
    }
  }
  return inside;
}

// Outlines `corners` in black with MoveTo/LineTo on 64 x 64 fuchsia, fills from the middle up to
// the black border, and checks that the fill reached every pixel well inside and none outside.
void FillOutline(const std::vector<TPoint>& corners) {
  TBitmap bitmap;
  bitmap.SetSize(64, 64);
  TCanvas& c = *bitmap.Canvas();
  c.Brush.Color = clFuchsia;
  c.FillRect({0, 0, 64, 64});
  c.MoveTo(corners.back().x, corners.back().y);
  for (const TPoint p : corners) c.LineTo(p.x, p.y);
  const std::string before = ToAscii(bitmap);

  c.Brush.Color = clLime;
  c.FloodFill(32, 32, clBlack, fsBorder);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const char was = before[y * 65 + x];
      const TColor now = c.Pixel(x, y);
      // Within a pixel of the outline the Bresenham steps decide; further in, all must be filled.
      bool deepInside = true;
      for (const double d : {-1.0, 1.0}) {
        deepInside &= StrictlyInside(corners, x + d, y) && StrictlyInside(corners, x, y + d);
      }
      if (deepInside) {
        ASSERT_EQ(now, clLime) << "at " << x << "," << y;
      }
      if (!StrictlyInside(corners, x, y) || was == '#') {
        ASSERT_EQ(now, ColorOf(was)) << "outline or outside changed at " << x << "," << y;
      }
      if (now == clFuchsia) {
        ASSERT_FALSE(StrictlyInside(corners, x, y)) << "left unfilled at " << x << "," << y;
      }
    }
  }
}

TEST(FloodFill, BorderFillStaysInsideATriangle) { FillOutline({{32, 0}, {63, 63}, {0, 63}}); }

TEST(FloodFill, BorderFillStaysInsideAnOctagon) {
  FillOutline({{21, 0}, {42, 0}, {63, 21}, {63, 42}, {42, 63}, {21, 63}, {0, 42}, {0, 21}});
}

// The fill goes on through pixels that already have the brush colour and never through a
// diagonal gap, since only 4-neighbours connect.
TEST(FloodFill, BorderFillCrossesBrushColouredPixelsButNotDiagonals) {
  TBitmap bitmap;
  PaintAscii(bitmap, R"(
    ########..
    #..g..r#..
    #.ggg..#..
    #..g.r.#..
    #####.##..
    ....#.#...
    .....#....
  )");
  bitmap.Canvas()->Brush.Color = clLime;
  bitmap.Canvas()->FloodFill(1, 1, clBlack, fsBorder);
  EXPECT_TRUE(LooksLike(bitmap, R"(
    ########..
    #gggggg#..
    #gggggg#..
    #gggggg#..
    #####g##..
    ....#g#...
    .....#....
  )"));
}

TEST(FloodFill, SurfaceFillTakesOnlyTheConnectedSameColour) {
  TBitmap bitmap;
  PaintAscii(bitmap, R"(
    ...#..
    ..#...
    ###.rr
    ...r..
  )");
  bitmap.Canvas()->Brush.Color = clBlue;
  bitmap.Canvas()->FloodFill(0, 0, clWhite, fsSurface);
  EXPECT_TRUE(LooksLike(bitmap, R"(
    bbb#..
    bb#...
    ###.rr
    ...r..
  )"));
  EXPECT_EQ(bitmap.Canvas()->TakeChangedRect(), (TRect{0, 0, 6, 4}));
}

TEST(FloodFill, DoesNothingFromAPixelOutsideItsRule) {
  TBitmap bitmap;
  PaintAscii(bitmap, R"(
    .#.
    ###
  )");
  const std::string before = ToAscii(bitmap);
  TCanvas& c = *bitmap.Canvas();
  c.TakeChangedRect();
  c.Brush.Color = clRed;
  c.FloodFill(1, 0, clBlack, fsBorder);
  c.FloodFill(0, 0, clBlack, fsSurface);
  c.FloodFill(-1, 0, clBlack, fsBorder);
  c.FloodFill(3, 1, clWhite, fsSurface);
  EXPECT_EQ(ToAscii(bitmap), before);
  EXPECT_TRUE(c.TakeChangedRect().IsEmpty());
}

TEST(FloodFill, StopsAtTheClipRect) {
  TBitmap bitmap;
  PaintAscii(bitmap, R"(
    ......
    ......
    ......
    ......
  )");
  bitmap.Canvas()->SetClipRect({1, 1, 4, 3});
  bitmap.Canvas()->TakeChangedRect();
  bitmap.Canvas()->Brush.Color = clRed;
  bitmap.Canvas()->FloodFill(2, 2, clBlack, fsBorder);
  EXPECT_TRUE(LooksLike(bitmap, R"(
    ......
    .rrr..
    .rrr..
    ......
  )"));
  EXPECT_EQ(bitmap.Canvas()->TakeChangedRect(), (TRect{1, 1, 4, 3}));
}

// A serpentine corridor a million pixels long: a recursive fill would overflow the stack.
TEST(FloodFill, FillsAVeryLongCorridor) {
  constexpr int kSide = 1000;
  TBitmap bitmap;
  bitmap.SetSize(kSide, kSide);
  TCanvas& c = *bitmap.Canvas();
  c.Brush.Color = clBlack;
  for (int y = 1; y < kSide; y += 2) {
    const int gap = (y / 2) % 2 == 0 ? kSide - 1 : 0;
    c.FillRect({0, y, kSide, y + 1});
    c.SetPixel(gap, y, clWhite);
  }
  c.Brush.Color = clRed;
  c.FloodFill(0, 0, clBlack, fsBorder);
  EXPECT_EQ(c.Pixel(kSide - 1, kSide - 2), clRed);
  EXPECT_EQ(c.Pixel(0, kSide - 2), clRed);
  EXPECT_EQ(c.Pixel(5, 1), clBlack);
}

}  // namespace
