// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>
#include <vector>

#include "IntroFixture.h"
#include "forms/TScreen.h"

namespace {

constexpr std::uint32_t StartTicks = 5'000'000;
// Where Panel2, which holds the texts and the picture, lies in the intro window.
constexpr TPoint Panel2At{2, 2};

class AboutWindowTest : public IntroFixture {
 protected:
  // What the screen shows of the intro window.
  const TBitmap& IntroPixels() { return backend_->FindWindow(AboutWindow->Handle())->Pixels; }

  TRect OnWindow(const TControl& control) {
    const TPoint at = control.FormOrigin();
    return {at.x, at.y, at.x + control.Width(), at.y + control.Height()};
  }

  bool SpriteIsTheRabbit() {
    TBitmap rabbit;
    rabbit.LoadFromResourceID(11000);
    return SamePixels(*MainWindow->SpriteBitmap, rabbit);
  }

  // The columns where `label` puts ink of its font colour, as [first, last + 1), in the rows
  // from its top down to `bottom` (window coordinates): the labels overlap, and each one
  // painted later covers the bottom rows of the one before.
  std::pair<int, int> InkColumns(const TLabel& label, int bottom) {
    const TRect r = OnWindow(label);
    int first = r.Right, end = r.Left;
    for (int y = r.Top; y < std::min(r.Bottom, bottom); ++y) {
      for (int x = r.Left; x < r.Right; ++x) {
        if (IntroPixels().Canvas()->Pixel(x, y) != label.Font().Color) continue;
        first = std::min(first, x);
        end = std::max(end, x + 1);
      }
    }
    return {first, end};
  }
};

TEST_F(AboutWindowTest, ShownCentredAndPaintedBeforeTheMainWindowShows) {
  CreateAt(StartTicks);
  ASSERT_NE(AboutWindow, nullptr);
  auto* intro = backend_->FindWindow(AboutWindow->Handle());
  EXPECT_TRUE(intro->Visible);
  EXPECT_FALSE(intro->Presents.empty());
  EXPECT_FALSE(backend_->FindWindow(MainWindow->Handle())->Visible);
  EXPECT_EQ(intro->Size, (TSize{449, 268}));
  EXPECT_EQ(intro->Origin, (TPoint{(1024 - 449) / 2, (768 - 268) / 2}));
  EXPECT_TRUE(intro->Params.StayOnTop);
  EXPECT_EQ(intro->Params.Owner, MainWindow->Handle());

  application_->ShowMainForm();
  Pump();
  EXPECT_EQ(backend_->StackingOrder().back(), AboutWindow->Handle());
  EXPECT_EQ(MainWindow->AboutShownTime, StartTicks);
}

TEST_F(AboutWindowTest, CaptionsAreTheFrenchTextsInWindows1252) {
  StartAt(StartTicks);
  const struct {
    TLabel* label;
    std::string caption;
  } cases[] = {
      {AboutWindow->Label1, "Le jeu de Pimbo"},
      {AboutWindow->Label2,
       "La d\xE9"
       "couverte de l'ordinateur pour les tous petits,"},
      {AboutWindow->Label3,
       "la souris, le clavier et l'\xE9"
       "cran."},
      {AboutWindow->Label4,
       "Bouge la souris et l'image se d\xE9"
       "place sur l'\xE9"
       "cran..."},
      {AboutWindow->Label5, "Appuie sur les touches F1 \xE0 F12 et l'image change..."},
      {AboutWindow->Label6,
       "Appuie sur les touches 0 \xE0 9 et l'image devient une forme ou un chiffre..."},
      {AboutWindow->Label7, "Appuie sur les lettres et elles apparaissent..."},
      {AboutWindow->Label8,
       "Click avec la souris et l'image est copi\xE9"
       "e sur le fond..."},
  };
  for (const auto& c : cases) EXPECT_EQ(c.label->Caption(), c.caption) << c.label->Name;
}

TEST_F(AboutWindowTest, RaisedBevelAroundASilverPanelWithALoweredOne) {
  StartAt(StartTicks);
  EXPECT_EQ(AboutWindow->Panel2->BoundsRect(), (TRect{2, 2, 447, 266}));
  const struct {
    int x, y;
    TColor color;
  } pixels[] = {
      // Panel1: two raised rings, light at the top-left, dark at the bottom-right.
      {0, 0, clBtnHighlight},
      {1, 1, clBtnHighlight},
      {200, 0, clBtnHighlight},
      {0, 200, clBtnHighlight},
      {448, 0, clBtnShadow},
      {0, 267, clBtnShadow},
      {448, 267, clBtnShadow},
      {447, 266, clBtnShadow},
      {200, 267, clBtnShadow},
      // Panel2: one lowered ring, then silver.
      {2, 2, clBtnShadow},
      {200, 2, clBtnShadow},
      {2, 200, clBtnShadow},
      {446, 265, clBtnHighlight},
      {446, 100, clBtnHighlight},
      {3, 3, clSilver},
      {445, 264, clSilver},
      {20, 250, clSilver},
  };
  for (const auto& p : pixels) {
    EXPECT_EQ(IntroPixels().Canvas()->Pixel(p.x, p.y), p.color) << "at " << p.x << ", " << p.y;
  }
}

TEST_F(AboutWindowTest, TheCowIsCutToItsControlWithThePanelShowingThrough) {
  StartAt(StartTicks);
  TBitmap cow;
  cow.LoadFromResourceID(11001);
  // The form description's own copy is the same picture.
  EXPECT_TRUE(SamePixels(AboutWindow->Image1->Picture(), cow));

  const TRect image = OnWindow(*AboutWindow->Image1);
  EXPECT_EQ(image, (TRect{Panel2At.x + 184, Panel2At.y + 32, Panel2At.x + 251, Panel2At.y + 92}));
  int wrong = 0;
  for (int y = image.Top - 1; y <= image.Bottom; ++y) {
    for (int x = image.Left - 1; x <= image.Right; ++x) {
      const int cx = x - image.Left, cy = y - image.Top;
      const bool inside = image.Contains(x, y) && cx < 64;
      const TColor own = inside ? cow.Canvas()->Pixel(cx, cy) : clFuchsia;
      const TColor expected = own == clFuchsia ? clSilver : own;
      if (IntroPixels().Canvas()->Pixel(x, y) != expected) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST_F(AboutWindowTest, TextsAreInkOnSilverInTheirColoursPlacedByAlignment) {
  StartAt(StartTicks);
  TAboutWindow& w = *AboutWindow;
  const std::vector<TLabel*> lines = {w.Label2, w.Label3, w.Label4, w.Label5,
                                      w.Label6, w.Label7, w.Label8};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const TLabel& label = *lines[i];
    SCOPED_TRACE(label.Name);
    const int bottom = i + 1 < lines.size() ? OnWindow(*lines[i + 1]).Top : 268;
    const auto [first, end] = InkColumns(label, bottom);
    ASSERT_LT(first, end) << "no ink";
    const TRect r = OnWindow(label);
    // Centred: the margins differ only by the glyphs' side bearings, never by the tens of
    // pixels a caption placed at either side would leave.
    EXPECT_NEAR(first - r.Left, r.Right - end, 6);
  }
  // The title is sized to its caption and starts where it was placed.
  EXPECT_EQ(w.Label1->Left(), 156);
  EXPECT_EQ(w.Label1->Width(), w.Label1->TextExtent().cx);
  EXPECT_LE(InkColumns(*w.Label1, 268).first - OnWindow(*w.Label1).Left, 2);
  EXPECT_TRUE(w.Label1->Font().Style & fsBold);

  // Nothing but silver and the two text colours outside the picture.
  const TRect image = OnWindow(*w.Image1);
  int stray = 0;
  for (int y = 3; y < 265; ++y) {
    for (int x = 3; x < 446; ++x) {
      const TColor c = IntroPixels().Canvas()->Pixel(x, y);
      if (!image.Contains(x, y) && c != clSilver && c != clYellow && c != clBlue) ++stray;
    }
  }
  EXPECT_EQ(stray, 0);
}

TEST_F(AboutWindowTest, ScaledInProportionOnAnotherScreenSetting) {
  const struct {
    int ppi;
    TSize client;
    TRect label2;
    int bigFont, smallFont, cow;
  } cases[] = {
      {96, {449, 268}, {36, 93, 403, 117}, 16, 13, 64},
      {120, {561, 335}, {45, 116, 504, 146}, 20, 16, 80},
      {144, {674, 402}, {54, 140, 605, 176}, 24, 20, 96},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ppi);
    StartAt(StartTicks, c.ppi);
    EXPECT_EQ(backend_->FindWindow(AboutWindow->Handle())->Size, c.client);
    EXPECT_EQ(AboutWindow->Label2->BoundsRect(), c.label2);
    EXPECT_EQ(AboutWindow->Label2->Font().CharacterHeight(), c.bigFont);
    EXPECT_EQ(AboutWindow->Label8->Font().CharacterHeight(), c.smallFont);
    // The picture grows with the text, its transparent corners kept exact.
    const TBitmap& cow = AboutWindow->Image1->Picture();
    EXPECT_EQ(cow.Width(), c.cow);
    EXPECT_EQ(cow.Height(), c.cow);
    EXPECT_EQ(cow.Canvas()->Pixel(0, c.cow - 1), clFuchsia);
    EXPECT_EQ(cow.Canvas()->Pixel(c.cow - 1, 0), clFuchsia);
    // Panels follow the window; the bevels keep their width.
    EXPECT_EQ(AboutWindow->Panel2->BoundsRect(), (TRect{2, 2, c.client.cx - 2, c.client.cy - 2}));
    TearDown();
  }
}

TEST_F(AboutWindowTest, WhileVisibleItHoldsTheKeyboardThatStaysOnTheMainWindowForTheSystem) {
  StartAt(StartTicks);
  EXPECT_EQ(ActiveForm(), AboutWindow);
  EXPECT_EQ(backend_->InputFocus(), MainWindow->Handle());
  // Every paint of the main window hands the keyboard back to the visible intro window.
  MainWindow->BringToFront();
  MoveMouse(500, 600);
  Pump();
  EXPECT_EQ(ActiveForm(), AboutWindow);
}

TEST_F(AboutWindowTest, TheFirstCharacterClosesItWithoutReachingTheMainWindow) {
  StartAt(StartTicks);
  Type('Q', 'q');
  EXPECT_FALSE(IntroVisible());
  EXPECT_NE(AboutWindow, nullptr) << "closing only hides";
  EXPECT_EQ(ActiveForm(), MainWindow);
  EXPECT_EQ(backend_->InputFocus(), MainWindow->Handle());
  EXPECT_TRUE(SpriteIsTheRabbit());
  EXPECT_EQ(MainWindow->NextLetter, 'A');

  // The main window's paints keep raising the hidden window; it takes the keyboard no more.
  MoveMouse(500, 600);
  Pump();
  EXPECT_FALSE(IntroVisible());
  EXPECT_EQ(ActiveForm(), MainWindow);
  Type('Q', 'q');
  EXPECT_FALSE(SpriteIsTheRabbit()) << "the next letter is the main window's";
}

TEST_F(AboutWindowTest, KeysThatTypeNothingChangeNothingWhileItIsVisible) {
  StartAt(StartTicks);
  const struct {
    TKeyCode key;
    TShiftState shift;
  } keys[] = {
      {TKeyCode(VK_F1 + 2), 0}, {VK_LEFT, 0},     {VK_RIGHT, 0}, {VK_UP, 0},     {VK_DOWN, 0},
      {VK_CONTROL, ssCtrl},     {VK_MENU, ssAlt}, {VK_F4, 0},    {VK_ESCAPE, 0}, {VK_TAB, 0}};
  for (const auto& k : keys) Type(k.key, 0, k.shift);
  EXPECT_TRUE(IntroVisible());
  EXPECT_EQ(MainWindow->CurrentKey, 111);
  EXPECT_FALSE(MainWindow->AltPressed);
  EXPECT_TRUE(SpriteIsTheRabbit());
}

TEST_F(AboutWindowTest, AltF4HidesItAndTheProgramGoesOn) {
  StartAt(StartTicks);
  Push({.Kind = TBackendEventKind::KeyDown, .Key = VK_MENU, .Shift = ssAlt});
  Push({.Kind = TBackendEventKind::KeyDown, .Key = VK_F4, .Shift = ssAlt});
  Push({.Kind = TBackendEventKind::KeyUp, .Key = VK_F4, .Shift = ssAlt});
  Push({.Kind = TBackendEventKind::KeyUp, .Key = VK_MENU});
  Pump();
  EXPECT_FALSE(IntroVisible());
  EXPECT_NE(AboutWindow, nullptr);
  EXPECT_FALSE(application_->Terminated());
  EXPECT_FALSE(MainWindow->AltPressed) << "Alt went to the intro window";
  EXPECT_EQ(ActiveForm(), MainWindow);
}

TEST_F(AboutWindowTest, HoldingTheSpaceBarATenthOfASecondClosesIt) {
  StartAt(StartTicks);
  // No key event at all: the key's state is polled, whichever window has the keyboard.
  backend_->SetKeyDown(VK_SPACE, true);
  RunFor(Step - 1);
  EXPECT_TRUE(IntroVisible());
  RunFor(1);
  EXPECT_FALSE(IntroVisible());
  EXPECT_EQ(ActiveForm(), MainWindow);
  EXPECT_TRUE(SpriteIsTheRabbit());
}

}  // namespace
