// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FormTypes.h"

class TBackend;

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

 private:
  TBackend& backend_;
  TCursor cursor_ = crDefault;
};
