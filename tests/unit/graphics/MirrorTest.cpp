// SPDX-License-Identifier: GPL-3.0-or-later
// An opaque copy onto a bitmap that already received the same source at the same offset copies
// only what may have changed since. These tests hold it to the picture a plain copy of the whole
// area would give, whatever was drawn, replaced or destroyed in between.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "graphics/BitmapJournal.h"
#include "graphics/TBitmap.h"
#include "graphics/TCanvas.h"

namespace {

constexpr TRect kNowhere{};

// The plain copy the mirrored ones must match: every pixel of `source`'s block `from`
// (the whole source when empty) shifted by `offset`, within `clip` of `target`, read and written
// one by one.
void PlainCopy(TBitmap& target, const TRect& clip, const TBitmap& source, TPoint offset,
               TRect from = kNowhere) {
  if (from.IsEmpty()) from = {0, 0, source.Width(), source.Height()};
  const TRect inSource = from.Intersected({0, 0, source.Width(), source.Height()});
  const TRect dest = TRect{inSource.Left + offset.x, inSource.Top + offset.y,
                           inSource.Right + offset.x, inSource.Bottom + offset.y}
                         .Intersected(clip)
                         .Intersected({0, 0, target.Width(), target.Height()});
  for (int y = dest.Top; y < dest.Bottom; ++y) {
    for (int x = dest.Left; x < dest.Right; ++x) {
      target.ScanLine(y)[x] = std::as_const(source).ScanLine(y - offset.y)[x - offset.x];
    }
  }
}

::testing::AssertionResult SamePixels(const TBitmap& a, const TBitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) {
    return ::testing::AssertionFailure() << "sizes differ";
  }
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) {
      if (a.ScanLine(y)[x] != b.ScanLine(y)[x]) {
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") differs";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// Every pixel that differs between `before` and `after` lies in one of `areas`: what a shown
// canvas counts as drawn is all that reaches the screen.
::testing::AssertionResult AreasCoverChanges(const std::vector<TPixel>& before,
                                             const TBitmap& after,
                                             const std::vector<TRect>& areas) {
  for (int y = 0; y < after.Height(); ++y) {
    for (int x = 0; x < after.Width(); ++x) {
      if (before[std::size_t(y) * after.Width() + x] == after.ScanLine(y)[x]) continue;
      bool covered = false;
      for (const TRect& r : areas) covered = covered || r.Contains(x, y);
      if (!covered) {
        return ::testing::AssertionFailure()
               << "pixel (" << x << ", " << y << ") changed but was not counted";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

std::vector<TPixel> PixelsOf(const TBitmap& bitmap) {
  std::vector<TPixel> pixels;
  for (int y = 0; y < bitmap.Height(); ++y) {
    pixels.insert(pixels.end(), bitmap.ScanLine(y), bitmap.ScanLine(y) + bitmap.Width());
  }
  return pixels;
}

// A source and a target, and what the target drew into when it drew into memory of its own.
struct TWorld {
  std::unique_ptr<TBitmap> Source = std::make_unique<TBitmap>();
  TBitmap Target;
  TBitmap Stamp;
  std::vector<TPixel> Lent;
};

// One random step, drawn as numbers first so that both worlds take the very same step.
struct TStep {
  int Kind = 0;
  bool OnSource = false;
  int A = 0, B = 0, C = 0, D = 0, E = 0, F = 0;
  TColor Color = clBlack;
};

constexpr int kKinds = 18;

// Small things at places spread over bitmaps a few times their size, some beyond the edges.
TStep RandomStep(std::mt19937& random) {
  auto any = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  TStep step;
  step.Kind = any(0, kKinds - 1);
  step.OnSource = any(0, 1) == 1;
  step.A = any(-6, 66);
  step.B = any(-6, 56);
  step.C = step.A + any(-3, 14);
  step.D = step.B + any(-3, 14);
  step.E = any(-3, 3);
  step.F = any(-3, 3);
  step.Color = RGB(any(0, 3) * 80, any(0, 3) * 80, any(0, 3) * 80);
  return step;
}

// Applies `step` to `world`; copies are the canvas's own, or plain ones for the reference.
void Apply(TWorld& world, const TStep& step, bool plain) {
  TBitmap& bitmap = step.OnSource ? *world.Source : world.Target;
  TCanvas& canvas = *bitmap.Canvas();
  const TRect box{step.A, step.B, step.C, step.D};
  canvas.Brush.Color = step.Color;
  canvas.Pen.Color = step.Color;
  switch (step.Kind) {
    case 0:
      canvas.FillRect(box);
      break;
    case 1:
      canvas.Rectangle(box);
      break;
    case 2:
      canvas.Ellipse(step.A, step.B, step.C, step.D);
      break;
    case 3:
      canvas.MoveTo(step.A, step.B);
      canvas.LineTo(step.C, step.D);
      break;
    case 4:
      // Single pixels far apart: many small journal entries.
      for (int i = 0; i < 30; ++i)
        canvas.SetPixel((step.A + 7 * i) % 61, (step.B + 5 * i) % 53, step.Color);
      break;
    case 5:
      if (bitmap.Width() > 0 && bitmap.Height() > 0) {
        const int x = std::abs(step.A) % bitmap.Width(), y = std::abs(step.B) % bitmap.Height();
        canvas.FloodFill(x, y, canvas.Pixel(x, y), fsSurface);
      }
      break;
    case 6:
      canvas.Draw(step.A, step.B, world.Stamp);
      break;
    case 7:
      canvas.StretchDraw(box, world.Stamp);
      break;
    case 8:
      canvas.SmoothStretchDraw(box, world.Stamp);
      break;
    case 9:
      canvas.CopyRect({step.A, step.B, step.A + 6, step.B + 5}, canvas,
                      {step.C, step.D, step.C + 6, step.D + 5});
      break;
    case 10:
      if (bitmap.Width() > 0 && bitmap.Height() > 0) {
        bitmap.ScanLine(std::abs(step.B) % bitmap.Height())[std::abs(step.A) % bitmap.Width()] =
            ColorToPixel(step.Color);
      }
      break;
    case 11:
      // Rarer than drawing: the picture is replaced.
      if (step.E == 3) {
        bitmap.SetSize(44 + std::abs(step.A) % 20, 40 + std::abs(step.B) % 15);
      } else if (step.E == -3 && step.OnSource) {
        // Another source, quite possibly at the address the last one had.
        world.Source.reset();
        world.Source = std::make_unique<TBitmap>();
        world.Source->SetSize(50 + std::abs(step.A) % 8, 43 + std::abs(step.B) % 8);
        world.Source->Canvas()->Brush.Color = step.Color;
        world.Source->Canvas()->FillRect({0, 0, 6, 6});
      } else if (step.E == -3) {
        world.Lent.assign(std::size_t(58) * 48, ColorToPixel(step.Color));
        world.Target.DrawInto(world.Lent.data(), 58, 48);
      }
      break;
    case 12:
      canvas.Font.Color = step.Color;
      canvas.TextOut(step.A, step.B, "Ab");
      break;
    default: {
      // An opaque copy of the source onto the target within a clip, mostly at one offset.
      TCanvas& onto = *world.Target.Canvas();
      const TPoint offset = step.E == 0 ? TPoint{2, -1} : TPoint{0, 0};
      // Wide clips too, as a repaint of the box between two far places has, and whole copies,
      // after which the mirror knows all of the area.
      const TRect clip = step.F < -1    ? TRect{-1, -1, 99, 99}
                         : step.F == -1 ? TRect{step.A, step.B, step.C + 40, step.D}
                                        : TRect{step.A, step.B, step.C, step.D};
      const bool copyRect = step.F > 1;
      const TRect from{step.A - 10, step.B - 12, step.C + 3, step.D + 4};
      if (plain) {
        PlainCopy(world.Target, clip, *world.Source, offset, copyRect ? from : kNowhere);
        break;
      }
      onto.SetClipRect(clip);
      if (copyRect) {
        onto.CopyRect({from.Left + offset.x, from.Top + offset.y, from.Right + offset.x,
                       from.Bottom + offset.y},
                      *world.Source->Canvas(), from);
      } else {
        onto.Draw(offset.x, offset.y, *world.Source);
      }
      onto.ResetClipRect();
    }
  }
}

void Prepare(TWorld& world) {
  world.Source->SetSize(61, 47);
  world.Target.SetSize(57, 53);
  // Wider than a block of the keyed copy, with a tail.
  world.Stamp.SetSize(13, 4);
  world.Stamp.Canvas()->Brush.Color = clRed;
  world.Stamp.Canvas()->FillRect({1, 0, 4, 4});
  world.Stamp.Canvas()->FillRect({7, 1, 12, 3});
  world.Stamp.Transparent = true;
  world.Stamp.TransparentMode = tmFixed;
  world.Stamp.TransparentColor = clWhite;
}

TEST(MirroredCopy, MatchesPlainCopiesWhateverHappensInBetween) {
  struct Case {
    unsigned seed;
    bool shownCanvas;
  };
  const Case cases[] = {{1, false}, {2, true}, {3, false}, {4, true},  {5, false},  {6, true},
                        {7, false}, {8, true}, {9, false}, {10, true}, {11, false}, {12, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("seed " + std::to_string(c.seed));
    TWorld mirrored, plain;
    Prepare(mirrored);
    Prepare(plain);
    mirrored.Target.Canvas()->SetCopiesCountChangesOnly(c.shownCanvas);
    std::mt19937 random(c.seed);
    for (int i = 0; i < 400; ++i) {
      const TStep step = RandomStep(random);
      SCOPED_TRACE("step " + std::to_string(i) + ", kind " + std::to_string(step.Kind));
      mirrored.Target.Canvas()->TakeChangedAreas();
      const std::vector<TPixel> before = PixelsOf(mirrored.Target);
      Apply(mirrored, step, false);
      Apply(plain, step, true);
      ASSERT_TRUE(SamePixels(mirrored.Target, plain.Target));
      ASSERT_TRUE(SamePixels(*mirrored.Source, *plain.Source));
      if (step.Kind >= 13 && c.shownCanvas) {
        ASSERT_TRUE(AreasCoverChanges(before, mirrored.Target,
                                      mirrored.Target.Canvas()->TakeChangedAreas()));
      }
    }
  }
}

// A source and target of one size, the target a mirror of all of the source but for `clip`.
class MirrorCase : public ::testing::Test {
 protected:
  MirrorCase() {
    source.SetSize(40, 30);
    target.SetSize(40, 30);
    source.Canvas()->Brush.Color = clBlue;
    source.Canvas()->FillRect({0, 0, 40, 30});
    CopyWithin({0, 0, 40, 30});
  }

  void CopyWithin(const TRect& clip, TPoint at = {}) {
    target.Canvas()->SetClipRect(clip);
    target.Canvas()->Draw(at.x, at.y, source);
    target.Canvas()->ResetClipRect();
  }

  TColor At(int x, int y) const { return target.Canvas()->Pixel(x, y); }

  TBitmap source, target;
};

TEST_F(MirrorCase, WhatAClippedCopyLeftOutIsCopiedWhenAlaterCopyReachesIt) {
  // A stamp on the source outside the area copied, then the copy of that area: the stamp is
  // not there yet, and is there once a copy reaches it.
  source.Canvas()->Brush.Color = clRed;
  source.Canvas()->FillRect({30, 20, 34, 24});
  CopyWithin({0, 0, 10, 10});
  EXPECT_EQ(At(31, 21), clBlue);
  target.Canvas()->Brush.Color = clLime;
  target.Canvas()->FillRect({0, 0, 40, 30});
  CopyWithin({0, 0, 10, 10});
  CopyWithin({28, 18, 40, 30});
  EXPECT_EQ(At(31, 21), clRed);
  EXPECT_EQ(At(28, 18), clBlue);
}

TEST_F(MirrorCase, AnotherOffsetCopiesTheWholeArea) {
  source.Canvas()->SetPixel(0, 0, clRed);
  CopyWithin({0, 0, 40, 30});
  CopyWithin({0, 0, 40, 30}, {5, 5});
  EXPECT_EQ(At(5, 5), clRed);
  EXPECT_EQ(At(0, 0), clRed);  // left from the first copy
  EXPECT_EQ(At(6, 6), clBlue);
}

TEST_F(MirrorCase, ASourceDestroyedAndAnotherMadeIsCopiedWhole) {
  // The first source's journal stands where the second's will: its size set, one fill.
  auto first = std::make_unique<TBitmap>();
  first->SetSize(40, 30);
  first->Canvas()->FillRect({0, 0, 1, 1});
  CopyWithin({0, 0, 40, 30});
  target.Canvas()->Draw(0, 0, *first);
  first.reset();
  auto second = std::make_unique<TBitmap>();
  second->SetSize(40, 30);
  second->Canvas()->Brush.Color = clRed;
  second->Canvas()->FillRect({0, 0, 1, 1});
  target.Canvas()->Draw(0, 0, *second);
  EXPECT_EQ(At(0, 0), clRed);
}

TEST_F(MirrorCase, WritesBeyondTheJournalsLengthAreAllCopied) {
  // Pixels far apart on both sides, more of them than the journal keeps.
  const int count = 2 * int(TBitmapJournal::Capacity) + 8;
  for (int i = 0; i < count; ++i) {
    (i % 2 ? source : target).Canvas()->SetPixel(i % 40, i / 40 * 7, clRed);
    // A look from elsewhere between the writes keeps them from being joined.
    (void)source.Journal().Now();
    (void)target.Journal().Now();
  }
  CopyWithin({0, 0, 40, 30});
  for (int i = 0; i < count; ++i) {
    EXPECT_EQ(At(i % 40, i / 40 * 7), i % 2 ? clRed : clBlue) << i;
  }
}

TEST_F(MirrorCase, NewMemoryToDrawIntoIsCopiedWhole) {
  std::vector<TPixel> lent(std::size_t(40) * 30, ColorToPixel(clBlue));
  target.DrawInto(lent.data(), 40, 30);
  CopyWithin({0, 0, 40, 30});
  // The same memory handed over again after someone else wrote into it.
  std::fill(lent.begin(), lent.end(), ColorToPixel(clLime));
  target.DrawInto(lent.data(), 40, 30);
  CopyWithin({0, 0, 40, 30});
  EXPECT_EQ(At(20, 20), clBlue);
  std::vector<TPixel> other(std::size_t(40) * 30, ColorToPixel(clLime));
  target.DrawInto(other.data(), 40, 30);
  CopyWithin({0, 0, 40, 30});
  EXPECT_EQ(At(39, 29), clBlue);
}

TEST_F(MirrorCase, ARepeatedCopyCopiesOnlyWhatChangedOnEitherSide) {
  target.Canvas()->TakeChangedAreas();
  source.Canvas()->SetPixel(3, 4, clRed);
  target.Canvas()->SetPixel(30, 20, clRed);
  target.Canvas()->TakeChangedAreas();
  CopyWithin({0, 0, 40, 30});
  EXPECT_EQ(target.Canvas()->TakeChangedAreas(),
            (std::vector<TRect>{{3, 4, 4, 5}, {30, 20, 31, 21}}));
  EXPECT_EQ(At(3, 4), clRed);
  EXPECT_EQ(At(30, 20), clBlue);
}

}  // namespace
