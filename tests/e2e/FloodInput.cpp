// SPDX-License-Identifier: GPL-3.0-or-later
#include "FloodInput.h"

// Xlib after the project's headers: its macros would break them.
// clang-format off
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
// clang-format on

void SendFlood(Display* display, int taps, int moves, TPoint end) {
  const KeyCode right = XKeysymToKeycode(display, XK_Right);
  const KeyCode space = XKeysymToKeycode(display, XK_space);
  int moved = 0;
  for (int tap = 0; tap < taps; ++tap) {
    const KeyCode key = tap % 2 == 0 ? right : space;
    XTestFakeKeyEvent(display, key, True, CurrentTime);
    XTestFakeKeyEvent(display, key, False, CurrentTime);
    // The target is cumulative, so rounding loses no move: with 10001 taps and 50000 moves, until
    // is 4 after the first tap, 9 after the second and exactly 50000 after the last. With no taps,
    // only the final move to end is sent.
    for (const int until = int(long(moves) * (tap + 1) / taps); moved < until; ++moved) {
      XTestFakeMotionEvent(display, -1, 100 + moved * 7 % 800, 100 + moved * 13 % 560, CurrentTime);
    }
  }
  XTestFakeMotionEvent(display, -1, end.x, end.y, CurrentTime);
  XSync(display, False);
}
