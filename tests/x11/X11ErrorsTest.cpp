// SPDX-License-Identifier: GPL-3.0-or-later
// X errors about windows that are already gone, which the toy meets as it ends too: SDL's second
// connection may learn only as it closes that a wake-up it sent went to a window the first one
// had destroyed just before.
#include <stdlib.h>

#include <memory>

#include "SdlOnX11.h"
#include "XSession.h"
#include "gtest/gtest.h"
#include "sdl/TSdlBackend.h"
// Last: its macros (None, Bool, Status) break the headers above.
#include <X11/Xlib.h>

namespace {

// A request naming a window that no longer exists, answered with BadWindow.
void AskAboutAGoneWindow(Display* display) {
  const Window gone = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  XDestroyWindow(display, gone);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = gone;
  event.xclient.format = 32;
  XSendEvent(display, gone, False, NoEventMask, &event);
  XSync(display, False);
}

TEST(X11Errors, AWindowGoneEndsNothingWhileTheToyRunsNorAsItEnds) {
  XSession server({.Width = 320, .Height = 240});
  EXPECT_EXIT(
      {
        auto backend = OpenSdlBackendOn(server);
        Display* own = XOpenDisplay(nullptr);
        AskAboutAGoneWindow(own);
        backend.reset();
        AskAboutAGoneWindow(own);
        XCloseDisplay(own);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
