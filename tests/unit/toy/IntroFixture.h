// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>

#include "ToyFixture.h"

// The toy started as ToyFixture does, but on a clock and a screen setting of the test's choice,
// with time let pass in steps short enough that every timer fires on its due tick.
class IntroFixture : public ToyFixture {
 protected:
  void StartAt(std::uint32_t ticks, int pixelsPerInch = 96) {
    CreateAt(ticks, pixelsPerInch);
    toy_->ShowMainForm();
    Pump();
  }
  // The main window created, but not yet shown by the message loop.
  void CreateAt(std::uint32_t ticks, int pixelsPerInch = 96) {
    StartWith({.StartTicks = ticks, .PixelsPerInch = pixelsPerInch, .Shown = false});
    start_ = ticks;
  }

  // Milliseconds since start-up, across the wrap-around.
  std::uint32_t Elapsed() const { return backend_->Ticks() - start_; }

  // 100 ms is the shortest timer interval and every interval is a multiple of it, so each step
  // lands exactly on the ticks that are due.
  void RunFor(std::uint32_t ms) {
    for (std::uint32_t passed = 0; passed < ms;) {
      const std::uint32_t step = std::min(Step, ms - passed);
      backend_->AdvanceTicks(step);
      passed += step;
      Pump();
    }
  }
  void RunUntil(std::uint32_t elapsed) { RunFor(elapsed - Elapsed()); }

  // A keystroke as the back end delivers it: key down, the character it types (if any), key up.
  void Type(TKeyCode key, char c, TShiftState shift = 0) {
    Push({.Kind = TBackendEventKind::KeyDown, .Key = key, .Shift = shift});
    if (c) Push({.Kind = TBackendEventKind::Char, .Char = c, .Shift = shift});
    Push({.Kind = TBackendEventKind::KeyUp, .Key = key, .Shift = shift});
    Pump();
  }

  bool IntroVisible() const { return AboutWindow && AboutWindow->Visible(); }
  TForm* ActiveForm() const { return application_->ActiveForm(); }

  static constexpr std::uint32_t Step = 100;
  std::uint32_t start_ = 0;
};

// Whether two bitmaps have the same size and the same pixels.
inline bool SamePixels(const TBitmap& a, const TBitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) {
      if (a.ScanLine(y)[x] != b.ScanLine(y)[x]) return false;
    }
  }
  return true;
}
