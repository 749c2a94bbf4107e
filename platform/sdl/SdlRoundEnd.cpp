// SPDX-License-Identifier: GPL-3.0-or-later
// What waits until the picture of a round is out. A pointer move is to reach the screen as soon
// as it is read, and on X11 two requests that each wait for the server's answer came before
// its paint: the look at the pointer that a lone motion report asks for (the server sends the
// next report only once asked), and the raise of the window kept above the others (SDL asks
// the server whether the window is mapped before asking the window manager to activate it).
// Neither changes what the round draws, so both wait until the program has presented it, and
// are made before anything else touches a window.
#include <cstring>

#include "TSdlBackend.h"

void TSdlBackend::RaiseWindow(TWindowHandle handle) {
  // A Wayland compositor is asked without waiting for an answer: nothing to gain there.
  if (std::strcmp(session_->Name(), "x11") != 0) {
    if (SDL_Window* sdl = SdlWindow(handle)) SDL_RaiseWindow(sdl);
    return;
  }
  // A window raised again in the same round is raised once, in the place of its last raise:
  // the windows end stacked as the raises asked.
  std::erase(raisesDue_, handle);
  raisesDue_.push_back(handle);
}

void TSdlBackend::RaiseDueWindows() {
  if (raisesDue_.empty()) return;
  std::vector<SDL_Window*> due;
  for (const TWindowHandle handle : raisesDue_) {
    if (SDL_Window* sdl = SdlWindow(handle)) due.push_back(sdl);
  }
  raisesDue_.clear();
  const std::uint32_t now = Ticks();
  if (!raiseNews_.Worthwhile(due, now)) return;
  for (SDL_Window* sdl : due) SDL_RaiseWindow(sdl);
  raiseNews_.Raised(due, now);
}

void TSdlBackend::FinishRound() {
  RaiseDueWindows();
  if (!lookDue_) return;
  lookDue_ = false;
  // Input that came while the picture was made is older than the pointer's place now: read
  // first, it is handled first, and the look is made with it in the next round. Queued ahead of
  // it, the look's move would be handled alone, as one long move across the screen.
  if (pending_.empty()) TakeSdlEvents();
  if (pending_.empty()) FollowMotionHints();
}
