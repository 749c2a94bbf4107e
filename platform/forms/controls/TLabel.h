// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "forms/TControl.h"
#include "graphics/TBitmap.h"
#include "graphics/TGraphicsObjects.h"

// One line of text, opaque in its parent's colour. With AutoSize the label takes the size of its
// caption and keeps its top-left corner; without it the caption is placed inside the label's
// bounds by Alignment and cut at its edges.
class TLabel : public TControl {
 public:
  explicit TLabel(TComponent* owner);

  // Windows-1252 text.
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  const TFont& Font() const { return font_; }
  void SetFont(const TFont& font);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool autoSize);

  TAlignment Alignment = taLeftJustify;

  // The caption's cell in this label's font.
  TSize TextExtent();

 protected:
  void Paint(TCanvas& canvas, TPoint origin) override;

 private:
  void AdjustBounds();

  std::string caption_;
  TFont font_;
  bool autoSize_ = true;
  // Text is measured on a canvas, and a canvas needs a bitmap, however empty.
  TBitmap measure_;
};
