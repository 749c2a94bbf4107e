// SPDX-License-Identifier: GPL-3.0-or-later
// What a pointer move sets off on X11 besides its picture, on an X server of the test's own.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <stdlib.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <thread>

#include "SdlOnX11.h"
#include "XSession.h"
#include "sdl/TSdlBackend.h"
#include "sdl/X11Guard.h"
// Last: Xlib's macros (None, Bool, Status) break the headers above.
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Reads of a socket by the thread that runs the back end that found nothing, counted as they
// happen (libxcb's reads come here first).
std::atomic<pthread_t> countedThread{};
std::atomic<int> emptyReads{0};

}  // namespace

extern "C" ssize_t recvmsg(int fd, msghdr* message, int flags) {
  using Recv = ssize_t (*)(int, msghdr*, int);
  static const auto real = reinterpret_cast<Recv>(dlsym(RTLD_NEXT, "recvmsg"));
  const ssize_t got = real(fd, message, flags);
  if (got < 0 && errno == EAGAIN && pthread_equal(pthread_self(), countedThread.load())) {
    const int saved = errno;
    ++emptyReads;
    errno = saved;
  }
  return got;
}

namespace {

// The events handed in this round, up to the one that ends it.
int DrainRound(TSdlBackend& backend) {
  int handed = 0;
  TBackendEvent event;
  while (backend.PollEvent(event)) ++handed;
  return handed;
}

// Start-up's own events settle first.
void Settle(TSdlBackend& backend) {
  for (const auto until = Clock::now() + 1s; Clock::now() < until;) {
    DrainRound(backend);
    backend.WaitEvent(50);
  }
}

// The pointer moved to `to` while the back end waits, as a person's move comes; whether the
// back end handed the move within its rounds.
bool MovedWhileWaiting(XSession& x, TSdlBackend& backend, TPoint to) {
  std::thread mover([&] {
    std::this_thread::sleep_for(100ms);
    x.MovePointer(to.x, to.y);
  });
  bool moved = false;
  for (const auto until = Clock::now() + 5s; !moved && Clock::now() < until;) {
    backend.WaitEvent(1000);
    moved = DrainRound(backend) > 0;
  }
  mover.join();
  return moved;
}

// Once a move is handled, nothing is left that ends the next wait before its time: SDL's own
// wait sent the server a message to itself for the doorbell the waiting thread rang, and that
// message, coming back, ended the next wait with nothing in it.
TEST(X11MoveCost, AHandledMoveLeavesNothingThatEndsTheNextWait) {
  XSession x({.Width = 320, .Height = 240});
  const auto held = ShowHeldWindow(x, "moved over", {320, 240}, {10, 10});
  TSdlBackend& backend = *held;
  Settle(backend);
  for (int move = 0; move < 6; ++move) {
    ASSERT_TRUE(MovedWhileWaiting(x, backend, {40 + move * 50, 120}))
        << "move " << move << " never came";
    // The round's end: the look at the pointer after the picture, then a quiet wait. A loaded
    // machine only makes it longer.
    const auto start = Clock::now();
    backend.WaitEvent(400);
    const auto waited = Clock::now() - start;
    EXPECT_EQ(DrainRound(backend), 0) << "move " << move;
    EXPECT_GE(waited, 350ms) << "move " << move << ": the wait ended early with nothing to do";
  }
}

// A move's round reads the X connection about once for each time it looks for input. SDL's
// pump read it again for every look through Xlib's queue that found no event, and a move
// went through six pumps: some 30 reads per move found nothing, each a system call.
TEST(X11MoveCost, AMoveIsTakenWithoutReadingAnEmptyConnectionAgainAndAgain) {
  XSession x({.Width = 320, .Height = 240});
  const auto held = ShowHeldWindow(x, "moved over", {320, 240}, {10, 10});
  TSdlBackend& backend = *held;
  Settle(backend);
  countedThread = pthread_self();
  int fewest = INT_MAX;
  for (int move = 0; move < 6; ++move) {
    emptyReads = 0;
    ASSERT_TRUE(MovedWhileWaiting(x, backend, {40 + move * 50, 120}))
        << "move " << move << " never came";
    // The round's end: the look at the pointer, then the next wait.
    backend.WaitEvent(50);
    DrainRound(backend);
    // The fewest of the moves: a loaded machine may stretch a round past what one read stands
    // for, and only adds reads.
    fewest = std::min(fewest, emptyReads.load());
  }
  countedThread = pthread_t{};
  ASSERT_GT(fewest, 0) << "no read of the connection was seen: the count does not work here";
  EXPECT_LE(fewest, 12) << "reads that found nothing, in the move with the fewest";
}

SDL_SysWMmsg Configured(unsigned long window, bool synthetic) {
  SDL_SysWMmsg message{};
  message.subsystem = SDL_SYSWM_X11;
  message.msg.x11.event.xconfigure.type = ConfigureNotify;
  message.msg.x11.event.xconfigure.window = window;
  message.msg.x11.event.xconfigure.send_event = synthetic;
  return message;
}

// A window manager answers each raise of a window it frames with a configuration of its own
// making; the toy raises its intro window once a second while the pointer moves.
TEST(X11MoveCost, OnlyAConfigurationTheServerMadeOrOneOfTheGuardedWindowWakesTheGuard) {
  XSession x({.Width = 320, .Height = 240});
  const auto backend = OpenSdlBackendOn(x);
  SDL_Window* guarded = SDL_CreateWindow("guarded", 0, 0, 320, 240, SDL_WINDOW_BORDERLESS);
  ASSERT_NE(guarded, nullptr);
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  ASSERT_TRUE(SDL_GetWindowWMInfo(guarded, &info));
  const unsigned long guardedX = info.info.x11.window, otherX = guardedX + 2;
  auto guard = X11Guard::For(guarded);
  ASSERT_NE(guard, nullptr);
  const struct {
    const char* What;
    SDL_SysWMmsg Message;
    bool Work;
  } cases[] = {
      {"another window's, from its manager", Configured(otherX, true), false},
      {"another window's, from the server", Configured(otherX, false), true},
      {"the guarded window's, from its manager", Configured(guardedX, true), true},
      {"the guarded window's, from the server", Configured(guardedX, false), true},
  };
  for (const auto& c : cases) {
    guard->Enforce({guarded});
    ASSERT_FALSE(guard->HasWork()) << "nothing settled before " << c.What;
    guard->Notice(c.Message);
    EXPECT_EQ(guard->HasWork(), c.Work) << c.What;
  }
  guard.reset();
  SDL_DestroyWindow(guarded);
}

}  // namespace
