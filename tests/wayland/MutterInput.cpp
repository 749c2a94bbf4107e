// SPDX-License-Identifier: GPL-3.0-or-later
// A keyboard, a mouse, a touch screen and a camera for the GNOME Shell tests, through the
// compositor's own remote-desktop and screenshot interfaces on the session bus. Mutter ends a
// remote-desktop session when its caller leaves the bus, so one client holds it for the whole
// test; the shell takes screenshots only for callers that own one of a few known names.
//
// Usage: pimbo-mutter-input CONNECTOR   (the monitor the pointer and touch places refer to)
// Reads one command a line on standard input and answers "ok" (or "error ...") on standard
// output once the compositor has taken it:
//   down KEYSYM / up KEYSYM    press or release the key that types KEYSYM (an XKB name)
//   tap A+B+C                  press A, B and C in that order, release them the other way
//   move X Y                   put the pointer at (X, Y) of the monitor
//   click                      press and release the left button
//   touch down|motion SLOT X Y / touch up SLOT
//   shot X Y WIDTH HEIGHT FILE write that area of the screen into FILE (PNG)
#include <gio/gio.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr char RemoteDesktop[] = "org.gnome.Mutter.RemoteDesktop";
constexpr char ScreenCast[] = "org.gnome.Mutter.ScreenCast";
constexpr uint32_t LeftButton = 0x110;  // BTN_LEFT

class MutterInput {
 public:
  explicit MutterInput(GDBusConnection* bus) : bus_(bus) {}

