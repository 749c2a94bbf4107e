// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>

#include "../XSession.h"
#include "ToyJudge.h"

// What the judge found after a case, and how long the toy took to hold the child in again.
struct Outcome {
  std::string Wrong = {};
  std::chrono::milliseconds Settled{0};
  // What the judge found wrong on the way, and when: where a slow recovery spent its time.
  std::string Path = {};
  // The toy could not be brought to where the case starts (started, its intro window closed):
  // a fault of its own, whatever the case's row says.
  bool BeforeTheCase = false;
};

// One start of the real program on the session, with the settings a parent's session may
// carry, ended when the run is.
class ToyRun {
 public:
  explicit ToyRun(XSession& x);
  ~ToyRun();
  ToyRun(const ToyRun&) = delete;
  ToyRun& operator=(const ToyRun&) = delete;

  pid_t Pid() const { return pid_; }
  bool Running() { return x_.IsRunning(pid_); }
  ToyJudge& Judge() { return *judge_; }
  // Waits until the toy has ended by itself; false when it still runs after `timeout`.
  bool Ended(std::chrono::milliseconds timeout);

  // Polls until the toy holds the child in again; what is still wrong after `timeout`.
  Outcome Settle(std::chrono::milliseconds timeout);
  // Polls until the toy has started: its intro window shown above the main one, and the child
  // held in. Judged while the intro window is up: it closes by itself after a while, and a
  // fault that lasts only as long as it is up must not pass for a slow start.
  Outcome Start(std::chrono::milliseconds timeout);
  // A letter typed now changes what the screen shows (it closes the intro window, or shows
  // the letter under the pointer).
  bool LetterChangesPixels();

 private:
  XSession& x_;
  pid_t pid_ = -1;
  std::optional<ToyJudge> judge_;
  int letters_ = 0;
};
