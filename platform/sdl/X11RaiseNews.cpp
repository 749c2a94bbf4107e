// SPDX-License-Identifier: GPL-3.0-or-later
#include "X11RaiseNews.h"

// Xlib's macros last: they would break the headers above.
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <algorithm>

namespace {

// Decides whether asking for the same raises again is worth it. Raised gathers the X window ids
// and the desktop atom and stores them through Remember with the time; Notice empties the window
// list when an event may have undone the raises, and Worthwhile takes an empty list as a yes.
constexpr std::uint32_t AskAgainMs = 1000;

}  // namespace

bool X11RaiseNews::Worthwhile(const std::vector<SDL_Window*>& windows, std::uint32_t nowMs) const {
  // Unsigned subtraction survives the clock wrapping: raised at 4294967096 and asked at 200, the
  // age is 400 ms, still under the limit.
  return windows_.empty() || windows != windows_ || nowMs - raisedAt_ >= AskAgainMs;
}

void X11RaiseNews::Raised(const std::vector<SDL_Window*>& windows, std::uint32_t nowMs) {
  std::vector<unsigned long> xwindows;
  unsigned long atom = currentDesktopAtom_;
  for (SDL_Window* window : windows) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) continue;
    xwindows.push_back(info.info.x11.window);
    // Asked once, after a picture is out: it waits for the server's answer.
    if (!atom) atom = XInternAtom(info.info.x11.display, "_NET_CURRENT_DESKTOP", False);
  }
  // The full window list is kept, even windows skipped above, because Worthwhile compares it with
  // the caller's list in order.
  Remember(windows, std::move(xwindows), atom, nowMs);
}

void X11RaiseNews::Remember(const std::vector<SDL_Window*>& windows,
                            std::vector<unsigned long> xwindows, unsigned long currentDesktopAtom,
                            std::uint32_t nowMs) {
  windows_ = windows;
  xwindows_ = std::move(xwindows);
  currentDesktopAtom_ = currentDesktopAtom;
  raisedAt_ = nowMs;
}

void X11RaiseNews::Notice(const SDL_SysWMmsg& message) {
  if (windows_.empty() || message.subsystem != SDL_SYSWM_X11) return;
  const XEvent& event = message.msg.x11.event;
  bool news = false;
  switch (event.type) {
    case KeyPress:
    case ButtonPress:
    case MapNotify:
    case UnmapNotify:
    case ReparentNotify:
    case CirculateNotify:
    case DestroyNotify:
      news = true;
      break;
    case ConfigureNotify:
      news =
          std::find(xwindows_.begin(), xwindows_.end(), event.xconfigure.window) == xwindows_.end();
      break;
    case PropertyNotify:
      news = currentDesktopAtom_ && event.xproperty.atom == currentDesktopAtom_;
      break;
    default:
      break;
  }
  // Only the list is cleared: the atom stays, so the next Raised need not ask for it again.
  if (news) windows_.clear();
}
