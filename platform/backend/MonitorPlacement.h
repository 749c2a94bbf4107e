// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <vector>

#include "TBackend.h"

// Where a window of `size` lies when centred on the primary monitor (on the whole screen when
// none is primary): never pushed beyond the monitor's top-left corner, so that a window larger
// than the monitor keeps its top-left part on it.
inline TPoint CentredOnPrimary(const std::vector<TMonitorInfo>& monitors, TSize screen,
                               TSize size) {
  TRect primary{0, 0, screen.cx, screen.cy};
  for (const TMonitorInfo& monitor : monitors) {
    if (monitor.Primary) primary = monitor.Bounds;
  }
  return {primary.Left + std::max(0, (primary.Width() - size.cx) / 2),
          primary.Top + std::max(0, (primary.Height() - size.cy) / 2)};
}
