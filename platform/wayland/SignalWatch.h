// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <signal.h>

// The signals that ask the program to end (SIGTERM, SIGINT, SIGHUP), taken as input to read
// instead of interrupting it, from construction to destruction.
class TSignalWatch {
 public:
  TSignalWatch();
  ~TSignalWatch();
  TSignalWatch(const TSignalWatch&) = delete;
  TSignalWatch& operator=(const TSignalWatch&) = delete;

  // Readable once such a signal has come; -1 where it cannot be watched.
  int Descriptor() const { return fd_; }
  // Whether one came since the last call.
  bool Take();

 private:
  sigset_t previous_{};
  int fd_ = -1;
};
