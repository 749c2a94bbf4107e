// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CompositorSession.h"
#include "graphics/TBitmap.h"
#include "graphics/Types.h"

// A real Wayland compositor of the test's own: sway on its headless back end, with XWayland
// for X11 programs, run by an unprivileged user (sway refuses root) in a runtime folder of its
// own. Input comes from one virtual keyboard and one virtual pointer that live as long as the
// session (the suite's own input client); pixels are read back with grim. Programs get
// WAYLAND_DISPLAY and DISPLAY both, as a desktop has them.
class SwaySession : public CompositorSession {
 public:
  // The output's size in pixels; at a `scale` above 1 the compositor's own units are that many
  // times as big.
  static constexpr int Width = 1024;
  static constexpr int Height = 768;

  // `layout` is the XKB layout of the session's keyboard, `scale` the output's.
  // `configuration` is added to sway's own (lines of sway's configuration language).
  explicit SwaySession(const std::string& layout = "us", int scale = 1,
                       std::string configuration = "");
  ~SwaySession() override;

  // The pointer, in the output's pixels.
  bool MovePointer(int x, int y);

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

  // The output's pixels in `area`, with the pointer drawn over them when `withPointer`.
  std::unique_ptr<TBitmap> Grab(const TRect& area, bool withPointer = false);
  // The compositor's socket as a full path, for a client in the test's own process.
  std::string WaylandSocket() const { return runtime_ + "/" + waylandDisplay_; }
  // sway's reports of windows appearing, closing and changing since the session started, one a
  // line.
  std::string WindowEvents() const;

 protected:
  std::vector<std::string> Environment() const override;

 private:
  bool StartCompositor();
  void WatchWindows();

  std::string waylandDisplay_;
  std::string xDisplay_;
  std::string swaySocket_;
  int scale_ = 1;
  std::string extraConfiguration_;
  pid_t compositor_ = -1;
  pid_t windowWatch_ = -1;
};
