// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "FormFixture.h"
#include "forms/TApplication.h"
#include "forms/TForm.h"
#include "forms/controls/TImage.h"
#include "forms/controls/TLabel.h"
#include "forms/controls/TPanel.h"
#include "graphics/TCanvas.h"
#include "headless/THeadlessBackend.h"

namespace {

// One form on the headless back end, and what the screen shows of it as one character a
// pixel: 'W' bevel highlight, 's' bevel shadow, 'S' silver, 'r' red, 'g' lime, 'f' fuchsia,
// 'b' blue, '.' the form's face, '?' anything else.
class ControlsTest : public TFormFixture<> {
 protected:
  // Needs the bounds set before the first Show, because the fixture's form has no window yet and
  // the window takes its size from the form at that moment. The Refresh then paints, so a picture
  // read straight afterwards is current.
  void ShowForm(int width, int height) {
    form_->SetBounds(0, 0, width, height);
    form_->Show();
    form_->Refresh();
  }

  // Looks the window up on each call and dereferences the result unchecked, so the form must have
  // been shown first.
  const TBitmap& Shown() { return backend_->FindWindow(form_->Handle())->Pixels; }

  // Ends each row with a newline, the last one too, so expected pictures must do the same.
  std::string Picture() {
    std::string out;
    const TBitmap& pixels = Shown();
    for (int y = 0; y < pixels.Height(); ++y) {
      for (int x = 0; x < pixels.Width(); ++x) out += Letter(pixels.Canvas()->Pixel(x, y));
      out += '\n';
    }
    return out;
  }

  static char Letter(TColor c) {
    switch (c) {
      case clBtnHighlight:
        return 'W';
      case clBtnShadow:
        return 's';
      case clSilver:
        return 'S';
      case clRed:
        return 'r';
      case clLime:
        return 'g';
      case clFuchsia:
        return 'f';
      case clBlue:
        return 'b';
      case clBtnFace:
        return '.';
      default:
        return '?';
    }
  }
};

// With a bevel of 2 on a 9 by 8 form, the inner panel gets x 2 to 7 and y 2 to 6, which is 5 by 4
// pixels. Its own one-pixel bevel leaves 3 by 2 of silver. In both bevels the top-right and
// bottom-left corner pixels take the colour of the right and bottom edges.
TEST_F(ControlsTest, PanelsDrawRaisedAndLoweredBevelsAndChildrenFillWhatIsInside) {
  auto* outer = form_->Create<TPanel>();
  outer->SetBevelWidth(2);
  outer->SetParent(form_);
  outer->SetAlign(alClient);
  auto* inner = form_->Create<TPanel>();
  inner->SetBevelOuter(bvLowered);
  inner->Color = clSilver;
  inner->SetParent(outer);
  inner->SetAlign(alClient);
  ShowForm(9, 8);
  EXPECT_EQ(inner->BoundsRect(), (TRect{2, 2, 7, 6}));
  EXPECT_EQ(Picture(),
            "WWWWWWWWs\n"
            "WWWWWWWss\n"
            "WWssssWss\n"
            "WWsSSSWss\n"
            "WWsSSSWss\n"
            "WWWWWWWss\n"
            "Wssssssss\n"
            "sssssssss\n");
}

// The form is never shown here: the child must be realigned as soon as each setter returns,
// without waiting for a paint.
TEST_F(ControlsTest, AChildFollowsItsPanelsBevelAndSize) {
  auto* panel = form_->Create<TPanel>();
  panel->SetParent(form_);
  panel->SetBounds(0, 0, 50, 40);
  auto* child = form_->Create<TPanel>();
  child->SetParent(panel);
  child->SetAlign(alClient);
  EXPECT_EQ(child->BoundsRect(), (TRect{1, 1, 49, 39}));
  panel->SetBevelWidth(3);
  EXPECT_EQ(child->BoundsRect(), (TRect{3, 3, 47, 37}));
  // The bevel width is still 3 at this point, so a child that fills the whole panel proves that
  // bvNone takes no room whatever the width.
  panel->SetBevelOuter(bvNone);
  EXPECT_EQ(child->BoundsRect(), (TRect{0, 0, 50, 40}));
  panel->SetBounds(0, 0, 30, 20);
  EXPECT_EQ(child->BoundsRect(), (TRect{0, 0, 30, 20}));
}

// Hands the height over negated, so 32 is set as -32. The default blue is the ink colour that the
// alignment test searches for.
TFont FontOfHeight(int height, TColor color = clBlue) {
  TFont font;
  font.Name = "Comic Sans MS";
  font.SetHeight(-height);
  font.Color = color;
  return font;
}

TEST_F(ControlsTest, AnAutoSizedLabelFollowsItsCaptionAndFontWhicheverComesLast) {
  auto* label = form_->Create<TLabel>();
  label->SetParent(form_);
  label->SetBounds(10, 20, 5, 5);
  label->SetCaption("Pimbo");
  // Measured, not written as a number, since the extent depends on the font in use.
  const TSize small = label->TextExtent();
  EXPECT_EQ(label->BoundsRect(), (TRect{10, 20, 10 + small.cx, 20 + small.cy}));
  label->SetFont(FontOfHeight(32));
  // The two equalities below would also hold if the new font were ignored; only this growth shows
  // that it took effect.
  EXPECT_GT(label->Width(), small.cx);
  EXPECT_EQ(label->Width(), label->TextExtent().cx);
  EXPECT_EQ(label->Height(), label->TextExtent().cy);
  label->SetCaption("Pimbo Pimbo");
  EXPECT_EQ(label->Width(), label->TextExtent().cx);
  EXPECT_EQ(label->Left(), 10);

  label->SetAutoSize(false);
  label->SetBounds(10, 20, 7, 9);
  label->SetCaption("Le jeu");
  EXPECT_EQ(label->BoundsRect(), (TRect{10, 20, 17, 29}));
}

TEST_F(ControlsTest, ALabelIsOpaqueInItsParentsColourWithItsTextPlacedByAlignment) {
  auto* panel = form_->Create<TPanel>();
  panel->SetParent(form_);
  panel->SetBevelOuter(bvNone);
  panel->Color = clSilver;
  panel->SetBounds(0, 0, 300, 40);
  auto* label = form_->Create<TLabel>();
  label->SetParent(panel);
  label->Color = clRed;  // not used: the parent's colour shows
  label->SetAutoSize(false);
  label->SetFont(FontOfHeight(16));
  label->SetCaption("Pimbo");
  label->SetBounds(50, 10, 200, 20);
  // Taken once the font and caption are set, as both decide it. A width of 60, for example, would
  // put the text at 50, 120 and 190 in the three cases.
  const int textWidth = label->TextExtent().cx;
  ShowForm(300, 40);
  const struct {
    TAlignment alignment;
    int textLeft;
  } cases[] = {{taLeftJustify, 50},
               {taCenter, 50 + (200 - textWidth) / 2},
               {taRightJustify, 250 - textWidth}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.alignment);
    label->Alignment = c.alignment;
    form_->Refresh();
    // The start values lie outside the label, so a label without ink fails the checks on both
    // edges. The end is exclusive, one past the last blue column.
    int first = 1000, end = -1, other = 0;
    for (int y = 10; y < 30; ++y) {
      for (int x = 50; x < 250; ++x) {
        const TColor pixel = Shown().Canvas()->Pixel(x, y);
        if (pixel == clBlue) {
          first = std::min(first, x);
          end = std::max(end, x + 1);
        } else if (pixel != clSilver) {
          // Counts the label's own red as well as any blended shade, so the text must be drawn in
          // pure blue on pure silver.
          ++other;
        }
      }
    }
    EXPECT_EQ(other, 0);
    // The ink lies within the text's cell, a side bearing away from its edges at most.
    EXPECT_GE(first, c.textLeft);
    EXPECT_LE(first, c.textLeft + 3);
    EXPECT_LE(end, c.textLeft + textWidth);
    EXPECT_GE(end, c.textLeft + textWidth - 4);
  }
}

