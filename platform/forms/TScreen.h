// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "FormTypes.h"
#include "backend/TBackend.h"

// The display the application runs on, and the pointer over its windows.
class TScreen {
 public:
  explicit TScreen(TBackend& backend) : backend_(backend) {}

  TCursor Cursor() const { return cursor_; }
  // crNone hides the pointer over the program's windows; crDefault shows it again.
  void SetCursor(TCursor cursor);
  int PixelsPerInch() const;
  int Width() const;
  int Height() const;
  // Every monitor, in screen coordinates, and the primary one.
  std::vector<TMonitorInfo> Monitors() const;
  TRect PrimaryMonitorRect() const;

 private:
  TBackend& backend_;
  TCursor cursor_ = crDefault;
};
