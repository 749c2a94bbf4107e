// SPDX-License-Identifier: GPL-3.0-or-later
// Composing background, stamps and sprite, and the pointer that moves and stamps the sprite.
#include <algorithm>

#include "About/About.h"
#include "Main.h"
#include "graphics/TCanvas.h"

namespace {
constexpr int BackgroundResource = 10000;
}

void TMainWindow::BuildBackground() {
  if (AboutWindow) AboutWindow->BringToFront();
  BackgroundBitmap->LoadFromResourceID(BackgroundResource);
  if (BackgroundBitmap->Width() < Width() || BackgroundBitmap->Height() < Height()) {
    TBitmap picture;
    picture.LoadFromResourceID(BackgroundResource);
    BackgroundBitmap->SetSize(Width(), Height());
    BackgroundBitmap->Canvas()->SmoothStretchDraw({0, 0, Width(), Height()}, picture);
  }
  ReloadBackground = false;
}

void TMainWindow::HandlePaint(TObject*) {
  if (ReloadBackground) BuildBackground();
  // Only the area being painted can reach the screen, so only that area is composed: a paint
  // costs in proportion to what changed, not to the size of the screen.
  TCanvas& window = *Canvas();
  TCanvas& buffer = *ScreenBitmap->Canvas();
  buffer.SetClipRect(window.ClipRect());
  buffer.Draw(0, 0, *BackgroundBitmap);
  buffer.Draw(SpritePos.x, SpritePos.y, *SpriteBitmap);
  buffer.ResetClipRect();
  window.Draw(0, 0, *ScreenBitmap);
  if (AboutWindow) AboutWindow->BringToFront();
}

void TMainWindow::HandleResize(TObject*) {
  if (AboutWindow) AboutWindow->BringToFront();
  if (ScreenBitmap->Width() == Width() && ScreenBitmap->Height() == Height()) return;
  ScreenBitmap->SetSize(Width(), Height());
  BackgroundBitmap->SetSize(Width(), Height());
  ReloadBackground = true;
}

void TMainWindow::InvalidateSprite() {
  const TRect area{std::min(SpritePos.x, PrevSpritePos.x), std::min(SpritePos.y, PrevSpritePos.y),
                   std::max(SpritePos.x, PrevSpritePos.x) + SpriteSize,
                   std::max(SpritePos.y, PrevSpritePos.y) + SpriteSize};
  InvalidateRect(area, false);
  PrevSpritePos = SpritePos;
  LastActivityTime = timeGetTime();
}

void TMainWindow::HandleMouseMove(TObject*, TShiftState, int x, int y) {
  SpritePos = {x - SpriteHalf, y - SpriteHalf};
  InvalidateSprite();
}

void TMainWindow::HandleMouseDown(TObject*, TMouseButton, TShiftState, int x, int y) {
  // The stamp lies exactly under the sprite, so nothing needs repainting until the sprite moves.
  BackgroundBitmap->Canvas()->Draw(x - SpriteHalf, y - SpriteHalf, *SpriteBitmap);
}
