// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "AsciiArt.h"
#include "graphics/TBitmap.h"
#include "graphics/TCanvas.h"

namespace {

// Checks where Draw, StretchDraw and CopyRect put source pixels, which ones they skip as
// transparent, and how they clip. Small pictures are compared as ASCII art, while gradients give
// pixels colours of their own, so that a wrong sample shows by its coordinates. Tests that check
// the changed box call TakeChangedRect before copying, since sizing and painting the target count
// as changes too.
constexpr std::string_view kSprite = R"(
  f#r.
  ffbf
  #ffr
)";

// Every pixel a colour of its own, for following where pixels land.
void PaintGradient(TBitmap& bitmap, int width, int height) {
  bitmap.SetSize(width, height);
  for (int y = 0; y < height; ++y) {
    // The coordinates go into red and green, so colours are unique as long as both sides stay
    // within 256.
    for (int x = 0; x < width; ++x) bitmap.Canvas()->SetPixel(x, y, RGB(x, y, 7));
  }
}

TEST(Draw, TransparentSourceSkipsExactlyItsTransparentColour) {
  struct Case {
    bool transparent;
    TTransparentMode mode;
    std::string_view expected;
  };
  // No case sets TransparentColor, so the fuchsia pixels left out under tmFixed show that fuchsia
  // is its default.
  const Case cases[] = {
      {true, tmFixed, R"(
        yyyyyy
        yy#r.y
        yyybyy
        y#yyry
        yyyyyy
      )"},
      // The bottom-left pixel, black, is the one left out.
      {true, tmAuto, R"(
        yyyyyy
        yfyr.y
        yffbfy
        yyffry
        yyyyyy
      )"},
      {false, tmFixed, R"(
        yyyyyy
        yf#r.y
        yffbfy
        y#ffry
        yyyyyy
      )"},
  };
  for (const Case& c : cases) {
    TBitmap sprite, target;
    PaintAscii(sprite, kSprite);
    sprite.Transparent = c.transparent;
    sprite.TransparentMode = c.mode;
    PaintAscii(target, "yyyyyy\nyyyyyy\nyyyyyy\nyyyyyy\nyyyyyy");
    // The 4 x 3 sprite at 1,1 leaves a yellow frame one pixel wide in the 6 x 5 target, where a
    // stray write would show.
    target.Canvas()->Draw(1, 1, sprite);
    EXPECT_TRUE(LooksLike(target, c.expected));
  }
}

TEST(Draw, AWideTransparentSourceSkipsItsTransparentColourAlongWholeRows) {
  TBitmap sprite, target;
  // Twenty pixels a row, with transparent ones alone, in pairs, filling a whole row and in the
  // very last column, so that code working on several pixels at a time meets mixed groups and a
  // row's end.
  PaintAscii(sprite, R"(
    f#r.ffbf#ffr.f#rfbfr
    ffffffffffffffffffff
    #r.bg#r.bg#r.bg#r.bf
  )");
  sprite.Transparent = true;
  sprite.TransparentMode = tmFixed;
  PaintAscii(target, "yyyyyyyyyyyyyyyyyyyyyy\nyyyyyyyyyyyyyyyyyyyyyy\nyyyyyyyyyyyyyyyyyyyyyy");
  target.Canvas()->Draw(1, 0, sprite);
  EXPECT_TRUE(LooksLike(target, R"(
    yy#r.yyby#yyr.y#rybyry
    yyyyyyyyyyyyyyyyyyyyyy
    y#r.bg#r.bg#r.bg#r.byy
  )"));
}

TEST(Draw, EffectiveTransparentColourFollowsTheMode) {
  TBitmap bitmap;
  bitmap.TransparentColor = clBlue;
  // An empty bitmap has no bottom-left pixel to take the colour from, so the set colour is used
  // even in the default mode.
  EXPECT_EQ(bitmap.EffectiveTransparentColor(), clBlue);
  PaintAscii(bitmap, kSprite);
  // The bottom-left pixel of kSprite is black and now wins over the blue set above.
  EXPECT_EQ(bitmap.EffectiveTransparentColor(), clBlack);
  bitmap.TransparentMode = tmFixed;
  EXPECT_EQ(bitmap.EffectiveTransparentColor(), clBlue);
}

TEST(Draw, AtANegativePositionCopiesOnlyTheOverlap) {
  TBitmap source, target;
  PaintGradient(source, 64, 64);
  target.SetSize(64, 64);
  target.Canvas()->TakeChangedRect();
  // Source pixel 32,32 lands on 0,0, so only the lower right quarter of the source is seen.
  target.Canvas()->Draw(-32, -32, source);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const TColor expected = x < 32 && y < 32 ? RGB(x + 32, y + 32, 7) : clWhite;
      ASSERT_EQ(target.Canvas()->Pixel(x, y), expected) << x << "," << y;
    }
  }
  EXPECT_EQ(target.Canvas()->TakeChangedRect(), (TRect{0, 0, 32, 32}));
}

