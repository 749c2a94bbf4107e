// SPDX-License-Identifier: GPL-3.0-or-later
#include "X11EventFeed.h"

#include <dlfcn.h>
#include <malloc.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <deque>

#include "X11DisplayData.h"

// Xlib's headers last: their macros would break the headers above.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xlibint.h>
#include <xcb/xcb.h>

namespace {

using WireToEvent = Bool (*)(Display*, XEvent*, xEvent*);
using XcbPoll = xcb_generic_event_t* (*)(xcb_connection_t*);
constexpr int EventTypes = 128;
// The most events read from the server ahead of SDL (about 200 KB): a backlog stays with the
// server beyond that, and is read a piece at a time as SDL takes what was read.
constexpr std::size_t ReadAhead = 1024;
// How long a read that found nothing stands for the next ones while SDL reads: input that comes
// later than this during a round (a long handler) is still read before the round's picture.
constexpr auto QuietFor = std::chrono::microseconds(1000);

XcbPoll Xcb(const char* name) { return reinterpret_cast<XcbPoll>(dlsym(RTLD_NEXT, name)); }

}  // namespace

struct X11EventFeed::State {
  Display* Connection = nullptr;
  // The same connection as xcb knows it: what the stand-ins for xcb's reads below are given.
  xcb_connection_t* Wire = nullptr;
  void (*Bell)(void*) = nullptr;
  void* BellData = nullptr;
  bool Holding = false;
  // A read was turned down since the connection was last read to its end: more waits.
  bool Refused = false;
  // The connection was read to its end at `QuietSince`, when `QuietRequest` requests had been
  // made. SDL reads it again and again as it takes events (Xlib reads after each look through
  // its queue, and again as it flushes, for every call that finds no event), each time a
  // system call that finds nothing: the first stands for the others until a request goes out
  // (its answer may come), a wait sees more arrive, or a moment has passed.
  bool Quiet = false;
  std::uint64_t QuietRequest = 0;
  std::chrono::steady_clock::time_point QuietSince;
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
  // xcb's reads are given only the connection, which has no room for data of ours: the one
  // fed connection is known here for as long as its feed lives.
  static State*& Paced() {
    static State* paced = nullptr;
    return paced;
  }
  static State* PacedFor(xcb_connection_t* wire) {
    State* state = Paced();
    return state && state->Wire == wire ? state : nullptr;
  }
  // Events wait here, and in Xlib's queue where nothing holds them: both count.
  bool Full() const { return Held.size() + std::size_t(Connection->qlen) >= ReadAhead; }
  // Whether a read on `wire` is turned down, as it is while its feed is full (a look for a
  // reply: only while the feed holds).
  static bool TurnedDown(xcb_connection_t* wire, bool reply = false) {
    State* state = PacedFor(wire);
    if (!state || !state->Full() || (reply && !state->Holding)) return false;
    state->Refused = true;
    return true;
  }

