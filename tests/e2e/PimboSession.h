// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string_view>

#include "XSession.h"
#include "support/ExpectedScene.h"

// Whether the toy runs on its native back ends (PIMBO_BACKEND=native). On X11 they show it in
// windows no window manager takes (override-redirect): none can keep them from being shown,
// move them, make them full screen or hold their requests back.
inline bool NativeBackendChosen() {
  const char* family = std::getenv("PIMBO_BACKEND");
  return family && std::string_view(family) == "native";
}

// The real program on an X server of its own, started and waited for as a person would: until
// its first frame is on the screen.
class PimboSession {
 public:
  // `pointer`: where the pointer rests when the program starts; the rabbit is centred on it.
  // `beforeStart` runs on the fresh server before the toy starts (opening a window of another
  // program, say).
  explicit PimboSession(XSession::Options options = {}, TPoint pointer = {64, 64},
                        const std::function<void(XSession&)>& beforeStart = {})
      : x_(options) {
    if (beforeStart) beforeStart(x_);
    std::vector<TRect> monitors;
    for (const auto& monitor : options.Monitors) monitors.push_back(monitor.Bounds);
    background_ = monitors.empty()
                      ? ExpectedBackground(options.Width, options.Height)
                      : ExpectedBackgroundOnMonitors({options.Width, options.Height}, monitors);
    rabbit_ = TransparentResource(11000);
    // A window that appears under the pointer gets a move at once; with the pointer where the
    // rabbit starts, it stays put either way.
    x_.MovePointer(pointer.x, pointer.y);
    pid_ = x_.Launch({PIMBO_BINARY});
    const TRect bottom{0, options.Height - 8, options.Width, options.Height};
    ready_ = XSession::WaitUntil(
        [&] {
          return ShowsScene(bottom, {pointer.x - 32, pointer.y - 32}, *rabbit_);
        },
        std::chrono::seconds(10));
  }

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

  // The program's standard error so far, for failure messages.
  std::string Log() const;

 private:
  XSession x_;
  std::unique_ptr<TBitmap> background_;
  std::unique_ptr<TBitmap> rabbit_;
  pid_t pid_ = -1;
  bool ready_ = false;
};
