// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

struct wl_display;
struct wl_registry;
struct wl_seat;
struct wl_keyboard;

// Follows the keymap the compositor hands the program's keyboard (it changes with the layout and
// with the keyboard last typed on), on SDL's own connection, so that its events arrive with
// SDL's. Only one fact is kept: whether the right Alt key is AltGr (a level-3 shift).
class TWaylandKeymapWatch {
 public:
  explicit TWaylandKeymapWatch(wl_display* display);
  ~TWaylandKeymapWatch();
  TWaylandKeymapWatch(const TWaylandKeymapWatch&) = delete;
  TWaylandKeymapWatch& operator=(const TWaylandKeymapWatch&) = delete;

  bool RightAltIsAltGr() const { return rightAltIsAltGr_; }

 private:
  static void Global(void* data, wl_registry* registry, unsigned name, const char* interface,
                     unsigned version);
  static void Capabilities(void* data, wl_seat* seat, unsigned capabilities);
  static void Keymap(void* data, wl_keyboard* keyboard, unsigned format, int fd, unsigned size);

  wl_registry* registry_ = nullptr;
  wl_seat* seat_ = nullptr;
  wl_keyboard* keyboard_ = nullptr;
  bool rightAltIsAltGr_ = false;
};
