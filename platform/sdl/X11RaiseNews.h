// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

struct SDL_SysWMmsg;

// Remembers the last raises made on X11 and whether anything since may have undone them. A
// window kept above the others is raised on every paint, and each raise costs a request that
// waits for the server's answer, and under a window manager an activation it answers with a
// restack, focus messages and property changes, which wake the program's guard in turn: a
// pointer move cost all of that. Raises asked again while the stacking is as they left it, and
// no new input came, would do nothing a window manager did not already do or refuse.
class X11RaiseNews {
 public:
  // Whether raising `windows` (bottom to top) at `nowMs` may do something: they are not the ones
  // raised last, something came since that may have undone those raises, or the last raise is
  // a second old (a request a busy window manager dropped is asked again).
  bool Worthwhile(const std::vector<SDL_Window*>& windows, std::uint32_t nowMs) const;
  void Raised(const std::vector<SDL_Window*>& windows, std::uint32_t nowMs);
  // The same with what Raised asks the server for given: the X windows behind `windows`, and
  // the atom of the root's property that names the desktop in view.
  void Remember(const std::vector<SDL_Window*>& windows, std::vector<unsigned long> xwindows,
                unsigned long currentDesktopAtom, std::uint32_t nowMs);
  // Every X event the program reads passes here. News are: another window mapped, unmapped,
  // moved in the stack or reparented, the desktop switched, or a key or button pressed (SDL
  // sends a raise with the time of the latest press, and a manager that refused to activate a
  // window may honour a request that follows the user's input). A raised window's own
  // configuration (the manager's answer to the raise, or a move) is not.
  void Notice(const SDL_SysWMmsg& message);
  // A raised window is going away.
  void Forget() { windows_.clear(); }

 private:
  std::vector<SDL_Window*> windows_;
  std::vector<unsigned long> xwindows_;
  std::uint32_t raisedAt_ = 0;
  unsigned long currentDesktopAtom_ = 0;
};
