// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include "X11DisplayData.h"

// While a keeper lives, releasing the keyboard or the pointer on its display does nothing,
// whoever asks: SDL lets go of both for the whole program on every pointer crossing and focus
// change of any of its windows, and at the end of each button capture. Between such a release
// and the grab being taken again, keys and clicks reach the window manager's own bindings (a
// desktop switch, a window menu). Taking a grab anew still works: the program's other grabs
// only move the hold to another of its windows. The last keeper of a display to go lets go of
// the keyboard and the pointer there.
class X11GrabKeeper {
 public:
  // Whether SDL's releases reach the keeper at all: only when SDL's library takes Xlib's
  // release functions from the dynamic linker (SDL linked to Xlib, not loading it itself) and
  // the program's own come first there. Otherwise the keeper can keep nothing.
  static bool StandsInForSdl();

  explicit X11GrabKeeper(Display* display);
  ~X11GrabKeeper();
  X11GrabKeeper(const X11GrabKeeper&) = delete;
  X11GrabKeeper& operator=(const X11GrabKeeper&) = delete;

 private:
  Display* display_;
  std::unique_ptr<X11DisplayData> mark_;
};
