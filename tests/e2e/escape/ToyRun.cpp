// SPDX-License-Identifier: GPL-3.0-or-later
#include "ToyRun.h"

#include <signal.h>
#include <sys/wait.h>

#include <cstring>
#include <thread>

#include "EscapeCases.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

}  // namespace

// Launches the toy, follows it with a ToyJudge and kills it at the end if it still runs. The judge
// is built after the launch because it recognises windows by the process id. Start waits for two
// windows, then hands over to Settle, the polling loop that turns verdicts into an Outcome.
// LetterChangesPixels checks the picture instead, around the spot where the constructor rests the
// pointer.
ToyRun::ToyRun(XSession& x) : x_(x) {
  x_.MovePointer(RestingPointer.x, RestingPointer.y);
  // Settings a parent's session may carry (or a child may find) must not loosen the holds.
  pid_ = x_.Launch({PIMBO_BINARY},
                   {"SDL_VIDEO_MINIMIZE_ON_FOCUS_LOSS=1", "SDL_ALLOW_ALT_TAB_WHILE_GRABBED=1",
                    "SDL_QUIT_ON_LAST_WINDOW_CLOSE=1", "SDL_VIDEODRIVER=x11"});
  judge_.emplace(x_.display(), pid_);
}

ToyRun::~ToyRun() {
  if (x_.IsRunning(pid_)) {
    kill(pid_, SIGKILL);
    int status = 0;
    x_.WaitForExit(pid_, 5s, &status);
  }
}

bool ToyRun::Ended(std::chrono::milliseconds timeout) {
  int status = 0;
  return x_.WaitForExit(pid_, timeout, &status);
}

Outcome ToyRun::Settle(std::chrono::milliseconds timeout) {
  // Between cases the toy's windows stay the same: looked for before the clock starts.
  Judge().FindToyWindows();
  const auto start = Clock::now();
  Outcome outcome;
  std::string last = "(not judged)";
  while (true) {
    outcome.Wrong = x_.IsRunning(pid_) ? Judge().WhatIsWrong() : "the toy ended";
    outcome.Settled = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    // Only a changed verdict is added to the path, such as " 0 ms: unmapped; 40 ms: held;". The
    // initial text matches no verdict, so the first one is recorded too.
    if (outcome.Wrong != last) {
      outcome.Path += " " + std::to_string(outcome.Settled.count()) +
                      " ms: " + (outcome.Wrong.empty() ? "held" : outcome.Wrong) + ";";
      last = outcome.Wrong;
    }
    // The time is checked after judging, so even a zero timeout gets one verdict.
    if (outcome.Wrong.empty() || Clock::now() - start > timeout) return outcome;
    std::this_thread::sleep_for(5ms);
  }
}

Outcome ToyRun::Start(std::chrono::milliseconds timeout) {
  if (!XSession::WaitUntil(
          [&] {
            Judge().FindToyWindows();
            // An ended toy also stops the wait, rather than using up the timeout; that is why it
            // is checked again below.
            return Judge().WindowsFound() >= 2 || !x_.IsRunning(pid_);
          },
          timeout) ||
      !x_.IsRunning(pid_)) {
    return {x_.IsRunning(pid_) ? "the intro window did not show" : "the toy ended", timeout, ""};
  }
  // Settle counts the timeout afresh, so a start may take up to about twice as long.
  Outcome outcome = Settle(timeout);
  if (outcome.Wrong.empty() && Judge().WindowsFound() < 2) {
    outcome.Wrong = "held only once the intro window had gone:" + outcome.Path;
  }
  return outcome;
}

bool ToyRun::LetterChangesPixels() {
  // Around the resting pointer, where the letter shows, and the middle, where the intro
  // window is.
  const TRect area{RestingPointer.x - 100, 250, RestingPointer.x + 600, RestingPointer.y + 100};
  const int width = area.Width(), height = area.Height();
  auto before = x_.Grab(area);
  // Goes through a to z and round again, so that consecutive calls type different letters and a
  // repeated picture is not mistaken for no reaction.
  const std::string letter(1, char('a' + letters_++ % 26));
  x_.Tap(letter);
  return XSession::WaitUntil(
      [&] {
        auto after = x_.Grab(area);
        for (int y = 0; y < height; ++y) {
          if (std::memcmp(before->ScanLine(y), after->ScanLine(y), std::size_t(width) * 4))
            return true;
        }
        return false;
      },
      3s);
}
