// SPDX-License-Identifier: GPL-3.0-or-later
#include "X11Placement.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

// Works on the X11 window behind an SDL window, sending requests over the connection SDL already
// holds. The full-screen path first asks whether a window manager has announced itself on the root
// window, and moves the window itself only when none has. Marking a dialog is independent of that
// check.
bool X11WindowManagerRunning(Display* display) {
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long items = 0, left = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                        XA_WINDOW, &type, &format, &items, &left, &data);
  // A missing property still returns Success, with type None and no items, so the type and count
  // must be tested too.
  const bool running = status == Success && type == XA_WINDOW && items == 1;
  if (data) XFree(data);
  return running;
}

void CoverScreenWithoutWindowManager(SDL_Window* window, int width, int height) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  if (X11WindowManagerRunning(display)) return;
  XMoveResizeWindow(display, info.info.x11.window, 0, 0, unsigned(width), unsigned(height));
  XRaiseWindow(display, info.info.x11.window);
  XFlush(display);
}

void X11MarkAsDialog(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  const Atom dialog = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
  // Format 32 data is passed to Xlib as an array of longs, which an Atom fits on 64-bit systems
  // too.
  XChangeProperty(display, info.info.x11.window, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False),
                  XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&dialog), 1);
  XFlush(display);
}
