// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "AsciiArt.h"
#include "BmpImages.h"
#include "graphics/Exceptions.h"
#include "graphics/TBitmap.h"
#include "graphics/TCanvas.h"

namespace {

// Checks that a bitmap's size, pixels and canvas clip rect stay in step through resizes, then that
// BMP data and resources decode to the right pixels. The images come from MakeBmp8 and MakeBmp24,
// and the results are compared as ASCII pictures, with exact Pixel reads where a colour has no
// letter. The malformed cases copy one good image and patch or cut its bytes. Each damaged image
// is loaded into a fresh bitmap, so no case depends on the one before it.
TEST(Bitmap, StartsEmpty) {
  TBitmap bitmap;
  EXPECT_EQ(bitmap.Width(), 0);
  EXPECT_EQ(bitmap.Height(), 0);
  EXPECT_EQ(bitmap.Canvas()->ClipRect(), TRect{});
  EXPECT_EQ(bitmap.Canvas()->Pixel(0, 0), CLR_INVALID);
}

TEST(Bitmap, ResizingKeepsPixelsTopLeftAndAddsWhite) {
  TBitmap bitmap;
  PaintAscii(bitmap, R"(
    r#
    by
  )");
  bitmap.SetWidth(4);
  EXPECT_TRUE(LooksLike(bitmap, R"(
    r#..
    by..
  )"));
  // Shrinking to one row drops "by" for good: growing back to three rows must bring white, not the
  // old pixels.
  bitmap.SetHeight(1);
  bitmap.SetHeight(3);
  EXPECT_TRUE(LooksLike(bitmap, R"(
    r#..
    ....
    ....
  )"));
  // Both sides change at once here, the width from 4 to 1 and the height from 3 to 2, so the kept
  // pixels must be found by column and row and not by their place in memory.
  bitmap.SetSize(1, 2);
  EXPECT_TRUE(LooksLike(bitmap, "r\n."));
}

TEST(Bitmap, CanvasClipFollowsTheSize) {
  TBitmap bitmap;
  bitmap.SetSize(10, 8);
  EXPECT_EQ(bitmap.Canvas()->ClipRect(), (TRect{0, 0, 10, 8}));
  // The clip asked for reaches past the 10 x 8 bitmap and reads back cut to it.
  bitmap.Canvas()->SetClipRect({2, 2, 30, 30});
  EXPECT_EQ(bitmap.Canvas()->ClipRect(), (TRect{2, 2, 10, 8}));
  // The right edge grows to 20 and not 10, so the bitmap must remember the 30 that was asked for
  // and cut it afresh to the current size.
  bitmap.SetSize(20, 5);
  EXPECT_EQ(bitmap.Canvas()->ClipRect(), (TRect{2, 2, 20, 5}));
  bitmap.Canvas()->ResetClipRect();
  EXPECT_EQ(bitmap.Canvas()->ClipRect(), (TRect{0, 0, 20, 5}));
  // After a reset the clip is the whole bitmap again and goes on following later sizes.
  bitmap.SetSize(3, 3);
  EXPECT_EQ(bitmap.Canvas()->ClipRect(), (TRect{0, 0, 3, 3}));
}

TEST(Bitmap, OddSizesAreRefusedOrEmpty) {
  TBitmap bitmap;
  // A negative side gives an empty bitmap without an exception, while a side above MaxSide throws
  // and leaves the size as it was.
  bitmap.SetSize(-5, 4);
  EXPECT_EQ(bitmap.Width(), 0);
  EXPECT_THROW(bitmap.SetSize(INT_MAX, 2), Exception);
  EXPECT_THROW(bitmap.SetWidth(TBitmap::MaxSide + 1), Exception);
  EXPECT_EQ(bitmap.Width(), 0);
}

TEST(BmpDecoding, ReadsPaletteImagesBothRowOrdersAndLargerHeaders) {
  // RGB(1, 2, 3) has no letter and shows as '?', so the Pixel check below is what pins its exact
  // value and the order of its channels.
  const std::vector<TColor> palette{clWhite, clRed, clBlue, RGB(1, 2, 3)};
  const std::vector<std::uint8_t> indices{1, 0, 2, 3, 2, 1};
  for (const bool topDown : {false, true}) {
    // A larger info header moves the palette: it starts at 14 + 40 = 54 in the first case and at
    // 14 + 124 = 138 in the last, so its place must come from the size field.
    for (const std::uint32_t infoSize : {40u, 108u, 124u}) {
      TBitmap bitmap;
      bitmap.LoadFromBmpData(MakeBmp8(3, 2, palette, indices, topDown, infoSize));
      EXPECT_TRUE(LooksLike(bitmap, "r.b\n?br"));
      EXPECT_EQ(bitmap.Canvas()->Pixel(0, 1), RGB(1, 2, 3));
      EXPECT_EQ(bitmap.PixelFormat(), pf8bit);
    }
  }
}

TEST(BmpDecoding, ReadsTrueColourImagesWithRowPadding) {
  // Five pixels take 15 bytes, so each row carries one padding byte. A decoder that missed it
  // would read the second file row one byte off.
  const std::vector<TColor> pixels{clRed,     clLime,  clBlue,   RGB(10, 20, 30), clBlack,
                                   clFuchsia, clWhite, clYellow, clRed,           clBlue};
  for (const bool topDown : {false, true}) {
    TBitmap bitmap;
    bitmap.LoadFromBmpData(MakeBmp24(5, 2, pixels, topDown));
    EXPECT_TRUE(LooksLike(bitmap, "rgb?#\nf.yrb"));
    EXPECT_EQ(bitmap.Canvas()->Pixel(3, 0), RGB(10, 20, 30));
    EXPECT_EQ(bitmap.PixelFormat(), pf24bit);
  }
}

// Every damaged image is refused with EInvalidGraphic and leaves the bitmap as it was.
TEST(BmpDecoding, RefusesMalformedImages) {
  // The good image is 70 bytes: 14 + 40 of headers, 8 of palette, then two rows of three indices
  // and one padding byte each.
  const Bytes good = MakeBmp8(3, 2, {clWhite, clRed}, {1, 0, 1, 0, 1, 0});
  using Damage = std::function<void(Bytes&)>;
  // Each entry patches one field at its byte offset. 0x80000000 as a height is INT_MIN, which has
  // no positive counterpart. A palette of 200 entries would need 800 bytes in a 70-byte file. The
  // last entry hits byte 66, the first pixel of the second stored row, and gives it index 2 where
  // the palette has only 0 and 1.
  const std::pair<const char*, Damage> cases[] = {
      {"empty", [](Bytes& b) { b.clear(); }},
      {"signature", [](Bytes& b) { b[0] = 'X'; }},
      {"core header", [](Bytes& b) { PutU32(b, 14, 12); }},
      {"header past end", [](Bytes& b) { PutU32(b, 14, 0x7FFFFFF0); }},
      {"zero width", [](Bytes& b) { PutU32(b, 18, 0); }},
      {"negative width", [](Bytes& b) { PutU32(b, 18, std::uint32_t(-3)); }},
      {"zero height", [](Bytes& b) { PutU32(b, 22, 0); }},
      {"lowest height", [](Bytes& b) { PutU32(b, 22, 0x80000000u); }},
      {"huge width", [](Bytes& b) { PutU32(b, 18, 0x7FFFFFFF); }},
      {"too high", [](Bytes& b) { PutU32(b, 22, TBitmap::MaxSide + 1); }},
      {"width beyond data", [](Bytes& b) { PutU32(b, 18, 30000); }},
      {"two planes", [](Bytes& b) { PutU16(b, 26, 2); }},
      {"1 bit", [](Bytes& b) { PutU16(b, 28, 1); }},
      {"16 bits", [](Bytes& b) { PutU16(b, 28, 16); }},
      {"32 bits", [](Bytes& b) { PutU16(b, 28, 32); }},
      {"RLE", [](Bytes& b) { PutU32(b, 30, 1); }},
      {"pixels past end", [](Bytes& b) { PutU32(b, 10, 0xFFFFFFF0); }},
      {"palette over 256", [](Bytes& b) { PutU32(b, 46, 257); }},
      {"palette past end", [](Bytes& b) { PutU32(b, 46, 200); }},
      {"index past palette", [](Bytes& b) { b[b.size() - 4] = 2; }},
  };
  for (const auto& [name, damage] : cases) {
    Bytes bad = good;
    damage(bad);
    TBitmap bitmap;
    // A size of 1 x 1 differs both from an empty bitmap and from the image's width of 3, so
    // clearing or resizing before the failure would show.
    bitmap.SetSize(1, 1);
    EXPECT_THROW(bitmap.LoadFromBmpData(bad), EInvalidGraphic) << name;
    EXPECT_EQ(bitmap.Width(), 1) << name;
  }
  // Writers that leave off the last row's padding byte are tolerated; any shorter cut is not.
  const std::size_t withoutPadding = good.size() - 1;
  EXPECT_NO_THROW(TBitmap().LoadFromBmpData({good.data(), withoutPadding}));
  // Cuts of 0 to 68 bytes end inside the headers, the palette and the pixel rows in turn.
  for (std::size_t length = 0; length < withoutPadding; ++length) {
    TBitmap bitmap;
    EXPECT_THROW(bitmap.LoadFromBmpData({good.data(), length}), EInvalidGraphic) << length;
  }
}

TEST(BitmapResources, LoadByIdOrReportTheMissingId) {
  TBitmap bitmap;
  bitmap.LoadFromResourceID(kTestBitmapId);
  EXPECT_TRUE(LooksLike(bitmap, "rg\nb."));
  try {
    bitmap.LoadFromResourceID(4242);
    // Without this line a load that wrongly succeeded would pass the test, since the check in the
    // handler would never run.
    FAIL() << "no exception";
  } catch (const EResNotFound& e) {
    EXPECT_NE(std::string(e.what()).find("4242"), std::string::npos) << e.what();
  }
  // The failed load must leave the picture from the first one in place.
  EXPECT_EQ(bitmap.Width(), 2);
}

}  // namespace