TEST(Draw, StaysInsideTheClipRect) {
  TBitmap sprite, target;
  PaintAscii(sprite, kSprite);
  PaintAscii(target, "yyyyyy\nyyyyyy\nyyyyyy\nyyyyyy\nyyyyyy");
  // The sprite covers {1, 1, 5, 4}; its overlap with this clip is {2, 1, 4, 3}, the box expected
  // below.
  target.Canvas()->SetClipRect({2, 0, 4, 3});
  target.Canvas()->TakeChangedRect();
  target.Canvas()->Draw(1, 1, sprite);
  EXPECT_TRUE(LooksLike(target, R"(
    yyyyyy
    yy#ryy
    yyfbyy
    yyyyyy
    yyyyyy
  )"));
  EXPECT_EQ(target.Canvas()->TakeChangedRect(), (TRect{2, 1, 4, 3}));
}

TEST(StretchDraw, EnlargingSamplesSourcePixelCentres) {
  TBitmap source, target;
  source.SetSize(800, 1);
  // The column number is split over two channels because it exceeds a byte: 799 is stored as red
  // 31 and green 3, and sourceColumn joins them again.
  for (int x = 0; x < 800; ++x) source.Canvas()->SetPixel(x, 0, RGB(x & 0xFF, x >> 8, 0));
  target.SetSize(1024, 1);
  target.Canvas()->StretchDraw({0, 0, 1024, 1}, source);
  auto sourceColumn = [&](int x) {
    const TColor c = target.Canvas()->Pixel(x, 0);
    return GetRValue(c) | GetGValue(c) << 8;
  };
  // Target column x samples source column (x + 0.5) * 800 / 1024, rounded down: 0.39, 1.17, 1.95,
  // 2.73 and 3.52 give 0, 1, 1, 2, 3. Sampling at left edges would give 0 for the second column.
  const int firstColumns[] = {0, 1, 1, 2, 3};
  for (int x = 0; x < 5; ++x) EXPECT_EQ(sourceColumn(x), firstColumns[x]) << "column " << x;
  EXPECT_EQ(sourceColumn(1023), 799);
  for (int x = 1; x < 1024; ++x) {
    ASSERT_LE(sourceColumn(x) - sourceColumn(x - 1), 1) << "a source column was skipped at " << x;
  }
}

TEST(StretchDraw, ScalesRowsAndColumnsBothWays) {
  TBitmap big, small, target;
  PaintAscii(big, R"(
    ......
    .r.g.b
    ......
    .y.#.f
  )");
  PaintAscii(small, R"(
    r#
    by
  )");
  target.SetSize(5, 3);
  // Halving samples columns 1, 3 and 5 of rows 1 and 3, just where the coloured pixels are.
  target.Canvas()->StretchDraw({0, 0, 3, 2}, big);
  // Four rows squeezed into one sample row 0.5 * 4 = 2, which is white.
  target.Canvas()->StretchDraw({0, 2, 3, 3}, big);
  EXPECT_TRUE(LooksLike(target, R"(
    rgb..
    y#f..
    .....
  )"));
  // Columns sample at 0.2, 0.6, 1.0, 1.4 and 1.8, rows at 0.33, 1.0 and 1.67. A centre exactly on
  // a boundary takes the later pixel, hence two columns of red but three of black.
  target.Canvas()->StretchDraw({0, 0, 5, 3}, small);
  EXPECT_TRUE(LooksLike(target, R"(
    rr###
    bbyyy
    bbyyy
  )"));
}

TEST(StretchDraw, HonoursTransparency) {
  TBitmap sprite, target;
  PaintAscii(sprite, "f#\nrf");
  sprite.Transparent = true;
  sprite.TransparentMode = tmFixed;
  PaintAscii(target, "yyyy\nyyyy\nyyyy");
  target.Canvas()->StretchDraw({0, 0, 4, 3}, sprite);
  EXPECT_TRUE(LooksLike(target, R"(
    yy##
    rryy
    rryy
  )"));
}

// Clipping must keep the very samples the unclipped scaling takes.
TEST(StretchDraw, ClippedResultMatchesTheWholeScaling) {
  TBitmap source, whole, clipped;
  PaintGradient(source, 7, 5);
  const TRect dest{-10, -5, 30, 20};
  whole.SetSize(64, 64);
  // The same 40 x 25 scaling moved by 20 both ways, so that it fits the larger bitmap whole; pixel
  // x,y of the clipped one matches x + 20, y + 20 here.
  whole.Canvas()->StretchDraw({dest.Left + 20, dest.Top + 20, dest.Right + 20, dest.Bottom + 20},
                              source);
  clipped.SetSize(16, 12);
  clipped.Canvas()->SetClipRect({1, 2, 15, 12});
  clipped.Canvas()->StretchDraw(dest, source);
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 16; ++x) {
      const TColor expected =
          y < 2 || x < 1 || x >= 15 ? clWhite : whole.Canvas()->Pixel(x + 20, y + 20);
      ASSERT_EQ(clipped.Canvas()->Pixel(x, y), expected) << x << "," << y;
    }
  }
}

TEST(CopyRect, ClipsOnBothSides) {
  TBitmap source, target;
  PaintAscii(source, R"(
    rgby
    #rgb
    y#rg
    by#r
  )");
  PaintAscii(target, ".....\n.....\n.....\n.....\n.....");
  target.Canvas()->TakeChangedRect();
  // The source rect starts one column before the source and ends one row below it, which leaves
  // {0, 1, 3, 4}. Moved right by 3 that is {3, 1, 6, 4}, and the target's edge cuts it to {3, 1,
  // 5, 4}.
  target.Canvas()->CopyRect({2, 1, 6, 5}, *source.Canvas(), {-1, 1, 3, 5});
  EXPECT_TRUE(LooksLike(target, R"(
    .....
    ...#r
    ...y#
    ...by
    .....
  )"));
  EXPECT_EQ(target.Canvas()->TakeChangedRect(), (TRect{3, 1, 5, 4}));
}

TEST(CopyRect, OverlappingCopyWithinOneBitmapReadsBeforeItWrites) {
  TBitmap bitmap;
  PaintAscii(bitmap, R"(
    rgb.
    #y..
    ....
  )");
  // The target lies below and to the right of the source, so copying from the top left would read
  // pixels already overwritten.
  bitmap.Canvas()->CopyRect({1, 1, 4, 3}, *bitmap.Canvas(), {0, 0, 3, 2});
  EXPECT_TRUE(LooksLike(bitmap, R"(
    rgb.
    #rgb
    .#y.
  )"));
  // The opposite direction: an order that starts at the bottom right would suit the copy above but
  // spoil this one.
  bitmap.Canvas()->CopyRect({0, 0, 3, 2}, *bitmap.Canvas(), {1, 1, 4, 3});
  EXPECT_TRUE(LooksLike(bitmap, R"(
    rgb.
    #y.b
    .#y.
  )"));
}

}  // namespace
