// SPDX-License-Identifier: GPL-3.0-or-later
#include "WaylandSession.h"

#include <cstdlib>
#include <string>

#include "SdlKeyMap.h"
#include "forms/FormTypes.h"

TWaylandSession::TWaylandSession() {
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "wayland", SDL_HINT_OVERRIDE);
  // SDL's Wayland driver has no window surface of its own: it always draws the window's memory
  // buffer through a renderer, which must be allowed.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "1", SDL_HINT_OVERRIDE);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    throw ENoDisplay(std::string("cannot connect to the Wayland display ") +
                     (name ? name : "wayland-0") + " (" + SDL_GetError() + ")");
  }
}

bool TWaylandSession::AltHeld(Uint16 sdlModifiers) const {
  return (ShiftStateOf(sdlModifiers) & ssAlt) != 0;
}

bool TWaylandSession::KeepAbove(SDL_Window* window, TSize size, SDL_Window* owner,
                                bool ownerJustShown) {
  if (ownerJustShown) {
    SDL_HideWindow(window);
    SDL_SetWindowSize(window, size.cx, size.cy);
    SDL_ShowWindow(window);
  }
  // Before the window's first frame: the compositor places it when that frame arrives.
  SDL_SetWindowModalFor(window, owner);
  return ownerJustShown;
}
