// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ProgramCopies.h"
#include "graphics/TBitmap.h"
#include "graphics/Types.h"

// A real Wayland compositor of the test's own: sway on its headless back end, with XWayland
// for X11 programs, run by an unprivileged user (sway refuses root) in a runtime folder of its
// own. Input comes from one virtual keyboard and one virtual pointer that live as long as the
// session (the suite's own input client); pixels are read back with grim.
class SwaySession {
 public:
  // The output's size in pixels; at a `scale` above 1 the compositor's own units are that many
  // times as big.
  static constexpr int Width = 1024;
  static constexpr int Height = 768;

  // `layout` is the XKB layout of the session's keyboard, `scale` the output's.
  explicit SwaySession(const std::string& layout = "us", int scale = 1);
  ~SwaySession();
  SwaySession(const SwaySession&) = delete;
  SwaySession& operator=(const SwaySession&) = delete;

  // Whether the compositor, its input devices and XWayland's display are all up; Problem() tells
  // what is missing otherwise.
  bool Ready() const { return problem_.empty(); }
  const std::string& Problem() const { return problem_; }

  // Starts `argv` as the session's user, in the session's environment (WAYLAND_DISPLAY and
  // DISPLAY both set, as a desktop has them); its standard error goes to Log(). A program given
  // by its path runs from a copy that user can reach.
  pid_t Launch(const std::vector<std::string>& argv);
  bool WaitForExit(pid_t pid, std::chrono::milliseconds timeout, int* status);
  bool IsRunning(pid_t pid);
  std::string Log() const;

  // The keyboard: `chord` is XKB key names joined by '+', e.g. "Super_L+Shift_L+q".
  bool Tap(const std::string& chord);
  bool Key(const std::string& name, bool down);
  // The pointer, in the output's pixels.
  bool MovePointer(int x, int y);
  bool Click();

  // A command for sway's IPC (swaymsg), and its answer.
  std::string Sway(const std::vector<std::string>& arguments);
  // Name of the focused workspace.
  std::string FocusedWorkspace();
  // Where the X server (XWayland) has the pointer, in its root window's pixels.
  std::optional<TPoint> XPointer();
  // Whether a file named `name` exists in the runtime folder: the test's configuration makes
  // sway's terminal and launcher bindings leave one there instead of starting a program.
  bool Left(const std::string& name) const;

  // Whether a program named `name` runs as the session's user (one sway started); Stop ends it.
  bool Running(const std::string& name);
  void Stop(const std::string& name);

  // The output's pixels in `area`.
  std::unique_ptr<TBitmap> Grab(const TRect& area);
  // sway's reports of windows appearing, closing and changing since the session started, one a
  // line.
  std::string WindowEvents() const;

 private:
  std::string Command(const std::string& line);
  std::string Run(const std::vector<std::string>& argv);
  pid_t Spawn(const std::vector<std::string>& argv, int in, int out, int err);
  std::vector<std::string> Environment() const;
  bool StartCompositor();
  bool StartInput(const std::string& layout);
  void WatchWindows();
  std::vector<pid_t> ProcessesNamed(const std::string& name);

  std::string problem_;
  ProgramCopies programs_;
  std::string runtime_;
  std::string waylandDisplay_;
  std::string xDisplay_;
  std::string swaySocket_;
  int scale_ = 1;
  uid_t uid_ = 0;
  gid_t gid_ = 0;
  pid_t compositor_ = -1;
  pid_t keyboard_ = -1;
  pid_t windowWatch_ = -1;
  FILE* keyboardIn_ = nullptr;
  FILE* keyboardOut_ = nullptr;
  std::vector<pid_t> launched_;
};

// Polls `condition` until it holds or `timeout` passes.
bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(5));
