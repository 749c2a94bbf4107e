// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>

#include "graphics/TextRasterizer.h"

namespace {

int Ink(const TTextImage& image) {
  return int(std::count(image.Mask.begin(), image.Mask.end(), 1));
}

int InkedRows(const TTextImage& image) {
  int rows = 0;
  for (int y = 0; y < image.Height; ++y) {
    const auto row = image.Mask.begin() + std::ptrdiff_t(y) * image.Width;
    rows += std::find(row, row + image.Width, 1) != row + image.Width;
  }
  return rows;
}

TEST(FreeTypeText, KernedPairsSitCloserThanTheirLettersApartAndOthersDoNot) {
  struct Case {
    const char* face;
    bool bold;
    int em;
    const char* pair;
    bool kerned;
  };
  // Comic Neue kerns only in its positioning table, Liberation Sans in its kerning table too.
  const Case cases[] = {
      {"Arial", false, 64, "AV", true},         {"Arial", true, 64, "Wa", true},
      {"Comic Sans MS", false, 32, "La", true}, {"Comic Sans MS", true, 32, "Te", true},
      {"Arial", false, 64, "HH", false},        {"Comic Sans MS", false, 32, "HH", false},
  };
  for (const Case& c : cases) {
    auto font = TFontHandle::Open({c.face, c.em, c.bold, false});
    const int apart = font->Render(std::string(1, c.pair[0])).Width +
                      font->Render(std::string(1, c.pair[1])).Width;
    const int together = font->Render(c.pair).Width;
    if (c.kerned) {
      EXPECT_LT(together, apart) << c.face << " " << c.pair;
    } else {
      EXPECT_EQ(together, apart) << c.face << " " << c.pair;
    }
  }
}

TEST(FreeTypeText, ASoftHyphenTakesNoRoomAndDrawsNothing) {
  auto font = TFontHandle::Open({"Comic Sans MS", 16, false, false});
  const TTextImage plain = font->Render("abc");
  const TTextImage hyphenated = font->Render(
      "ab\xAD"
      "c");
  EXPECT_EQ(hyphenated.Width, plain.Width);
  EXPECT_EQ(hyphenated.Mask, plain.Mask);
  const TTextImage alone = font->Render("\xAD");
  EXPECT_EQ(alone.Width, 0);
  EXPECT_EQ(alone.Height, font->CellHeight());
}

TEST(FreeTypeText, AnAccentAboveTheAscentIsDrawnWhole) {
  // At small sizes the accent of a capital reaches above the face's ascent: the line moves
  // down instead of losing the accent's top.
  for (const int em : {11, 13}) {
    auto font = TFontHandle::Open({"Arial", em, false, false});
    const TTextImage plain = font->Render("E");
    const TTextImage accented = font->Render("\xC9");  // É
    EXPECT_GT(Ink(accented), Ink(plain)) << em;
    bool inkOnTop = false;
    for (int x = 0; x < accented.Width; ++x) inkOnTop = inkOnTop || accented.Mask[x];
    EXPECT_TRUE(inkOnTop) << em << ": the accent should start on the cell's first row";
  }
}

TEST(FreeTypeText, ItalicSlantsTheUprightGlyphsWithoutCuttingThem) {
  for (const char* face : {"Arial", "Comic Sans MS"}) {
    auto upright = TFontHandle::Open({face, 64, false, false});
    auto italic = TFontHandle::Open({face, 64, false, true});
    // A tall narrow letter leans furthest past its advance.
    for (const char* text : {"l", "H", "lH"}) {
      const TTextImage straight = upright->Render(text);
      const TTextImage slanted = italic->Render(text);
      EXPECT_NE(slanted.Mask, straight.Mask) << face << " " << text;
      EXPECT_EQ(slanted.Height, straight.Height) << face << " " << text;
      EXPECT_GT(slanted.Width, straight.Width) << face << " " << text;
      // Slanting moves ink sideways: the rows that have ink stay, give or take an edge row
      // that the slanted outline no longer covers enough.
      EXPECT_NEAR(InkedRows(slanted), InkedRows(straight), 1) << face << " " << text;
    }
  }
}

}  // namespace
