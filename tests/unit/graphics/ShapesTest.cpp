// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "AsciiArt.h"
#include "graphics/TBitmap.h"
#include "graphics/TCanvas.h"

namespace {

// Draws rectangles, lines and ellipses on small in-memory bitmaps and reads the pixels back. A
// test starts from a white ground, draws through the bitmap's canvas, then compares the result
// with a text picture, with a second bitmap or with a rule checked pixel by pixel. The ground is
// painted with the canvas's own brush, which stays white, so tests that need a visible inside set
// the brush afterwards. The pen is left alone, so tests that look for black without setting it
// rely on a new canvas having a black pen. Where the changed box matters, one TakeChangedRect call
// discards the ground's own box before the drawing under test.
void Blank(TBitmap& bitmap, int width, int height) {
  bitmap.SetSize(width, height);
  bitmap.Canvas()->Brush.Color = clWhite;
  bitmap.Canvas()->FillRect({0, 0, width, height});
}

std::vector<TPoint> PixelsOf(const TBitmap& bitmap, TColor color) {
  std::vector<TPoint> found;
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) {
      if (bitmap.Canvas()->Pixel(x, y) == color) found.push_back({x, y});
    }
  }
  return found;
}

TEST(Rectangle, OutlinesBorderPixelsWithPenAndFillsInsideWithBrush) {
  TBitmap bitmap;
  Blank(bitmap, 6, 5);
  bitmap.Canvas()->Pen.Color = clBlack;
  bitmap.Canvas()->Brush.Color = clRed;
  // Right and bottom are exclusive: the box covers columns 1 to 4 and rows 1 to 3, which leaves
  // just columns 2 and 3 of row 2 for the brush.
  bitmap.Canvas()->Rectangle(1, 1, 5, 4);
  EXPECT_TRUE(LooksLike(bitmap, R"(
    ......
    .####.
    .#rr#.
    .####.
    ......
  )"));
}

TEST(Rectangle, CoversExactlyWhatFillRectCovers) {
  // A plain box, a single pixel, one column and one row, which are outline with no inside, then
  // boxes cut off at the top left and the bottom right, and last the whole bitmap.
  const TRect cases[] = {{1, 1, 5, 4},   {2, 2, 3, 3}, {0, 0, 1, 6}, {3, 0, 7, 1},
                         {-3, -2, 4, 3}, {5, 4, 9, 9}, {0, 0, 8, 6}};
  for (const TRect& r : cases) {
    TBitmap outlined, filled;
    Blank(outlined, 8, 6);
    Blank(filled, 8, 6);
    // With pen and brush the same colour, outline and inside merge into one area that can be
    // compared with a plain fill.
    outlined.Canvas()->Pen.Color = clBlack;
    outlined.Canvas()->Brush.Color = clBlack;
    outlined.Canvas()->Rectangle(r);
    filled.Canvas()->Brush.Color = clBlack;
    filled.Canvas()->FillRect(r);
    EXPECT_EQ(ToAscii(outlined), ToAscii(filled))
        << "Rect " << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom;
  }
}

TEST(Rectangle, SwappedCornersDrawTheSameAndEmptyBoxesNothing) {
  TBitmap swapped, straight;
  Blank(swapped, 6, 5);
  Blank(straight, 6, 5);
  // Both axes are swapped at once; the box must still cover columns 1 to 4 and rows 1 to 3.
  swapped.Canvas()->Rectangle(5, 4, 1, 1);
  straight.Canvas()->Rectangle(1, 1, 5, 4);
  EXPECT_EQ(ToAscii(swapped), ToAscii(straight));

  TBitmap empty;
  Blank(empty, 6, 5);
  // Blank's fill has already marked the bitmap as changed. Without this call the check for an
  // empty box below would fail.
  empty.Canvas()->TakeChangedRect();
  // The rectangle has no width (left and right are both 2) and the ellipse no height (top and
  // bottom are both 3).
  empty.Canvas()->Rectangle(2, 1, 2, 4);
  empty.Canvas()->Ellipse(1, 3, 5, 3);
  EXPECT_TRUE(empty.Canvas()->TakeChangedRect().IsEmpty());
  EXPECT_EQ(PixelsOf(empty, clBlack).size(), 0u);
}

struct LineCase {
  int x1, y1;
};

// From the centre of a 9 x 9 bitmap to points all around it.
constexpr LineCase kLineEnds[] = {
    {8, 4}, {0, 4}, {4, 0}, {4, 8},  // horizontal and vertical
    {8, 6}, {0, 2}, {8, 1}, {0, 7},  // shallow
    {6, 8}, {2, 0}, {1, 8}, {7, 0},  // steep
    {8, 8}, {0, 0}, {0, 8}, {8, 0},  // diagonal
    {5, 4}, {4, 5},                  // one pixel long
};

// Bresenham's line: one pixel per step along the major axis, each within half a pixel of the
// ideal line, from the start point included to the end point left out.
TEST(LineTo, DrawsOnePixelPerStepNearTheLineWithoutTheEndPoint) {
  for (const auto [x1, y1] : kLineEnds) {
    SCOPED_TRACE(testing::Message() << "to " << x1 << "," << y1);
    TBitmap bitmap;
    Blank(bitmap, 9, 9);
    bitmap.Canvas()->MoveTo(4, 4);
    bitmap.Canvas()->LineTo(x1, y1);
    // The pen moves to the end point although that pixel is not drawn, so a following LineTo
    // starts there and draws it.
    EXPECT_EQ(bitmap.Canvas()->PenPos(), (TPoint{x1, y1}));

    const int dx = x1 - 4, dy = y1 - 4;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const int major = xMajor ? std::abs(dx) : std::abs(dy);
    const auto drawn = PixelsOf(bitmap, clBlack);
    ASSERT_EQ(int(drawn.size()), major);
    EXPECT_EQ(bitmap.Canvas()->Pixel(4, 4), clBlack);
    EXPECT_EQ(bitmap.Canvas()->Pixel(x1, y1), clWhite);
    for (const TPoint p : drawn) {
      // i counts steps along the major axis and q the offset along the minor one. Both are taken
      // without sign, so one formula serves lines in every direction.
      const int i = std::abs(xMajor ? p.x - 4 : p.y - 4);
      const int q = std::abs(xMajor ? p.y - 4 : p.x - 4);
      const int minor = std::abs(xMajor ? dy : dx);
      // This is |q - i * minor / major| <= 1/2 multiplied by 2 * major to stay in integers. To
      // (8,6), major is 4 and minor 2: at i = 1 the ideal offset is 0.5, and q = 0 and q = 1 both
      // give 4 <= 4, so a tie may round either way.
      EXPECT_LE(std::abs(2 * (q * major - i * minor)), major) << "pixel " << p.x << "," << p.y;
    }
  }
}

TEST(LineTo, ClosedPolylineDrawsEveryVertex) {
  TBitmap bitmap;
  Blank(bitmap, 9, 7);
  TCanvas& c = *bitmap.Canvas();
  c.MoveTo(1, 1);
  c.LineTo(7, 1);
  c.LineTo(7, 5);
  c.LineTo(4, 5);
  c.LineTo(1, 2);
  // This segment draws (1,2) and leaves out (1,1), which the first segment drew as its start. Each
  // corner is drawn by the segment that leaves it.
  c.LineTo(1, 1);
  EXPECT_TRUE(LooksLike(bitmap, R"(
    .........
    .#######.
    .#.....#.
    ..#....#.
    ...#...#.
    ....####.
    .........
  )"));
}

// Lines through points in and near `clip` at 48 angles, some from far outside it, some starting
// inside it: every way of entering and leaving the clip along either axis.
std::vector<TRect> LinesAcross(const TRect& clip) {
  // All four points lie inside the clip used below: (10,13), (25,21), (39,28) and (13,29) for {10,
  // 12, 40, 30}.
  const TPoint through[] = {{clip.Left, clip.Top + 1},
                            {(clip.Left + clip.Right) / 2, (clip.Top + clip.Bottom) / 2},
                            {clip.Right - 1, clip.Bottom - 2},
                            {clip.Left + 3, clip.Bottom - 1}};
  std::vector<TRect> lines;
  for (int k = 0; k < 48; ++k) {
    // The steps make one full turn. The small offset tilts the lines that would be exactly flat or
    // upright: k = 0 gives dx = 240, dy = 2.
    const double angle = k * 3.14159265358979 / 24 + 0.01;
    const int dx = int(std::lround(240 * std::cos(angle)));
    const int dy = int(std::lround(240 * std::sin(angle)));
    const TPoint p = through[k % 4];
    // The TRect only carries two points, start in Left/Top and end in Right/Bottom, so it may be
    // inverted. This line starts 240 pixels before p and ends about 144 beyond it, both well
    // outside the clip; the next one starts at p itself.
    lines.push_back({p.x - dx, p.y - dy, p.x + dx * 3 / 5, p.y + dy * 3 / 5});
    lines.push_back({p.x, p.y, p.x + dx, p.y + dy});
  }
  return lines;
}

// Clipping must pick out the very pixels the whole line has, wherever it starts and ends.
TEST(LineTo, ClippedLineKeepsThePixelsOfTheWholeLine) {
  // Line coordinates run from -230 to 279, so shifted by 300 they lie between 70 and 579 and the
  // 600 pixel bitmap holds each line uncut.
  constexpr int kOffset = 300;
  const TRect clip{10, 12, 40, 30};
  for (const TRect& l : LinesAcross(clip)) {
    SCOPED_TRACE(testing::Message()
                 << l.Left << "," << l.Top << " -> " << l.Right << "," << l.Bottom);
    TBitmap whole, clipped;
    Blank(whole, 2 * kOffset, 2 * kOffset);
    Blank(clipped, 64, 64);
    whole.Canvas()->MoveTo(l.Left + kOffset, l.Top + kOffset);
    whole.Canvas()->LineTo(l.Right + kOffset, l.Bottom + kOffset);
    clipped.Canvas()->SetClipRect(clip);
    clipped.Canvas()->TakeChangedRect();
    clipped.Canvas()->MoveTo(l.Left, l.Top);
    clipped.Canvas()->LineTo(l.Right, l.Bottom);
    // Grows into the smallest box around the black pixels expected inside the clip. The canvas
    // must report exactly that, not the whole clip or the box of the unclipped line.
    TRect expectedBox;
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        const bool inClip = clip.Contains(x, y);
        const TColor expected = inClip ? whole.Canvas()->Pixel(x + kOffset, y + kOffset) : clWhite;
        ASSERT_EQ(clipped.Canvas()->Pixel(x, y), expected) << "at " << x << "," << y;
        if (expected == clBlack) expectedBox = expectedBox.United({x, y, x + 1, y + 1});
      }
    }
    EXPECT_FALSE(expectedBox.IsEmpty()) << "the line misses the clip: no test";
    EXPECT_EQ(clipped.Canvas()->TakeChangedRect(), expectedBox);
  }
}

