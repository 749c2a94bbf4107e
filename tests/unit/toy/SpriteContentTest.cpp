// SPDX-License-Identifier: GPL-3.0-or-later
#include <functional>

#include "SpriteLooks.h"
#include "ToyFixture.h"
#include "backend/KeyCodes.h"

namespace {

using enum TShapeKind;

// Checks what the toy's sprite holds after digits, characters and function keys, and that the
// window shows it. A test starts a session with the intro closed, changes the sprite through
// MainWindow or queued key events, then compares the bitmap with a TSpriteLook through
// SpriteMismatch, where an empty string means agreement. Shapes and characters draw from one
// colour cycle whose position lives in the session, so the order of calls decides the expected
// colours. Tests that loop over screen densities end one session before starting the next.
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
  // Digits 1 to 9 took nine colours and the two zeros none, so the index stands at 9.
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
  // Five digits and the 'A' used six colours; these ten bring the total to sixteen, which wraps
  // the index to 0.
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
    // Pressed as a child presses it, so the keyboard's path to the picture is held too.
    Push({.Kind = TBackendEventKind::KeyDown, .Key = VkFunctionKey(n)});
    Push({.Kind = TBackendEventKind::KeyUp, .Key = VkFunctionKey(n)});
    // Push only queues the events; the picture changes when the message loop turns.
    Pump();
    // F9 to F12 show pictures 5 to 8: F9 gives 9 - 4 = 5, F12 gives 12 - 4 = 8.
    const int picture = n > 8 ? n - 4 : n;
    EXPECT_EQ(SpriteMismatch(Sprite(), PictureLook(picture)), "");
    EXPECT_EQ(MainWindow->CurrentKey, VkFunctionKey(picture));
  }
}

TEST_F(SpriteContentTest, EverySpriteIsTheDesignScaledByTheNearestWholeDensity) {
  // The scale is the nearest whole number to the resolution over 96: a 120 dots-per-inch screen
  // gets exactly the 96 dots-per-inch sprite, letters included: drawn for 120 dots per inch, a
  // W would not fit the sprite's box.
  const struct {
    // 120 / 96 = 1.25 rounds to 1, while 144 / 96 = 1.5 rounds up to 2.
    int pixelsPerInch, scale;
  } screens[] = {{96, 1}, {120, 1}, {144, 2}, {192, 2}, {288, 3}};
  for (const auto& screen : screens) {
    SCOPED_TRACE(testing::Message() << screen.pixelsPerInch << " dpi");
    StartWithoutIntro(screen.pixelsPerInch);
    ASSERT_EQ(MainWindow->Scale, screen.scale);
    EXPECT_EQ(SpriteMismatch(Sprite(), PictureLook(0), screen.scale), "") << "the rabbit";
    // The changes are stored as functions so that each runs just before its own check. Their order
    // matters: the picture takes no colour, so the square still gets the first one, black, and the
    // 'A' after four shapes gets the fifth, blue.
    const struct {
      std::function<void()> change;
      TSpriteLook look;
    } changes[] = {
        {[] { MainWindow->SelectPicture(VkFunctionKey(3)); }, PictureLook(3)},
        {[] { MainWindow->DrawDigitShape('1'); }, ShapeLook(Square, clBlack)},
        {[] { MainWindow->DrawDigitShape('2'); }, ShapeLook(Disc, clWhite)},
        {[] { MainWindow->DrawDigitShape('3'); }, ShapeLook(Triangle, clYellow)},
        {[] { MainWindow->DrawDigitShape('4'); }, ShapeLook(Octagon, clGreen)},
        {[] { MainWindow->DrawCharacter('A'); }, CharacterLook('A', clBlue)},
        {[] { MainWindow->DrawCharacter('g'); }, CharacterLook('g', clRed)},
        {[] { MainWindow->DrawCharacter('@'); }, CharacterLook('@', clLime)},
    };
    for (const auto& c : changes) {
      c.change();
      EXPECT_EQ(SpriteMismatch(Sprite(), c.look, screen.scale), "");
    }
    // Ends this session before the next is built, since StartWith creates the new one before it
    // releases the old. The fixture's own TearDown afterwards finds nothing left to release.
    TearDown();
  }
}

TEST_F(SpriteContentTest, TheWidestCapitalFitsWholeOnEveryScreen) {
  // Whether the glyph's ink reaches the sprite's bottom row or its right column.
  auto touchesEdges = [](const TBitmap& sprite) {
    const int last = sprite.Width() - 1;
    bool bottom = false, right = false;
    for (int i = 0; i <= last; ++i) {
      bottom = bottom || sprite.Canvas()->Pixel(i, last) != clFuchsia;
      right = right || sprite.Canvas()->Pixel(last, i) != clFuchsia;
    }
    return std::pair{bottom, right};
  };
  for (int pixelsPerInch : {96, 120, 192}) {
    SCOPED_TRACE(testing::Message() << pixelsPerInch << " dpi");
    StartWithoutIntro(pixelsPerInch);
    for (char c : {'W', 'M'}) {
      MainWindow->DrawCharacter(c);
      EXPECT_EQ(touchesEdges(Sprite()), std::pair(false, false)) << c;
    }
    TearDown();
  }
}

TEST_F(SpriteContentTest, EveryChangeRepaintsTheSpriteWhereItIs) {
  StartWithoutIntro();
  MoveMouse(300, 300);
  Pump();
  // Must be as large as the screen, since it is compared at screen coordinates.
  auto background = ExpectedBackground(1024, 768);
  const TRect around{200, 200, 400, 400};
  // Pumps first, because the paint happens in the message loop. The expected image is built from
  // the current SpriteBitmap, so this checks the repaint and the position, not the drawing itself.
  // With the pointer at 300 and a sprite 64 wide, the corner is at 300 - 32 = 268.
  auto expectShown = [&] {
    Pump();
    EXPECT_EQ(ScreenDifferences(*background, around, {268, 268}), "");
  };
  MainWindow->SelectPicture(VkFunctionKey(3));
  expectShown();
  MainWindow->DrawDigitShape('1');  // black, which is opaque unlike the transparent colour
  expectShown();
  MainWindow->DrawCharacter('Q');
  expectShown();
  // The empty sprite is all transparent colour, so the background must come back where the 'Q'
  // was.
  MainWindow->DrawDigitShape('0');
  expectShown();
}

}  // namespace
