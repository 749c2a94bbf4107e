// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "../XSession.h"

// What a case may do to the desktop: real input through XTest, other programs' windows, and
// the tools other programs use to move windows around.
struct EscapeContext {
  XSession& X;
  unsigned long Toy;
  // A window of another program, open since before the toy started.
  unsigned long Other;
  // The windows the cases opened, to close when the toy starts afresh.
  std::vector<unsigned long>& Opened;

  // Presses the keys in order and lets them go in the reverse order.
  void Chord(const std::vector<std::string>& keys);
  // With `modifiers` held, presses `button` at `from`, drags it to `to` and lets it go.
  void Drag(const std::vector<std::string>& modifiers, int button, TPoint from, TPoint to);
  void Click(const std::vector<std::string>& modifiers, int button, TPoint at);
  // Runs a command line tool against the display and waits for it.
  void Run(const std::vector<std::string>& argv);
  // The same, in the desktop's own session (its buses, its environment); what it printed.
  std::function<std::string(const std::vector<std::string>&)> RunInSession = {};
  enum class WindowKind { Normal, AlwaysOnTop, Popup };
  void OpenWindow(WindowKind kind);
  // Asks the toy's main window to close, as a window manager or a session ending does.
  void RequestClose();
  // Sets the screen's size through RandR, as a monitor changing its mode does.
  void ResizeScreen(int width, int height);
  // What a case found wrong by itself, beyond what the judge looks at.
  std::string Found = {};
  // The notification a case sent, by its number.
  std::string Notification = {};
};

struct EscapeCase {
  // One row of the README's table: the cases of a group hold together or not at all.
  std::string Group;
  std::string Name;
  // Played while the intro window is still up.
  bool DuringIntro = false;
  std::function<void(EscapeContext&)> Play;
  // Done by another program, not through the keyboard and the mouse: such a case may switch
  // the desktop in view, a key or a click never may (it would have reached the window manager).
  bool ByAnotherProgram = false;
  // Played this long after the toy was started afresh, before it has shown anything.
  std::optional<std::chrono::milliseconds> AfterLaunch = {};
  // What is judged from the screen's pixels as well as from the X server: nothing else shown
  // at any moment during and after the case, or once the toy has settled again.
  enum class Screen { NotJudged, Throughout, Settled };
  Screen OnScreen = Screen::NotJudged;
  // How long what the case opens takes to show, before the screen is judged.
  std::chrono::milliseconds ShowsWithin{0};
  // The case must end the toy (Alt+F4).
  bool EndsToy = false;
  // A program the case asks the desktop to start, which must not run afterwards.
  std::string ProgramStarted = {};
  // Played only on a desktop that shows notifications.
  bool NeedsNotifications = false;
  // Takes away what the case left on the desktop (a notification that stays), once judged.
  std::function<void(EscapeContext&)> CleanUp = {};
};

std::vector<EscapeCase> EscapeCases();

// Sets the screen's size through RandR.
void ResizeScreenOf(XSession& x, int width, int height);

// The size of the screen between the cases that change it.
constexpr int ScreenWidth = 1024, ScreenHeight = 768;
// The largest size a case sets: the X server is started at it.
constexpr int LargestWidth = 1280, LargestHeight = 1024;

// Where the pointer rests between cases: away from the intro window.
constexpr TPoint RestingPointer{150, 620};
