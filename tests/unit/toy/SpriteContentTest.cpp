// SPDX-License-Identifier: GPL-3.0-or-later
#include "SpriteLooks.h"
#include "ToyFixture.h"
#include "backend/KeyCodes.h"

namespace {

using enum TShapeKind;

class SpriteContentTest : public ToyFixture {
 protected:
  void StartWithoutIntro(int pixelsPerInch = 96) {
    StartWith({.PixelsPerInch = pixelsPerInch, .Intro = TToyOptions::TIntro::Closed});
  }
  TBitmap& Sprite() { return *MainWindow->SpriteBitmap; }
};

TEST_F(SpriteContentTest, DigitsDrawTheirShapesInTheColourCycle) {
  StartWithoutIntro();
  // From the start, one after the other: each shape takes the next colour, digit 0 none.
  const struct {
    char digit;
    TSpriteLook look;
  } cases[] = {
      {'0', EmptyLook()},
      {'1', ShapeLook(Square, clBlack)},
      {'2', ShapeLook(Disc, clWhite)},
      {'3', ShapeLook(Triangle, clYellow)},
      {'4', ShapeLook(Octagon, clGreen)},
      {'5', ShapeLook(Disc, clBlue)},
      {'6', ShapeLook(Octagon, clRed)},
      {'7', ShapeLook(Triangle, clLime)},
      {'8', ShapeLook(Disc, clAqua)},
      {'9', ShapeLook(Square, clYellow)},
      {'0', EmptyLook()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "digit " << c.digit);
    MainWindow->DrawDigitShape(c.digit);
    EXPECT_EQ(SpriteMismatch(Sprite(), c.look), "");
  }
  EXPECT_EQ(MainWindow->ColorIndex, 9);
  EXPECT_EQ(MainWindow->SpritePos, (TPoint{32, 32}));
}

TEST_F(SpriteContentTest, ShapesAndCharactersShareTheCycleWhichRestartsAfterSixteen) {
  StartWithoutIntro();
  for (char digit : {'1', '2', '3', '4', '5'}) MainWindow->DrawDigitShape(digit);
  EXPECT_EQ(SpriteMismatch(Sprite(), ShapeLook(Disc, clBlue)), "");
  MainWindow->DrawCharacter('A');
  EXPECT_EQ(SpriteMismatch(Sprite(), CharacterLook('A', clRed)), "");

  const TColor rest[] = {clLime, clAqua,   clYellow, clRed,   clBlack,
                         clBlue, clMaroon, clLime,   clWhite, clAqua};
  for (TColor color : rest) {
    MainWindow->DrawCharacter('W');
    EXPECT_EQ(SpriteMismatch(Sprite(), CharacterLook('W', color)), "");
  }
  EXPECT_EQ(MainWindow->ColorIndex, 0);
  MainWindow->DrawDigitShape('9');
  EXPECT_EQ(SpriteMismatch(Sprite(), ShapeLook(Square, clBlack)), "");
}

TEST_F(SpriteContentTest, FunctionKeysSelectTheirPictureWithF9ToF12Folded) {
  StartWithoutIntro();
  for (int n = 1; n <= 12; ++n) {
    SCOPED_TRACE(testing::Message() << "F" << n);
    // A square first: the picture's clear pixels must not show what was there before.
    MainWindow->DrawDigitShape('1');
    MainWindow->SelectPicture(VkFunctionKey(n));
    const int picture = n > 8 ? n - 4 : n;
    EXPECT_EQ(SpriteMismatch(Sprite(), PictureLook(picture)), "");
    EXPECT_EQ(MainWindow->CurrentKey, VkFunctionKey(picture));
  }
}

TEST_F(SpriteContentTest, CharacterIsBold48PointArialAtTheScreensResolution) {
  const struct {
    int pixelsPerInch;
    char c;
    int height;
  } cases[] = {{96, 'A', 64}, {96, 'g', 64}, {96, '@', 64}, {120, 'W', 80}, {144, 'M', 96}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.c << " at " << c.pixelsPerInch << " dpi");
    StartWithoutIntro(c.pixelsPerInch);
    MainWindow->DrawCharacter(c.c);
    EXPECT_EQ(SpriteMismatch(Sprite(), CharacterLook(c.c, clBlack), c.height), "");
    TearDown();
  }
}

TEST_F(SpriteContentTest, CharacterFitsAt96DpiAndIsCutAt120) {
  // Whether the glyph's ink reaches the sprite's bottom row and its right column.
  auto touchesEdges = [](const TBitmap& sprite) {
    bool bottom = false, right = false;
    for (int i = 0; i < 64; ++i) {
      bottom = bottom || sprite.Canvas()->Pixel(i, 63) != clFuchsia;
      right = right || sprite.Canvas()->Pixel(63, i) != clFuchsia;
    }
    return std::pair{bottom, right};
  };
  StartWithoutIntro(96);
  MainWindow->DrawCharacter('W');
  EXPECT_EQ(touchesEdges(Sprite()), std::pair(false, false)) << "a capital fits at 96 dpi";
  TearDown();

  StartWithoutIntro(120);
  MainWindow->DrawCharacter('W');
  EXPECT_EQ(touchesEdges(Sprite()), std::pair(true, true)) << "the W is cut at 120 dpi";
}

TEST_F(SpriteContentTest, EveryChangeRepaintsTheSpriteWhereItIs) {
  StartWithoutIntro();
  MoveMouse(300, 300);
  Pump();
  auto background = ExpectedBackground(1024, 768);
  const TRect around{200, 200, 400, 400};
  auto expectShown = [&] {
    Pump();
    TBitmap shown;
    shown.SetSize(around.Width(), around.Height());
    shown.Canvas()->CopyRect({0, 0, around.Width(), around.Height()}, *Screen().Canvas(), around);
    EXPECT_EQ(SceneDifferences(shown, around, *background, Sprite(), {268, 268}), "");
  };
  MainWindow->SelectPicture(VkFunctionKey(3));
  expectShown();
  MainWindow->DrawDigitShape('1');  // black, which is opaque unlike the transparent colour
  expectShown();
  MainWindow->DrawCharacter('Q');
  expectShown();
  MainWindow->DrawDigitShape('0');
  expectShown();
}

}  // namespace
