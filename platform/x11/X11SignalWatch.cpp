// SPDX-License-Identifier: GPL-3.0-or-later
#include "X11SignalWatch.h"

#include <sys/signalfd.h>
#include <unistd.h>

#include <initializer_list>

X11SignalWatch::X11SignalWatch() {
  sigemptyset(&watched_);
  for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&watched_, s);
  sigprocmask(SIG_BLOCK, &watched_, &before_);
  descriptor_ = signalfd(-1, &watched_, SFD_NONBLOCK | SFD_CLOEXEC);
}

X11SignalWatch::~X11SignalWatch() {
  if (descriptor_ >= 0) close(descriptor_);
  sigprocmask(SIG_SETMASK, &before_, nullptr);
}

bool X11SignalWatch::Take() {
  signalfd_siginfo info{};
  bool came = false;
  while (descriptor_ >= 0 && read(descriptor_, &info, sizeof info) == sizeof info) came = true;
  return came;
}
