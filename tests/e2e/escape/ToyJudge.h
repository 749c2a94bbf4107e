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

  // Empty when all holds; otherwise what is wrong, in a few words.
  std::string WhatIsWrong();
  // The toy's main window and its other top windows, found anew each time (0 when none).
  unsigned long MainWindow();
  std::vector<unsigned long> ToyWindows();

 private:
  unsigned long TopLevelOf(unsigned long window);
  std::string Covering(unsigned long mainTop, const std::vector<unsigned long>& ownTops);

  Display* display_;
  pid_t toy_;
};
