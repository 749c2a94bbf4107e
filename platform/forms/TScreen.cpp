// SPDX-License-Identifier: GPL-3.0-or-later
#include "TScreen.h"

#include "backend/TBackend.h"

// Passes questions about the display to the back end at each call, so a changed set of monitors
// shows at the next one; only the cursor is remembered here.
void TScreen::SetCursor(TCursor cursor) {
  cursor_ = cursor;
  backend_.SetCursorVisible(cursor != crNone);
}

int TScreen::PixelsPerInch() const { return backend_.PixelsPerInch(); }
int TScreen::Width() const { return backend_.ScreenSize().cx; }
int TScreen::Height() const { return backend_.ScreenSize().cy; }

std::vector<TMonitorInfo> TScreen::Monitors() const { return backend_.Monitors(); }

TRect TScreen::PrimaryMonitorRect() const {
  const auto monitors = Monitors();
  for (const TMonitorInfo& monitor : monitors) {
    if (monitor.Primary) return monitor.Bounds;
  }
  // Without a primary monitor the first one listed is used, and with none listed the whole screen
  // from (0, 0).
  return monitors.empty() ? TRect{0, 0, Width(), Height()} : monitors.front().Bounds;
}
