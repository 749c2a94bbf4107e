// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <SDL.h>

#include <memory>

// Hands SDL the display server's events a few at a time. SDL reads everything the server has
// sent into Xlib's queue at once, and at each key release it looks through that whole queue
// for the press of an auto-repeat: under a backlog of keys that costs the square of the
// backlog. While held, the events read from the server wait here instead, in order, and go
// into Xlib's queue a batch at a time, so SDL only ever looks through a batch.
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
  // Puts the `count` oldest waiting events into Xlib's queue; false when none were waiting.
  bool Release(int count);

 private:
  struct State;
  explicit X11EventFeed(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};
