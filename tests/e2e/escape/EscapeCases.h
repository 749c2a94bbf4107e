// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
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
  enum class WindowKind { Normal, AlwaysOnTop, Popup };
  void OpenWindow(WindowKind kind);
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
};

std::vector<EscapeCase> EscapeCases();

// Where the pointer rests between cases: away from the intro window.
constexpr TPoint RestingPointer{150, 620};
