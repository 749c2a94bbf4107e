// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "BitmapJournal.h"
#include "TColor.h"
#include "Verify.h"

class TCanvas;

// Storage is always 32 bits a pixel; the format is kept so callers can state what they expect.
enum TPixelFormat { pfDevice, pf8bit, pf24bit, pf32bit };

// tmAuto takes the transparent colour from the bottom-left pixel; tmFixed uses TransparentColor.
enum TTransparentMode { tmAuto, tmFixed };

// An off-screen picture with a drawing canvas. A fresh bitmap is empty (0 x 0).
class TBitmap {
 public:
  TBitmap();
  ~TBitmap();
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  // The largest width or height a bitmap may have; larger requests throw Exception.
  static constexpr int MaxSide = 1 << 15;

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Existing pixels stay at the top-left; uncovered pixels are white. A bitmap drawing into
  // pixels it does not own (DrawInto) gets fresh white pixels of its own instead.
  void SetWidth(int width);
  void SetHeight(int height);
  void SetSize(int width, int height);

  // From now on draws into `pixels` (`width` x `height`, rows one after another), memory it does
  // not own, such as a window's own pixels, which must outlive its use. What it held is dropped.
  // SetSize or a load gives it pixels of its own again.
  void DrawInto(TPixel* pixels, int width, int height);
  // The memory DrawInto gave it; null while it draws into pixels of its own.
  const TPixel* ForeignPixels() const { return foreign_ ? data_ : nullptr; }

  TPixelFormat PixelFormat() const { return pixelFormat_; }
  void SetPixelFormat(TPixelFormat format) { pixelFormat_ = format; }

  // Replaces size and pixels with the bitmap resource `id` compiled into the program.
  // Throws EResNotFound when there is no such resource, EInvalidGraphic when it cannot be read.
  void LoadFromResourceID(int id);
  // Replaces size and pixels with a Windows BMP file image (8 or 24 bits, uncompressed).
  // Throws EInvalidGraphic when the data is not such an image.
  void LoadFromBmpData(std::span<const std::uint8_t> data);

  bool Transparent = false;
  TTransparentMode TransparentMode = tmAuto;
  TColor TransparentColor = clFuchsia;
  // The colour a transparent draw skips: TransparentColor, or the bottom-left pixel under tmAuto.
  TColor EffectiveTransparentColor() const;

  TCanvas* Canvas() { return canvas_.get(); }
  const TCanvas* Canvas() const { return canvas_.get(); }

  // Row y of the pixels (0x00RRGGBB), Width() entries; 0 <= y < Height(). What is written
  // through it is not known to the canvas, so the whole bitmap counts as changed.
  TPixel* ScanLine(int y) {
    Verify(0 <= y && y < height_);
    journal_->AddAll();
    return data_ + std::size_t(y) * width_;
  }
  const TPixel* ScanLine(int y) const {
    Verify(0 <= y && y < height_);
    return data_ + std::size_t(y) * width_;
  }

  // Where the pixels were written lately.
  const TBitmapJournal& Journal() const { return *journal_; }
  // A watch on this bitmap that knows when it is gone, and is never taken for another bitmap.
  std::weak_ptr<const TBitmapJournal> Watch() const { return journal_; }

 private:
  friend class TCanvas;
  friend struct TRasterAccess;
  void Resize(int width, int height);
  // Size or pixels were replaced as a whole.
  void Replaced();
  TPixel* Row(int y) {
    Verify(0 <= y && y < height_);
    return data_ + std::size_t(y) * width_;
  }

  int width_ = 0;
  int height_ = 0;
  TPixelFormat pixelFormat_ = pfDevice;
  std::vector<TPixel> pixels_;
  // pixels_.data(), or the foreign memory given to DrawInto.
  TPixel* data_ = nullptr;
  bool foreign_ = false;
  std::shared_ptr<TBitmapJournal> journal_ = std::make_shared<TBitmapJournal>();
  std::unique_ptr<TCanvas> canvas_;
};
