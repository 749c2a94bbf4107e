// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "FormTypes.h"
#include "TComponent.h"
#include "graphics/TColor.h"
#include "graphics/Types.h"

class TCanvas;

// Something with a place inside a parent control that paints itself on its form's canvas.
// Parents do not own their children (owners do); a child leaves its parent when destroyed.
class TControl : public TComponent {
 public:
  explicit TControl(TComponent* owner);
  ~TControl() override;

  TControl* Parent() const { return parent_; }
  void SetParent(TControl* parent);
  const std::vector<TControl*>& Controls() const { return children_; }

  int Left() const { return bounds_.Left; }
  int Top() const { return bounds_.Top; }
  int Width() const { return bounds_.Width(); }
  int Height() const { return bounds_.Height(); }
  // In the parent's client coordinates.
  TRect BoundsRect() const { return bounds_; }
  void SetBounds(int left, int top, int width, int height);

  TAlign Align() const { return align_; }
  void SetAlign(TAlign align);

  TColor Color = clBtnFace;
  bool Visible() const { return visible_; }

  // Where this control's top-left lies on its form's canvas.
  TPoint FormOrigin() const;

 protected:
  // The area alClient children fill, in this control's coordinates.
  virtual TRect AlignRect() const { return {0, 0, Width(), Height()}; }
  // Paints this control's own pixels with its top-left at `origin`; the canvas is clipped to
  // the control and the area being painted.
  virtual void Paint(TCanvas& canvas, TPoint origin);
  virtual void BoundsChanged() {}
  // Paints this control, then its children, within `area` (form coordinates).
  void PaintTree(TCanvas& canvas, TPoint origin, const TRect& area);
  void RealignChildren();

  bool visible_ = true;

 private:
  TControl* parent_ = nullptr;
  std::vector<TControl*> children_;
  TRect bounds_;
  TAlign align_ = alNone;
};
