// SPDX-License-Identifier: GPL-3.0-or-later
// SDL calls Xlib's release functions itself, with no way to be told not to. They are defined
// here as well: the program's own definitions come first when the dynamic linker binds SDL's
// calls, and pass each call on to Xlib's unless the display's grabs are being kept.
#include "X11GrabKeeper.h"

#include <X11/Xlib.h>
#include <dlfcn.h>

namespace {

using Release = int (*)(Display*, Time);

// Only the thread that reads the display's events makes and ends keepers, and SDL releases
// grabs from that thread too.
Display* keptOn = nullptr;
int keepers = 0;

Release Xlib(const char* name) { return reinterpret_cast<Release>(dlsym(RTLD_NEXT, name)); }

int Pass(Release xlib, Display* display, Time time) {
  if (display && display == keptOn) return 1;
  return xlib ? xlib(display, time) : 0;
}

}  // namespace

extern "C" int XUngrabKeyboard(Display* display, Time time) {
  static const Release xlib = Xlib("XUngrabKeyboard");
  return Pass(xlib, display, time);
}

extern "C" int XUngrabPointer(Display* display, Time time) {
  static const Release xlib = Xlib("XUngrabPointer");
  return Pass(xlib, display, time);
}

X11GrabKeeper::X11GrabKeeper(Display* display) : display_(display) {
  if (keptOn != display_) keepers = 0;
  keptOn = display_;
  ++keepers;
}

X11GrabKeeper::~X11GrabKeeper() {
  if (keptOn != display_ || --keepers > 0) return;
  keptOn = nullptr;
  XUngrabPointer(display_, CurrentTime);
  XUngrabKeyboard(display_, CurrentTime);
  XFlush(display_);
}
