// SPDX-License-Identifier: GPL-3.0-or-later
#include "DisplaySession.h"

#include <cstdlib>

#include "WaylandSession.h"
#include "X11Session.h"

std::unique_ptr<TDisplaySession> TDisplaySession::Open(TDisplayServer choice) {
  switch (choice) {
    case TDisplayServer::X11:
      return std::make_unique<TX11Session>();
    case TDisplayServer::Wayland:
      return std::make_unique<TWaylandSession>();
    case TDisplayServer::Automatic:
      break;
  }
  // A Wayland desktop that also offers an X server for older programs does not honour a
  // keyboard hold asked through that X server: the toy runs natively whenever it can.
  if (std::getenv("WAYLAND_DISPLAY")) {
    try {
      return std::make_unique<TWaylandSession>();
    } catch (const ENoDisplay&) {
      // A stale or foreign WAYLAND_DISPLAY: the X server may still be there.
      if (!std::getenv("DISPLAY")) throw;
    }
  }
  return std::make_unique<TX11Session>();
}