  // Opens the remote-desktop session with a screen-cast stream of `connector`, which absolute
  // pointer and touch places need; empty on success, else what failed.
  std::string Open(const std::string& connector) {
    GVariant* owned = Call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                           "RequestName", g_variant_new("(su)", "org.gnome.Screenshot", 4u));
    if (!owned) return "cannot own org.gnome.Screenshot: " + error_;
    g_variant_unref(owned);
    session_ = PathOf(Call(RemoteDesktop, "/org/gnome/Mutter/RemoteDesktop", RemoteDesktop,
                           "CreateSession", nullptr));
    if (session_.empty()) return "no remote-desktop session: " + error_;
    GVariant* id =
        Call(RemoteDesktop, session_.c_str(), "org.freedesktop.DBus.Properties", "Get",
             g_variant_new("(ss)", "org.gnome.Mutter.RemoteDesktop.Session", "SessionId"));
    if (!id) return "no session id: " + error_;
    GVariant* idText = nullptr;
    g_variant_get(id, "(v)", &idText);
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&options, "{sv}", "remote-desktop-session-id", idText);
    g_variant_unref(id);
    const std::string cast = PathOf(Call(ScreenCast, "/org/gnome/Mutter/ScreenCast", ScreenCast,
                                         "CreateSession", g_variant_new("(a{sv})", &options)));
    if (cast.empty()) return "no screen-cast session: " + error_;
    stream_ = PathOf(Call(ScreenCast, cast.c_str(), "org.gnome.Mutter.ScreenCast.Session",
                          "RecordMonitor", g_variant_new("(sa{sv})", connector.c_str(), nullptr)));
    if (stream_.empty()) return "no stream of " + connector + ": " + error_;
    if (!Session("Start", nullptr)) return "the session did not start: " + error_;
    return {};
  }

  std::string Run(const std::string& line) {
    std::istringstream words(line);
    std::string verb;
    words >> verb;
    if (verb == "move") {
      double x = 0, y = 0;
      if (!(words >> x >> y)) return "error move X Y";
      return Answer(
          Session("NotifyPointerMotionAbsolute", g_variant_new("(sdd)", stream_.c_str(), x, y)));
    }
    if (verb == "click") {
      return Answer(Session("NotifyPointerButton", g_variant_new("(ib)", LeftButton, TRUE)) &&
                    Session("NotifyPointerButton", g_variant_new("(ib)", LeftButton, FALSE)));
    }
    if (verb == "touch") return Touch(words);
    if (verb == "shot") return Shot(words);
    std::string chord;
    words >> chord;
    std::vector<xkb_keysym_t> keys;
    std::istringstream names(chord);
    for (std::string name; std::getline(names, name, '+');) {
      const xkb_keysym_t key = xkb_keysym_from_name(name.c_str(), XKB_KEYSYM_NO_FLAGS);
      if (key == XKB_KEY_NoSymbol) return "error no keysym " + name;
      keys.push_back(key);
    }
    if (keys.empty()) return "error no key in: " + line;
    if (verb == "down" || verb == "up") return Answer(Key(keys.front(), verb == "down"));
    if (verb != "tap") return "error unknown command " + verb;
    bool sent = true;
    for (xkb_keysym_t key : keys) sent = sent && Key(key, true);
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) sent = Key(*key, false) && sent;
    return Answer(sent);
  }

 private:
  std::string Touch(std::istringstream& words) {
    std::string phase;
    uint32_t slot = 0;
    double x = 0, y = 0;
    if (!(words >> phase >> slot)) return "error touch PHASE SLOT [X Y]";
    if (phase == "up") return Answer(Session("NotifyTouchUp", g_variant_new("(u)", slot)));
    if (!(words >> x >> y)) return "error touch " + phase + " SLOT X Y";
    const char* method = phase == "down" ? "NotifyTouchDown" : "NotifyTouchMotion";
    return Answer(Session(method, g_variant_new("(sudd)", stream_.c_str(), slot, x, y)));
  }

  std::string Shot(std::istringstream& words) {
    int x = 0, y = 0, width = 0, height = 0;
    std::string file;
    if (!(words >> x >> y >> width >> height >> file)) return "error shot X Y WIDTH HEIGHT FILE";
    GVariant* answer = Call("org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot",
                            "org.gnome.Shell.Screenshot", "ScreenshotArea",
                            g_variant_new("(iiiibs)", x, y, width, height, FALSE, file.c_str()));
    if (!answer) return "error " + error_;
    gboolean taken = FALSE;
    g_variant_get(answer, "(b&s)", &taken, nullptr);
    g_variant_unref(answer);
    return taken ? "ok" : "error the shell took no screenshot";
  }

  bool Key(xkb_keysym_t key, bool down) {
    return Session("NotifyKeyboardKeysym", g_variant_new("(ub)", key, down));
  }

  bool Session(const char* method, GVariant* arguments) {
    GVariant* answer = Call(RemoteDesktop, session_.c_str(),
                            "org.gnome.Mutter.RemoteDesktop.Session", method, arguments);
    if (answer) g_variant_unref(answer);
    return answer != nullptr;
  }

  std::string Answer(bool sent) const { return sent ? "ok" : "error " + error_; }

  GVariant* Call(const char* name, const char* path, const char* interface, const char* method,
                 GVariant* arguments) {
    GError* error = nullptr;
    GVariant* answer =
        g_dbus_connection_call_sync(bus_, name, path, interface, method, arguments, nullptr,
                                    G_DBUS_CALL_FLAGS_NONE, 10000, nullptr, &error);
    if (error) {
      error_ = error->message;
      g_error_free(error);
    }
    return answer;
  }

  static std::string PathOf(GVariant* answer) {
    if (!answer) return {};
    const char* path = nullptr;
    g_variant_get(answer, "(&o)", &path);
    std::string text = path;
    g_variant_unref(answer);
    return text;
  }

  GDBusConnection* bus_;
  std::string session_;
  std::string stream_;
  std::string error_;
};

}  // namespace

int main(int argc, char** argv) {
  const std::string connector = argc > 1 ? argv[1] : "Meta-0";
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!bus) {
    std::fprintf(stderr, "pimbo-mutter-input: no session bus: %s\n", error->message);
    g_error_free(error);
    return 1;
  }
  MutterInput input(bus);
  if (const std::string problem = input.Open(connector); !problem.empty()) {
    std::fprintf(stderr, "pimbo-mutter-input: %s\n", problem.c_str());
    g_object_unref(bus);
    return 1;
  }
  std::cout << "ready" << std::endl;
  for (std::string line; std::getline(std::cin, line);) {
    if (!line.empty()) std::cout << input.Run(line) << std::endl;
  }
  g_object_unref(bus);
  return 0;
}
