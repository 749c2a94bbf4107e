// SPDX-License-Identifier: GPL-3.0-or-later
#include "DisplaySession.h"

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
  // Until the toy is proven on Wayland compositors, Wayland desktops run it through their X
  // server, as before.
  return std::make_unique<TX11Session>();
}
