// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Raster.h"
#include "TBitmap.h"
#include "TCanvas.h"
#include "Verify.h"

namespace {

// Terms reach about 4 * a^2 * b^2, beyond 64 bits for radii near the coordinate limit.
using Wide = __int128;

// The largest x >= 0 with coef * x^2 < limit (<= limit unless `strict`), or -1 when even 0 fails.
std::int64_t MaxRoot(Wide coef, Wide limit, bool strict) {
  Verify(coef > 0);
  auto fits = [&](std::int64_t x) {
    const Wide v = coef * x * x;
    return strict ? v < limit : v <= limit;
  };
  if (!fits(0)) return -1;
  auto x = std::int64_t(std::sqrt(static_cast<double>(limit) / static_cast<double>(coef)));
  while (fits(x + 1)) ++x;
  while (!fits(x)) --x;
  return x;
}

// The quadrant x, y >= 0 of the ellipse x^2/a^2 + y^2/b^2 = 1 on the pixel grid, with the
// decisions of the midpoint ellipse algorithm: pixel (x, y) is on when the midpoint between it and
// its neighbour towards the centre lies inside the ellipse, the one below, (x, y - 1/2), as the
// algorithm tests along the flat part, or the one to the left, (x - 1/2, y), as it tests along the
// steep part (a midpoint on the curve counts there). Evaluated row by row rather than walked, so
// that only visible rows cost anything, and with both tests on every row, which keeps the last
// row reaching x = a where a walk can fall short on flat ellipses.
class Quadrant {
 public:
  Quadrant(int a, int b) : a_(a), b_(b), a2_(Wide(a) * a), b2_(Wide(b) * b) {}

  int RadiusY() const { return b_; }

  // The outermost column on row y, 0 <= y <= b.
  int LastColumn(int y) const {
    Verify(0 <= y && y <= b_);
    if (a_ == 0 || b_ == 0) return a_;
    const Wide below = 4 * a2_ * b2_ - a2_ * (2 * Wide(y) - 1) * (2 * Wide(y) - 1);
    const std::int64_t byBelow = below > 0 ? MaxRoot(4 * b2_, below, true) : -1;
    // (x - 1/2) fits when its double, 2x - 1, is at most the largest s with b^2 s^2 <= limit.
    const std::int64_t s = MaxRoot(b2_, 4 * a2_ * (b2_ - Wide(y) * y), false);
    const std::int64_t byLeft = s < 1 ? -1 : (s + 1) / 2;
    return int(std::clamp<std::int64_t>(std::max(byBelow, byLeft), 0, a_));
  }

 private:
  int a_, b_;
  Wide a2_, b2_;
};

}  // namespace

// The box [left, right) x [top, bottom) is split at its centre. A quadrant of radii
// ((width - 1) / 2, (height - 1) / 2), rounded down, is drawn into each corner; for an even side
// the halves sit one pixel apart, so the shape is symmetric about the box's centre lines and
// touches all four sides.
void TCanvas::Ellipse(int left, int top, int right, int bottom) {
  const TRect box = raster::Normalized(raster::ClampedRect(left, top, right, bottom));
  const TRect visible = box.Intersected(clip_);
  if (visible.IsEmpty()) return;
  const Quadrant quadrant((box.Width() - 1) / 2, (box.Height() - 1) / 2);
  const int centreLeft = box.Left + (box.Width() - 1) / 2;
  const int centreRight = centreLeft + (box.Width() - 1) % 2;
  const int centreTop = box.Top + (box.Height() - 1) / 2;
  const int centreBottom = centreTop + (box.Height() - 1) % 2;
  const TPixel pen = ColorToPixel(Pen.Color);
  const TPixel brush = ColorToPixel(Brush.Color);

  auto span = [&](int y, int x0, int x1, TPixel pixel) {
    raster::Fill(target_, TRect{x0, y, x1 + 1, y + 1}.Intersected(clip_), pixel);
  };
  for (int y = visible.Top; y < visible.Bottom; ++y) {
    const int q = y <= centreTop ? centreTop - y : y - centreBottom;
    const int last = quadrant.LastColumn(q);
    // The outline's run starts one past where the row outside it ends, so the outline is connected.
    const int first = q == quadrant.RadiusY() ? 0 : std::min(quadrant.LastColumn(q + 1) + 1, last);
    span(y, centreLeft - last, centreLeft - first, pen);
    span(y, centreLeft - first + 1, centreRight + first - 1, brush);
    span(y, centreRight + first, centreRight + last, pen);
  }
  Touch(visible);
}
