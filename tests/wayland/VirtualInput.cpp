// SPDX-License-Identifier: GPL-3.0-or-later
// A keyboard and a mouse for the Wayland tests that stay plugged in for the whole test, as real
// ones do: a compositor gives a client the keyboard focus, and the client may only ask for the
// shortcuts to be inhibited, once a keyboard exists. Tools that create a keyboard per call
// let the compositor match their first chord before any inhibitor is in place; and a seat
// with no pointer device gives windows no pointer at all.
//
// Usage: pimbo-wayland-input [LAYOUT]   (an XKB layout, "us" by default)
// Reads one command a line on standard input and answers "ok" (or "error ...") on standard
// output once the compositor has received it:
//   down KEYSYM / up KEYSYM    press or release the key that types KEYSYM (an XKB name)
//   tap A+B+C                  press A, B and C in that order, release them the other way
//   move X Y WIDTH HEIGHT      put the pointer at (X, Y) of a WIDTH x HEIGHT desktop
//   click                      press and release the left button
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "KeymapKeys.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "virtual-pointer-unstable-v1-client-protocol.h"

namespace {

// Keyboard key codes are evdev codes; XKB numbers the same keys 8 higher.
constexpr xkb_keycode_t EvdevOffset = 8;
constexpr uint32_t LeftButton = 0x110;  // BTN_LEFT

struct Globals {
  wl_seat* Seat = nullptr;
  zwp_virtual_keyboard_manager_v1* Manager = nullptr;
  zwlr_virtual_pointer_manager_v1* Pointers = nullptr;
};

void Announce(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  auto* globals = static_cast<Globals*>(data);
  if (std::strcmp(interface, wl_seat_interface.name) == 0 && !globals->Seat) {
    globals->Seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  } else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0) {
    globals->Manager = static_cast<zwp_virtual_keyboard_manager_v1*>(
        wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
  } else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
    globals->Pointers = static_cast<zwlr_virtual_pointer_manager_v1*>(
        wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
  }
}

void Withdraw(void*, wl_registry*, uint32_t) {}

const wl_registry_listener RegistryListener{Announce, Withdraw};

uint32_t NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return uint32_t(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

class Devices {
 public:
  Devices(wl_display* display, zwp_virtual_keyboard_v1* keyboard, xkb_keymap* keymap,
          zwlr_virtual_pointer_v1* pointer)
      : display_(display),
        keyboard_(keyboard),
        keymap_(keymap),
        state_(xkb_state_new(keymap)),
        pointer_(pointer) {}
  ~Devices() { xkb_state_unref(state_); }

  std::optional<xkb_keycode_t> KeyOf(const std::string& name) const {
    return KeyTyping(keymap_, name);
  }

  void Send(xkb_keycode_t key, bool down) {
    zwp_virtual_keyboard_v1_key(
        keyboard_, NowMs(), key - EvdevOffset,
        down ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
    xkb_state_update_key(state_, key, down ? XKB_KEY_DOWN : XKB_KEY_UP);
    zwp_virtual_keyboard_v1_modifiers(
        keyboard_, xkb_state_serialize_mods(state_, XKB_STATE_MODS_DEPRESSED),
        xkb_state_serialize_mods(state_, XKB_STATE_MODS_LATCHED),
        xkb_state_serialize_mods(state_, XKB_STATE_MODS_LOCKED),
        xkb_state_serialize_layout(state_, XKB_STATE_LAYOUT_EFFECTIVE));
  }

  std::string Run(const std::string& line) {
    std::istringstream words(line);
    std::string verb, argument;
    words >> verb;
    if (verb == "move") {
      uint32_t x = 0, y = 0, width = 0, height = 0;
      if (!(words >> x >> y >> width >> height)) return "error move X Y WIDTH HEIGHT";
      zwlr_virtual_pointer_v1_motion_absolute(pointer_, NowMs(), x, y, width, height);
      zwlr_virtual_pointer_v1_frame(pointer_);
      return Sent();
    }
    if (verb == "click") {
      for (auto state : {WL_POINTER_BUTTON_STATE_PRESSED, WL_POINTER_BUTTON_STATE_RELEASED}) {
        zwlr_virtual_pointer_v1_button(pointer_, NowMs(), LeftButton, state);
        zwlr_virtual_pointer_v1_frame(pointer_);
      }
      return Sent();
    }
    words >> argument;
    std::vector<xkb_keycode_t> keys;
    std::istringstream names(argument);
    for (std::string name; std::getline(names, name, '+');) {
      const auto key = KeyOf(name);
      if (!key) return "error no key types " + name;
      keys.push_back(*key);
    }
    if (keys.empty()) return "error no key in: " + line;
    if (verb == "down" || verb == "up") {
      Send(keys.front(), verb == "down");
    } else if (verb == "tap") {
      for (xkb_keycode_t key : keys) Send(key, true);
      for (auto key = keys.rbegin(); key != keys.rend(); ++key) Send(*key, false);
    } else {
      return "error unknown command " + verb;
    }
    return Sent();
  }

 private:
  std::string Sent() {
    return wl_display_roundtrip(display_) < 0 ? "error the compositor went away" : "ok";
  }

  wl_display* display_;
  zwp_virtual_keyboard_v1* keyboard_;
  xkb_keymap* keymap_;
  xkb_state* state_;
  zwlr_virtual_pointer_v1* pointer_;
};

// The compositor reads the keymap from a file of ours.
bool SendKeymap(zwp_virtual_keyboard_v1* keyboard, xkb_keymap* keymap) {
  char* text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
  if (!text) return false;
  const size_t size = std::strlen(text) + 1;
  const int fd = memfd_create("pimbo-keymap", MFD_CLOEXEC);
  const bool written = fd >= 0 && write(fd, text, size) == ssize_t(size);
  std::free(text);
  if (written)
    zwp_virtual_keyboard_v1_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, uint32_t(size));
  if (fd >= 0) close(fd);
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string layout = argc > 1 ? argv[1] : "us";
  wl_display* display = wl_display_connect(nullptr);
  if (!display) {
    std::fprintf(stderr, "pimbo-wayland-input: no Wayland display\n");
    return 1;
  }
  Globals globals;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &RegistryListener, &globals);
  wl_display_roundtrip(display);
  if (!globals.Seat || !globals.Manager || !globals.Pointers) {
    std::fprintf(stderr, "pimbo-wayland-input: the compositor offers no virtual devices\n");
    return 1;
  }
  xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  const xkb_rule_names names{"evdev", "pc105", layout.c_str(), "", ""};
  xkb_keymap* keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
  if (!keymap) {
    std::fprintf(stderr, "pimbo-wayland-input: no keymap for layout %s\n", layout.c_str());
    return 1;
  }
  zwp_virtual_keyboard_v1* virtualKeyboard =
      zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(globals.Manager, globals.Seat);
  if (!SendKeymap(virtualKeyboard, keymap) || wl_display_roundtrip(display) < 0) {
    std::fprintf(stderr, "pimbo-wayland-input: the keymap was refused\n");
    return 1;
  }
  zwlr_virtual_pointer_v1* pointer =
      zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.Pointers, globals.Seat);
  Devices devices(display, virtualKeyboard, keymap, pointer);
  if (wl_display_roundtrip(display) < 0) return 1;
  std::cout << "ready" << std::endl;
  for (std::string line; std::getline(std::cin, line);) {
    if (line.empty()) continue;
    std::cout << devices.Run(line) << std::endl;
  }
  zwlr_virtual_pointer_v1_destroy(pointer);
  zwp_virtual_keyboard_v1_destroy(virtualKeyboard);
  wl_display_roundtrip(display);
  xkb_keymap_unref(keymap);
  xkb_context_unref(context);
  wl_display_disconnect(display);
  return 0;
}
