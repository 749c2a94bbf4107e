// SPDX-License-Identifier: GPL-3.0-or-later
#include "X11Monitors.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <memory>

#include "X11Placement.h"

namespace {

struct XTarget {
  Display* display = nullptr;
  Window window = 0;
  Window root = 0;
};

XTarget XTargetOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
  Display* display = info.info.x11.display;
  return {display, info.info.x11.window, DefaultRootWindow(display)};
}

// Monitors are RandR 1.5; asking an older server for them would be a protocol error.
bool KnowsMonitors(Display* display, int* eventBase = nullptr) {
  int events = 0, errors = 0, major = 0, minor = 0;
  if (!XRRQueryExtension(display, &events, &errors) || !XRRQueryVersion(display, &major, &minor)) {
    return false;
  }
  if (eventBase) *eventBase = events;
  return major > 1 || (major == 1 && minor >= 5);
}

// RandR's own order, which is also the order the EWMH monitor indices follow.
std::vector<TMonitorInfo> MonitorsOf(const XTarget& x) {
  std::vector<TMonitorInfo> result;
  if (!x.display || !KnowsMonitors(x.display)) return result;
  int count = 0;
  XRRMonitorInfo* monitors = XRRGetMonitors(x.display, x.root, True, &count);
  for (int i = 0; i < count; ++i) {
    const XRRMonitorInfo& m = monitors[i];
    result.push_back({{m.x, m.y, m.x + m.width, m.y + m.height}, m.primary != 0});
  }
  if (monitors) XRRFreeMonitors(monitors);
  if (!result.empty() &&
      std::none_of(result.begin(), result.end(), [](const TMonitorInfo& m) { return m.Primary; })) {
    result.front().Primary = true;
  }
  return result;
}

bool Supports(Display* display, const char* hint) {
  const Atom supported = XInternAtom(display, "_NET_SUPPORTED", True);
  const Atom wanted = XInternAtom(display, hint, True);
  if (supported == None || wanted == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long items = 0, left = 0;
  unsigned char* data = nullptr;
  bool found = false;
  if (XGetWindowProperty(display, DefaultRootWindow(display), supported, 0, 4096, False, XA_ATOM,
                         &type, &format, &items, &left, &data) == Success &&
      type == XA_ATOM && data) {
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    found = std::find(atoms, atoms + items, wanted) != atoms + items;
  }
  if (data) XFree(data);
  return found;
}

void SendToWindowManager(const XTarget& x, const char* message, const long (&data)[5]) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = x.window;
  event.xclient.message_type = XInternAtom(x.display, message, False);
  event.xclient.format = 32;
  std::copy(std::begin(data), std::end(data), event.xclient.data.l);
  XSendEvent(x.display, x.root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

// The indices of the monitors whose edges are the outermost: top, bottom, left, right.
void OutermostMonitors(const std::vector<TMonitorInfo>& monitors, long (&edges)[5]) {
  for (long i = 0; i < long(monitors.size()); ++i) {
    const TRect& r = monitors[i].Bounds;
    if (r.Top < monitors[edges[0]].Bounds.Top) edges[0] = i;
    if (r.Bottom > monitors[edges[1]].Bounds.Bottom) edges[1] = i;
    if (r.Left < monitors[edges[2]].Bounds.Left) edges[2] = i;
    if (r.Right > monitors[edges[3]].Bounds.Right) edges[3] = i;
  }
}

}  // namespace

namespace {

TSize ScreenSizeOf(const XTarget& x) {
  if (!x.display) return {};
  // Asked of the server each time: Xlib's own figure lags behind a resize of the screen.
  Window root = 0;
  int left = 0, top = 0;
  unsigned width = 0, height = 0, border = 0, depth = 0;
  if (!XGetGeometry(x.display, x.root, &root, &left, &top, &width, &height, &border, &depth)) {
    return {};
  }
  return {int(width), int(height)};
}

struct DisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};

// Asks through SDL's connection, or before any window exists through `spare` or, without one,
// a connection of its own.
template <typename F>
auto AskServer(SDL_Window* window, Display* spare, F question) {
  if (window) return question(XTargetOf(window));
  if (spare) return question(XTarget{spare, 0, DefaultRootWindow(spare)});
  const std::unique_ptr<Display, DisplayCloser> own(XOpenDisplay(nullptr));
  if (!own) return question(XTarget{});
  return question(XTarget{own.get(), 0, DefaultRootWindow(own.get())});
}

}  // namespace

std::vector<TMonitorInfo> X11Monitors(SDL_Window* window, Display* spare) {
  return AskServer(window, spare, MonitorsOf);
}

TSize X11ScreenSize(SDL_Window* window, Display* spare) {
  return AskServer(window, spare, ScreenSizeOf);
}

int WatchX11Monitors(SDL_Window* window) {
  const XTarget x = XTargetOf(window);
  int eventBase = 0;
  if (!x.display || !KnowsMonitors(x.display, &eventBase)) return -1;
  // SDL watches output changes itself: keep its selection.
  XRRSelectInput(x.display, x.root,
                 RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
  // Monitors a client defines change the root window's configuration only.
  XWindowAttributes attributes{};
  XGetWindowAttributes(x.display, x.root, &attributes);
  XSelectInput(x.display, x.root, attributes.your_event_mask | StructureNotifyMask);
  XFlush(x.display);
  return eventBase;
}

bool IsX11MonitorChange(const SDL_SysWMmsg& msg, int randrEventBase) {
  if (msg.subsystem != SDL_SYSWM_X11 || randrEventBase < 0) return false;
  const XEvent& event = msg.msg.x11.event;
  if (event.type == ConfigureNotify) {
    return event.xconfigure.window == DefaultRootWindow(event.xconfigure.display);
  }
  return event.type == randrEventBase + RRScreenChangeNotify ||
         event.type == randrEventBase + RRNotify;
}

void SpanAllMonitors(SDL_Window* window) {
  const XTarget x = XTargetOf(window);
  if (!x.display || !X11WindowManagerRunning(x.display)) return;
  const std::vector<TMonitorInfo> monitors = MonitorsOf(x);
  auto askFullScreen = [&](bool on) {
    const long fullscreen = long(XInternAtom(x.display, "_NET_WM_STATE_FULLSCREEN", False));
    SendToWindowManager(x, "_NET_WM_STATE", {on ? 1L : 0L, fullscreen, 0, 1, 0});
  };
  if (monitors.size() < 2) {
    // On one monitor the manager's full screen is the whole screen, whatever was asked before.
    askFullScreen(true);
  } else if (Supports(x.display, "_NET_WM_FULLSCREEN_MONITORS")) {
    long edges[5] = {0, 0, 0, 0, 1};  // the last one: a normal application asks
    OutermostMonitors(monitors, edges);
    SendToWindowManager(x, "_NET_WM_FULLSCREEN_MONITORS", edges);
    // The monitors only count while the window is in full screen, which another program may
    // have taken away since.
    askFullScreen(true);
  } else {
    askFullScreen(false);
    const TSize screen = X11ScreenSize(window);
    XMoveResizeWindow(x.display, x.window, 0, 0, unsigned(screen.cx), unsigned(screen.cy));
  }
  XFlush(x.display);
}
