// SPDX-License-Identifier: GPL-3.0-or-later
#include "TImage.h"

#include "graphics/TCanvas.h"

// Draws its picture through the canvas, whose clip cuts it at the control's bounds; transparency
// is kept in the picture itself.
TImage::TImage(TComponent* owner) : TControl(owner) {}

void TImage::SetTransparent(bool transparent) {
  picture_.Transparent = transparent;
  picture_.TransparentMode = tmAuto;
}

void TImage::Paint(TCanvas& canvas, TPoint origin) { canvas.Draw(origin.x, origin.y, picture_); }
