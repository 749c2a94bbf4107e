// SPDX-License-Identifier: GPL-3.0-or-later
#include "X11Holds.h"

#include <cstdio>

#include "X11Reply.h"

namespace {

constexpr std::uint32_t RetryMs = 20;
// How long another program may hold the keyboard or the pointer before the parent is told.
constexpr std::uint32_t WarnAfterMs = 3000;
constexpr std::uint16_t PointerEvents =
    XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION;

}  // namespace

void X11Holds::Ask(std::uint32_t now, xcb_cursor_t cursor) {
  if (!wanted_) firstAsked_ = now;
  wanted_ = true;
  cursor_ = cursor;
  xcb_connection_t* c = x_.Get();
  // Keys come to the program whichever of its windows is shown; pointer events come to the
  // window under the pointer when it is the program's, else to the root.
  if (!keyboardHeld_) {
    keyboardCookie_ = xcb_grab_keyboard(c, 0, x_.Root(), XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC,
                                        XCB_GRAB_MODE_ASYNC);
  }
  if (!pointerHeld_) {
    pointerCookie_ = xcb_grab_pointer(c, 1, x_.Root(), PointerEvents, XCB_GRAB_MODE_ASYNC,
                                      XCB_GRAB_MODE_ASYNC, XCB_NONE, cursor_, XCB_CURRENT_TIME);
  }
  answersDue_ = true;
  xcb_flush(c);
}

void X11Holds::ReadAnswers() {
  if (!answersDue_) return;
  answersDue_ = false;
  xcb_connection_t* c = x_.Get();
  if (!keyboardHeld_) {
    auto reply = TakeReply(xcb_grab_keyboard_reply(c, keyboardCookie_, nullptr));
    keyboardHeld_ = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
  }
  if (!pointerHeld_) {
    auto reply = TakeReply(xcb_grab_pointer_reply(c, pointerCookie_, nullptr));
    pointerHeld_ = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
  }
}

bool X11Holds::Settle(std::uint32_t now) {
  if (!answersDue_) return Held();
  ReadAnswers();
  if (Held()) {
    if (warned_) std::fputs("pimbo: the keyboard and the mouse are held now\n", stderr);
    warned_ = false;
    return true;
  }
  nextTry_ = now + RetryMs;
  if (!warned_ && now - firstAsked_ >= WarnAfterMs) {
    warned_ = true;
    std::fprintf(stderr,
                 "pimbo: warning: another program still holds the %s; the toy keeps asking, and "
                 "until it has it the desktop's shortcuts may get through\n",
                 !keyboardHeld_ && !pointerHeld_ ? "keyboard and the mouse"
                 : !keyboardHeld_                ? "keyboard"
                                                 : "mouse");
  }
  return false;
}

void X11Holds::Release() {
  if (!wanted_) return;
  ReadAnswers();
  wanted_ = false;
  if (keyboardHeld_) xcb_ungrab_keyboard(x_.Get(), XCB_CURRENT_TIME);
  if (pointerHeld_) xcb_ungrab_pointer(x_.Get(), XCB_CURRENT_TIME);
  keyboardHeld_ = pointerHeld_ = false;
  xcb_flush(x_.Get());
}

std::uint32_t X11Holds::RetryDelayMs(std::uint32_t now) const {
  if (!wanted_ || Held()) return 0;
  if (answersDue_) return 1;
  const std::int32_t left = std::int32_t(nextTry_ - now);
  return left > 0 ? std::uint32_t(left) : 1;
}

void X11Holds::Retry(std::uint32_t now) {
  if (!wanted_ || Held()) return;
  if (answersDue_) {
    Settle(now);
    return;
  }
  if (std::int32_t(nextTry_ - now) <= 0) Ask(now, cursor_);
}

void X11Holds::ChangeCursor(xcb_cursor_t cursor) {
  cursor_ = cursor;
  if (pointerHeld_) {
    xcb_change_active_pointer_grab(x_.Get(), cursor_, XCB_CURRENT_TIME, PointerEvents);
  }
}
