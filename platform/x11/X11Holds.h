// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <xcb/xcb.h>

#include <cstdint>

#include "X11Connection.h"

// The keyboard and the pointer held for the program alone, as a screen locker holds them: on
// the root window, so that no window of the program needs to be shown first and none going
// away lets go of them. While another program holds either, they are asked for again on every
// retry until they are had.
class X11Holds {
 public:
  explicit X11Holds(X11Connection& x) : x_(x) {}
  X11Holds(const X11Holds&) = delete;
  X11Holds& operator=(const X11Holds&) = delete;

  // Asks for both without waiting for the answer, which the next Settle reads: the holds
  // count from when the server reads the request. `cursor` is shown while the pointer is held.
  void Ask(std::uint32_t now, xcb_cursor_t cursor);
  // Reads the answers to the last Ask; true when both are held.
  bool Settle(std::uint32_t now);
  void Release();
  bool Wanted() const { return wanted_; }
  bool Held() const { return keyboardHeld_ && pointerHeld_; }
  // Asked for, refused at the last answer, and not asked again since.
  bool Refused() const { return wanted_ && !answersDue_ && !Held(); }
  // Milliseconds until the next try, while one of them is still to be had; 0 otherwise.
  std::uint32_t RetryDelayMs(std::uint32_t now) const;
  // Asks again for what is not held yet, when its time has come.
  void Retry(std::uint32_t now);
  void ChangeCursor(xcb_cursor_t cursor);

 private:
  void ReadAnswers();

  X11Connection& x_;
  bool wanted_ = false;
  bool keyboardHeld_ = false;
  bool pointerHeld_ = false;
  bool answersDue_ = false;
  xcb_grab_keyboard_cookie_t keyboardCookie_{};
  xcb_grab_pointer_cookie_t pointerCookie_{};
  xcb_cursor_t cursor_ = XCB_NONE;
  std::uint32_t firstAsked_ = 0;
  std::uint32_t nextTry_ = 0;
  bool warned_ = false;
};
