// SPDX-License-Identifier: GPL-3.0-or-later
// Redrawing the sprite: pictures, coloured shapes and big letters.
#include <initializer_list>

#include "Main.h"
#include "backend/KeyCodes.h"
#include "graphics/TCanvas.h"

namespace {

enum class TShape { None, Square, Disc, Triangle, Octagon };

constexpr TShape ShapeOfDigit[10] = {
    TShape::None, TShape::Square,  TShape::Disc,     TShape::Triangle, TShape::Octagon,
    TShape::Disc, TShape::Octagon, TShape::Triangle, TShape::Disc,     TShape::Square};

constexpr int CharacterPoints = 48;

void UsePenAndBrush(TCanvas& canvas, TColor color) {
  canvas.Pen.Color = color;
  canvas.Brush.Color = color;
}

// Lines leave out their end point, so going back to the start closes the outline exactly.
void Outline(TCanvas& canvas, std::initializer_list<TPoint> corners) {
  const TPoint start = *corners.begin();
  canvas.MoveTo(start.x, start.y);
  for (auto it = corners.begin() + 1; it != corners.end(); ++it) canvas.LineTo(it->x, it->y);
  canvas.LineTo(start.x, start.y);
}

}  // namespace

TColor TMainWindow::TakeColor() {
  const TColor color = Colors[ColorIndex];
  if (++ColorIndex > 15) ColorIndex = 0;
  return color;
}

void TMainWindow::ClearSprite() {
  TCanvas& canvas = *SpriteBitmap->Canvas();
  UsePenAndBrush(canvas, clFuchsia);
  canvas.Rectangle(0, 0, SpriteBitmap->Width(), SpriteBitmap->Height());
}

void TMainWindow::SelectPicture(std::uint16_t code) {
  // F9 to F12 repeat the second half of the ring.
  if (code > VK_F8) code -= 4;
  ClearSprite();
  SpriteBitmap->Canvas()->Draw(0, 0, *PictureBitmaps[code - VK_F1]);
  CurrentKey = code;
  InvalidateSprite();
}

void TMainWindow::DrawDigitShape(std::uint16_t code) {
  ClearSprite();
  TCanvas& canvas = *SpriteBitmap->Canvas();
  const int w = SpriteBitmap->Width();
  const int h = SpriteBitmap->Height();
  switch (ShapeOfDigit[code - '0']) {
    case TShape::None:
      break;
    case TShape::Square:
      UsePenAndBrush(canvas, TakeColor());
      canvas.Rectangle(0, 0, w, h);
      break;
    case TShape::Disc:
      UsePenAndBrush(canvas, TakeColor());
      canvas.Ellipse(0, 0, w, h);
      break;
    // The fill stops at the outline's colour, so both use one colour, taken once.
    case TShape::Triangle:
      UsePenAndBrush(canvas, Colors[ColorIndex]);
      Outline(canvas, {{w / 2, 0}, {w, h - 1}, {0, h - 1}});
      canvas.FloodFill(w / 2, h / 2, TakeColor(), fsBorder);
      break;
    case TShape::Octagon: {
      const int d = w / 3;
      UsePenAndBrush(canvas, Colors[ColorIndex]);
      Outline(canvas, {{d, 0},
                       {w - 1 - d, 0},
                       {w - 1, d},
                       {w - 1, h - 1 - d},
                       {w - 1 - d, h - 1},
                       {d, h - 1},
                       {0, h - 1 - d},
                       {0, d}});
      canvas.FloodFill(w / 2, h / 2, TakeColor(), fsBorder);
      break;
    }
  }
  InvalidateSprite();
}

void TMainWindow::DrawCharacter(char c) {
  // The brush is left fuchsia, so the character's cell stays see-through around the glyph.
  ClearSprite();
  TCanvas& canvas = *SpriteBitmap->Canvas();
  canvas.Font.Name = "Arial";
  // 48 points of a screen at the scene's own resolution: the glyph fits the sprite the same way
  // on every screen, whatever its real resolution.
  canvas.Font.SetPixelsPerInch(Scaled(DesignPixelsPerInch));
  canvas.Font.SetSize(CharacterPoints);
  canvas.Font.Style |= fsBold;
  canvas.Font.Color = TakeColor();
  canvas.TextOut(0, 0, std::string_view(&c, 1));
  InvalidateSprite();
}
