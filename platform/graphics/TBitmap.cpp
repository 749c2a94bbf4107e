// SPDX-License-Identifier: GPL-3.0-or-later
#include "TBitmap.h"

#include <algorithm>
#include <string>

#include "BmpCodec.h"
#include "Exceptions.h"
#include "TCanvas.h"
#include "resources/Resources.h"

namespace {
constexpr TPixel kWhitePixel = ColorToPixel(clWhite);
}

TBitmap::TBitmap() : canvas_(std::make_unique<TCanvas>(*this)) {}

TBitmap::~TBitmap() = default;

void TBitmap::SetWidth(int width) { Resize(width, height_); }
void TBitmap::SetHeight(int height) { Resize(width_, height); }
void TBitmap::SetSize(int width, int height) { Resize(width, height); }

// A negative side counts as 0, as an empty picture is what such a size can mean.
void TBitmap::Resize(int width, int height) {
  width = std::max(0, width);
  height = std::max(0, height);
  if (width == width_ && height == height_) return;
  if (width > MaxSide || height > MaxSide) {
    throw Exception("Bitmap size " + std::to_string(width) + " x " + std::to_string(height) +
                    " is too large");
  }
  std::vector<TPixel> pixels(std::size_t(width) * height, kWhitePixel);
  const int keepWidth = std::min(width, width_);
  const int keepHeight = std::min(height, height_);
  for (int y = 0; y < keepHeight; ++y) {
    std::copy_n(ScanLine(y), keepWidth, pixels.data() + std::size_t(y) * width);
  }
  pixels_ = std::move(pixels);
  width_ = width;
  height_ = height;
  canvas_->TargetResized();
}

void TBitmap::LoadFromResourceID(int id) {
  const auto data = FindBitmapResource(id);
  if (data.empty()) throw EResNotFound("Bitmap resource " + std::to_string(id) + " not found");
  LoadFromBmpData(data);
}

void TBitmap::LoadFromBmpData(std::span<const std::uint8_t> data) {
  DecodedBmp decoded = DecodeBmp(data);
  pixels_ = std::move(decoded.Pixels);
  width_ = decoded.Width;
  height_ = decoded.Height;
  pixelFormat_ = decoded.Format;
  canvas_->TargetResized();
}

TColor TBitmap::EffectiveTransparentColor() const {
  if (TransparentMode == tmFixed || width_ == 0 || height_ == 0) return TransparentColor;
  return PixelToColor(ScanLine(height_ - 1)[0]);
}
