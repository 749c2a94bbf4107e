// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

struct SDL_SysWMmsg;
union _XEvent;
class X11GrabKeeper;

// Keeps whoever sits at the screen inside one full-screen window on an X11 desktop: that window
// holds the keyboard and the pointer (so the window manager's own key and mouse bindings never
// start), stays mapped, full screen, on every desktop and above every other program's windows.
// It acts on what the X server reports, never on a timer, except for a short retry while
// another program still holds a grab, and a few looks at the stacking after it raised a window.
class X11Guard {
 public:
  // Null when `window` is not an X11 window.
  static std::unique_ptr<X11Guard> For(SDL_Window* window);
  ~X11Guard();
  X11Guard(const X11Guard&) = delete;
  X11Guard& operator=(const X11Guard&) = delete;

  // Every X event the program reads passes here.
  void Notice(const SDL_SysWMmsg& message);
  // Something outside the X server's events may have dropped the holds (SDL drops the whole
  // program's grabs whenever it updates one window's).
  void HoldsMayBeLost() { holdsLost_ = true; }
  // Whether what it noticed asks for Enforce (the program's wait must end for that).
  bool HasWork() const { return holdsLost_ || placeChanged_ || stackChanged_; }
  // Takes back whatever was lost since the last call. `ownWindows` may lie above the guarded
  // one (the program's other windows) and are raised again above it, in this order.
  void Enforce(const std::vector<SDL_Window*>& ownWindows);
  // Milliseconds until Enforce must run again although no event came, or 0: a grab another
  // program holds for a moment, a raise to look after, or restores slowed down against a
  // window that keeps rising.
  std::uint32_t RetryDelayMs() const;

 private:
  struct Atoms;
  X11Guard(SDL_Window* window, void* display, unsigned long xwindow);
  // A release told to the root that SDL still waits for.
  void HandOnRelease(const _XEvent& event);
  bool TakeHolds(const std::vector<SDL_Window*>& ownWindows);
  unsigned long PointerGrabWindow(const std::vector<SDL_Window*>& ownWindows);
  bool Restore();
  bool KeepOnTop(const std::vector<SDL_Window*>& ownWindows);
  unsigned long TopLevelOf(unsigned long xwindow);
  void SendToWindowManager(unsigned long atom, long a0, long a1 = 0, long a2 = 0, long a3 = 0);
  void SendToWindowManager(unsigned long xwindow, unsigned long atom, long a0, long a1 = 0,
                           long a2 = 0, long a3 = 0);

  SDL_Window* window_;
  void* display_;
  unsigned long xwindow_;
  unsigned long root_;
  std::unique_ptr<Atoms> atoms_;
  // Keeps SDL from letting go of the holds; lets go of them when the guard goes.
  std::unique_ptr<X11GrabKeeper> keeper_;
  bool holdsLost_ = true;
  bool placeChanged_ = true;
  bool stackChanged_ = true;
  std::uint32_t retryAt_ = 0;
  // The desktop the window was on when the manager was last asked to show it on every one.
  unsigned long everywhereAskedOn_ = 0xFFFFFFFFul;
  std::vector<std::uint32_t> recentRaises_;
  // Raises made since the stacking was last found right.
  std::size_t raisesInARow_ = 0;
};

// Marks a window, before it is first shown, to be shown full screen, above the others and on
// every desktop, so that window managers (tiling ones too) place it so from the start.
void X11PrepareFullScreenOnEveryDesktop(SDL_Window* window);
