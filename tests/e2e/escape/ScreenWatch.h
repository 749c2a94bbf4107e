// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>

#include "../XSession.h"

// What the child sees, from the screen's pixels rather than the window stacking: under a
// compositing desktop the compositor draws popups, panels and notifications above whatever the
// stacking says. Compares the whole screen with the picture taken before a case, but for the
// square around the pointer, where the toy's picture changes with every key.
class ScreenWatch {
 public:
  ScreenWatch(XSession& x, TPoint pointer);
  // Empty while the screen shows what it showed at the start; otherwise where it differs.
  std::string Differences();
  // Looks again and again for `duration`: what showed, however briefly.
  std::string DifferencesDuring(std::chrono::milliseconds duration);

 private:
  XSession& x_;
  TRect ignored_;
  std::unique_ptr<TBitmap> reference_;
};
