// SPDX-License-Identifier: GPL-3.0-or-later
// Taking SDL's events in batches and keeping a flood of input cheap: SDL's queue is bounded
// and drops what comes once it is full, so a burst's end re-reads where the pointer truly is.
#include "TSdlBackend.h"

namespace {

// Events taken from SDL at a time: one look at the display per batch, not per event.
constexpr int Batch = 256;
// Past this many events without a pause, SDL's queue may have overflowed and lost the last
// pointer move; its limit is far above anything a person produces.
constexpr std::size_t FloodEvents = 2000;

bool SameMoveStream(const TBackendEvent& a, const TBackendEvent& b) {
  return a.Kind == TBackendEventKind::MouseMove && b.Kind == TBackendEventKind::MouseMove &&
         a.Window == b.Window && a.Shift == b.Shift;
}

}  // namespace

void TSdlBackend::Queue(TBackendEvent event) {
  if (event.Kind == TBackendEventKind::MouseMove) lastMove_ = TPoint{event.X, event.Y};
  // Moves that nothing came between are one move to where the pointer ended, as a window
  // system reports them: a burst of moves costs one handler call, not one each.
  if (!pending_.empty() && SameMoveStream(pending_.back(), event)) {
    pending_.back() = event;
    return;
  }
  pending_.push_back(event);
}

bool TSdlBackend::TakeSdlEvents() {
  SDL_PumpEvents();
  SDL_Event events[Batch];
  const int n = SDL_PeepEvents(events, Batch, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
  if (n <= 0) return false;
  burstEvents_ += std::size_t(n);
  for (int i = 0; i < n; ++i) Translate(events[i]);
  return true;
}

void TSdlBackend::BurstEnded() {
  if (burstEvents_ >= FloodEvents) {
    for (const auto& [handle, window] : windows_) {
      if (SDL_GetMouseFocus() == window.Sdl) QueuePointerPosition(handle);
    }
  }
  burstEvents_ = 0;
}
