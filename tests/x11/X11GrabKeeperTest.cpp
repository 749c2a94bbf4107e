// SPDX-License-Identifier: GPL-3.0-or-later
// SDL's own releases of the keyboard and the pointer, made while the grabs are kept, leave both
// held: judged by another client, whose grabs the server refuses while they are.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include "XSession.h"
#include "sdl/X11GrabKeeper.h"
// Last: Xlib's macros (None, Bool, Status) break the headers above.
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace {

struct HeldBy {
  bool Keyboard, Pointer;
};

// Whether another client finds the keyboard and the pointer grabbed (it lets go of any it got).
HeldBy Held(Display* other) {
  const Window root = DefaultRootWindow(other);
  const bool keyboard =
      XGrabKeyboard(other, root, False, GrabModeAsync, GrabModeAsync, CurrentTime) != GrabSuccess;
  const bool pointer = XGrabPointer(other, root, False, ButtonPressMask, GrabModeAsync,
                                    GrabModeAsync, None, None, CurrentTime) != GrabSuccess;
  XUngrabKeyboard(other, CurrentTime);
  XUngrabPointer(other, CurrentTime);
  XSync(other, False);
  return {keyboard, pointer};
}

TEST(X11GrabKeeper, SdlLettingGoKeepsTheHoldsUntilTheKeeperGoes) {
  XSession x({.Width = 320, .Height = 240});
  setenv("DISPLAY", x.DisplayName().c_str(), 1);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("keeper", 0, 0, 100, 100, SDL_WINDOW_SHOWN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  ASSERT_TRUE(SDL_GetWindowWMInfo(window, &info));
  Display* d = info.info.x11.display;
  const Window w = info.info.x11.window;
  {
    X11GrabKeeper keeper(d);
    ASSERT_EQ(XGrabKeyboard(d, w, True, GrabModeAsync, GrabModeAsync, CurrentTime), GrabSuccess);
    ASSERT_EQ(XGrabPointer(d, w, True, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None,
                           CurrentTime),
              GrabSuccess);
    // SDL updates its window's grabs so on every pointer crossing and focus change: it lets
    // go of the pointer, and of the keyboard too for a window without the grab or the focus.
    SDL_SetWindowKeyboardGrab(window, SDL_TRUE);
    SDL_SetWindowKeyboardGrab(window, SDL_FALSE);
    XSync(d, False);
    const HeldBy kept = Held(x.display());
    EXPECT_TRUE(kept.Keyboard);
    EXPECT_TRUE(kept.Pointer);
    // The program's start-up check, which warns when the keeper cannot stand in for SDL's
    // releases, must agree with what was just seen.
    EXPECT_TRUE(X11GrabKeeper::StandsInForSdl());
  }
  XSync(d, False);
  const HeldBy released = Held(x.display());
  EXPECT_FALSE(released.Keyboard);
  EXPECT_FALSE(released.Pointer);
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