  void ReadToTheEnd() {
    Refused = false;
    // Only SDL's reads while held count: a round trip's own reads (a picture's sync, a look at
    // the pointer) come before the round's last read, which must find what came meanwhile.
    if (!Holding) return;
    Quiet = true;
    QuietRequest = X_DPY_GET_REQUEST(Connection);
    QuietSince = std::chrono::steady_clock::now();
  }
  // Whether a read on `wire` now would only find nothing again; only while the feed holds,
  // where SDL takes events and a wait of the program's own follows.
  static bool StillQuiet(xcb_connection_t* wire) {
    State* state = PacedFor(wire);
    return state && state->Holding && state->Quiet &&
           X_DPY_GET_REQUEST(state->Connection) == state->QuietRequest &&
           std::chrono::steady_clock::now() - state->QuietSince < QuietFor;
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

  // What a backlog leaves behind goes back to the system once it has been read, not only to
  // the heap, where it would stay as long as the program runs: the feed's own memory, and
  // Xlib's queue entries, which Xlib keeps for reuse until the display is closed (a backlog
  // read while nothing held it, in a round trip, took one for each event).
  void GiveBack() {
    Peak = 0;
    std::deque<XEvent>().swap(Held);
    XLockDisplay(Connection);
    for (_XQEvent* entry = Connection->qfree; entry;) {
      _XQEvent* next = entry->next;
      std::free(entry);
      entry = next;
    }
    Connection->qfree = nullptr;
    XUnlockDisplay(Connection);
    malloc_trim(0);
  }
};

// Xlib reads the server's events through these, and reads all that is there each time:
// under a backlog of input the whole of it would wait in memory at once. While as many events
// as the program reads ahead wait, here or in Xlib's queue, they report nothing more, and the
// rest stays with the server until some have been taken (a wait for one event still reads
// one at a time). The program's own definitions come first when the dynamic linker binds
// Xlib's calls.
extern "C" xcb_generic_event_t* xcb_poll_for_event(xcb_connection_t* wire) {
  static const XcbPoll xcb = Xcb("xcb_poll_for_event");
  static const XcbPoll queued = Xcb("xcb_poll_for_queued_event");
  if (X11EventFeed::State::TurnedDown(wire)) return nullptr;
  if (queued && X11EventFeed::State::StillQuiet(wire)) return queued(wire);
  xcb_generic_event_t* event = xcb ? xcb(wire) : nullptr;
  // Read to its end.
  if (X11EventFeed::State* state = X11EventFeed::State::PacedFor(wire); state && !event) {
    state->ReadToTheEnd();
  }
  return event;
}

extern "C" xcb_generic_event_t* xcb_poll_for_queued_event(xcb_connection_t* wire) {
  static const XcbPoll xcb = Xcb("xcb_poll_for_queued_event");
  if (X11EventFeed::State::TurnedDown(wire) || !xcb) return nullptr;
  return xcb(wire);
}

// Looking for the answer to a request nobody waits for reads on as well, into xcb's own queue.
// Only while the feed holds, when SDL looks only at what was read: Xlib's blocking wait for an
// event (a window being shown) takes an answer that is not there yet for a broken connection.
extern "C" int xcb_poll_for_reply64(xcb_connection_t* wire, std::uint64_t request, void** reply,
                                    xcb_generic_error_t** error) {
  using Poll = int (*)(xcb_connection_t*, std::uint64_t, void**, xcb_generic_error_t**);
  static const auto xcb = reinterpret_cast<Poll>(dlsym(RTLD_NEXT, "xcb_poll_for_reply64"));
  // An answer not read yet is not there yet: Xlib looks again as it next reads, and the wait
  // that follows reads before it sleeps.
  if (X11EventFeed::State::TurnedDown(wire, true) || X11EventFeed::State::StillQuiet(wire) ||
      !xcb) {
    *reply = nullptr;
    if (error) *error = nullptr;
    return 0;
  }
  return xcb(wire, request, reply, error);
}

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
  // Xlib keeps its xcb connection first in its private part of the display. Checked against
  // the socket both stand for: should that ever differ, the reads are simply not paced.
  auto* wire = *reinterpret_cast<xcb_connection_t**>(state->Connection->xcb);
  if (!State::Paced() && wire &&
      xcb_get_file_descriptor(wire) == ConnectionNumber(state->Connection)) {
    state->Wire = wire;
    State::Paced() = state.get();
  }
  return std::unique_ptr<X11EventFeed>(new X11EventFeed(std::move(state)));
}

X11EventFeed::X11EventFeed(std::unique_ptr<State> state) : state_(std::move(state)) {}

X11EventFeed::~X11EventFeed() {
  if (State::Paced() == state_.get()) State::Paced() = nullptr;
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

void X11EventFeed::ReadArrived() {
  if (state_->Holding) XEventsQueued(state_->Connection, QueuedAfterReading);
}

bool X11EventFeed::Backlogged() const { return state_->Refused || !state_->Held.empty(); }

bool X11EventFeed::WaitForServer(int timeoutMs) {
  State& s = *state_;
  // Events may wait in xcb's queue, read during a round trip: the socket no longer tells of
  // them. Reading them here also sends what waits to be sent. Read for real: an event may
  // wait behind the answer to a request that was only looked for in memory meanwhile.
  s.Quiet = false;
  if (XEventsQueued(s.Connection, QueuedAfterFlush) > 0 || !s.Held.empty()) return true;
  pollfd server{ConnectionNumber(s.Connection), POLLIN, 0};
  const int ready = poll(&server, 1, timeoutMs);
  s.Quiet = false;
  // A signal ends the wait too: SDL turns it into an event as it next reads.
  return ready > 0 || (ready < 0 && errno == EINTR);
}

bool X11EventFeed::Release(int count) {
  State& s = *state_;
  // The next piece of a backlog, read once what was read before is nearly all taken.
  if (s.Holding && s.Refused && s.Held.size() <= std::size_t(count)) {
    s.Quiet = false;
    XEventsQueued(s.Connection, QueuedAfterReading);
  }
  if (s.Held.empty()) {
    if (s.Peak >= ReadAhead) s.GiveBack();
    return false;
  }
  const std::size_t n = std::size_t(count) < s.Held.size() ? std::size_t(count) : s.Held.size();
  // Each event put back goes before the others: the newest of the batch first.
  for (std::size_t i = n; i-- > 0;) XPutBackEvent(s.Connection, &s.Held[i]);
  s.Held.erase(s.Held.begin(), s.Held.begin() + std::ptrdiff_t(n));
  return true;
}
