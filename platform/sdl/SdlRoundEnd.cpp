// SPDX-License-Identifier: GPL-3.0-or-later
// Raises wait until the picture of a round is out. The window kept above the others is raised
// on every paint, and on X11 SDL first asks the server whether the window is mapped, a request
// that waits for the answer, before asking the window manager to activate it: a pointer move
// reached the screen only after that. A raise changes nothing the round draws, so it is made
// once the round is presented, or before anything else touches a window.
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
  const std::vector<TWindowHandle> due = std::move(raisesDue_);
  raisesDue_.clear();
  for (const TWindowHandle handle : due) {
    if (SDL_Window* sdl = SdlWindow(handle)) SDL_RaiseWindow(sdl);
  }
}