TEST(Ellipse, SmallShapesArePinned) {
  TBitmap bitmap;
  Blank(bitmap, 18, 9);
  bitmap.Canvas()->Brush.Color = clRed;
  // An odd 7 x 7 circle beside an 8 x 5 ellipse, whose even width gives it two middle columns.
  bitmap.Canvas()->Ellipse(1, 1, 8, 8);
  bitmap.Canvas()->Ellipse(9, 2, 17, 7);
  EXPECT_TRUE(LooksLike(bitmap, R"(
    ..................
    ...###............
    ..#rrr#....####...
    .#rrrrr#.##rrrr##.
    .#rrrrr#.#rrrrrr#.
    .#rrrrr#.##rrrr##.
    ..#rrr#....####...
    ...###............
    ..................
  )"));
}

// For every box size: the shape stays in its box, touches all four sides, is symmetric about the
// box's centre lines, has one run a row, and its outline closes the brush in.
TEST(Ellipse, StaysInBoxTouchesEverySideAndIsSymmetric) {
  // The listed sizes add larger and very thin boxes to the 576 small ones from the loops, which
  // pair odd and even sides and include boxes one pixel wide or high.
  std::vector<TSize> sizes{{64, 64}, {64, 20}, {3, 40}, {100, 2}, {120, 3}, {200, 7}, {5, 90}};
  for (int w = 1; w <= 24; ++w) {
    for (int h = 1; h <= 24; ++h) sizes.push_back({w, h});
  }
  for (const TSize size : sizes) {
    SCOPED_TRACE(testing::Message() << size.cx << " x " << size.cy);
    TBitmap bitmap;
    // Two spare pixels on each side let the loops look for ink outside the box and let the
    // neighbour reads at its edges stay on the bitmap.
    Blank(bitmap, size.cx + 4, size.cy + 4);
    TCanvas& c = *bitmap.Canvas();
    c.Brush.Color = clRed;
    c.Ellipse(2, 2, 2 + size.cx, 2 + size.cy);
    // Shifts coordinates so that (0,0) is the box's top left corner.
    auto at = [&](int x, int y) { return c.Pixel(x + 2, y + 2); };
    auto inked = [&](int x, int y) { return at(x, y) != clWhite; };

    bool top = false, bottom = false, left = false, right = false;
    for (int y = -2; y < size.cy + 2; ++y) {
      int runs = 0;
      for (int x = -2; x < size.cx + 2; ++x) {
        const bool inBox = x >= 0 && y >= 0 && x < size.cx && y < size.cy;
        ASSERT_TRUE(inBox || !inked(x, y)) << "outside the box at " << x << "," << y;
        if (!inBox) continue;
        ASSERT_EQ(at(x, y), at(size.cx - 1 - x, y)) << "left-right at " << x << "," << y;
        ASSERT_EQ(at(x, y), at(x, size.cy - 1 - y)) << "top-bottom at " << x << "," << y;
        // A run is counted at its left end, where ink follows white, so a gap inside a row would
        // make a second run.
        if (inked(x, y) && !inked(x - 1, y)) ++runs;
        if (at(x, y) == clRed) {
          // Only the four direct neighbours count, since the outline may step diagonally: in the
          // pinned circle the brush pixel (3,2) has white at (2,1).
          for (const auto [nx, ny] : {TPoint{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}}) {
            ASSERT_TRUE(inked(nx, ny)) << "brush next to the outside at " << x << "," << y;
          }
        }
        top |= y == 0 && inked(x, y);
        bottom |= y == size.cy - 1 && inked(x, y);
        left |= x == 0 && inked(x, y);
        right |= x == size.cx - 1 && inked(x, y);
      }
      ASSERT_LE(runs, 1) << "row " << y;
    }
    EXPECT_TRUE(top && bottom && left && right);
  }
}

// The top edge of an ellipse some 2^25 pixels wide crosses the bitmap as a flat outline.
TEST(Ellipse, HugeEllipseIsDrawnWhereItCrossesTheBitmap) {
  TBitmap bitmap;
  Blank(bitmap, 16, 16);
  bitmap.Canvas()->TakeChangedRect();
  bitmap.Canvas()->Brush.Color = clRed;
  // The box is centred on x = 0, so the bitmap lies under the middle of the top edge, where the
  // curve does not drop by a whole pixel within 16 columns. Row 4 is therefore all outline, with
  // brush below it.
  bitmap.Canvas()->Ellipse(-(1 << 28), 4, 1 << 28, 1 << 28);
  for (int x = 0; x < 16; ++x) {
    EXPECT_EQ(bitmap.Canvas()->Pixel(x, 3), clWhite);
    EXPECT_EQ(bitmap.Canvas()->Pixel(x, 4), clBlack);
    EXPECT_EQ(bitmap.Canvas()->Pixel(x, 15), clRed);
  }
  EXPECT_EQ(bitmap.Canvas()->TakeChangedRect(), (TRect{0, 4, 16, 16}));
}

}  // namespace
