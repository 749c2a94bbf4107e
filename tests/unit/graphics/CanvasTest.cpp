// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "AsciiArt.h"
#include "graphics/TBitmap.h"
#include "graphics/TCanvas.h"

namespace {

// Checks reading, writing, clipping and change tracking of a canvas at and far beyond its edges.
// The first tests pin down single results. Primitives then wraps drawing calls as functions of
// four numbers, so that the last test can run them all over the same extreme coordinates. That
// test repaints, clips and empties the changed box before each drawing, and compares the pixels
// with the clip and the box afterwards.
TEST(Canvas, PixelReadsInsideTheBitmapAndSetPixelWritesInsideTheClip) {
  TBitmap bitmap;
  bitmap.SetSize(3, 2);
  TCanvas& c = *bitmap.Canvas();
  c.SetClipRect({1, 0, 3, 2});
  // This pixel is inside the bitmap but left of the clip, so the write is dropped, yet it can
  // still be read below.
  c.SetPixel(0, 0, clRed);
  c.SetPixel(2, 1, clRed);
  c.SetPixel(3, 1, clRed);
  EXPECT_EQ(c.Pixel(0, 0), clWhite);
  EXPECT_EQ(c.Pixel(2, 1), clRed);
  for (const auto [x, y] : {TPoint{-1, 0}, {3, 0}, {0, 2}, {INT_MIN, INT_MAX}}) {
    EXPECT_EQ(c.Pixel(x, y), CLR_INVALID) << x << "," << y;
  }
}

TEST(Canvas, TakeChangedRectGivesTheBoxSinceTheLastCallAndForgetsIt) {
  TBitmap bitmap;
  bitmap.SetSize(20, 20);
  TCanvas& c = *bitmap.Canvas();
  // Setting the size counts as a change of the whole bitmap.
  EXPECT_EQ(c.TakeChangedRect(), (TRect{0, 0, 20, 20}));
  EXPECT_TRUE(c.TakeChangedRect().IsEmpty());
  c.SetPixel(3, 4, clBlack);
  c.MoveTo(10, 2);
  c.LineTo(10, 6);
  // The line leaves out its end point: it covers rows 2 to 5 of column 10, which together with the
  // pixel at 3,4 gives right 11 and bottom 6.
  EXPECT_EQ(c.TakeChangedRect(), (TRect{3, 2, 11, 6}));
  c.Rectangle(15, 15, 30, 30);
  EXPECT_EQ(c.TakeChangedRect(), (TRect{15, 15, 20, 20}));
  EXPECT_TRUE(c.TakeChangedRect().IsEmpty());
}

using Primitive = std::function<void(TCanvas&, const std::vector<int>&)>;

// Every primitive, fed four coordinates.
std::vector<std::pair<std::string, Primitive>> Primitives(const TBitmap& sprite) {
  // The sprite is captured by reference and must outlive the returned functions.
  return {
      {"Rectangle", [](TCanvas& c, auto& v) { c.Rectangle(v[0], v[1], v[2], v[3]); }},
      {"Ellipse", [](TCanvas& c, auto& v) { c.Ellipse(v[0], v[1], v[2], v[3]); }},
      {"FillRect",
       [](TCanvas& c, auto& v) {
         c.FillRect({v[0], v[1], v[2], v[3]});
       }},
      {"LineTo",
       [](TCanvas& c, auto& v) {
         c.MoveTo(v[0], v[1]);
         c.LineTo(v[2], v[3]);
       }},
      {"SetPixel", [](TCanvas& c, auto& v) { c.SetPixel(v[0], v[1], clRed); }},
      {"FloodFill", [](TCanvas& c, auto& v) { c.FloodFill(v[0], v[1], clBlack, fsBorder); }},
      {"Draw", [&sprite](TCanvas& c, auto& v) { c.Draw(v[0], v[1], sprite); }},
      {"StretchDraw",
       [&sprite](TCanvas& c, auto& v) {
         c.StretchDraw({v[0], v[1], v[2], v[3]}, sprite);
       }},
      {"CopyRect",
       [&sprite](TCanvas& c, auto& v) {
         // The source rect swaps x and y, so source and target reach past their edges in different
         // ways.
         c.CopyRect({v[0], v[1], v[2], v[3]}, *sprite.Canvas(), {v[1], v[0], v[3], v[2]});
       }},
      {"TextOut", [](TCanvas& c, auto& v) { c.TextOut(v[0], v[1], "Ab"); }},
  };
}

// Whatever the coordinates, nothing lands outside the clip rect and the changed box lies within
// it. (Writes outside the bitmap itself are for the sanitizer builds to catch.)
TEST(Canvas, NoCoordinatesReachPastTheClipRect) {
  // The small values fall before, inside and just past the clip and the bitmap; the large ones
  // would overflow int in a careless sum or product.
  const int values[] = {INT_MIN, -(1 << 24) - 5, -40, -1, 0, 3, 8, 11, 1 << 24, INT_MAX};
  // The clip leaves a margin on all four sides of the 11 x 8 bitmap, so a spill in any direction
  // lands on a pixel that is checked.
  const TRect clip{2, 1, 9, 7};
  TBitmap sprite;
  PaintAscii(sprite, "rgb\nyf#");
  TBitmap bitmap;
  bitmap.SetSize(11, 8);
  TCanvas& c = *bitmap.Canvas();
  // Neither pen, brush nor sprite contains white, so what they draw stands out from the
  // background.
  c.Pen.Color = clBlue;
  c.Brush.Color = clLime;
  c.Font.SetHeight(-6);
  for (const auto& [name, draw] : Primitives(sprite)) {
    for (const int a : values) {
      for (const int b : values) {
        // ~a is -a - 1, which exists for every int.
        for (const std::vector<int>& v :
             {std::vector{a, b, ~a, ~b}, {a, b, b, a}, {a, 3, b, 4}, {5, a, 6, b}}) {
          // The old clip has to go first, or the white fill would miss the margins and leave an
          // earlier spill there.
          c.ResetClipRect();
          c.Brush.Color = clWhite;
          c.FillRect({0, 0, 11, 8});
          c.SetClipRect(clip);
          c.Brush.Color = clLime;
          // Forgets the changes made by the white fill, so the next call reports the drawing
          // alone.
          c.TakeChangedRect();
          draw(c, v);
          const TRect changed = c.TakeChangedRect();
          const std::string where = name + " " + std::to_string(v[0]) + "," + std::to_string(v[1]) +
                                    "," + std::to_string(v[2]) + "," + std::to_string(v[3]);
          // Intersecting with the clip leaves a box as it is only when the box lies within the
          // clip.
          ASSERT_EQ(changed.Intersected(clip), changed) << where;
          for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 11; ++x) {
              // A pixel inside the clip but outside the changed box must be white too, which
              // catches drawing that was not counted.
              if (!clip.Contains(x, y) || !changed.Contains(x, y)) {
                ASSERT_EQ(c.Pixel(x, y), clWhite) << where << " at " << x << "," << y;
              }
            }
          }
        }
      }
    }
  }
}

}  // namespace
