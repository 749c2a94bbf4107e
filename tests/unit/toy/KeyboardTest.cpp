// SPDX-License-Identifier: GPL-3.0-or-later
#include <vector>

#include "SpriteLooks.h"
#include "ToyFixture.h"
#include "backend/KeyCodes.h"

namespace {

using enum TShapeKind;
using Kind = TBackendEventKind;
using Strokes = std::vector<TBackendEvent>;

// The left operand is taken by value, so joining extends a copy and a sequence used in several
// rows stays as it was.
Strokes operator+(Strokes a, const Strokes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
// `shift` is only what the event reports and is not worked out from earlier events, so a row can
// claim that Alt is held without an Alt key-down having been sent. `repeat` marks the key-downs of
// a key being held.
Strokes Down(TKeyCode key, TShiftState shift = 0, bool repeat = false) {
  return {{.Kind = Kind::KeyDown, .Key = key, .Repeat = repeat, .Shift = shift}};
}
Strokes Up(TKeyCode key, TShiftState shift = 0) {
  return {{.Kind = Kind::KeyUp, .Key = key, .Shift = shift}};
}
Strokes Char(char c) { return {{.Kind = Kind::Char, .Char = c}}; }
Strokes Tap(TKeyCode key, TShiftState shift = 0) { return Down(key, shift) + Up(key, shift); }
// A key that types a character on the active layout: key down, character, key up.
Strokes Typed(TKeyCode key, char c, TShiftState shift = 0) {
  return Down(key, shift) + Char(c) + Up(key, shift);
}
// Times(3, Down(VK_RIGHT, 0, true)) gives three repeats, so with the first press before them Right
// steps from picture 0 to picture 4. A count of zero gives no strokes.
Strokes Times(int n, const Strokes& strokes) {
  Strokes all;
  for (int i = 0; i < n; ++i) all = all + strokes;
  return all;
}

constexpr TKeyCode F(int n) { return VkFunctionKey(n); }

class KeyboardTest : public ToyFixture {
 protected:
  // The intro window is closed and the loop pumped before a test sends any stroke, so the strokes
  // meet the main window alone.
  void StartWithoutIntro() {
    Start();
    AboutWindow->Close();
    Pump();
  }
  // The whole sequence is queued before the single pump, so the checks after it see only the final
  // state, not the steps between.
  void Send(const Strokes& strokes) {
    for (const TBackendEvent& event : strokes) Push(event);
    Pump();
  }
  // Every pixel of `area` on screen is the background with the sprite at its place over it.
  std::string ScreenDifferences(const TBitmap& background, const TRect& area) {
    // The base name is needed because this two-argument overload hides the inherited one. The
    // sprite is expected wherever SpritePos says it is, so a wrong position would not show up here
    // and has to be checked separately.
    return ToyFixture::ScreenDifferences(background, area, MainWindow->SpritePos);
  }
};

// Each row starts from picture 0 and the first colour. Up, Ctrl, Down goes 1, 2, 1; F10 folds to
// picture 6, so Right then gives 7. A digit's key-down draws a shape and its character may then
// replace it: '1' takes black for the square and white for the character, while digit 0 takes no
// colour and leaves black for its '0'. The 26th space draws with colour index 25 mod 16 = 9, which
// is red.
TEST_F(KeyboardTest, KeySequencesFromTheStart) {
  const struct {
    const char* name;
    Strokes strokes;
    TSpriteLook look;
    // Choosing or stepping to a picture changes this; digits and characters do not, so rows
    // without a picture expect 111 to remain.
    TKeyCode currentKey;
  } cases[] = {
      {"F3 shows the cat", Tap(F(3)), PictureLook(3), F(3)},
      {"Right at start shows the cow", Tap(VK_RIGHT), PictureLook(1), F(1)},
      {"Left at start shows the motorbike", Tap(VK_LEFT), PictureLook(8), F(8)},
      {"Down at start shows the motorbike", Tap(VK_DOWN), PictureLook(8), F(8)},
      {"Up, Ctrl step forward, Down back", Tap(VK_UP) + Tap(VK_CONTROL) + Tap(VK_DOWN),
       PictureLook(1), F(1)},
      {"Right after F8 wraps to F1", Tap(F(8)) + Tap(VK_RIGHT), PictureLook(1), F(1)},
      {"Left after F1 wraps to F8", Tap(F(1)) + Tap(VK_LEFT), PictureLook(8), F(8)},
      {"F10 then Right shows picture 7", Tap(F(10)) + Tap(VK_RIGHT), PictureLook(7), F(7)},
      {"held Right repeats its key-down", Down(VK_RIGHT) + Times(3, Down(VK_RIGHT, 0, true)),
       PictureLook(4), F(4)},
      {"Alt's own key-down turns the picture", Tap(VK_MENU), PictureLook(1), F(1)},
      {"F4 alone shows the dog", Tap(F(4)), PictureLook(4), F(4)},
      {"Alt+F4 with Alt held from before the focus shows the dog",
       Down(F(4), ssAlt) + Up(F(4), ssAlt), PictureLook(4), F(4)},
      {"F4 alone after an Alt whose key-up went elsewhere shows the dog", Down(VK_MENU) + Tap(F(4)),
       PictureLook(4), F(4)},
      {"Escape keeps the sprite", Tap(F(3)) + Typed(VK_ESCAPE, 27), PictureLook(3), F(3)},
      {"Tab reaches nothing", Typed(VK_TAB, '\t'), PictureLook(0), 111},

      {"digit 1 typing '1': the character replaces the shape", Typed('1', '1'),
       CharacterLook('1', clWhite), 111},
      {"digit 0 typing '0'", Typed('0', '0'), CharacterLook('0', clBlack), 111},
      {"digit 0 typing 'a' grave leaves an empty sprite", Typed('0', '\xE0'), EmptyLook(), 111},
      {"digit 2 typing 'e' acute keeps the disc", Typed('2', '\xE9'), ShapeLook(Disc, clBlack),
       111},
      {"digit 3 typing '\"' keeps the triangle", Typed('3', '"'), ShapeLook(Triangle, clBlack),
       111},
      {"digit 8 typing '_' shows the underscore", Typed('8', '_'), CharacterLook('_', clWhite),
       111},
      {"1 2 3 4 5 then 'a' on a layout whose digits type symbols",
       Typed('1', '&') + Typed('2', '\xE9') + Typed('3', '"') + Typed('4', '\'') + Typed('5', '(') +
           Typed('A', 'a'),
       CharacterLook('A', clRed), 111},
      {"keypad 7 with Num Lock shows only the character", Typed(VK_NUMPAD0 + 7, '7'),
       CharacterLook('7', clBlack), 111},

      {"'q' shows 'Q'", Typed('Q', 'q'), CharacterLook('Q', clBlack), 111},
      {"space, space show 'B' then 'C'", Times(2, Typed(VK_SPACE, ' ')),
       CharacterLook('C', clWhite), 111},
      {"the 26th space shows 'A' again", Times(26, Typed(VK_SPACE, ' ')), CharacterLook('A', clRed),
       111},
      {"'?' is shown", Typed(VK_OEM_2, '?', ssShift), CharacterLook('?', clBlack), 111},
      {"'=' is shown", Typed(VK_OEM_PLUS, '='), CharacterLook('=', clBlack), 111},
      {"'!' is ignored", Typed('1', '!', ssShift), ShapeLook(Square, clBlack), 111},
      {"an accented letter is ignored", Typed(VK_OEM_1, '\xE9'), PictureLook(0), 111},
      {"Ctrl+A steps once and types nothing shown",
       Down(VK_CONTROL, ssCtrl) + Typed('A', 1, ssCtrl) + Up(VK_CONTROL), PictureLook(1), F(1)},
      {"Alt+A steps once and types nothing", Down(VK_MENU) + Tap('A', ssAlt) + Up(VK_MENU),
       PictureLook(1), F(1)},
  };
  // One background serves every row, because no row stamps it or changes the screen size.
  auto background = ExpectedBackground(1024, 768);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The picture, the next letter for space and the colour cycle all carry over between strokes,
    // so each row needs a newly started toy.
    StartWithoutIntro();
    Send(c.strokes);
    EXPECT_FALSE(application_->Terminated());
    EXPECT_EQ(MainWindow->CurrentKey, c.currentKey);
    EXPECT_EQ(SpriteMismatch(*MainWindow->SpriteBitmap, c.look), "");
    // The change reached the screen, and the key-up and stray events broke nothing.
    EXPECT_EQ(MainWindow->SpritePos, (TPoint{32, 32}));
    // At scale 1 the sprite covers 32 to 96 in both directions, so this area also takes in a
    // margin where stray drawing would show.
    EXPECT_EQ(ScreenDifferences(*background, {0, 0, 160, 160}), "");
    // Called by hand so that the next row can start again. The test framework calls it once more
    // after the last row, so it has to tolerate a second call.
    TearDown();
  }
}

// The handler takes the key by reference and sets it to 0 once it has used it; a key it leaves
// alone keeps its code. Quitting needs both ssAlt in the event and AltPressed from an earlier Alt
// key-down; with just one of them F4 merely selects its picture and is set to 0.
TEST_F(KeyboardTest, KeyDownRewritesTheKeyAndQuitsOnlyWithAltReallyHeld) {
  const struct {
    const char* name;
    TKeyCode key;
    TShiftState shift;
    bool altPressed;
    TKeyCode keyAfter;
    bool quits;
  } cases[] = {
      {"a picture", F(3), 0, false, 0, false},
      {"a stepping key", VK_RIGHT, 0, false, 0, false},
      {"a digit", '5', 0, false, 0, false},
      {"a letter is left to the character event", 'A', 0, false, 'A', false},
      {"a keypad digit", VK_NUMPAD0 + 1, 0, false, VK_NUMPAD0 + 1, false},
      {"Escape", VK_ESCAPE, 0, false, VK_ESCAPE, false},
      {"Alt+F4 after Alt's key-down", F(4), ssAlt, true, F(4), true},
      {"Alt+F4 without Alt's key-down", F(4), ssAlt, false, 0, false},
      // The idle step presents its codes this way; so does an Alt released elsewhere.
      {"F4 with no Alt held while AltPressed is stale", F(4), 0, true, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartWithoutIntro();
    // Set directly, so that the flag and the event's shift state can disagree, which the last two
    // rows depend on.
    MainWindow->AltPressed = c.altPressed;
    // The row is const and the handler writes to its argument, so it gets a copy.
    TKeyCode key = c.key;
    MainWindow->HandleKeyDown(MainWindow, key, c.shift);
    EXPECT_EQ(key, c.keyAfter);
    EXPECT_EQ(application_->Terminated(), c.quits);
    TearDown();
  }
}

TEST_F(KeyboardTest, AltThenF4TurnsThePictureThenQuits) {
  StartWithoutIntro();
  // Alt is a stepping key as well, and its repeats count: the first key-down shows picture 1 and
  // the repeat picture 2, while AltPressed stays set.
  Send(Down(VK_MENU) + Down(VK_MENU, ssAlt, true));
  EXPECT_TRUE(MainWindow->AltPressed);
  EXPECT_EQ(MainWindow->CurrentKey, F(2));
  Send(Down(F(4), ssAlt));
  EXPECT_TRUE(application_->Terminated());
}

TEST_F(KeyboardTest, AltKeyUpForgetsAlt) {
  StartWithoutIntro();
  // The key-up still reports ssAlt, yet it must clear AltPressed. The F4 that follows then selects
  // picture 4 instead of quitting, although its own events claim Alt.
  Send(Down(VK_MENU) + Up(VK_MENU, ssAlt));
  EXPECT_FALSE(MainWindow->AltPressed);
  Send(Tap(F(4), ssAlt));
  EXPECT_FALSE(application_->Terminated());
  EXPECT_EQ(MainWindow->CurrentKey, F(4));
}

TEST_F(KeyboardTest, EscapeWipesEveryStampAndRedrawsTheWholeWindowAtOnce) {
  StartWithoutIntro();
  for (int x : {100, 400, 700}) {
    MoveMouse(x, 500);
    Click(x, 500);
  }
  // The sprite moves clear of the three stamps, to 868, 168 (the pointer less 32 each way), so it
  // cannot hide a stamp that was left behind.
  MoveMouse(900, 200);
  Pump();
  Send(Tap(F(3)));
  const TColor stamped = MainWindow->BackgroundBitmap->Canvas()->Pixel(400, 500);
  auto background = ExpectedBackground(1024, 768);
  // If the stamp had the background's colour at this pixel, the wipe could not be told from doing
  // nothing, so the test stops here.
  ASSERT_NE(stamped, background->Canvas()->Pixel(400, 500)) << "no stamp to wipe";

  // Straight away, not at some later paint: the whole window is redrawn within the handler.
  TKeyCode key = VK_ESCAPE;
  // The handler is called without a pump, so the window's canvas must already hold the full scene
  // when it returns.
  MainWindow->HandleKeyDown(MainWindow, key, 0);
  const TRect all{0, 0, 1024, 768};
  EXPECT_EQ(SceneDifferences(MainWindow->Canvas()->Target(), all, *background,
                             *MainWindow->SpriteBitmap, {868, 168}),
            "");
  // Escape removes the stamps but not the chosen picture.
  EXPECT_EQ(SpriteMismatch(*MainWindow->SpriteBitmap, PictureLook(3)), "");
  // The loop then puts it on the screen.
  Pump();
  EXPECT_EQ(ScreenDifferences(*background, all), "");
}

}  // namespace
