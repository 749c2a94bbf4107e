// SPDX-License-Identifier: GPL-3.0-or-later
#include "ToyScreen.h"

#include "graphics/TCanvas.h"

namespace {

bool ShowsAt(const TBitmap& screen, const TBitmap& picture, int left, int top) {
  if (left < 0 || top < 0 || left + picture.Width() > screen.Width() ||
      top + picture.Height() > screen.Height()) {
    return false;
  }
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      if (screen.Canvas()->Pixel(left + x, top + y) != picture.Canvas()->Pixel(x, y)) return false;
    }
  }
  return true;
}

}  // namespace

bool ShowsNear(const TBitmap& screen, const TBitmap& picture, TPoint at, int slack) {
  for (int dy = -slack; dy <= slack; ++dy) {
    for (int dx = -slack; dx <= slack; ++dx) {
      if (ShowsAt(screen, picture, at.x + dx, at.y + dy)) return true;
    }
  }
  return false;
}
