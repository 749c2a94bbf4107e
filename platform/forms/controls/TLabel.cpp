// SPDX-License-Identifier: GPL-3.0-or-later
#include "TLabel.h"

#include "graphics/TCanvas.h"

// Keeps an auto-sized label as large as its caption: each setter ends in AdjustBounds, which
// measures on the label's own canvas because no paint is under way then.
TLabel::TLabel(TComponent* owner) : TControl(owner) {}

void TLabel::SetCaption(const std::string& caption) {
  caption_ = caption;
  AdjustBounds();
}

void TLabel::SetFont(const TFont& font) {
  font_ = font;
  AdjustBounds();
}

void TLabel::SetAutoSize(bool autoSize) {
  autoSize_ = autoSize;
  AdjustBounds();
}

TSize TLabel::TextExtent() {
  TCanvas& canvas = *measure_.Canvas();
  canvas.Font = font_;
  return canvas.TextExtent(caption_);
}

void TLabel::AdjustBounds() {
  if (!autoSize_) return;
  const TSize extent = TextExtent();
  SetBounds(Left(), Top(), extent.cx, extent.cy);
}

void TLabel::Paint(TCanvas& canvas, TPoint origin) {
  canvas.Brush.Color = Parent() ? Parent()->Color : Color;
  // Comes before the empty-caption return, so that the old text is painted over once the caption
  // is cleared.
  canvas.FillRect({origin.x, origin.y, origin.x + Width(), origin.y + Height()});
  if (caption_.empty()) return;
  canvas.Font = font_;
  int x = origin.x;
  if (Alignment != taLeftJustify) {
    const int free = Width() - canvas.TextExtent(caption_).cx;
    // A caption 40 wide in a label 100 wide leaves 60 free: it moves 30 when centred, else 60. One
    // wider than the label gives a negative shift and starts left of it.
    x += Alignment == taCenter ? free / 2 : free;
  }
  canvas.TextOut(x, origin.y, caption_);
}
