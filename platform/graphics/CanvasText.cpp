// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstddef>
#include <string>
#include <utility>

#include "Exceptions.h"
#include "Raster.h"
#include "TBitmap.h"
#include "TCanvas.h"
#include "TextRasterizer.h"

// The opened font is kept until Font asks for something else, since opening one parses a face.
TFontHandle& TCanvas::FontHandle() {
  TFontRequest request{Font.Name, Font.CharacterHeight(), (Font.Style & fsBold) != 0,
                       (Font.Style & fsItalic) != 0};
  if (!fontHandle_ || *fontHandleRequest_ != request) {
    fontHandle_ = TFontHandle::Open(request);
    fontHandleRequest_ = std::make_unique<TFontRequest>(std::move(request));
  }
  return *fontHandle_;
}

// Like the toolkit it follows, leaves PenPos at the end of the text on the same top line.
void TCanvas::TextOut(int x, int y, std::string_view text) {
  const TTextImage image = FontHandle().Render(text);
  if (image.Width < 0 || image.Height < 0 ||
      image.Mask.size() != std::size_t(image.Width) * image.Height) {
    throw Exception("Text image of " + std::to_string(image.Width) + " x " +
                    std::to_string(image.Height) + " has a mask of the wrong size");
  }
  x = raster::ClampCoord(x);
  y = raster::ClampCoord(y);
  penPos_ = {x + image.Width, y};
  const TRect cell = TRect{x, y, x + image.Width, y + image.Height}.Intersected(clip_);
  if (cell.IsEmpty()) return;
  const TPixel paper = ColorToPixel(Brush.Color);
  const TPixel ink = ColorToPixel(Font.Color);
  for (int row = cell.Top; row < cell.Bottom; ++row) {
    const std::uint8_t* mask =
        image.Mask.data() + std::size_t(row - y) * image.Width + (cell.Left - x);
    TPixel* out = raster::Row(target_, row) + cell.Left;
    for (int k = 0; k < cell.Width(); ++k) out[k] = mask[k] ? ink : paper;
  }
  Touch(cell);
}

TSize TCanvas::TextExtent(std::string_view text) {
  const TTextImage image = FontHandle().Render(text);
  return {image.Width, image.Height};
}
