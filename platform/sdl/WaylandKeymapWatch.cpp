// SPDX-License-Identifier: GPL-3.0-or-later
#include "WaylandKeymapWatch.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstring>

namespace {

// The right Alt key: evdev's KEY_RIGHTALT, which XKB numbers 8 higher.
constexpr xkb_keycode_t RightAltKey = 100 + 8;

// Reads the symbols the key gives in the keymap's first layout at its lowest level, so with no
// modifier held. A key without symbols yields a count of 0 and the answer false. The array belongs
// to the keymap and is not freed here.
bool IsLevelShift(xkb_keymap* keymap, xkb_keycode_t key) {
  const xkb_keysym_t* syms = nullptr;
  const int count = xkb_keymap_key_get_syms_by_level(keymap, key, 0, 0, &syms);
  for (int i = 0; i < count; ++i) {
    if (syms[i] == XKB_KEY_ISO_Level3_Shift || syms[i] == XKB_KEY_Mode_switch) return true;
  }
  return false;
}

// libwayland aborts when an event arrives whose listener slot is null, so each event that is of no
// interest still needs an empty function.
void IgnoreGlobalRemoved(void*, wl_registry*, uint32_t) {}
void IgnoreName(void*, wl_seat*, const char*) {}
void IgnoreEnter(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {}
void IgnoreLeave(void*, wl_keyboard*, uint32_t, wl_surface*) {}
void IgnoreKey(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t) {}
void IgnoreModifiers(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {}
void IgnoreRepeat(void*, wl_keyboard*, int32_t, int32_t) {}

}  // namespace

TWaylandKeymapWatch::TWaylandKeymapWatch(wl_display* display) {
  // libwayland keeps the pointer to a listener and does not copy it, hence the static storage here
  // and below.
  static const wl_registry_listener registryListener{Global, IgnoreGlobalRemoved};
  registry_ = wl_display_get_registry(display);
  // Nothing waits for the answers: the seat, keyboard and keymap arrive as the connection's events
  // are dispatched, and until then the right Alt key counts as plain Alt.
  wl_registry_add_listener(registry_, &registryListener, this);
}

TWaylandKeymapWatch::~TWaylandKeymapWatch() {
  // Once its proxy is destroyed no callback can reach this object, but the display connection must
  // still be open here.
  if (keyboard_) wl_keyboard_destroy(keyboard_);
  if (seat_) wl_seat_destroy(seat_);
  if (registry_) wl_registry_destroy(registry_);
}

void TWaylandKeymapWatch::Global(void* data, wl_registry* registry, unsigned name,
                                 const char* interface, unsigned) {
  auto* self = static_cast<TWaylandKeymapWatch*>(data);
  // The first seat announced is kept; later ones are passed over.
  if (self->seat_ || std::strcmp(interface, wl_seat_interface.name) != 0) return;
  // Version 2 has the events listened to below and no more.
  static const wl_seat_listener seatListener{Capabilities, IgnoreName};
  self->seat_ = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 2));
  wl_seat_add_listener(self->seat_, &seatListener, self);
}

void TWaylandKeymapWatch::Capabilities(void* data, wl_seat* seat, unsigned capabilities) {
  auto* self = static_cast<TWaylandKeymapWatch*>(data);
  const bool hasKeyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
  // Capabilities can be announced repeatedly, so the keyboard is requested just when there is none
  // yet. When it goes away, the last keymap's answer stays.
  if (hasKeyboard && !self->keyboard_) {
    static const wl_keyboard_listener keyboardListener{Keymap,    IgnoreEnter,     IgnoreLeave,
                                                       IgnoreKey, IgnoreModifiers, IgnoreRepeat};
    self->keyboard_ = wl_seat_get_keyboard(seat);
    wl_keyboard_add_listener(self->keyboard_, &keyboardListener, self);
  } else if (!hasKeyboard && self->keyboard_) {
    wl_keyboard_destroy(self->keyboard_);
    self->keyboard_ = nullptr;
  }
}

void TWaylandKeymapWatch::Keymap(void* data, wl_keyboard*, unsigned format, int fd, unsigned size) {
  auto* self = static_cast<TWaylandKeymapWatch*>(data);
  void* text = format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1
                   ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0)
                   : MAP_FAILED;
  // The descriptor is this callback's to close, whatever the format. A mapping already made
  // outlives it.
  close(fd);
  if (text == MAP_FAILED) return;
  xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_DEFAULT_INCLUDES);
  // The length stops at the terminating null or at `size`, whichever comes first: 10 characters
  // and a null in 11 bytes give 10.
  xkb_keymap* keymap =
      context ? xkb_keymap_new_from_buffer(context, static_cast<const char*>(text),
                                           strnlen(static_cast<const char*>(text), size),
                                           XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS)
              : nullptr;
  munmap(text, size);
  // A keymap that does not compile leaves the earlier answer standing.
  if (keymap) self->rightAltIsAltGr_ = IsLevelShift(keymap, RightAltKey);
  xkb_keymap_unref(keymap);
  xkb_context_unref(context);
}
