// SPDX-License-Identifier: GPL-3.0-or-later
#include "SignalWatch.h"

#include <sys/signalfd.h>
#include <unistd.h>

// Blocks the ending signals and reads them from a descriptor instead; without a descriptor the old
// mask comes back.
TSignalWatch::TSignalWatch() {
  sigset_t ending;
  sigemptyset(&ending);
  sigaddset(&ending, SIGTERM);
  sigaddset(&ending, SIGINT);
  sigaddset(&ending, SIGHUP);
  if (sigprocmask(SIG_BLOCK, &ending, &previous_) != 0) return;
  fd_ = signalfd(-1, &ending, SFD_NONBLOCK | SFD_CLOEXEC);
  if (fd_ < 0) sigprocmask(SIG_SETMASK, &previous_, nullptr);
}

TSignalWatch::~TSignalWatch() {
  if (fd_ < 0) return;
  close(fd_);
  sigprocmask(SIG_SETMASK, &previous_, nullptr);
}

bool TSignalWatch::Take() {
  if (fd_ < 0) return false;
  // Reads until the descriptor is empty, so several signals count as one; being non-blocking, it
  // ends the loop instead of waiting.
  bool came = false;
  signalfd_siginfo info;
  while (read(fd_, &info, sizeof info) == ssize_t(sizeof info)) came = true;
  return came;
}
