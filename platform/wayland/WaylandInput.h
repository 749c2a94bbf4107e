// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <vector>

#include "TouchLead.h"
#include "WaylandConnection.h"
#include "WaylandInputSink.h"
#include "WaylandKeyboard.h"

// The seat: its pointer, keyboard and touch screen, for whichever of them it has. A finger on
// the touch screen is the pointer with its left button held; with several, the last one down
// leads.
class TWaylandInput {
 public:
  TWaylandInput(TWaylandConnection& connection, TWaylandInputSink& sink, std::uint32_t (*clock)());
  ~TWaylandInput();
  TWaylandInput(const TWaylandInput&) = delete;
  TWaylandInput& operator=(const TWaylandInput&) = delete;

  wl_pointer* Pointer() const { return pointer_.get(); }
  TWaylandKeyboard& Keyboard() { return keyboard_; }
  TShiftState ButtonsHeld() const {
    return buttons_ | (touch_.Pressing() ? TShiftState(ssLeft) : 0u);
  }

 private:
  static const wl_pointer_listener kPointerListener;
  static const wl_keyboard_listener kKeyboardListener;
  static const wl_touch_listener kTouchListener;
  static void Capabilities(void* self, wl_seat*, std::uint32_t capabilities);
  void Keys(std::uint32_t key, bool down);

  TWaylandConnection& connection_;
  TWaylandInputSink& sink_;
  std::uint32_t (*clock_)();
  TWaylandKeyboard keyboard_;
  TWaylandPtr<wl_pointer> pointer_{nullptr, wl_pointer_destroy};
  TWaylandPtr<wl_keyboard> keyboardProxy_{nullptr, wl_keyboard_destroy};
  TWaylandPtr<wl_touch> touchProxy_{nullptr, wl_touch_destroy};
  TShiftState buttons_ = 0;
  TTouchLead touch_;
  std::vector<TBackendEvent> keyEvents_;
};
