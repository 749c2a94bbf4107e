// SPDX-License-Identifier: GPL-3.0-or-later
#include "ToyScreen.h"

#include <sstream>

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

std::unique_ptr<TBitmap> PpmBitmap(const std::string& ppm, int width, int height) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetSize(width, height);
  std::istringstream header(ppm);
  std::string magic;
  int shownWidth = 0, shownHeight = 0, maximum = 0;
  header >> magic >> shownWidth >> shownHeight >> maximum;
  const size_t start = size_t(header.tellg()) + 1;
  if (magic != "P6" || shownWidth != width || shownHeight != height || maximum != 255 ||
      ppm.size() < start + size_t(width) * size_t(height) * 3) {
    return bitmap;
  }
  const auto* rgb = reinterpret_cast<const unsigned char*>(ppm.data() + start);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x, rgb += 3) {
      bitmap->Canvas()->SetPixel(x, y, TColor(rgb[0] | rgb[1] << 8 | rgb[2] << 16));
    }
  }
  return bitmap;
}
