// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "graphics/TBitmap.h"
#include "graphics/Types.h"

// Xlib's own header defines macros (None, Bool, Status) that break other headers; only the
// session's implementation and the tests that need Xlib calls include it.
typedef struct _XDisplay Display;

// An X server of the test's own (Xvfb), optionally with a window manager, on which the real
// program runs and receives real input through XTest.
class XSession {
 public:
  // A RandR monitor the screen is split into, as `xrandr --setmonitor` makes one.
  struct Monitor {
    std::string Name;
    TRect Bounds;
    // The output it is shown on ("screen" on Xvfb), or "none".
    std::string Output = "none";
  };
  struct Options {
    int Width = 1024;
    int Height = 768;
    int Depth = 24;
    bool WindowManager = false;
    // X resources (what xrdb would load, e.g. "Xft.dpi:\t192\n"), set before anything starts.
    std::string Resources = {};
    // Set before the window manager starts; empty keeps the server's one monitor.
    std::vector<Monitor> Monitors = {};
    // An XKB layout such as "fr", set with setxkbmap before anything else starts; empty keeps
    // the server's default.
    std::string Layout = {};
    // Whether the session has a message bus, as most desktops do; without one, the programs
    // it starts see none either, as at a console or in a session that runs only the toy.
    bool SessionBus = true;
    // "NAME=value" entries set for every program the session starts.
    std::vector<std::string> Environment = {};
  };
  explicit XSession(Options options);
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  Display* display() const { return display_; }
  // What the session was started with.
  const Options& Settings() const { return options_; }
  const std::string& DisplayName() const { return displayName_; }
  // The session's message bus, empty when it has none.
  const std::string& BusAddress() const { return busAddress_; }

  // Starts `argv` with DISPLAY (and the session's message bus, when there is one) set to this
  // session's; its standard error goes to StderrPath().
  pid_t Launch(const std::vector<std::string>& argv, const std::vector<std::string>& env = {});
  // Waits for `pid` to end; false when it is still running after `timeout`.
  bool WaitForExit(pid_t pid, std::chrono::milliseconds timeout, int* status);
  bool IsRunning(pid_t pid);
  std::string StderrPath() const { return logPath_; }
  // Whether the layout the options asked for was set.
  bool LayoutSet() const { return layoutSet_; }

  // Real input through XTest.
  void MovePointer(int x, int y);
  void Button(int button, bool down);
  void Click(int button = 1);
  // `keysym` by X name, e.g. "F4", "Alt_L", "a", "space".
  void Key(const std::string& keysym, bool down);
  void Tap(const std::string& keysym);
  void Sync();

  // Opens a plain window of another program (this test's own connection) filled with `color`,
  // as a person's other open window would be.
  unsigned long OpenWindow(const TRect& bounds, TColor color);
  // Runs a command (such as xrandr) to its end; false when it fails or does not end in time.
  bool Run(const std::vector<std::string>& argv);
  // Splits the screen into `monitor` too, or takes the monitor named so away.
  bool AddMonitor(const Monitor& monitor);
  bool RemoveMonitor(const std::string& name);

  // Ends the X server now, as a session ending would.
  void StopServer();

  // The screen's pixels in `area`, read back from the server.
  std::unique_ptr<TBitmap> Grab(const TRect& area);
  TColor Pixel(int x, int y);
  // Whether the pointer's cursor, where it is now, has any pixel that is not see-through.
  bool CursorVisible();

  // Polls `condition` until it holds or `timeout` passes.
  static bool WaitUntil(const std::function<bool()>& condition,
                        std::chrono::milliseconds timeout = std::chrono::seconds(5));

 private:
  pid_t StartServer(const Options& options);
  void StartSessionBus();

  pid_t server_ = -1;
  // The message bus of this session's desktop, as a desktop has one: without it, each program
  // started would launch a bus of its own that outlives the X server.
  pid_t bus_ = -1;
  std::string busAddress_;
  std::vector<std::string> environment_;
  pid_t windowManager_ = -1;
  std::vector<pid_t> launched_;
  Display* display_ = nullptr;
  std::string displayName_;
  std::string logPath_;
  bool layoutSet_ = true;
  Options options_;
};
