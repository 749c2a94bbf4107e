// SPDX-License-Identifier: GPL-3.0-or-later
// Where the pointer really is, for the moment SDL's own motion events cannot say it: a window
// appearing under a pointer that has not moved yet, or moving under it.
#include <utility>

#include "SdlKeyMap.h"
#include "TSdlBackend.h"
#include "X11MotionHints.h"

void TSdlBackend::QueuePointerPosition(TWindowHandle handle) {
  SDL_Window* sdl = SdlWindow(handle);
  if (!sdl || captureWindow_) return;
  int wx = 0, wy = 0, w = 0, h = 0;
  const TPoint global = GlobalPointer(sdl);
  SDL_GetWindowPosition(sdl, &wx, &wy);
  SDL_GetWindowSize(sdl, &w, &h);
  const int x = global.x - wx, y = global.y - wy;
  if (x < 0 || y < 0 || x >= w || y >= h) return;
  if (lastMove_ && lastMove_->x == ToPixels(x) && lastMove_->y == ToPixels(y)) return;
  Queue({.Kind = TBackendEventKind::MouseMove,
         .Window = handle,
         .Shift = ShiftStateOf(SDL_GetModState()),
         .X = ToPixels(x),
         .Y = ToPixels(y)});
}

void TSdlBackend::QueuePointerPositionInFocus() {
  for (const auto& [handle, window] : windows_) {
    if (SDL_GetMouseFocus() == window.Sdl) QueuePointerPosition(handle);
  }
}

bool TSdlBackend::TakePointerElsewhere() {
  const bool entered = session_->TakePointerEntered();
  // A window that moves under a pointer that stays still (a window manager putting the toy
  // back where it belongs) gets no move: the pointer is over another of its pixels all the
  // same, and the sprite would stay where the pointer was in the window before.
  const bool moved = std::exchange(windowMoved_, false);
  return entered || moved;
}

TPoint TSdlBackend::GlobalPointer(SDL_Window* via) {
  // On X11 SDL's answer is a copy kept up to date by reports the back end switched off.
  if (const auto x11 = X11GlobalPointer(via)) return *x11;
  TPoint global;
  SDL_GetGlobalMouseState(&global.x, &global.y);
  return global;
}
