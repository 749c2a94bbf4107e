// SPDX-License-Identifier: GPL-3.0-or-later
#include "TControl.h"

#include <algorithm>

#include "graphics/TCanvas.h"

// Keeps the tree of parents and children, lays it out and paints it. A size change runs down the
// tree: SetBounds stores the rectangle, lets the subclass react in BoundsChanged, then refits
// alClient children, which do the same for theirs. Painting goes the same way, a parent before its
// children, so later children lie on top.
TControl::TControl(TComponent* owner) : TComponent(owner) {}

TControl::~TControl() {
  SetParent(nullptr);
  // Not through SetParent, which would erase from children_ while this loop walks it.
  for (TControl* child : children_) child->parent_ = nullptr;
}

void TControl::SetParent(TControl* parent) {
  if (parent_ == parent) return;
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
    if (align_ == alClient) {
      const TRect r = parent_->AlignRect();
      SetBounds(r.Left, r.Top, r.Width(), r.Height());
    }
  }
}

void TControl::SetBounds(int left, int top, int width, int height) {
  const TRect bounds{left, top, left + std::max(width, 0), top + std::max(height, 0)};
  if (bounds == bounds_) return;
  bounds_ = bounds;
  BoundsChanged();
  RealignChildren();
}

void TControl::SetAlign(TAlign align) {
  align_ = align;
  if (parent_ && align_ == alClient) {
    const TRect r = parent_->AlignRect();
    SetBounds(r.Left, r.Top, r.Width(), r.Height());
  }
}

void TControl::RealignChildren() {
  const TRect r = AlignRect();
  for (TControl* child : children_) {
    if (child->align_ == alClient) child->SetBounds(r.Left, r.Top, r.Width(), r.Height());
  }
}

// The topmost control counts as (0, 0) whatever its bounds: a control at (10, 5) in a panel at
// (20, 30) of a form gives (30, 35).
TPoint TControl::FormOrigin() const {
  if (!parent_) return {0, 0};
  const TPoint p = parent_->FormOrigin();
  return {p.x + bounds_.Left, p.y + bounds_.Top};
}

void TControl::Paint(TCanvas&, TPoint) {}

void TControl::PaintTree(TCanvas& canvas, TPoint origin, const TRect& area) {
  const TRect mine = TRect{origin.x, origin.y, origin.x + Width(), origin.y + Height()};
  const TRect visible = mine.Intersected(area);
  if (visible.IsEmpty()) return;
  canvas.SetClipRect(visible);
  Paint(canvas, origin);
  for (TControl* child : children_) {
    if (!child->visible_) continue;
    child->PaintTree(canvas, {origin.x + child->Left(), origin.y + child->Top()}, visible);
  }
  canvas.SetClipRect(area);
}
