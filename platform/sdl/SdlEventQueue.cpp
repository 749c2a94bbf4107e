// SPDX-License-Identifier: GPL-3.0-or-later
// Taking SDL's events as SDL makes them, so that no flood of input can lose any: SDL's own
// queue is bounded and drops whatever comes once it is full (keys included), and it keeps
// every entry it ever held. Each event is translated as SDL makes it, straight into the back
// end's queue, where a run of pointer moves takes one entry; SDL's queue only ever holds the
// one event that wakes a wait.
#include <SDL_syswm.h>

#include "DisplaySession.h"
#include "SdlKeyMap.h"
#include "TSdlBackend.h"
#include "X11EventFeed.h"
#include "X11Guard.h"
#include "X11MotionHints.h"

namespace {

// Events taken from SDL's own queue at a time.
constexpr int Batch = 256;
// Events handed from the feed to SDL at a time: few enough that SDL's look through them for
// an auto-repeat costs little, enough that a window manager's pairs of events (unmapped,
// then reparented) still come together.
constexpr int FeedBatch = 32;

bool SameMoveStream(const TBackendEvent& a, const TBackendEvent& b) {
  return a.Kind == TBackendEventKind::MouseMove && b.Kind == TBackendEventKind::MouseMove &&
         a.Window == b.Window && a.Shift == b.Shift;
}

}  // namespace

void TSdlBackend::InterceptEvents() {
  intakeThread_ = SDL_ThreadID();
  doorbell_ = SDL_RegisterEvents(1);
  SDL_SetEventFilter(&TSdlBackend::Intercept, this);
}

int SDLCALL TSdlBackend::Intercept(void* self, SDL_Event* event) {
  auto& backend = *static_cast<TSdlBackend*>(self);
  // SDL's own bookkeeping, and anything pushed from another thread, goes through its queue.
  if (event->type == SDL_POLLSENTINEL || event->type == backend.doorbell_ ||
      SDL_ThreadID() != backend.intakeThread_) {
    return 1;
  }
  if (event->type == SDL_SYSWMEVENT && IsX11Motion(*event->syswm.msg)) {
    backend.motionHinted_ = true;
  } else if (event->type == SDL_SYSWMEVENT && backend.motionHinted_ &&
             IsX11Input(*event->syswm.msg)) {
    // Keys and buttons may make no event of the program's (a key SDL takes for a repeat),
    // yet they show that the pointer's report is part of a backlog.
    backend.inputAfterMotion_ = true;
  }
  backend.Translate(*event);
  // A wait for events ends when SDL's queue holds one: a single doorbell stands for all the
  // events taken meanwhile. A window's focus changing queues nothing, yet the keyboard must be
  // taken back at once: left to the next tick, the holds would be re-taken while the next input
  // comes, and that input would wait for them.
  if (!backend.pending_.empty() || backend.windowEventsSeen_ || backend.ServerReportsWaiting()) {
    RingDoorbell(self);
  }
  return 0;
}

void TSdlBackend::RingDoorbell(void* self) {
  auto& backend = *static_cast<TSdlBackend*>(self);
  if (backend.doorbellRung_) return;
  backend.doorbellRung_ = true;
  SDL_Event bell{};
  bell.type = backend.doorbell_;
  SDL_PushEvent(&bell);
}

bool TSdlBackend::ServerReportsWaiting() const {
  // A window mapped above the toy, or the pointer back in a window, must not wait for the
  // next key or tick to be answered.
  return (guard_ && guard_->HasWork()) || session_->HasNews();
}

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

void TSdlBackend::TakeSdlEvents() {
  // SDL is handed the events waiting in the feed a batch at a time: whatever the backlog, it
  // never looks through more than a batch at once, and the program's own queue never holds
  // more than a batch's worth either (the next is taken once it is handled).
  // What the server sent is read into the feed and handed over before SDL reads: SDL reading
  // it itself, while held, would find its own queue empty, and a second pass would take it.
  if (feed_) {
    feed_->Hold(true);
    feed_->ReadArrived();
    feed_->Release(FeedBatch);
  }
  do {
    SDL_PumpEvents();
    SDL_Event events[Batch];
    int n = 0;
    while ((n = SDL_PeepEvents(events, Batch, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT)) > 0) {
      for (int i = 0; i < n; ++i) {
        if (events[i].type == doorbell_) {
          doorbellRung_ = false;
        } else {
          Translate(events[i]);
        }
      }
    }
  } while (feed_ && pending_.empty() && feed_->Release(FeedBatch));
  if (feed_) feed_->Hold(false);
}

void TSdlBackend::WaitThroughFeed(std::uint32_t timeoutMs) {
  // SDL's own wait sends the X server a message to itself for every event added while it
  // waits, the doorbell rung by the waiting thread included; the message comes back as one
  // more event to read, which rang the doorbell in the next wait: a pointer move cost a
  // request, an event and a round of its own. Only this thread adds events to SDL's queue.
  // Whatever the server sent ends the wait unread: the round that follows has SDL read it once,
  // where reading it here first (to wait on if it made no event) cost a pump of SDL's more
  // before a pointer move's picture.
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
  feed_->Hold(true);
  feed_->WaitForServer(
      timeoutMs == UINT32_MAX ? -1 : int(std::min<std::uint32_t>(timeoutMs, INT32_MAX)));
  feed_->Hold(false);
}

void TSdlBackend::FollowMotionHints() {
  if (!motionHinted_ || captureWindow_) return;
  // The look is a round trip, which reads all the server has sent before its answer: while a
  // backlog is read a piece at a time it waits until the end, where the pointer stopped.
  if (feed_ && feed_->Backlogged()) return;
  motionHinted_ = inputAfterMotion_ = false;
  // Looking at the pointer is what asks the server for the next report, so it is looked at
  // even when it has left the program's windows.
  SDL_Window* focus = SDL_GetMouseFocus();
  SDL_Window* look = focus ? focus : AnyWindow();
  const auto at = X11PointerIn(look);
  const TWindowHandle handle = focus ? HandleOf(SDL_GetWindowID(focus)) : 0;
  if (!at || !handle) return;
  const TPoint pixels{ToPixels(at->x), ToPixels(at->y)};
  if (lastMove_ && *lastMove_ == pixels) return;
  Queue({.Kind = TBackendEventKind::MouseMove,
         .Window = handle,
         .Shift = ShiftStateOf(SDL_GetModState()),
         .X = pixels.x,
         .Y = pixels.y});
}
