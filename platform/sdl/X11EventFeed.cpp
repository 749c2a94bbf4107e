// SPDX-License-Identifier: GPL-3.0-or-later
#include "X11EventFeed.h"

#include <malloc.h>

#include <algorithm>
#include <deque>

#include "X11DisplayData.h"

// Xlib's headers last: their macros would break the headers above.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xlibint.h>

namespace {

using WireToEvent = Bool (*)(Display*, XEvent*, xEvent*);
constexpr int EventTypes = 128;
// About a megabyte of events.
constexpr std::size_t LargeBacklog = 4096;

}  // namespace

struct X11EventFeed::State {
  Display* Connection = nullptr;
  void (*Bell)(void*) = nullptr;
  void* BellData = nullptr;
  bool Holding = false;
  std::deque<XEvent> Held;
  // The most that waited here since the memory was last given back.
  std::size_t Peak = 0;
  // Xlib's own conversion of each event type, called first and put back at the end.
  WireToEvent Previous[EventTypes] = {};
  // How the conversion hook finds this state.
  std::unique_ptr<X11DisplayData> Link;

  static int Kind(XExtData*) { return 0; }
  static State* Of(Display* display) {
    return static_cast<State*>(X11DisplayData::Find(display, &Kind));
  }

  static Bool Hook(Display* display, XEvent* event, xEvent* wire) {
    State* state = Of(display);
    const int type = wire->u.u.type & 0x7f;
    if (!state || !state->Previous[type]) return False;
    if (!state->Previous[type](display, event, wire)) return False;
    if (!state->Holding) return True;
    if (state->Held.empty() && state->Bell) state->Bell(state->BellData);
    state->Held.push_back(*event);
    state->Peak = (std::max)(state->Peak, state->Held.size());
    return False;
  }
};

std::unique_ptr<X11EventFeed> X11EventFeed::For(SDL_Window* window, void (*bell)(void*),
                                                void* data) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
    return nullptr;
  }
  auto state = std::make_unique<State>();
  state->Connection = info.info.x11.display;
  state->Bell = bell;
  state->BellData = data;
  state->Link = std::make_unique<X11DisplayData>(state->Connection, &State::Kind, state.get());
  if (!*state->Link) return nullptr;
  for (int type = KeyPress; type < EventTypes; ++type) {
    // The input extension's events come as generic events with data of their own.
    if (type == GenericEvent) continue;
    state->Previous[type] = XESetWireToEvent(state->Connection, type, &State::Hook);
  }
  return std::unique_ptr<X11EventFeed>(new X11EventFeed(std::move(state)));
}

X11EventFeed::X11EventFeed(std::unique_ptr<State> state) : state_(std::move(state)) {}

X11EventFeed::~X11EventFeed() {
  Release(int(state_->Held.size()));
  for (int type = KeyPress; type < EventTypes; ++type) {
    if (type != GenericEvent) XESetWireToEvent(state_->Connection, type, state_->Previous[type]);
  }
}

void X11EventFeed::Hold(bool hold) {
  State& s = *state_;
  s.Holding = hold;
  if (!hold) return;
  // What Xlib read meanwhile is newer than what waits here, and must not be handed to SDL
  // before it: all of it joins the end of the wait, in order. Events with data of their own
  // (the input extension's) cannot leave Xlib's queue, so they stay there and are handed over
  // first; nothing else may stay behind them, or SDL would take it before older events held
  // here (a key typed after a click came before the focus events older than it).
  XLockDisplay(s.Connection);
  _XQEvent* previous = nullptr;
  for (_XQEvent* entry = s.Connection->head; entry;) {
    _XQEvent* next = entry->next;
    if (entry->event.type == GenericEvent) {
      previous = entry;
    } else {
      s.Held.push_back(entry->event);
      _XDeq(s.Connection, previous, entry);
    }
    entry = next;
  }
  s.Peak = (std::max)(s.Peak, s.Held.size());
  XUnlockDisplay(s.Connection);
  // Xlib's queue no longer shows them to a wait: the wait must end at once instead.
  if (!s.Held.empty() && s.Bell) s.Bell(s.BellData);
}

bool X11EventFeed::Release(int count) {
  State& s = *state_;
  if (s.Held.empty()) return false;
  const std::size_t n = std::size_t(count) < s.Held.size() ? std::size_t(count) : s.Held.size();
  // Each event put back goes before the others: the newest of the batch first.
  for (std::size_t i = n; i-- > 0;) XPutBackEvent(s.Connection, &s.Held[i]);
  s.Held.erase(s.Held.begin(), s.Held.begin() + std::ptrdiff_t(n));
  if (s.Held.empty() && s.Peak >= LargeBacklog) {
    // A backlog's memory goes back to the system once it has been read, not only to the
    // heap, where it would stay as long as the program runs.
    s.Peak = 0;
    std::deque<XEvent>().swap(s.Held);
    malloc_trim(0);
  }
  return true;
}
