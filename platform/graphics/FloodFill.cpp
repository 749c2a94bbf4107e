// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstddef>
#include <utility>
#include <vector>

#include "Raster.h"
#include "TBitmap.h"
#include "TCanvas.h"

namespace {

// The region a fill may enter: pixels inside `clip` that match the fill's rule and have not been
// filled yet. Filled pixels are remembered apart from their colour, because under fsBorder the
// brush colour may itself be a colour the fill would enter.
class Region {
 public:
  Region(TBitmap& target, const TRect& clip, TPixel key, TFillStyle style)
      : target_(target),
        clip_(clip),
        key_(key),
        style_(style),
        filled_(std::size_t(clip.Width()) * clip.Height()) {}

  bool Open(int x, int y) const {
    if (filled_[Index(x, y)]) return false;
    const bool isKey = (raster::Row(target_, y)[x] & raster::kRgbMask) == key_;
    return style_ == fsBorder ? !isKey : isKey;
  }
  void Fill(int y, int x0, int x1, TPixel brush) {
    std::fill_n(raster::Row(target_, y) + x0, x1 - x0, brush);
    std::fill_n(filled_.begin() + Index(x0, y), x1 - x0, true);
  }
  const TRect& Clip() const { return clip_; }

 private:
  std::size_t Index(int x, int y) const {
    return std::size_t(y - clip_.Top) * clip_.Width() + (x - clip_.Left);
  }

  TBitmap& target_;
  TRect clip_;
  TPixel key_;
  TFillStyle style_;
  std::vector<bool> filled_;
};

// Pushes the first pixel of every open run of row y within [x0, x1).
void PushRuns(const Region& region, int y, int x0, int x1, std::vector<TPoint>& seeds) {
  if (y < region.Clip().Top || y >= region.Clip().Bottom) return;
  bool inRun = false;
  for (int x = x0; x < x1; ++x) {
    const bool open = region.Open(x, y);
    if (open && !inRun) seeds.push_back({x, y});
    inRun = open;
  }
}

}  // namespace

// Scanline flood fill with an explicit stack of seeds: each seed grows into the widest open run of
// its row, which is filled, and the open runs just above and below it become seeds.
void TCanvas::FloodFill(int x, int y, TColor color, TFillStyle style) {
  if (!clip_.Contains(x, y)) return;
  Region region(target_, clip_, ColorToPixel(color), style);
  if (!region.Open(x, y)) return;
  const TPixel brush = ColorToPixel(Brush.Color);
  std::vector<TPoint> seeds{{x, y}};
  TRect filled;
  while (!seeds.empty()) {
    const TPoint seed = seeds.back();
    seeds.pop_back();
    if (!region.Open(seed.x, seed.y)) continue;
    int x0 = seed.x;
    int x1 = seed.x + 1;
    while (x0 > clip_.Left && region.Open(x0 - 1, seed.y)) --x0;
    while (x1 < clip_.Right && region.Open(x1, seed.y)) ++x1;
    region.Fill(seed.y, x0, x1, brush);
    filled = filled.United({x0, seed.y, x1, seed.y + 1});
    PushRuns(region, seed.y - 1, x0, x1, seeds);
    PushRuns(region, seed.y + 1, x0, x1, seeds);
  }
  Touch(filled);
}
