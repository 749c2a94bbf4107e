// SPDX-License-Identifier: GPL-3.0-or-later
#include "X11FullScreen.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <thread>

namespace {

bool X11WindowOf(SDL_Window* window, Display** display, Window* xwindow) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  *display = info.info.x11.display;
  *xwindow = info.info.x11.window;
  return true;
}

}  // namespace

void X11LeaveSizeToFullScreen(SDL_Window* window) {
  Display* display = nullptr;
  Window xwindow = 0;
  if (!X11WindowOf(window, &display, &xwindow)) return;
  XSizeHints* hints = XAllocSizeHints();
  if (!hints) return;
  long supplied = 0;
  if (XGetWMNormalHints(display, xwindow, hints, &supplied)) {
    hints->flags &= ~(PMinSize | PMaxSize);
    XSetWMNormalHints(display, xwindow, hints);
  }
  XFree(hints);
}

void X11AwaitViewable(SDL_Window* window) {
  using Clock = std::chrono::steady_clock;
  Display* display = nullptr;
  Window xwindow = 0;
  if (!X11WindowOf(window, &display, &xwindow)) return;
  // Asked, not waited for as an event: the frame's map is the manager's, reported to it alone.
  // The manager maps the frame within a few milliseconds; the bound only keeps one that never
  // does (the window sent to another desktop) from holding up the start.
  const auto giveUp = Clock::now() + std::chrono::milliseconds(500);
  XWindowAttributes attributes{};
  while (XGetWindowAttributes(display, xwindow, &attributes) &&
         attributes.map_state == IsUnviewable && Clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}
