// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

typedef struct _XDisplay Display;

// Judges, only from what the X server says, whether the toy still holds the child in: its
// main window mapped, full screen, with no other program's window above it, and the keyboard
// and the pointer held (a grab of this test's own is refused).
class ToyJudge {
 public:
  ToyJudge(Display* display, pid_t toy) : display_(display), toy_(toy) {}

  // Empty when all holds; otherwise what is wrong, in a few words. A pass that finds
  // everything held reads only the windows last found; one that finds a fault looks for the
  // toy's windows anew and judges again, so that a fault is never one of the judge's making.
  std::string WhatIsWrong();
  // The toy's main window (0 when none), from the windows last found.
  unsigned long MainWindow();
  // Looks for the toy's windows anew: finding them asks about every window on the screen,
  // which would make each pass, and so every recovery the judge times, that much slower.
  void FindToyWindows();
  // How many windows of the toy were last found.
  std::size_t WindowsFound() const { return windows_.size(); }
  // The desktop in view, as the window manager says (-1 when it says none).
  long CurrentDesktop();

 private:
  std::string Judge();
  unsigned long TopLevelOf(unsigned long window);
  std::string Covering(unsigned long mainTop, const std::vector<unsigned long>& ownTops);

  Display* display_;
  pid_t toy_;
  std::vector<unsigned long> windows_;
  bool found_ = false;
};
