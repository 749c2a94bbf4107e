// SPDX-License-Identifier: GPL-3.0-or-later
#include "BitmapScale.h"

#include "TBitmap.h"
#include "TCanvas.h"

void ScaleBitmap(TBitmap& bitmap, int width, int height) {
  if (width == bitmap.Width() && height == bitmap.Height()) return;
  // CopyRect ignores transparency, so the transparent colour is copied like any other.
  TBitmap scaled;
  scaled.SetSize(width, height);
  scaled.Canvas()->CopyRect({0, 0, width, height}, *bitmap.Canvas(),
                            {0, 0, bitmap.Width(), bitmap.Height()});
  bitmap.SetSize(width, height);
  bitmap.Canvas()->CopyRect({0, 0, width, height}, *scaled.Canvas(), {0, 0, width, height});
}
