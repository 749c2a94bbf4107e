// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "Raster.h"
#include "TBitmap.h"
#include "TCanvas.h"
#include "Verify.h"

namespace {

// Inclusive range of step numbers.
struct Steps {
  std::int64_t first = 0;
  std::int64_t last = -1;
};

// Steps i at which origin + sign * i lies in [lo, hi).
Steps StepsInside(int origin, int sign, int lo, int hi) {
  return sign > 0 ? Steps{lo - origin, hi - 1 - origin} : Steps{origin - hi + 1, origin - lo};
}

std::int64_t CeilDiv(std::int64_t n, std::int64_t d) { return n >= 0 ? (n + d - 1) / d : n / d; }

// A Bresenham line along its major axis: step i (0 <= i < major) sits at minor offset
//   q(i) = floor((2 * i * minor + major) / (2 * major)),
// i.e. i * minor / major rounded to nearest, halves away from the start. Both offsets grow with i,
// so the steps whose minor offset is in [qFirst, qLast] form one range, found by inverting q.
Steps StepsWithMinorIn(std::int64_t qFirst, std::int64_t qLast, std::int64_t major,
                       std::int64_t minor) {
  Verify(0 < minor && minor <= major);
  if (qLast < 0) return {};
  Steps s{std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()};
  if (qFirst > 0) s.first = CeilDiv(major * (2 * qFirst - 1), 2 * minor);
  if (qLast < minor) s.last = CeilDiv(major * (2 * qLast + 1), 2 * minor) - 1;
  return s;
}

Steps Intersect(Steps a, Steps b) { return {std::max(a.first, b.first), std::min(a.last, b.last)}; }

struct Segment {
  int x0, y0, x1, y1;
};

// The segment is neither horizontal nor vertical and its coordinates are clamped.
// Returns the box of the pixels drawn.
TRect DrawSlanted(TBitmap& target, const TRect& clip, const Segment& s, TPixel pen) {
  Verify(s.x0 != s.x1 && s.y0 != s.y1);
  const int sx = s.x1 > s.x0 ? 1 : -1;
  const int sy = s.y1 > s.y0 ? 1 : -1;
  const std::int64_t dx = std::abs(s.x1 - s.x0);
  const std::int64_t dy = std::abs(s.y1 - s.y0);
  const bool xMajor = dx >= dy;
  const std::int64_t major = xMajor ? dx : dy;
  const std::int64_t minor = xMajor ? dy : dx;

  const Steps xs = StepsInside(s.x0, sx, clip.Left, clip.Right);
  const Steps ys = StepsInside(s.y0, sy, clip.Top, clip.Bottom);
  const Steps majorSteps = xMajor ? xs : ys;
  const Steps minorOffsets = xMajor ? ys : xs;
  Steps run = Intersect({0, major - 1}, majorSteps);
  run = Intersect(run, StepsWithMinorIn(minorOffsets.first, minorOffsets.last, major, minor));
  if (run.first > run.last) return {};

  const std::ptrdiff_t stride = target.Width();
  const std::ptrdiff_t majorStep = xMajor ? sx : sy * stride;
  const std::ptrdiff_t minorStep = xMajor ? sy * stride : sx;
  const std::int64_t twiceMajor = 2 * major;
  const std::int64_t q = (2 * run.first * minor + major) / twiceMajor;
  std::int64_t remainder = (2 * run.first * minor + major) % twiceMajor;
  const int startX = int(s.x0 + sx * (xMajor ? run.first : q));
  const int startY = int(s.y0 + sy * (xMajor ? q : run.first));
  // Bresenham's error term, entered at the first visible step.
  TPixel* p = raster::Row(target, startY) + startX;
  for (std::int64_t i = run.first; i <= run.last; ++i) {
    *p = pen;
    p += majorStep;
    remainder += 2 * minor;
    if (remainder >= twiceMajor) {
      remainder -= twiceMajor;
      p += minorStep;
    }
  }

  const std::int64_t qEnd = (2 * run.last * minor + major) / twiceMajor;
  const int endX = int(s.x0 + sx * (xMajor ? run.last : qEnd));
  const int endY = int(s.y0 + sy * (xMajor ? qEnd : run.last));
  return {std::min(startX, endX), std::min(startY, endY), std::max(startX, endX) + 1,
          std::max(startY, endY) + 1};
}

}  // namespace

void TCanvas::LineTo(int x, int y) {
  const Segment s{raster::ClampCoord(penPos_.x), raster::ClampCoord(penPos_.y),
                  raster::ClampCoord(x), raster::ClampCoord(y)};
  penPos_ = {x, y};
  const TPixel pen = ColorToPixel(Pen.Color);
  TRect drawn;
  if (s.y0 == s.y1) {
    // The end point is left out: the span runs from the start up to, not including, x1.
    const TRect span =
        s.x1 > s.x0 ? TRect{s.x0, s.y0, s.x1, s.y0 + 1} : TRect{s.x1 + 1, s.y0, s.x0 + 1, s.y0 + 1};
    drawn = span.Intersected(clip_);
    raster::Fill(target_, drawn, pen);
  } else if (s.x0 == s.x1) {
    const TRect span =
        s.y1 > s.y0 ? TRect{s.x0, s.y0, s.x0 + 1, s.y1} : TRect{s.x0, s.y1 + 1, s.x0 + 1, s.y0 + 1};
    drawn = span.Intersected(clip_);
    raster::Fill(target_, drawn, pen);
  } else {
    drawn = DrawSlanted(target_, clip_, s, pen);
  }
  Touch(drawn);
}
