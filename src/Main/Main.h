// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "forms/TForm.h"
#include "forms/TTimer.h"
#include "graphics/TBitmap.h"
#include "graphics/TColor.h"
#include "graphics/Types.h"

// The full-screen window of the toy: a background layer with the stamps on it, a 64 x 64 sprite
// that follows the pointer and changes with the keys, and a window-sized buffer they are
// composed in before each paint. On a high-density screen the whole scene is drawn Scale times
// as big.
class TMainWindow : public TForm {
 public:
  explicit TMainWindow(TComponent* owner);
  ~TMainWindow() override;

  TTimer* Timer = nullptr;
  std::unique_ptr<TBitmap> BackgroundBitmap;
  std::unique_ptr<TBitmap> ScreenBitmap;
  std::unique_ptr<TBitmap> SpriteBitmap;
  std::array<std::unique_ptr<TBitmap>, 8> PictureBitmaps;
  bool ReloadBackground = false;
  TPoint SpritePos;
  TPoint PrevSpritePos;
  // The previous place holds something the screen must be brought up to date with once the
  // sprite changes: the sprite as last painted, or a stamp made since. Places a burst of moves
  // passed through between two paints were never shown, so they need no paint of their own.
  bool PrevPlaceShown = true;
  std::int8_t NextLetter = 0;
  std::array<TColor, 16> Colors{};
  std::int32_t ColorIndex = 0;
  bool AltPressed = false;
  std::uint32_t LastActivityTime = 0;
  std::uint16_t CurrentKey = 0;
  std::uint32_t AboutShownTime = 0;
  // How many screen pixels a pixel of the scene takes each way: 1 on an ordinary screen, 2 on
  // one of about 192 dots per inch.
  int Scale = 1;

  void HandleCreate(TObject* sender);
  void HandleDestroy(TObject* sender);
  void HandlePaint(TObject* sender);
  void HandleResize(TObject* sender);
  void HandleDisplayChange(TObject* sender);
  void HandleMouseMove(TObject* sender, TShiftState shift, int x, int y);
  void HandleMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void HandleKeyDown(TObject* sender, TKeyCode& key, TShiftState shift);
  void HandleKeyPress(TObject* sender, char& key);
  void HandleKeyUp(TObject* sender, TKeyCode& key, TShiftState shift);
  void HandleTimer(TObject* sender);

  void InvalidateSprite();
  void ClearSprite();
  void SelectPicture(std::uint16_t code);
  void DrawDigitShape(std::uint16_t code);
  void DrawCharacter(char c);

  // The sprite's size, used for centring it on the pointer and for what a change invalidates,
  // whatever the sprite bitmap's own size.
  static constexpr int SpriteSize = 64;
  static constexpr int SpriteHalf = SpriteSize / 2;
  // The resolution the scene is designed at; a screen with about twice as many dots per inch
  // gets a scene twice as big.
  static constexpr int DesignPixelsPerInch = 96;
  static int ScaleForPixelsPerInch(int pixelsPerInch);
  // A length of the scene's design in screen pixels: the one place the scale is applied.
  int Scaled(int designLength) const { return designLength * Scale; }

 private:
  void LoadFormDescription();
  void FitLayersToWindow();
  void BuildBackground();
  void CoverMonitor(const TRect& monitor, const TBitmap& picture);
  TColor TakeColor();
};

extern TMainWindow* MainWindow;
