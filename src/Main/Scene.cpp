// SPDX-License-Identifier: GPL-3.0-or-later
// Composing background, stamps and sprite, and the pointer that moves and stamps the sprite.
#include <algorithm>

#include "About/About.h"
#include "Main.h"
#include "forms/TScreen.h"
#include "graphics/TCanvas.h"

namespace {
constexpr int BackgroundResource = 10000;
}

// The rebuild replaces the whole layer, stamps included.
void TMainWindow::BuildBackground() {
  if (AboutWindow) AboutWindow->BringToFront();
  TBitmap picture;
  picture.LoadFromResourceID(BackgroundResource);
  // A window no larger than the picture keeps a layer of the picture's own size.
  const int pictureWidth = Scaled(picture.Width()), pictureHeight = Scaled(picture.Height());
  const bool fits = Width() <= pictureWidth && Height() <= pictureHeight;
  BackgroundBitmap->SetSize(fits ? pictureWidth : Width(), fits ? pictureHeight : Height());
  // What lies on no monitor (beside a smaller monitor) is never seen: plain black there.
  TCanvas& layer = *BackgroundBitmap->Canvas();
  layer.Brush.Color = Color;
  layer.FillRect({0, 0, BackgroundBitmap->Width(), BackgroundBitmap->Height()});
  // A window smaller than its monitor (a window manager's doing) is the screen it shows on.
  const TPoint origin = ClientOrigin();
  for (const TMonitorInfo& monitor : Screen()->Monitors()) {
    const TRect& r = monitor.Bounds;
    const TRect shown =
        TRect{r.Left - origin.x, r.Top - origin.y, r.Right - origin.x, r.Bottom - origin.y}
            .Intersected(ClientRect());
    if (!shown.IsEmpty()) CoverMonitor(shown, picture);
  }
  ReloadBackground = false;
}

// Each monitor shows the background as a screen of its own size would: a monitor no larger
// than the picture shows its top-left part, a larger one all of it smoothly stretched to
// exactly the monitor's size.
void TMainWindow::CoverMonitor(const TRect& monitor, const TBitmap& picture) {
  TCanvas& layer = *BackgroundBitmap->Canvas();
  const int pictureWidth = Scaled(picture.Width()), pictureHeight = Scaled(picture.Height());
  if (monitor.Width() > pictureWidth || monitor.Height() > pictureHeight) {
    layer.SmoothStretchDraw(monitor, picture);
    return;
  }
  layer.SetClipRect(monitor);
  layer.StretchDraw(
      {monitor.Left, monitor.Top, monitor.Left + pictureWidth, monitor.Top + pictureHeight},
      picture);
  layer.ResetClipRect();
}

void TMainWindow::HandlePaint(TObject*) {
  // Even a paint that fails half-way may have shown some of the sprite: the next change
  // repaints the place it leaves.
  PrevPlaceShown = true;
  FitLayersToWindow();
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
  FitLayersToWindow();
}

// Also on a paint: a window shown at exactly its design size is never resized.
void TMainWindow::FitLayersToWindow() {
  if (ScreenBitmap->Width() == Width() && ScreenBitmap->Height() == Height()) return;
  ScreenBitmap->SetSize(Width(), Height());
  // The rebuild gives the background layer its size and every one of its pixels.
  ReloadBackground = true;
}

// Monitors came, went or changed size: the window already covers them; each gets its own
// background, as after a resize.
void TMainWindow::HandleDisplayChange(TObject*) {
  if (AboutWindow) AboutWindow->BringToFront();
  ReloadBackground = true;
  InvalidateRect(ClientRect(), false);
}

void TMainWindow::InvalidateSprite() {
  if (PrevPlaceShown) {
    const TRect area{std::min(SpritePos.x, PrevSpritePos.x), std::min(SpritePos.y, PrevSpritePos.y),
                     std::max(SpritePos.x, PrevSpritePos.x) + Scaled(SpriteSize),
                     std::max(SpritePos.y, PrevSpritePos.y) + Scaled(SpriteSize)};
    InvalidateRect(area, false);
    PrevPlaceShown = false;
  } else {
    // Changed again before a paint: what the last paint showed is already asked for, and the
    // place in between was never on screen, so only where the sprite is now is added.
    InvalidateMovingRect({SpritePos.x, SpritePos.y, SpritePos.x + Scaled(SpriteSize),
                          SpritePos.y + Scaled(SpriteSize)});
  }
  PrevSpritePos = SpritePos;
  LastActivityTime = timeGetTime();
}

void TMainWindow::HandleMouseMove(TObject*, TShiftState, int x, int y) {
  SpritePos = {x - Scaled(SpriteHalf), y - Scaled(SpriteHalf)};
  InvalidateSprite();
}

void TMainWindow::HandleMouseDown(TObject*, TMouseButton, TShiftState, int x, int y) {
  // The stamp lies exactly under the sprite, so nothing needs repainting until the sprite moves.
  BackgroundBitmap->Canvas()->Draw(x - Scaled(SpriteHalf), y - Scaled(SpriteHalf), *SpriteBitmap);
  PrevPlaceShown = true;
}
