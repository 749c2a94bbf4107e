// SPDX-License-Identifier: GPL-3.0-or-later
#include "TCanvas.h"

#include <utility>

#include "Raster.h"
#include "TBitmap.h"
#include "TextRasterizer.h"

using raster::ClampedRect;

// The canvas is the bitmap's last member, so the sizes read here are already initialised.
TCanvas::TCanvas(TBitmap& target) : target_(target), clip_(raster::Bounds(target)) {}

// Defined here because the header only forward-declares the types its unique_ptr members delete.
TCanvas::~TCanvas() = default;

// The bitmap's pixels were replaced or it changed size: all of it counts as drawn.
void TCanvas::TargetResized() {
  const TRect bounds = raster::Bounds(target_);
  // Starting from the request lets a clip grow back: 100 wide on a 50-wide bitmap gives 50, then
  // 80 once the bitmap is 80 wide.
  clip_ = clipNarrowed_ ? clipRequest_.Intersected(bounds) : bounds;
  // Earlier areas are dropped first, as they may lie outside the new size.
  changed_.Take();
  changed_.Add(bounds);
}

void TCanvas::SetClipRect(const TRect& r) {
  clipRequest_ = r;
  clipNarrowed_ = true;
  clip_ = r.Intersected(raster::Bounds(target_));
}

void TCanvas::ResetClipRect() {
  clipNarrowed_ = false;
  clip_ = raster::Bounds(target_);
}

void TCanvas::Touch(const TRect& r) {
  changed_.Add(r);
  target_.journal_->Add(r);
}

TRect TCanvas::TakeChangedRect() {
  // The bounds must be read before Take empties the record.
  const TRect r = changed_.Bounds();
  changed_.Take();
  return r;
}

void TCanvas::MoveTo(int x, int y) { penPos_ = {x, y}; }

TColor TCanvas::Pixel(int x, int y) const {
  if (!raster::Bounds(target_).Contains(x, y)) return CLR_INVALID;
  // The const ScanLine is chosen on purpose: the other overload would mark the whole bitmap as
  // changed in its journal.
  return PixelToColor(std::as_const(target_).ScanLine(y)[x]);
}

void TCanvas::SetPixel(int x, int y, TColor color) {
  if (!clip_.Contains(x, y)) return;
  raster::Row(target_, y)[x] = ColorToPixel(color);
  Touch({x, y, x + 1, y + 1});
}

void TCanvas::FillRect(const TRect& r) {
  // The clip lies within the bitmap, so the result meets Fill's precondition.
  const TRect area = ClampedRect(r.Left, r.Top, r.Right, r.Bottom).Intersected(clip_);
  if (area.IsEmpty()) return;
  raster::Fill(target_, area, ColorToPixel(Brush.Color));
  Touch(area);
}

// The border is the outermost ring of pixels of [left, right) x [top, bottom), so an outlined
// rectangle covers exactly what FillRect of the same rectangle covers.
void TCanvas::Rectangle(int left, int top, int right, int bottom) {
  const TRect box = raster::Normalized(ClampedRect(left, top, right, bottom));
  const TRect visible = box.Intersected(clip_);
  if (visible.IsEmpty()) return;
  // A box two pixels wide, 5 to 7, leaves 6 to 6: nothing inside, and the edges cover it all.
  const TRect inside{box.Left + 1, box.Top + 1, box.Right - 1, box.Bottom - 1};
  raster::Fill(target_, inside.Intersected(clip_), ColorToPixel(Brush.Color));

  const TPixel pen = ColorToPixel(Pen.Color);
  // Edges come from the full box, not the visible part, so no border appears where the clip cuts
  // it. Corners are painted twice in the same colour.
  const TRect edges[] = {
      {box.Left, box.Top, box.Right, box.Top + 1},
      {box.Left, box.Bottom - 1, box.Right, box.Bottom},
      {box.Left, box.Top, box.Left + 1, box.Bottom},
      {box.Right - 1, box.Top, box.Right, box.Bottom},
  };
  for (const TRect& edge : edges) raster::Fill(target_, edge.Intersected(clip_), pen);
  Touch(visible);
}
