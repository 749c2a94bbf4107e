// SPDX-License-Identifier: GPL-3.0-or-later
// The guard of the toy's window and the pointer: what the SDL back end reports while the guard
// moves its hold, on an X server of the test's own.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <functional>
#include <string>

#include "SdlOnX11.h"
#include "XSession.h"
#include "sdl/TSdlBackend.h"
// Last: Xlib's macros (None, Bool, Status) break the headers above.
#include <X11/Xlib.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Reads the back end's events for up to `patience`, until one is `wanted`.
bool Delivered(TSdlBackend& backend, const std::function<bool(const TBackendEvent&)>& wanted,
               std::chrono::milliseconds patience) {
  const auto deadline = Clock::now() + patience;
  while (Clock::now() < deadline) {
    TBackendEvent event;
    while (backend.PollEvent(event)) {
      if (wanted(event)) return true;
    }
    backend.WaitEvent(20);
  }
  return false;
}

Window TopLevelNamed(Display* d, const std::string& caption) {
  Window root = 0, parent = 0, found = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) return 0;
  for (unsigned i = 0; i < count && !found; ++i) {
    char* name = nullptr;
    if (XFetchName(d, children[i], &name) && name) {
      if (caption == name) found = children[i];
      XFree(name);
    }
  }
  if (children) XFree(children);
  return found;
}

// Over another program's window that stays above the toy (a window manager's undrawn edge
// window), the guard holds the pointer in the root. Moved there between a click's press on the
// toy and its release, the hold takes the release: the toy must still see the click end, or it
// counts the button as held from then on and follows the pointer no more.
TEST(X11Guard, AClickWhoseReleaseTheHoldTookIntoTheRootStillEnds) {
  XSession x({.Width = 320, .Height = 240});
  Display* d = x.display();
  const auto held = ShowHeldWindow(x, "guarded", {320, 240}, {100, 100});
  TSdlBackend& backend = *held;
  Delivered(
      backend, [](const TBackendEvent&) { return false; }, 300ms);
  const Window toy = TopLevelNamed(d, "guarded");
  ASSERT_NE(toy, 0ul);

  // The press the toy saw on its own window just before its hold moved. Told by the test, so
  // that the server's buttons stay up and the guard goes on to move the hold.
  XEvent press{};
  press.xbutton.type = ButtonPress;
  press.xbutton.display = d;
  press.xbutton.window = toy;
  press.xbutton.root = DefaultRootWindow(d);
  press.xbutton.x = press.xbutton.x_root = 100;
  press.xbutton.y = press.xbutton.y_root = 230;
  press.xbutton.button = Button1;
  press.xbutton.same_screen = True;
  x.MovePointer(100, 239);
  XSendEvent(d, toy, False, ButtonPressMask, &press);
  x.Sync();
  ASSERT_TRUE(Delivered(
      backend, [](const TBackendEvent& e) { return e.Kind == TBackendEventKind::MouseDown; }, 5s));

  // The edge window appears under the pointer: the guard looks again and holds it in the root.
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  const Window edge = XCreateWindow(d, DefaultRootWindow(d), 0, 239, 320, 1, 0, 0, InputOnly,
                                    CopyFromParent, CWOverrideRedirect, &attributes);
  XMapRaised(d, edge);
  x.Sync();
  Delivered(
      backend, [](const TBackendEvent&) { return false; }, 500ms);

  x.Click(1);
  EXPECT_TRUE(Delivered(
      backend, [](const TBackendEvent& e) { return e.Kind == TBackendEventKind::MouseUp; }, 5s))
      << "the click's release never reached the toy";
  x.MovePointer(200, 100);
  EXPECT_TRUE(Delivered(
      backend,
      [](const TBackendEvent& e) {
        return e.Kind == TBackendEventKind::MouseMove && e.X == 200 && e.Y == 100;
      },
      5s))
      << "the toy no longer follows the pointer";
  XDestroyWindow(d, edge);
  x.Sync();
}

}  // namespace
