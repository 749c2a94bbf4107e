// SPDX-License-Identifier: GPL-3.0-or-later
#include "TBitmap.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "BmpCodec.h"
#include "Exceptions.h"
#include "TCanvas.h"
#include "resources/Resources.h"

namespace {
constexpr TPixel kWhitePixel = ColorToPixel(clWhite);

// Gives `advice` for the whole pages inside `size` bytes at `data`.
void AdviseWholePages(const void* data, std::size_t size, int advice) {
  const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
  const auto begin = (std::uintptr_t(data) + page - 1) & ~(page - 1);
  const auto end = (std::uintptr_t(data) + size) & ~(page - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, advice);
}

// A picture compiled into the program is read when it is decoded, seldom again: the whole pages
// it fills need not stay in memory (the background alone is more than a megabyte). They stay
// mapped, and are read back from the program's file if the picture is decoded again.
void ReleaseResidentPages(std::span<const std::uint8_t> data) {
  AdviseWholePages(data.data(), data.size(), MADV_DONTNEED);
}

// Filling fresh memory takes a page fault for every page it first touches; for a screen-sized
// buffer (a layer made at start) the kernel maps all its pages at once in far less time
// (measured at start-up: about half the time of a 1920 x 1080 layer's fill). Where the kernel
// cannot, the fill still takes its faults.
std::vector<TPixel> WhitePixels(std::size_t count) {
  std::vector<TPixel> pixels;
  pixels.reserve(count);
#ifdef MADV_POPULATE_WRITE
  constexpr std::size_t Large = std::size_t(1) << 20;
  if (count * sizeof(TPixel) >= Large) {
    AdviseWholePages(pixels.data(), count * sizeof(TPixel), MADV_POPULATE_WRITE);
  }
#endif
  pixels.assign(count, kWhitePixel);
  return pixels;
}
}  // namespace

TBitmap::TBitmap() : canvas_(std::make_unique<TCanvas>(*this)) {}

TBitmap::~TBitmap() = default;

void TBitmap::SetWidth(int width) { Resize(width, height_); }
void TBitmap::SetHeight(int height) { Resize(width_, height); }
void TBitmap::SetSize(int width, int height) { Resize(width, height); }

// A negative side counts as 0, as an empty picture is what such a size can mean.
void TBitmap::Resize(int width, int height) {
  width = std::max(0, width);
  height = std::max(0, height);
  if (width == width_ && height == height_ && !foreign_) return;
  if (width > MaxSide || height > MaxSide) {
    throw Exception("Bitmap size " + std::to_string(width) + " x " + std::to_string(height) +
                    " is too large");
  }
  std::vector<TPixel> pixels = WhitePixels(std::size_t(width) * height);
  // Foreign memory may be gone by now (a window's pixels after the window was resized).
  const int keepWidth = foreign_ ? 0 : std::min(width, width_);
  const int keepHeight = foreign_ ? 0 : std::min(height, height_);
  for (int y = 0; y < keepHeight; ++y) {
    std::copy_n(Row(y), keepWidth, pixels.data() + std::size_t(y) * width);
  }
  pixels_ = std::move(pixels);
  data_ = pixels_.data();
  foreign_ = false;
  width_ = width;
  height_ = height;
  Replaced();
}

void TBitmap::LoadFromResourceID(int id) {
  const auto data = FindBitmapResource(id);
  if (data.empty()) throw EResNotFound("Bitmap resource " + std::to_string(id) + " not found");
  LoadFromBmpData(data);
  ReleaseResidentPages(data);
}

void TBitmap::LoadFromBmpData(std::span<const std::uint8_t> data) {
  DecodedBmp decoded = DecodeBmp(data);
  pixels_ = std::move(decoded.Pixels);
  data_ = pixels_.data();
  foreign_ = false;
  width_ = decoded.Width;
  height_ = decoded.Height;
  pixelFormat_ = decoded.Format;
  Replaced();
}

void TBitmap::DrawInto(TPixel* pixels, int width, int height) {
  Verify(pixels && width > 0 && height > 0 && width <= MaxSide && height <= MaxSide);
  std::vector<TPixel>().swap(pixels_);
  data_ = pixels;
  foreign_ = true;
  width_ = width;
  height_ = height;
  Replaced();
}

void TBitmap::Replaced() {
  journal_->AddAll();
  canvas_->TargetResized();
}

TColor TBitmap::EffectiveTransparentColor() const {
  if (TransparentMode == tmFixed || width_ == 0 || height_ == 0) return TransparentColor;
  return PixelToColor(ScanLine(height_ - 1)[0]);
}
