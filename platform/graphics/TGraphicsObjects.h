// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "TColor.h"

// A solid pen one pixel wide, drawing in copy mode.
struct TPen {
  TColor Color = clBlack;
};

// A solid brush.
struct TBrush {
  TColor Color = clWhite;
};

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;

// Size is in points at PixelsPerInch; Height() is the character height in pixels (negative, as
// GDI states a height without internal leading). Setting one sets the other.
class TFont {
 public:
  std::string Name = "Arial";
  TColor Color = clBlack;
  TFontStyles Style = 0;

  int Size() const { return size_; }
  void SetSize(int points);
  int Height() const { return height_; }
  void SetHeight(int height);
  int PixelsPerInch() const { return pixelsPerInch_; }
  // Keeps Size; Height follows.
  void SetPixelsPerInch(int ppi);

  // Character height in pixels, whatever way it was set.
  int CharacterHeight() const { return height_ < 0 ? -height_ : height_; }

 private:
  int size_ = 8;
  int height_ = -11;
  int pixelsPerInch_ = 96;
};
