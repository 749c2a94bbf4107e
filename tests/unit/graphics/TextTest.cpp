// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <tuple>
#include <utility>

#include "backend/Windows1252.h"
#include "graphics/TBitmap.h"
#include "graphics/TCanvas.h"
#include "graphics/TextRasterizer.h"

namespace {

TEST(Font, PointsAndPixelsFollowEachOther) {
  struct Case {
    int points, ppi, height;
  };
  // Rounded to nearest as MulDiv does: 8 pt at 96 dpi is 10.67 px, 10 pt at 120 dpi is 16.67.
  const Case bySize[] = {{8, 96, -11}, {48, 96, -64}, {12, 96, -16}, {10, 120, -17}, {-20, 96, 27}};
  for (const auto [points, ppi, height] : bySize) {
    TFont font;
    font.SetPixelsPerInch(ppi);
    font.SetSize(points);
    EXPECT_EQ(font.Height(), height) << points << " pt at " << ppi;
  }
  const std::pair<int, int> byHeight[] = {{-64, 48}, {-11, 8}, {-13, 10}, {27, -20}};
  for (const auto& [height, points] : byHeight) {
    TFont font;
    font.SetHeight(height);
    EXPECT_EQ(font.Size(), points) << height << " px";
    EXPECT_EQ(font.CharacterHeight(), std::abs(height));
  }
  TFont font;
  font.SetSize(48);
  font.SetPixelsPerInch(72);
  EXPECT_EQ(font.Size(), 48);
  EXPECT_EQ(font.Height(), -48);
}

TEST(Windows1252, ConvertsToUtf8) {
  const std::pair<std::string, std::string> cases[] = {
      {"Pimbo 1!", "Pimbo 1!"},
      {"\xE9t\xE9", "\xC3\xA9t\xC3\xA9"},  // é
      {"\x80", "\xE2\x82\xAC"},            // euro sign
      {"\x9F", "\xC5\xB8"},                // Y with diaeresis
      {"\x92", "\xE2\x80\x99"},            // right single quote
      {"\x81\x8D", "\xC2\x81\xC2\x8D"},    // unassigned: kept as C1 controls
      {"\xA0\xFF", "\xC2\xA0\xC3\xBF"},
      {std::string("ab\0cd", 5), "ab"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(Windows1252ToUtf8(in), out) << in;
}

TEST(Windows1252, FromUtf8KeepsWhatTheCodePageHasAndDropsMalformedInput) {
  // \x41 is 'A', \x42 'B', \x43 'C', \x78 'x': written so because a letter would extend the
  // hex escape before it.
  const std::pair<std::string, std::string> cases[] = {
      {"Pimbo", "Pimbo"},
      {"\xC3\xA9t\xC3\xA9", "\xE9t\xE9"},  // é
      {"\xE2\x82\xAC", "\x80"},            // euro sign
      {"\xE2\x98\x83 a", " a"},            // a snowman: not in the code page
      {"\xF0\x9F\x90\xB0\x78", "x"},       // four bytes, not in the code page
      {"a\x80z", "az"},                    // stray continuation byte
      {"\xC3", ""},                        // cut short at the end
      {"\xC3\x41", "A"},                   // cut short: the next character survives
      {"\xE2\x82\x42", "B"},
      {"\xF8\x88\x80\x80\x80\x43", "C"},  // five-byte forms do not exist
      {"\xC1\x81", ""},                   // overlong 'A'
      {"\xC0\x80", ""},                   // overlong NUL
      {"\xE0\x81\x81", ""},               // overlong 'A' in three bytes
      {"\xFF\xFE", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(Utf8ToWindows1252(in), out) << in;
}

class TextOutTest : public ::testing::Test {
 protected:
  TextOutTest() {
    bitmap.SetSize(400, 120);
    canvas.Brush.Color = clYellow;
    canvas.Font.Color = clBlue;
    canvas.Font.SetHeight(-32);
    canvas.TakeChangedRect();
  }

  // Counts the pixels of `r` by colour: {brush, font, anything else}.
  std::tuple<int, int, int> Census(const TRect& r) {
    int paper = 0, ink = 0, other = 0;
    for (int y = r.Top; y < r.Bottom; ++y) {
      for (int x = r.Left; x < r.Right; ++x) {
        const TColor c = canvas.Pixel(x, y);
        (c == clYellow ? paper : c == clBlue ? ink : other) += 1;
      }
    }
    return {paper, ink, other};
  }

  // The ink of `text` at (x, y), one character a pixel.
  std::string Render(int x, int y, std::string_view text, TRect clip = {0, 0, 400, 120}) {
    canvas.ResetClipRect();
    canvas.Brush.Color = clWhite;
    canvas.FillRect({0, 0, bitmap.Width(), bitmap.Height()});
    canvas.Brush.Color = clYellow;
    canvas.SetClipRect(clip);
    canvas.TextOut(x, y, text);
    std::string out;
    for (int row = 0; row < bitmap.Height(); ++row) {
      for (int col = 0; col < bitmap.Width(); ++col) out += canvas.Pixel(col, row) == clBlue;
    }
    return out;
  }

  TBitmap bitmap;
  TCanvas& canvas = *bitmap.Canvas();
};

TEST_F(TextOutTest, PaintsTheCellInBrushColourAndGlyphsInFontColourOnly) {
  for (const char* name : {"Arial", "Comic Sans MS"}) {
    canvas.Font.Name = name;
    const TSize extent = canvas.TextExtent("Pimbo & Wag!");
    ASSERT_GT(extent.cx, 0);
    ASSERT_GT(extent.cy, 32);
    canvas.TextOut(10, 20, "Pimbo & Wag!");
    const TRect cell{10, 20, 10 + extent.cx, 20 + extent.cy};
    EXPECT_EQ(canvas.TakeChangedRect(), cell);
    const auto [paper, ink, other] = Census(cell);
    EXPECT_EQ(other, 0) << name << ": a smoothed or stray colour";
    EXPECT_GT(ink, 100) << name;
    EXPECT_GT(paper, ink) << name;
    EXPECT_EQ(Census({0, 0, 400, 20}), std::make_tuple(0, 0, 400 * 20)) << name;
    EXPECT_EQ(canvas.PenPos(), (TPoint{10 + extent.cx, 20}));
  }
}

TEST_F(TextOutTest, BoldCapitalSitsWithinItsEmHeight) {
  canvas.Font.SetSize(48);
  canvas.Font.Style = fsBold;
  ASSERT_EQ(canvas.Font.CharacterHeight(), 64);
  const TSize extent = canvas.TextExtent("A");
  EXPECT_GT(extent.cy, 64);
  canvas.TextOut(0, 0, "A");
  const auto [paperBelow, inkBelow, otherBelow] = Census({0, 64, extent.cx, extent.cy});
  EXPECT_EQ(inkBelow, 0);
  const auto [paper, ink, other] = Census({0, 0, extent.cx, 64});
  // A 64 px em gives a cap height of about 46 px; the A's strokes are thick in bold.
  EXPECT_GT(ink, 600);
  EXPECT_EQ(other + otherBelow, 0);
}

TEST_F(TextOutTest, FaceStyleAndSizeAllChangeTheGlyphs) {
  const std::string arial = Render(0, 0, "Kg");
  canvas.Font.Name = "No Such Face";
  EXPECT_EQ(Render(0, 0, "Kg"), arial) << "unknown faces fall back to the Arial stand-in";
  canvas.Font.Name = "Comic Sans MS";
  EXPECT_NE(Render(0, 0, "Kg"), arial);
  canvas.Font.Name = "Arial";
  canvas.Font.Style = fsBold;
  EXPECT_NE(Render(0, 0, "Kg"), arial);
  canvas.Font.Style = 0;
  const int cellHeight = canvas.TextExtent("Kg").cy;
  canvas.Font.SetHeight(-40);
  EXPECT_GT(canvas.TextExtent("Kg").cy, cellHeight);
  EXPECT_NE(Render(0, 0, "Kg"), arial);
  canvas.Font.SetHeight(-32);
  EXPECT_EQ(Render(0, 0, "Kg"), arial);
}

TEST_F(TextOutTest, EmptyTextHasTheCellHeightAndDrawsNothing) {
  const TSize extent = canvas.TextExtent("");
  EXPECT_EQ(extent.cx, 0);
  EXPECT_EQ(extent.cy, canvas.TextExtent("x").cy);
  canvas.TextOut(5, 5, "");
  EXPECT_TRUE(canvas.TakeChangedRect().IsEmpty());
}

TEST_F(TextOutTest, ClippedTextKeepsThePixelsOfTheWholeText) {
  const std::string whole = Render(30, 40, "Hello");
  const std::string clipped = Render(30, 40, "Hello", {0, 50, 45, 120});
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) {
      const char expected = TRect{0, 50, 45, 120}.Contains(x, y) ? whole[y * 400 + x] : 0;
      ASSERT_EQ(clipped[y * 400 + x], expected) << x << "," << y;
    }
  }
}

TEST(FontHandle, EmHeightIsTheRequestedPixelHeight) {
  // Liberation Sans has Arial's metrics: ascent 1854 and descent 434 of 2048 units an em.
  for (const int em : {11, 64, 100}) {
    auto handle = TFontHandle::Open({"Arial", em, false, false});
    EXPECT_NEAR(handle->CellHeight(), (1854 + 434) * em / 2048.0, 1.0) << em;
    // The capital H is 1409 units high.
    const TTextImage image = handle->Render("H");
    int top = image.Height, bottom = -1;
    for (int y = 0; y < image.Height; ++y) {
      for (int x = 0; x < image.Width; ++x) {
        if (image.Mask[y * image.Width + x]) {
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
      }
    }
    EXPECT_NEAR(bottom - top + 1, 1409 * em / 2048.0, 1.0) << em;
  }
}

}  // namespace
