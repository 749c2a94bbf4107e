// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "About/About.h"
#include "Main/Main.h"
#include "forms/TApplication.h"
#include "headless/THeadlessBackend.h"

// How a test wants the toy started; the defaults are the entry point's on a 1024×768 screen.
struct TToyOptions {
  enum class TIntro {
    Open,    // as at start-up
    Closed,  // closed as a child's first key closes it: hidden, still there
    Freed,   // freed, as the idle timer does after fifteen seconds
  };
  TSize Screen{1024, 768};
  // Empty: one monitor covering the screen.
  std::vector<TMonitorInfo> Monitors{};
  std::uint32_t StartTicks = 5'000'000;
  int PixelsPerInch = 96;
  TIntro Intro = TIntro::Open;
  // False: the main window is created but the message loop has not shown it yet.
  bool Shown = true;
};

// The one way into the toy for tests, storms and benchmarks: the toy started on the headless
// back end as the entry point starts it, driven by queued input and a clock that moves only
// when told. The two window pointers are cleared by the windows' own destructors.
class TToySession {
 public:
  explicit TToySession(const TToyOptions& options = {});
  ~TToySession();
  TToySession(const TToySession&) = delete;
  TToySession& operator=(const TToySession&) = delete;

  // What the message loop does first: shows the main window (for sessions made not Shown).
  void ShowMainForm();
  // One turn of the message loop without sleeping: pending events, due timers, the paints.
  void Pump();
  // Queues `event` for the main window.
  void Push(TBackendEvent event);

  THeadlessBackend& Backend() { return *backend_; }
  TApplication& Application() { return *application_; }

 private:
  THeadlessBackend* backend_ = nullptr;
  std::unique_ptr<TApplication> application_;
};
