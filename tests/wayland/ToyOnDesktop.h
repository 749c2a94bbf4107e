// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/wait.h>

#include <chrono>
#include <memory>
#include <string>

#include "CompositorSession.h"
#include "graphics/TBitmap.h"
#include "support/ExpectedScene.h"

// One start of the toy on a desktop's compositor of the tests' own (`Session`: its size, input
// and screenshots), from its launch to its end, and what a case looks at on its screen.
template <class Session>
class ToyOnDesktop {
 public:
  static constexpr int Width = Session::Width;
  static constexpr int Height = Session::Height;
  // Where the tests keep the pointer, the sprite around it, the intro window's middle, and a
  // strip along the bottom that only the full-screen background covers.
  static constexpr TPoint Pointer{150, 600};
  static constexpr TRect Around{60, 510, 260, 700};
  static constexpr TRect Middle{300, 260, 720, 500};
  static constexpr TRect Bottom{0, Height - 8, Width, Height};

  // Launch() starts the toy, unless `launch` does at once.
  explicit ToyOnDesktop(Session& session, bool launch = true)
      : session_(session),
        programLogStart_(session.Log().size()),
        background_(ExpectedBackground(Width, Height)),
        rabbit_(TransparentResource(11000)) {
    if (launch) Launch();
  }
  // The toy ends before the next case starts, its welcome window up or not, and killed when
  // it would not quit (which a case has reported).
  ~ToyOnDesktop() {
    for (int attempt = 0; attempt < 2 && Running(); ++attempt) {
      AltF4();
      Ended(std::chrono::seconds(3));
    }
    session_.Kill(pid_);
  }
  ToyOnDesktop(const ToyOnDesktop&) = delete;
  ToyOnDesktop& operator=(const ToyOnDesktop&) = delete;

  void Launch() {
    // A window that appears under the pointer gets a move at once; with the pointer where the
    // rabbit starts, it stays put either way.
    session_.MovePointer(64, 64);
    pid_ = session_.Launch({PIMBO_BINARY});
  }

  Session& Desktop() { return session_; }
  bool Running() { return pid_ > 0 && session_.IsRunning(pid_); }
  const TBitmap& Rabbit() const { return *rabbit_; }
  // What the toy wrote on its standard error since it started.
  std::string ToySaid() const { return session_.Log().substr(programLogStart_); }

  // The first frame covers the screen.
  bool Drawn(std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
    return WaitUntil([&] { return Differences(Bottom, {32, 32}, *rabbit_).empty(); }, timeout);
  }
  // Empty when the screen's `area` shows the background with `sprite` at `at`.
  std::string Differences(const TRect& area, TPoint at, const TBitmap& sprite) {
    return SceneDifferences(*session_.Grab(area), area, *background_, sprite, at);
  }
  bool ShowsWithin(const TRect& area, TPoint at, const TBitmap& sprite,
                   std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
    return WaitUntil([&] { return Differences(area, at, sprite).empty(); }, timeout);
  }
  // Whether the screen shows the toy undisturbed: no other window, dialog or overview over it.
  bool Undisturbed() { return Differences(Bottom, {-100, -100}, *rabbit_).empty(); }

  // Types a letter, which closes the intro window, then keeps the sprite at Pointer.
  bool CloseIntro() {
    for (int attempt = 0; attempt < 3; ++attempt) {
      session_.Tap("x");
      if (ShowsWithin(Middle, {-100, -100}, *rabbit_, std::chrono::seconds(3))) break;
    }
    session_.MovePointer(Pointer.x, Pointer.y);
    return ShowsWithin(Around, {Pointer.x - 32, Pointer.y - 32}, *rabbit_);
  }
  void AltF4() {
    session_.Key("Alt_L", true);
    session_.Tap("F4");
    session_.Key("Alt_L", false);
  }
  // Alt+F4 as a person types it; true when the toy then ends with status 0.
  bool QuitsOnAltF4() {
    AltF4();
    return Ended(std::chrono::seconds(5)) == 0;
  }
  // The toy's exit status once it ended within `timeout`, else -1.
  int Ended(std::chrono::milliseconds timeout) {
    int status = -1;
    if (!session_.WaitForExit(pid_, timeout, &status) || !WIFEXITED(status)) return -1;
    pid_ = -1;
    return WEXITSTATUS(status);
  }

 private:
  Session& session_;
  size_t programLogStart_;
  std::unique_ptr<TBitmap> background_;
  std::unique_ptr<TBitmap> rabbit_;
  pid_t pid_ = -1;
};
