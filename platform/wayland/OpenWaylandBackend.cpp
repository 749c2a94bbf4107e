// SPDX-License-Identifier: GPL-3.0-or-later
#include "TWaylandBackend.h"
#include "WaylandBackend.h"

// Makes the backend as a plain window or, for the lock screen, a session lock.
std::unique_ptr<TBackend> OpenWaylandBackend(TDisplayServer) {
  return std::make_unique<TWaylandBackend>();
}

std::unique_ptr<TBackend> OpenWaylandLockScreen() {
  return std::make_unique<TWaylandBackend>(true);
}