// The 4 by 3 picture loses its right column and bottom row in the 3 by 2 bounds. The corner pixel
// that picks the transparent colour is in that lost row, yet it still decides.
TEST_F(ControlsTest, AnImageIsCutToItsBoundsAndLetsTheParentShowThroughItsCornerColour) {
  form_->Color = clRed;
  auto* image = form_->Create<TImage>();
  image->SetParent(form_);
  image->SetBounds(1, 1, 3, 2);
  // The bottom-left pixel is lime: lime is what shows the parent, fuchsia is drawn as it is.
  TBitmap& picture = image->Picture();
  picture.SetSize(4, 3);
  const TColor pixels[3][4] = {{clBlue, clLime, clFuchsia, clBlue},
                               {clFuchsia, clBlue, clLime, clBlue},
                               {clLime, clBlue, clBlue, clBlue}};
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) picture.Canvas()->SetPixel(x, y, pixels[y][x]);
  }
  const struct {
    bool transparent;
    const char* shown;
  } cases[] = {{false,
                "rrrrr\n"
                "rbgfr\n"
                "rfbgr\n"
                "rrrrr\n"},
               {true,
                "rrrrr\n"
                "rbrfr\n"
                "rfbrr\n"
                "rrrrr\n"}};
  for (const auto& c : cases) {
    image->SetTransparent(c.transparent);
    // Only the first case has to show the form; the next one repaints the same window with the
    // changed setting.
    if (!form_->Visible()) {
      ShowForm(5, 4);
    } else {
      form_->Refresh();
    }
    EXPECT_EQ(Picture(), c.shown) << (c.transparent ? "transparent" : "opaque");
  }
}

}  // namespace
