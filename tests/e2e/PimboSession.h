// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "XSession.h"
#include "support/ExpectedScene.h"

// Whether the toy runs on its native back ends (PIMBO_BACKEND=native). On X11 they show it in
// windows no window manager takes (override-redirect): none can keep them from being shown,
// move them, make them full screen or hold their requests back.
inline bool NativeBackendChosen() {
  const char* family = std::getenv("PIMBO_BACKEND");
  return family && std::string_view(family) == "native";
}

// A start the program refused: status 1 and one line on standard error (`said`), naming `cause`.
::testing::AssertionResult RefusedInOneLine(int status, const std::string& said,
                                            const std::string& cause);

// How PimboSession starts the program.
struct PimboStartOptions {
  // Where the pointer rests when the program starts; the rabbit is centred on it.
  TPoint Pointer = {64, 64};
  // Runs on the fresh server before the toy starts (opening a window of another program, say).
  std::function<void(XSession&)> BeforeStart = {};
  // Added to the program's environment, as "NAME=value".
  std::vector<std::string> Environment = {};
  // Off for a start that is not to end in a frame: one the toy refuses, or one a window manager
  // of the test's own must answer first.
  bool AwaitFirstFrame = true;
};

// The real program on an X server, started and waited for as a person would: until its first
// frame is on the screen. Every end-to-end test starts the toy through this.
class PimboSession {
 public:
  // On an X server of its own.
  explicit PimboSession(XSession::Options options = {}, const PimboStartOptions& start = {})
      : own_(std::make_unique<XSession>(std::move(options))), x_(*own_) {
    Start(start);
  }
  // On the test's server `x`, which must outlive the session: where the test has something of
  // its own on the server before the toy starts and after it has gone (a window manager).
  explicit PimboSession(XSession& x, const PimboStartOptions& start = {}) : x_(x) { Start(start); }

  // Starts the program (again, once the one started before has ended).
  void Start(const PimboStartOptions& start);

  XSession& X() { return x_; }
  pid_t Pid() const { return pid_; }
  bool Ready() const { return ready_; }
  const TBitmap& Background() const { return *background_; }
  const TBitmap& Rabbit() const { return *rabbit_; }

  // Whether `area` of the screen shows the background with `sprite` at `spriteAt`.
  bool ShowsScene(const TRect& area, TPoint spriteAt, const TBitmap& sprite) {
    return Differences(area, spriteAt, sprite).empty();
  }
  std::string Differences(const TRect& area, TPoint spriteAt, const TBitmap& sprite) {
    auto shown = x_.Grab(area);
    return SceneDifferences(*shown, area, *background_, sprite, spriteAt);
  }

  // Types a letter, which closes the intro window, and waits until the middle of the screen
  // shows the background again. The pointer must be away from the middle.
  bool CloseIntro();

  // The program's resident memory now, in KiB; -1 once it has ended.
  long ResidentKb() const;
  // Processor time the program has used so far (user and system), in seconds.
  double CpuSeconds() const;
  // Stops the program as a busy or slow machine would, and returns once it has stopped (false
  // if it did not); input sent meanwhile waits for it. `Resume` lets it go on.
  bool Stop();
  bool Resume();

  // Waits for the program to end; false when it still runs after `timeout`.
  bool WaitForExit(std::chrono::milliseconds timeout, int* status) {
    return x_.WaitForExit(pid_, timeout, status);
  }
  // The program ended within `timeout` refusing to start: status 1 and one line on its
  // standard error, naming `cause`.
  ::testing::AssertionResult RefusedInOneLine(const std::string& cause,
                                              std::chrono::milliseconds timeout);

  // What the program wrote on its standard error so far (the session's other programs share
  // the file; what they wrote before the program started is left out).
  std::string Log() const;

 private:
  long LogSize() const;

  std::unique_ptr<XSession> own_;
  XSession& x_;
  std::unique_ptr<TBitmap> background_;
  std::unique_ptr<TBitmap> rabbit_;
  pid_t pid_ = -1;
  long logStart_ = 0;
  bool ready_ = false;
};
