// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-x11.h>

#include <memory>

#include "backend/InputTypes.h"
#include "backend/KeyCodes.h"

// What one key press or release means under the layout in use.
struct X11Key {
  TKeyCode Key = 0;
  TShiftState Shift = 0;
  // The character the press types, Unicode; 0 for none (a release, or Ctrl or Alt held).
  char32_t Text = 0;
};

// The keyboard's layout and modifiers as the X server keeps them, through XKB: followed as
// the server reports changes of either, so keys mean what the layout chosen now says.
class X11Keyboard {
 public:
  // Throws Exception when the server has no XKB.
  explicit X11Keyboard(xcb_connection_t* connection);
  ~X11Keyboard();
  X11Keyboard(const X11Keyboard&) = delete;
  X11Keyboard& operator=(const X11Keyboard&) = delete;

  // The number of XKB's events: they all share it and tell their kind in their second byte.
  int EventBase() const { return eventBase_; }
  // An XKB event: a new keymap, or the modifiers or the group changed.
  void Notice(const xcb_generic_event_t& event);
  X11Key Translate(xcb_keycode_t keycode, bool pressed) const;

 private:
  void LoadKeymap();

  xcb_connection_t* connection_;
  std::int32_t device_ = -1;
  int eventBase_ = -1;
  std::unique_ptr<xkb_context, void (*)(xkb_context*)> context_;
  std::unique_ptr<xkb_keymap, void (*)(xkb_keymap*)> keymap_;
  std::unique_ptr<xkb_state, void (*)(xkb_state*)> state_;
};
