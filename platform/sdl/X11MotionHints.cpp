// SPDX-License-Identifier: GPL-3.0-or-later
#include "X11MotionHints.h"

// Xlib's macros last: they would break the headers above.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

namespace {

bool XlibWindowOf(SDL_Window* window, Display*& display, Window& xwindow) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
    return false;
  }
  display = info.info.x11.display;
  xwindow = info.info.x11.window;
  return true;
}

// Stops the input extension's `type` events on `window` for every master device.
void StopXiEvents(Display* display, Window window, int type) {
  int count = 0;
  XIEventMask* masks = XIGetSelectedEvents(display, window, &count);
  if (!masks) return;
  for (int i = 0; i < count; ++i) {
    XIEventMask& mask = masks[i];
    if (mask.deviceid != XIAllMasterDevices || mask.mask_len <= type / 8) continue;
    if (!XIMaskIsSet(mask.mask, type)) continue;
    XIClearMask(mask.mask, type);
    XISelectEvents(display, window, &mask, 1);
  }
  XFree(masks);
}

}  // namespace

void X11AskMotionHints(SDL_Window* window) {
  Display* display = nullptr;
  Window xwindow = 0;
  if (!XlibWindowOf(window, display, xwindow)) return;
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, xwindow, &attributes)) return;
  XSelectInput(display, xwindow, attributes.your_event_mask | PointerMotionHintMask);
  // SDL also asks the input extension for every move: over the window, which replaces the
  // core events and has no hints, and raw over the whole screen, only needed for a pointer
  // locked in place, which the toy never asks for. Buttons and touches are still reported.
  StopXiEvents(display, xwindow, XI_Motion);
  StopXiEvents(display, DefaultRootWindow(display), XI_RawMotion);
}

bool IsX11Motion(const SDL_SysWMmsg& message) {
  return message.subsystem == SDL_SYSWM_X11 && message.msg.x11.event.type == MotionNotify;
}

bool IsX11Input(const SDL_SysWMmsg& message) {
  if (message.subsystem != SDL_SYSWM_X11) return false;
  const int type = message.msg.x11.event.type;
  return type == KeyPress || type == KeyRelease || type == ButtonPress || type == ButtonRelease;
}

namespace {

// Where the pointer is on the screen and in `window`; nothing when `window` is not an X window
// or the pointer is on another screen.
struct PointerPlace {
  TPoint OnScreen;
  TPoint InWindow;
};

std::optional<PointerPlace> QueryPointer(SDL_Window* window) {
  Display* display = nullptr;
  Window xwindow = 0;
  if (!XlibWindowOf(window, display, xwindow)) return {};
  Window root = 0, child = 0;
  PointerPlace place;
  unsigned buttons = 0;
  if (!XQueryPointer(display, xwindow, &root, &child, &place.OnScreen.x, &place.OnScreen.y,
                     &place.InWindow.x, &place.InWindow.y, &buttons)) {
    return {};
  }
  return place;
}

}  // namespace

std::optional<TPoint> X11GlobalPointer(SDL_Window* window) {
  const auto place = QueryPointer(window);
  if (!place) return {};
  return place->OnScreen;
}

std::optional<TPoint> X11PointerIn(SDL_Window* window) {
  const auto place = QueryPointer(window);
  if (!place) return {};
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  const TPoint at = place->InWindow;
  if (at.x < 0 || at.y < 0 || at.x >= w || at.y >= h) return {};
  return at;
}
