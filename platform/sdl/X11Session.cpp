// SPDX-License-Identifier: GPL-3.0-or-later
#include "X11Session.h"

#include <X11/Xlib.h>
#include <unistd.h>

namespace {

// Xlib does not let this handler return, and the connection is gone: nothing can be cleaned
// up through it, so the process ends at once, writing only with async-signal-safe calls.
int DisplayLost(Display*) {
  constexpr char message[] = "pimbo: the display went away; ending\n";
  [[maybe_unused]] const auto written = write(STDERR_FILENO, message, sizeof message - 1);
  _exit(0);
}

}  // namespace

void EndQuietlyWhenTheDisplayGoes() { XSetIOErrorHandler(DisplayLost); }
