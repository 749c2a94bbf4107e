// SPDX-License-Identifier: GPL-3.0-or-later
// Building the toy's state when the main window is created, and tearing it down.
#include <algorithm>
#include <cmath>

#include "About/About.h"
#include "Main.h"
#include "forms/TScreen.h"
#include "graphics/BitmapScale.h"
#include "graphics/TColor.h"

namespace {

constexpr int RabbitResource = 11000;
constexpr int FirstPictureResource = 11001;
// One below the first function key, so that stepping forward from the start shows picture 1.
constexpr std::uint16_t StartKey = 111;

constexpr std::array<TColor, 16> ColorCycle = {
    clBlack,  clWhite, clYellow, clGreen, clBlue,   clRed,  clLime,  clAqua,
    clYellow, clRed,   clBlack,  clBlue,  clMaroon, clLime, clWhite, clAqua};

// Sized once the window has the size it is shown at (see FitLayersToWindow): a layer made at
// the design size would only be filled, copied and thrown away when the window covers the screen.
std::unique_ptr<TBitmap> EmptyLayer() {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf32bit);
  return bitmap;
}

// The picture `scale` times its stored size, pixel for pixel.
std::unique_ptr<TBitmap> TransparentPicture(int resource, int scale) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->LoadFromResourceID(resource);
  ScaleBitmap(*bitmap, bitmap->Width() * scale, bitmap->Height() * scale);
  bitmap->SetPixelFormat(pf32bit);
  bitmap->Transparent = true;
  bitmap->TransparentMode = tmFixed;
  bitmap->TransparentColor = clFuchsia;
  return bitmap;
}

}  // namespace

// The nearest whole number of times the design resolution, and never smaller than the design:
// 120 dots per inch is still 1, 144 and 192 are 2.
int TMainWindow::ScaleForPixelsPerInch(int pixelsPerInch) {
  return std::max(1, int(std::lround(double(pixelsPerInch) / DesignPixelsPerInch)));
}

void TMainWindow::HandleCreate(TObject*) {
  AboutShownTime = timeGetTime();

  AboutWindow = Create<TAboutWindow>();
  AboutWindow->Show();
  AboutWindow->Refresh();

  Scale = ScaleForPixelsPerInch(Screen()->PixelsPerInch());
  ScreenBitmap = EmptyLayer();
  BackgroundBitmap = EmptyLayer();
  SpriteBitmap = TransparentPicture(RabbitResource, Scale);
  SpritePos = {Scaled(SpriteHalf), Scaled(SpriteHalf)};
  // Where the sprite was last drawn is where it starts: the first move must also repaint that
  // place, or a pointer entering near the top-left corner leaves a stale rabbit behind.
  PrevSpritePos = SpritePos;
  for (int i = 0; i < int(PictureBitmaps.size()); ++i) {
    PictureBitmaps[i] = TransparentPicture(FirstPictureResource + i, Scale);
  }
  NextLetter = 'A';
  Colors = ColorCycle;
  ColorIndex = 0;
  Screen()->SetCursor(crNone);
  CurrentKey = StartKey;
  Timer->SetEnabled(true);
  LastActivityTime = timeGetTime();
  if (AboutWindow) AboutWindow->BringToFront();
}

void TMainWindow::HandleDestroy(TObject*) {
  Timer->SetEnabled(false);
  Screen()->SetCursor(crDefault);
  ScreenBitmap.reset();
  BackgroundBitmap.reset();
  SpriteBitmap.reset();
  for (auto& picture : PictureBitmaps) picture.reset();
}
