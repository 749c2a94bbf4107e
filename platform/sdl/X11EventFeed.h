// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <SDL.h>

#include <memory>

// Hands SDL the display server's events a few at a time. SDL reads everything the server has
// sent into Xlib's queue at once, and at each key release it looks through that whole queue
// for the press of an auto-repeat: under a backlog of keys that costs the square of the
// backlog. While held, the events read from the server wait here instead, in order, and go
// into Xlib's queue a batch at a time, so SDL only ever looks through a batch. Only about a
// thousand are read ahead of SDL: the rest of a backlog stays with the server until SDL has
// taken those, so the program's memory does not grow with it.
// Extension events that carry data of their own (the input extension's) are left to Xlib.
class X11EventFeed {
 public:
  // Nothing when `window` is not an X window. `bell` is called with `data` when an event
  // starts waiting here: a wait for events must end.
  static std::unique_ptr<X11EventFeed> For(SDL_Window* window, void (*bell)(void*), void* data);
  ~X11EventFeed();
  X11EventFeed(const X11EventFeed&) = delete;
  X11EventFeed& operator=(const X11EventFeed&) = delete;

  // Only while SDL reads or waits for events: other SDL calls may wait for an event in
  // Xlib's queue (a window being mapped).
  void Hold(bool hold);
  // While held: reads what the server has sent since the last read into the feed, so that SDL
  // is handed it without first looking through the connection and its own empty queue.
  void ReadArrived();
  // Puts the `count` oldest waiting events into Xlib's queue, reading the next piece of a
  // backlog first when few are left; false when none were waiting.
  bool Release(int count);
  // Events wait here, or more wait unread with the server: a round trip now would read the
  // whole of a backlog at once.
  bool Backlogged() const;
  // Waits until the server has sent something, or `timeoutMs` (negative: for ever) has passed;
  // false only when the time ran out. What was already read and not yet handed on ends the
  // wait at once. A wait of the program's own, where SDL's sends the server a message to wake
  // itself for every event added while it waits, even by the thread that waits.
  bool WaitForServer(int timeoutMs);

  // Opaque; public only for the stand-ins for xcb's reads, which find it from the connection.
  struct State;

 private:
  explicit X11EventFeed(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};
