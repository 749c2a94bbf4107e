// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "forms/TControl.h"

// A flat area in Color framed by a bevel; alClient children fill the area inside the bevel.
// Other children are placed from the panel's own top-left corner, bevel included.
class TPanel : public TControl {
 public:
  explicit TPanel(TComponent* owner);

  TBevelCut BevelOuter() const { return bevelOuter_; }
  void SetBevelOuter(TBevelCut cut);
  int BevelWidth() const { return bevelWidth_; }
  void SetBevelWidth(int width);

 protected:
  TRect AlignRect() const override;
  void Paint(TCanvas& canvas, TPoint origin) override;

 private:
  int BevelExtent() const { return bevelOuter_ == bvNone ? 0 : bevelWidth_; }

  TBevelCut bevelOuter_ = bvRaised;
  int bevelWidth_ = 1;
};
