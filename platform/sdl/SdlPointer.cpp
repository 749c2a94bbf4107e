// SPDX-License-Identifier: GPL-3.0-or-later
// Where the pointer really is, for the moments SDL's own motion events cannot be trusted to
// say it: a window appearing under a pointer that has not moved yet, and the end of a burst of
// input that may have overflowed SDL's bounded event queue.
#include "SdlKeyMap.h"
#include "TSdlBackend.h"

void TSdlBackend::QueuePointerPosition(TWindowHandle handle) {
  SDL_Window* sdl = SdlWindow(handle);
  if (!sdl || captureWindow_) return;
  int gx = 0, gy = 0, wx = 0, wy = 0, w = 0, h = 0;
  SDL_GetGlobalMouseState(&gx, &gy);
  SDL_GetWindowPosition(sdl, &wx, &wy);
  SDL_GetWindowSize(sdl, &w, &h);
  const int x = gx - wx, y = gy - wy;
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
