// SPDX-License-Identifier: GPL-3.0-or-later
#include "X11Mapping.h"

#include <poll.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>

// Xlib's macros last: they would break the headers above.
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace {

using Clock = std::chrono::steady_clock;
// A window manager maps a window within milliseconds: a second without it means the request
// was lost (a fresh one reaches a manager that started meanwhile, or maps the window directly
// when none is left).
constexpr auto AskAgainAfter = std::chrono::seconds(1);
// A manager that still holds the screen but has shown nothing for this long will not: the
// program ends rather than wait unseen, deaf to the keys that would end it.
constexpr auto GiveUpAfter = std::chrono::seconds(10);

// The signal that asked the program to end while a window waited; it stays set, so that no
// later wait starts once one was cut short.
volatile std::sig_atomic_t endAsked = 0;

void NoteEnd(int signal) { endAsked = signal; }

// While a wait lasts, the signals that end the program are noted here; SDL's own handlers are
// put back after, and the signal handed on to them.
class EndSignalsNoted {
 public:
  EndSignalsNoted() {
    struct sigaction note {};
    note.sa_handler = NoteEnd;
    sigemptyset(&note.sa_mask);
    sigaction(SIGTERM, &note, &term_);
    sigaction(SIGINT, &note, &int_);
  }
  ~EndSignalsNoted() {
    sigaction(SIGTERM, &term_, nullptr);
    sigaction(SIGINT, &int_, nullptr);
    if (endAsked) std::raise(endAsked);
  }
  EndSignalsNoted(const EndSignalsNoted&) = delete;
  EndSignalsNoted& operator=(const EndSignalsNoted&) = delete;

 private:
  struct sigaction term_ {};
  struct sigaction int_ {};
};

struct MapOf {
  Window window;
  bool seen;
};

// Looks through the events Xlib has read, taking none.
Bool NoteMapOf(Display*, XEvent* event, XPointer arg) {
  auto* map = reinterpret_cast<MapOf*>(arg);
  if (event->type == MapNotify && event->xmap.window == map->window) map->seen = true;
  return False;
}

bool Mapped(Display* display, Window window) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, window, &attributes)) return true;
  if (attributes.map_state != IsUnmapped) return true;
  // Read along with the answer above, the report would not wake the wait below.
  MapOf map{window, false};
  XEvent unused;
  XCheckIfEvent(display, &unused, NoteMapOf, reinterpret_cast<XPointer>(&map));
  return map.seen;
}

}  // namespace

bool X11MapAndWait(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  Display* display = info.info.x11.display;
  const Window xwindow = info.info.x11.window;
  if (endAsked) return false;
  const EndSignalsNoted noted;
  XMapRaised(display, xwindow);
  const auto first = Clock::now();
  auto asked = first;
  while (!Mapped(display, xwindow)) {
    if (endAsked) return false;
    if (Clock::now() - first >= GiveUpAfter) {
      std::fprintf(stderr,
                   "pimbo: the window manager did not show the toy's window within %d seconds; "
                   "ending\n",
                   int(std::chrono::duration_cast<std::chrono::seconds>(GiveUpAfter).count()));
      std::exit(1);
    }
    if (Clock::now() - asked >= AskAgainAfter) {
      XMapRaised(display, xwindow);
      asked = Clock::now();
    }
    XFlush(display);
    // Woken by the server's next word (the map, most likely), or by a signal.
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    poll(&connection, 1, 100);
    XEventsQueued(display, QueuedAfterReading);
  }
  return true;
}
