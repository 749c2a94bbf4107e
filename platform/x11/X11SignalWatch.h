// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <signal.h>

// The session asking the program to end (a logout, `kill`), read as an event among the display
// server's: the signals wait, blocked, on a descriptor of their own, until the program reads
// them. The process's signal mask is put back as it was when the watch ends.
class X11SignalWatch {
 public:
  X11SignalWatch();
  ~X11SignalWatch();
  X11SignalWatch(const X11SignalWatch&) = delete;
  X11SignalWatch& operator=(const X11SignalWatch&) = delete;

  // What to poll; -1 when signals cannot be read so.
  int FileDescriptor() const { return descriptor_; }
  // Whether one of them came since the last call.
  bool Take();

 private:
  sigset_t watched_{};
  sigset_t before_{};
  int descriptor_ = -1;
};
