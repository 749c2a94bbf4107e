// SPDX-License-Identifier: GPL-3.0-or-later
// What the native X11 back end does to keep the child in: the holds taken over another
// program's popup, and the toy's window put back whatever another program does to it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "XSession.h"
#include "x11/TX11Backend.h"
// Last: its macros (None, Bool, Status) break the headers above.
#include <X11/Xlib.h>

namespace {

using namespace std::chrono_literals;

constexpr TSize Screen{640, 480};

std::unique_ptr<TX11Backend> OpenOn(XSession& x) {
  setenv("DISPLAY", x.DisplayName().c_str(), 1);
  return std::make_unique<TX11Backend>(TX11Backend::THolds::AtOnce);
}

// Lets the back end read and answer what the server tells until `condition` holds; what it
// hands the program goes to `events` when given.
bool Serve(TBackend& backend, const std::function<bool()>& condition,
           std::vector<TBackendEvent>* events = nullptr) {
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (std::chrono::steady_clock::now() < deadline) {
    TBackendEvent event;
    while (backend.PollEvent(event)) {
      if (events) events->push_back(event);
    }
    if (condition()) return true;
    backend.WaitEvent(20);
  }
  return condition();
}

// Whether another program could take the keyboard now: false while the toy holds it.
bool KeyboardFree(XSession& x) {
  Display* d = x.display();
  if (XGrabKeyboard(d, DefaultRootWindow(d), False, GrabModeAsync, GrabModeAsync, CurrentTime) !=
      GrabSuccess) {
    return false;
  }
  XUngrabKeyboard(d, CurrentTime);
  XSync(d, False);
  return true;
}

bool Viewable(XSession& x, unsigned long window) {
  XWindowAttributes a{};
  return XGetWindowAttributes(x.display(), window, &a) && a.map_state == IsViewable;
}

Window TopWindow(XSession& x) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  Window top = 0;
  if (XQueryTree(x.display(), DefaultRootWindow(x.display()), &root, &parent, &children, &count) &&
      count) {
    top = children[count - 1];
  }
  if (children) XFree(children);
  return top;
}

TEST(X11Holds, AnotherProgramsPopupHoldingTheKeyboardIsEndedAndShownAgainBelowTheToy) {
  XSession x({.Width = Screen.cx, .Height = Screen.cy});
  Display* d = x.display();
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  const Window popup = XCreateWindow(d, DefaultRootWindow(d), 10, 10, 200, 100, 0, CopyFromParent,
                                     InputOutput, CopyFromParent, CWOverrideRedirect, &attributes);
  XMapRaised(d, popup);
  XSync(d, False);
  ASSERT_EQ(XGrabKeyboard(d, popup, False, GrabModeAsync, GrabModeAsync, CurrentTime), GrabSuccess);

  auto backend = OpenOn(x);
  const TWindowHandle toy = backend->CreateWindow({.Caption = "toy",
                                                   .Bounds = {0, 0, Screen.cx, Screen.cy},
                                                   .StayOnTop = true,
                                                   .Maximized = true});
  backend->ShowWindow(toy, true);
  backend->HoldKeyboard(toy);
  EXPECT_TRUE(Serve(*backend, [&] { return !KeyboardFree(x) && TopWindow(x) == toy; }));
  // This test's own hold is gone with its popup's hiding: a refusal now is the toy's.
  EXPECT_NE(XGrabKeyboard(d, popup, False, GrabModeAsync, GrabModeAsync, CurrentTime), GrabSuccess);
  EXPECT_TRUE(Serve(*backend, [&] { return Viewable(x, popup); })) << "the popup stays hidden";
}

TEST(X11Holds, WhatAnotherProgramDoesToTheToysWindowIsUndone) {
  XSession x({.Width = Screen.cx, .Height = Screen.cy});
  Display* d = x.display();
  auto backend = OpenOn(x);
  const TWindowHandle toy = backend->CreateWindow({.Caption = "toy",
                                                   .Bounds = {0, 0, Screen.cx, Screen.cy},
                                                   .StayOnTop = true,
                                                   .Maximized = true});
  backend->ShowWindow(toy, true);
  backend->HoldKeyboard(toy);
  auto inPlace = [&] {
    XWindowAttributes a{};
    return XGetWindowAttributes(d, toy, &a) && a.map_state == IsViewable && a.x == 0 && a.y == 0 &&
           a.width == Screen.cx && a.height == Screen.cy && TopWindow(x) == toy;
  };
  ASSERT_TRUE(Serve(*backend, inPlace));
  const Window other = x.OpenWindow({100, 100, 300, 300}, clRed);
  const struct {
    const char* what;
    std::function<void()> does;
  } cases[] = {
      {"opens a window above it",
       [&] {
         x.OpenWindow({50, 50, 250, 250}, clBlue);
       }},
      {"raises its own window", [&] { XRaiseWindow(d, other); }},
      {"lowers the toy", [&] { XLowerWindow(d, toy); }},
      {"moves it", [&] { XMoveWindow(d, toy, 0, 40); }},
      {"shrinks it", [&] { XResizeWindow(d, toy, 320, 240); }},
      {"hides it", [&] { XUnmapWindow(d, toy); }},
  };
  for (const auto& c : cases) {
    c.does();
    XSync(d, False);
    EXPECT_TRUE(Serve(*backend, inPlace)) << "another program " << c.what;
  }

  // No window manager knows the window: a request to close it is another program's.
  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = toy;
  close.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  close.xclient.format = 32;
  close.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
  XSendEvent(d, toy, False, NoEventMask, &close);
  XSync(d, False);
  std::vector<TBackendEvent> events;
  const auto settled = std::chrono::steady_clock::now() + 300ms;
  Serve(
      *backend, [&] { return std::chrono::steady_clock::now() > settled; }, &events);
  EXPECT_TRUE(std::none_of(events.begin(), events.end(), [](const TBackendEvent& e) {
    return e.Kind == TBackendEventKind::CloseRequest;
  })) << "another program closed the toy";
}

}  // namespace
