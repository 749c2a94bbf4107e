// SPDX-License-Identifier: GPL-3.0-or-later
// What a canvas counts as drawn: far apart drawings stay apart, and a canvas that is shown
// counts only the pixels a copy really changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "graphics/ChangedAreas.h"
#include "graphics/TBitmap.h"
#include "graphics/TCanvas.h"

namespace {

// 50 pixels wide: not a whole number of the blocks the comparison passes over at once.
constexpr int Width = 50, Height = 5;

void Fill(TBitmap& bitmap, TColor color) {
  bitmap.SetSize(Width, Height);
  bitmap.Canvas()->Brush.Color = color;
  bitmap.Canvas()->FillRect({0, 0, Width, Height});
}

TEST(ChangedAreas, AnOpaqueCopyOntoAShownCanvasCountsOnlyThePixelsItChanged) {
  struct Case {
    const char* name;
    std::vector<TPoint> differing;
    std::vector<TRect> expected;
  };
  const Case cases[] = {
      {"nothing differs", {}, {}},
      {"first pixel", {{0, 0}}, {{0, 0, 1, 1}}},
      {"last pixel", {{49, 4}}, {{49, 4, 50, 5}}},
      {"both ends of a row stay apart", {{0, 2}, {49, 2}}, {{0, 2, 1, 3}, {49, 2, 50, 3}}},
      {"near ones are one run", {{3, 1}, {10, 1}}, {{3, 1, 11, 2}}},
      {"a column grows one area", {{20, 0}, {20, 1}, {21, 2}}, {{20, 0, 22, 3}}},
      {"two places on the same rows stay two",
       {{1, 1}, {2, 2}, {47, 1}, {48, 2}},
       {{1, 1, 3, 3}, {47, 1, 49, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TBitmap shown, composed;
    Fill(shown, clBlue);
    Fill(composed, clBlue);
    for (const TPoint& p : c.differing) composed.Canvas()->SetPixel(p.x, p.y, clYellow);
    TCanvas& canvas = *shown.Canvas();
    canvas.SetCopiesCountChangesOnly(true);
    canvas.TakeChangedRect();
    canvas.Draw(0, 0, composed);
    EXPECT_EQ(canvas.TakeChangedAreas(), c.expected);
    for (int y = 0; y < Height; ++y) {
      for (int x = 0; x < Width; ++x) {
        ASSERT_EQ(canvas.Pixel(x, y), composed.Canvas()->Pixel(x, y)) << x << "," << y;
      }
    }
    // A canvas that is not shown counts the whole copy, as any other drawing.
    composed.Canvas()->CopyRect({0, 0, Width, Height}, canvas, {0, 0, Width, Height});
    EXPECT_EQ(composed.Canvas()->TakeChangedAreas(), (std::vector<TRect>{{0, 0, Width, Height}}));
  }
}

TEST(ChangedAreas, FarApartAreasStayApartUpToAFewAndCoverEverythingAdded) {
  TChangedAreas changed;
  changed.Add({0, 0, 10, 10});
  changed.Add({2, 2, 5, 5});
  changed.Add({12, 0, 20, 10});
  EXPECT_EQ(changed.Take(), (std::vector<TRect>{{0, 0, 20, 10}})) << "inside or next to it";
  EXPECT_TRUE(changed.Take().empty());

  std::vector<TRect> added;
  for (int i = 0; i < 12; ++i) added.push_back({i * 100, i * 100, i * 100 + 4, i * 100 + 4});
  for (const TRect& r : added) changed.Add(r);
  const std::vector<TRect> areas = changed.Take();
  EXPECT_EQ(areas.size(), TChangedAreas::MaxAreas);
  for (const TRect& r : added) {
    EXPECT_TRUE(std::any_of(areas.begin(), areas.end(),
                            [&](const TRect& area) { return area.United(r) == area; }))
        << r.Left << "," << r.Top;
  }
}

}  // namespace
