// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/BitmapScale.h"
#include "graphics/TBitmap.h"
#include "graphics/TCanvas.h"

// The background picture as the toy shows it on a window of `width` x `height` with a scene
// `scale` times as big: the picture at `scale` times its size from the top-left when the window
// is no larger, otherwise smoothly stretched to exactly the window's size.
inline std::unique_ptr<TBitmap> ExpectedBackground(int width, int height, int scale = 1) {
  auto picture = std::make_unique<TBitmap>();
  picture->LoadFromResourceID(10000);
  if (picture->Width() * scale >= width && picture->Height() * scale >= height) {
    ScaleBitmap(*picture, picture->Width() * scale, picture->Height() * scale);
    return picture;
  }
  auto stretched = std::make_unique<TBitmap>();
  stretched->SetSize(width, height);
  stretched->Canvas()->SmoothStretchDraw({0, 0, width, height}, *picture);
  return stretched;
}

// The background as the toy shows it over several monitors (screen coordinates from (0, 0)):
// each one as a screen of its own size would show it, black where there is no monitor.
inline std::unique_ptr<TBitmap> ExpectedBackgroundOnMonitors(TSize screen,
                                                             const std::vector<TRect>& monitors,
                                                             int scale = 1) {
  auto result = std::make_unique<TBitmap>();
  result->SetSize(screen.cx, screen.cy);
  result->Canvas()->Brush.Color = clBlack;
  result->Canvas()->FillRect({0, 0, screen.cx, screen.cy});
  for (const TRect& m : monitors) {
    const auto alone = ExpectedBackground(m.Width(), m.Height(), scale);
    result->Canvas()->CopyRect(m, *alone->Canvas(), {0, 0, m.Width(), m.Height()});
  }
  return result;
}

// A picture `scale` times its stored size, pixel for pixel.
inline std::unique_ptr<TBitmap> TransparentResource(int id, int scale = 1) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->LoadFromResourceID(id);
  ScaleBitmap(*bitmap, bitmap->Width() * scale, bitmap->Height() * scale);
  bitmap->Transparent = true;
  bitmap->TransparentMode = tmFixed;
  bitmap->TransparentColor = clFuchsia;
  return bitmap;
}

// Sprite pixels replace the background except where they are fuchsia.
inline TColor Composed(const TBitmap& background, const TBitmap& sprite, TPoint at, int x, int y) {
  const int sx = x - at.x, sy = y - at.y;
  if (sx >= 0 && sy >= 0 && sx < sprite.Width() && sy < sprite.Height()) {
    const TColor c = sprite.Canvas()->Pixel(sx, sy);
    if (c != clFuchsia) return c;
  }
  return background.Canvas()->Pixel(x, y);
}

// Compares `actual` (whose top-left is `area`'s) with the background plus sprite; an empty
// string when they agree, otherwise the first few differences.
inline std::string SceneDifferences(const TBitmap& actual, const TRect& area,
                                    const TBitmap& background, const TBitmap& sprite,
                                    TPoint spriteAt) {
  std::ostringstream out;
  int wrong = 0;
  for (int y = area.Top; y < area.Bottom; ++y) {
    for (int x = area.Left; x < area.Right; ++x) {
      const TColor expected = Composed(background, sprite, spriteAt, x, y);
      const TColor got = actual.Canvas()->Pixel(x - area.Left, y - area.Top);
      if (got != expected && wrong++ < 5) {
        out << "pixel (" << x << ", " << y << ") is " << std::hex << got << ", expected "
            << expected << std::dec << "\n";
      }
    }
  }
  if (wrong > 5) out << "... " << wrong << " pixels differ\n";
  return out.str();
}

// The same comparison for `area` of a whole screen's pixels.
inline std::string ScreenAreaDifferences(const TBitmap& screen, const TRect& area,
                                         const TBitmap& background, const TBitmap& sprite,
                                         TPoint spriteAt) {
  TBitmap shown;
  shown.SetSize(area.Width(), area.Height());
  shown.Canvas()->CopyRect({0, 0, area.Width(), area.Height()}, *screen.Canvas(), area);
  return SceneDifferences(shown, area, background, sprite, spriteAt);
}
