// SPDX-License-Identifier: GPL-3.0-or-later
#include "WaylandSession.h"

#include <cstdlib>
#include <string>

#include "SdlKeyMap.h"
#include "WaylandFrames.h"
#include "WaylandKeymapWatch.h"
#include "backend/InputTypes.h"
// SDL's platform header last: it brings in the Wayland client headers.
#include <SDL_syswm.h>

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
  scale_ = OutputScale();
  frames_ = std::make_unique<TWaylandFrames>();
}

TWaylandSession::~TWaylandSession() = default;

int TWaylandSession::OutputScale() {
  // SDL tells the output's scale only through its modes: the desktop's is in the compositor's
  // units, and the output's own resolution comes first among the others when it is scaled.
  SDL_DisplayMode desktop{}, native{};
  if (SDL_GetDesktopDisplayMode(0, &desktop) != 0 || SDL_GetDisplayMode(0, 0, &native) != 0 ||
      desktop.w <= 0 || desktop.h <= 0) {
    return 1;
  }
  const int scale = native.w / desktop.w;
  const bool whole = native.w == desktop.w * scale && native.h == desktop.h * scale;
  return whole && scale > 1 ? scale : 1;
}

Uint32 TWaylandSession::ExtraWindowFlags() const {
  // Made for the renderer that draws its frames at once, instead of re-made when that comes.
  return SDL_WINDOW_OPENGL | (scale_ > 1 ? SDL_WINDOW_ALLOW_HIGHDPI : 0);
}

void TWaylandSession::WindowDestroyed(SDL_Window* window) { frames_->Forget(window); }

bool TWaylandSession::Present(SDL_Window* window, const TBitmap& pixels,
                              std::span<const TRect> areas) {
  return frames_->Present(window, pixels, areas);
}

void TWaylandSession::WindowCreated(SDL_Window* window) {
  if (keymap_) return;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_WAYLAND) {
    keymap_ = std::make_unique<TWaylandKeymapWatch>(info.info.wl.display);
  }
}

bool TWaylandSession::AltHeld(Uint16 sdlModifiers) const {
  if (sdlModifiers & KMOD_LALT) return true;
  const bool altGr = (sdlModifiers & KMOD_MODE) || (keymap_ && keymap_->RightAltIsAltGr());
  return (sdlModifiers & KMOD_RALT) && !altGr;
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
