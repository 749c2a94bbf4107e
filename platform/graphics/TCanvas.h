// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "ChangedAreas.h"
#include "CopyMirror.h"
#include "TColor.h"
#include "TGraphicsObjects.h"
#include "Types.h"

class TBitmap;
class TFontHandle;
struct TFontRequest;

enum TFillStyle { fsSurface, fsBorder };

// Draws on a bitmap it borrows. Pixel conventions, as GDI has them:
// - rectangles and ellipses cover [left, right) x [top, bottom): right and bottom edges are out;
// - a line covers its start point and leaves out its end point;
// - everything is clipped to ClipRect(), which is the whole bitmap unless a caller narrows it.
class TCanvas {
 public:
  explicit TCanvas(TBitmap& target);
  ~TCanvas();
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TPen Pen;
  TBrush Brush;
  TFont Font;

  TPoint PenPos() const { return penPos_; }
  void MoveTo(int x, int y);
  // Draws from PenPos to (x, y) without (x, y) itself, then moves PenPos there.
  void LineTo(int x, int y);

  // Outline in Pen.Color, inside in Brush.Color.
  void Rectangle(int left, int top, int right, int bottom);
  void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
  void Ellipse(int left, int top, int right, int bottom);
  // Brush only, no outline.
  void FillRect(const TRect& r);

  // fsBorder: fills with Brush.Color every pixel 4-connected to (x, y) that is not `color`.
  // fsSurface: fills every pixel 4-connected to (x, y) that is `color`.
  void FloodFill(int x, int y, TColor color, TFillStyle style);

  // Copies `source` with its top-left at (x, y). A Transparent source leaves the destination
  // unchanged wherever its own pixel is exactly its transparent colour.
  void Draw(int x, int y, const TBitmap& source);
  // Scales the whole of `source` into `dest` by repeating or dropping whole rows and columns,
  // sampling source pixel centres. Transparency is honoured as in Draw.
  void StretchDraw(const TRect& dest, const TBitmap& source);
  // Scales the whole of `source` into `dest` smoothly: each pixel blends the four source pixels
  // around the point it samples (bilinear filtering, pixel centres aligned), so soft shapes stay
  // soft when enlarged. Opaque whatever the source's transparency; at the source's own size it
  // copies exactly. `source` must not be this canvas's own bitmap.
  void SmoothStretchDraw(const TRect& dest, const TBitmap& source);
  // Copies `sourceRect` of `source` onto `dest` of this canvas (same size: a plain copy).
  void CopyRect(const TRect& dest, const TCanvas& source, const TRect& sourceRect);

  // Writes `text` (Windows-1252) with its cell's top-left at (x, y): the cell is painted in
  // Brush.Color, the glyphs in Font.Color, with no smoothing.
  void TextOut(int x, int y, std::string_view text);
  TSize TextExtent(std::string_view text);

  TColor Pixel(int x, int y) const;
  void SetPixel(int x, int y, TColor color);

  TRect ClipRect() const { return clip_; }
  // Narrows drawing to `r` within the bitmap.
  void SetClipRect(const TRect& r);
  void ResetClipRect();

  // The bounding box of every pixel drawn since the last call, then forgets it.
  TRect TakeChangedRect();
  // The same as a few rectangles, far apart drawings apart, then forgets them.
  std::vector<TRect> TakeChangedAreas() { return changed_.Take(); }
  // For a canvas whose pixels are shown: an opaque copy onto it of a block of the same size
  // (Draw, CopyRect) compares as it copies, and counts as drawn only the pixels it really
  // changed, so that repainting a wide area to move a small thing across it shows again only
  // where the thing was and is.
  void SetCopiesCountChangesOnly(bool on) { copiesCountChangesOnly_ = on; }

  TBitmap& Target() { return target_; }
  const TBitmap& Target() const { return target_; }

 private:
  friend class TBitmap;
  void TargetResized();
  // Pixels of `r` were drawn: to show, and for the bitmap's journal.
  void Touch(const TRect& r);
  // Copies the block of `dest`'s size at (sx, sy) of `source` onto `dest` and counts what it
  // drew, opaque or keyed by `key`. An opaque copy from another bitmap copies only what may
  // differ since the last one (mirror_).
  void CopyOnto(const TRect& dest, const TBitmap& source, int sx, int sy,
                std::optional<TPixel> key);
  // The opaque copy of one such piece, compared as it is copied on a shown canvas.
  void CopyPiece(const TRect& dest, const TBitmap& source, int sx, int sy);
  TFontHandle& FontHandle();

  TBitmap& target_;
  TPoint penPos_;
  TRect clip_;
  bool clipNarrowed_ = false;
  // What SetClipRect asked for, so the clip can follow the bitmap when it is resized.
  TRect clipRequest_;
  TChangedAreas changed_;
  bool copiesCountChangesOnly_ = false;
  TCopyMirror mirror_;
  std::unique_ptr<TFontHandle> fontHandle_;
  std::unique_ptr<TFontRequest> fontHandleRequest_;
};
