// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "forms/TControl.h"
#include "graphics/TBitmap.h"

// A picture drawn at its own size from the control's top-left corner; whatever lies beyond the
// control's bounds is cut off, and the parent shows where the picture does not reach.
class TImage : public TControl {
 public:
  explicit TImage(TComponent* owner);

  TBitmap& Picture() { return picture_; }
  const TBitmap& Picture() const { return picture_; }

  bool Transparent() const { return picture_.Transparent; }
  // The picture's bottom-left pixel gives the colour that lets the parent show through.
  void SetTransparent(bool transparent);

 protected:
  void Paint(TCanvas& canvas, TPoint origin) override;

 private:
  TBitmap picture_;
};
