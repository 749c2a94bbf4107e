// SPDX-License-Identifier: GPL-3.0-or-later
#include "TPanel.h"

#include <algorithm>

#include "graphics/TCanvas.h"

namespace {

// One ring of a bevel: light on the top and left edges, dark on the bottom and right ones,
// the dark edges taking both the top-right and the bottom-left corner.
void DrawBevelRing(TCanvas& canvas, const TRect& r, TColor light, TColor dark) {
  canvas.Brush.Color = light;
  canvas.FillRect({r.Left, r.Top, r.Right - 1, r.Top + 1});
  canvas.FillRect({r.Left, r.Top, r.Left + 1, r.Bottom - 1});
  canvas.Brush.Color = dark;
  canvas.FillRect({r.Right - 1, r.Top, r.Right, r.Bottom});
  canvas.FillRect({r.Left, r.Bottom - 1, r.Right, r.Bottom});
}

}  // namespace

TPanel::TPanel(TComponent* owner) : TControl(owner) {}

void TPanel::SetBevelOuter(TBevelCut cut) {
  bevelOuter_ = cut;
  RealignChildren();
}

void TPanel::SetBevelWidth(int width) {
  bevelWidth_ = std::max(width, 1);
  RealignChildren();
}

TRect TPanel::AlignRect() const {
  const int inset = BevelExtent();
  return {inset, inset, std::max(inset, Width() - inset), std::max(inset, Height() - inset)};
}

void TPanel::Paint(TCanvas& canvas, TPoint origin) {
  TRect r{origin.x, origin.y, origin.x + Width(), origin.y + Height()};
  canvas.Brush.Color = Color;
  canvas.FillRect(r);
  if (bevelOuter_ == bvNone) return;
  const bool raised = bevelOuter_ == bvRaised;
  const TColor light = raised ? clBtnHighlight : clBtnShadow;
  const TColor dark = raised ? clBtnShadow : clBtnHighlight;
  for (int ring = 0; ring < bevelWidth_ && !r.IsEmpty(); ++ring) {
    DrawBevelRing(canvas, r, light, dark);
    r = {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
  }
}
