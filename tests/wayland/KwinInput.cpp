// SPDX-License-Identifier: GPL-3.0-or-later
// A keyboard, a mouse, a touch screen and a camera for the KWin tests: KWin's own fake-input
// protocol, which stays for the whole test as real devices do, and its screenshot interface
// on the session bus. KWin asks the desktop shell to open its launcher when Meta is pressed
// alone: this client owns the shell's name, so that the call comes here and is written to
// standard error, where the test sees that Meta reached KWin.
//
// Usage: pimbo-kwin-input
// Reads one command a line on standard input and answers "ok" (or "error ...") on standard
// output once the compositor has taken it:
//   down KEYSYM / up KEYSYM    press or release the key that types KEYSYM (an XKB name)
//   tap A+B+C                  press A, B and C in that order, release them the other way
//   move X Y                   put the pointer at (X, Y)
//   click                      press and release the left button
//   touch down|motion SLOT X Y / touch up SLOT
//   shot X Y WIDTH HEIGHT FILE write that area of the screen into FILE (binary PPM)
#include <gio/gio.h>
#include <gio/gunixfdlist.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "KeymapKeys.h"
#include "fake-input-client-protocol.h"

namespace {

constexpr xkb_keycode_t EvdevOffset = 8;
constexpr uint32_t LeftButton = 0x110;  // BTN_LEFT

// Touch needs version 2, absolute moves 3, keys 4.
void Announce(void* data, wl_registry* registry, uint32_t name, const char* interface,
              uint32_t version) {
  if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4) {
    *static_cast<org_kde_kwin_fake_input**>(data) = static_cast<org_kde_kwin_fake_input*>(
        wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4));
  }
}

void Withdraw(void*, wl_registry*, uint32_t) {}

const wl_registry_listener RegistryListener{Announce, Withdraw};

// Every method call that comes to this client, on standard error.
GDBusMessage* NoteCall(GDBusConnection*, GDBusMessage* message, gboolean incoming, gpointer) {
  if (incoming && g_dbus_message_get_message_type(message) == G_DBUS_MESSAGE_TYPE_METHOD_CALL) {
    std::fprintf(stderr, "called: %s.%s\n", g_dbus_message_get_interface(message),
                 g_dbus_message_get_member(message));
  }
  return message;
}

class KwinInput {
 public:
  KwinInput(wl_display* display, org_kde_kwin_fake_input* input, xkb_keymap* keymap,
            GDBusConnection* bus)
      : display_(display), input_(input), keymap_(keymap), bus_(bus) {}

  std::string Run(const std::string& line) {
    std::istringstream words(line);
    std::string verb;
    words >> verb;
    if (verb == "move") {
      double x = 0, y = 0;
      if (!(words >> x >> y)) return "error move X Y";
      org_kde_kwin_fake_input_pointer_motion_absolute(input_, wl_fixed_from_double(x),
                                                      wl_fixed_from_double(y));
      return Sent();
    }
    if (verb == "click") {
      for (uint32_t state : {WL_POINTER_BUTTON_STATE_PRESSED, WL_POINTER_BUTTON_STATE_RELEASED}) {
        org_kde_kwin_fake_input_button(input_, LeftButton, state);
      }
      return Sent();
    }
    if (verb == "touch") return Touch(words);
    if (verb == "shot") return Shot(words);
    std::string chord;
    words >> chord;
    std::vector<xkb_keycode_t> keys;
    std::istringstream names(chord);
    for (std::string name; std::getline(names, name, '+');) {
      const auto key = KeyTyping(keymap_, name);
      if (!key) return "error no key types " + name;
      keys.push_back(*key);
    }
    if (keys.empty()) return "error no key in: " + line;
    if (verb == "down" || verb == "up") {
      Key(keys.front(), verb == "down");
    } else if (verb == "tap") {
      for (xkb_keycode_t key : keys) Key(key, true);
      for (auto key = keys.rbegin(); key != keys.rend(); ++key) Key(*key, false);
    } else {
      return "error unknown command " + verb;
    }
    return Sent();
  }

