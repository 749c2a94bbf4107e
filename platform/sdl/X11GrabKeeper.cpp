// SPDX-License-Identifier: GPL-3.0-or-later
// SDL calls Xlib's release functions itself, with no way to be told not to. They are defined
// here as well: the program's own definitions come first when the dynamic linker binds SDL's
// calls, and pass each call on to Xlib's unless the display's grabs are being kept.
#include "X11GrabKeeper.h"

#include <X11/Xlib.h>
#include <dlfcn.h>

#include "X11DisplayData.h"

namespace {

using Release = int (*)(Display*, Time);

// What marks a display whose grabs are kept: each keeper ties itself to it.
int Keeper(XExtData*) { return 0; }

bool Kept(Display* display) { return display && X11DisplayData::Find(display, &Keeper); }

Release Xlib(const char* name) { return reinterpret_cast<Release>(dlsym(RTLD_NEXT, name)); }

int Pass(Release xlib, Display* display, Time time) {
  if (Kept(display)) return 1;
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

X11GrabKeeper::X11GrabKeeper(Display* display)
    : display_(display), mark_(std::make_unique<X11DisplayData>(display, &Keeper, this)) {}

X11GrabKeeper::~X11GrabKeeper() {
  mark_.reset();
  if (Kept(display_)) return;
  XUngrabPointer(display_, CurrentTime);
  XUngrabKeyboard(display_, CurrentTime);
  XFlush(display_);
}