 private:
  void Key(xkb_keycode_t key, bool down) {
    org_kde_kwin_fake_input_keyboard_key(
        input_, key - EvdevOffset,
        down ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
  }

  std::string Touch(std::istringstream& words) {
    std::string phase;
    uint32_t slot = 0;
    double x = 0, y = 0;
    if (!(words >> phase >> slot)) return "error touch PHASE SLOT [X Y]";
    if (phase == "up") {
      org_kde_kwin_fake_input_touch_up(input_, slot);
    } else if (words >> x >> y) {
      const auto send = phase == "down" ? org_kde_kwin_fake_input_touch_down
                                        : org_kde_kwin_fake_input_touch_motion;
      send(input_, slot, wl_fixed_from_double(x), wl_fixed_from_double(y));
    } else {
      return "error touch " + phase + " SLOT X Y";
    }
    org_kde_kwin_fake_input_touch_frame(input_);
    return Sent();
  }

  // KWin writes the pixels into a pipe of ours, 32 bits each, blue first.
  std::string Shot(std::istringstream& words) {
    int x = 0, y = 0;
    unsigned width = 0, height = 0;
    std::string file;
    if (!(words >> x >> y >> width >> height >> file)) return "error shot X Y WIDTH HEIGHT FILE";
    int ends[2];
    if (pipe(ends) != 0) return "error no pipe";
    std::string pixels;
    std::thread reader([&] {
      char buffer[65536];
      for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0;) {
        pixels.append(buffer, size_t(n));
      }
    });
    GUnixFDList* fds = g_unix_fd_list_new_from_array(&ends[1], 1);  // takes the write end
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
    GError* error = nullptr;
    GVariant* answer = g_dbus_connection_call_with_unix_fd_list_sync(
        bus_, "org.kde.KWin", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2",
        "CaptureArea", g_variant_new("(iiuua{sv}h)", x, y, width, height, &options, 0), nullptr,
        G_DBUS_CALL_FLAGS_NONE, 10000, fds, nullptr, nullptr, &error);
    g_object_unref(fds);
    reader.join();
    close(ends[0]);
    if (!answer) {
      std::string message = error->message;
      g_error_free(error);
      return "error " + message;
    }
    GVariant* results = g_variant_get_child_value(answer, 0);
    guint32 shotWidth = 0, shotHeight = 0, stride = 0;
    g_variant_lookup(results, "width", "u", &shotWidth);
    g_variant_lookup(results, "height", "u", &shotHeight);
    g_variant_lookup(results, "stride", "u", &stride);
    g_variant_unref(results);
    g_variant_unref(answer);
    if (shotWidth == 0 || pixels.size() < size_t(stride) * shotHeight) {
      return "error KWin gave no picture";
    }
    std::ofstream out(file, std::ios::binary);
    out << "P6\n" << shotWidth << " " << shotHeight << "\n255\n";
    for (guint32 row = 0; row < shotHeight; ++row) {
      const char* pixel = pixels.data() + size_t(row) * stride;
      for (guint32 column = 0; column < shotWidth; ++column, pixel += 4) {
        const char rgb[3] = {pixel[2], pixel[1], pixel[0]};
        out.write(rgb, 3);
      }
    }
    return out ? "ok" : "error cannot write " + file;
  }

  std::string Sent() {
    return wl_display_roundtrip(display_) < 0 ? "error the compositor went away" : "ok";
  }

  wl_display* display_;
  org_kde_kwin_fake_input* input_;
  xkb_keymap* keymap_;
  GDBusConnection* bus_;
};

}  // namespace

int main() {
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!bus) {
    std::fprintf(stderr, "pimbo-kwin-input: no session bus: %s\n", error->message);
    g_error_free(error);
    return 1;
  }
  g_dbus_connection_add_filter(bus, NoteCall, nullptr, nullptr);
  GVariant* owned = g_dbus_connection_call_sync(
      bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
      g_variant_new("(su)", "org.kde.plasmashell", 4u), nullptr, G_DBUS_CALL_FLAGS_NONE, 10000,
      nullptr, nullptr);
  if (owned) g_variant_unref(owned);
  wl_display* display = wl_display_connect(nullptr);
  if (!display) {
    std::fprintf(stderr, "pimbo-kwin-input: no Wayland display\n");
    return 1;
  }
  org_kde_kwin_fake_input* input = nullptr;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &RegistryListener, &input);
  wl_display_roundtrip(display);
  if (!input) {
    std::fprintf(stderr, "pimbo-kwin-input: the compositor offers no fake input of version 4\n");
    return 1;
  }
  org_kde_kwin_fake_input_authenticate(input, "Pimbo tests", "to type and point for the tests");
  xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  const xkb_rule_names names{"evdev", "pc105", "us", "", ""};
  xkb_keymap* keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
  if (!keymap || wl_display_roundtrip(display) < 0) {
    std::fprintf(stderr, "pimbo-kwin-input: no keymap, or the compositor went away\n");
    return 1;
  }
  KwinInput devices(display, input, keymap, bus);
  std::cout << "ready" << std::endl;
  for (std::string line; std::getline(std::cin, line);) {
    if (!line.empty()) std::cout << devices.Run(line) << std::endl;
  }
  org_kde_kwin_fake_input_destroy(input);
  wl_display_roundtrip(display);
  xkb_keymap_unref(keymap);
  xkb_context_unref(context);
  wl_display_disconnect(display);
  g_object_unref(bus);
  return 0;
}
