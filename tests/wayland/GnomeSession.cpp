// SPDX-License-Identifier: GPL-3.0-or-later
#include "GnomeSession.h"

#include <fcntl.h>
#include <png.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "graphics/TCanvas.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr char WaylandDisplay[] = "wayland-pimbo";
constexpr char Extension[] = "pimbo-watch@tests.pimbo";
constexpr char Shell[] = "org.gnome.Shell";
constexpr char PermissionStore[] = "org.freedesktop.impl.portal.PermissionStore";
constexpr char PermissionPath[] = "/org/freedesktop/impl/portal/PermissionStore";

// A system bus that lets everything through: the shell only needs one to exist (it dies
// without the login manager's), and nothing on it answers.
std::string SystemBusConfiguration(const std::string& socket) {
  return R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=)" +
         socket + R"(</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
)";
}

// The toy is known to the shell by its menu entry, which must name a program that exists: the
// permission to take the shortcuts is stored under the entry's name.
std::string DesktopEntry(const std::string& program) {
  return "[Desktop Entry]\nType=Application\nName=Le jeu de Pimbo\nExec=" + program +
         "\nTerminal=false\nCategories=Education;Game;\n";
}

// A session with no component of its own: the shell is started beside it, and the only
// autostarted program is the screen-saver proxy, which takes the toy's wish to keep the
// screen awake to the session manager.
constexpr char SessionFile[] = R"([GNOME Session]
Name=Pimbo tests
RequiredComponents=
)";

// The settings the shell starts with: the test's own extension on.
std::string Settings() {
  return std::string("[org/gnome/shell]\nenabled-extensions=['") + Extension + "']\n";
}

void Write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

std::unique_ptr<TBitmap> LoadPng(const std::string& path) {
  auto bitmap = std::make_unique<TBitmap>();
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return bitmap;
  image.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return bitmap;
  bitmap->SetSize(int(image.width), int(image.height));
  const unsigned char* pixel = rgb.data();
  for (int y = 0; y < int(image.height); ++y) {
    for (int x = 0; x < int(image.width); ++x, pixel += 3) {
      bitmap->Canvas()->SetPixel(x, y, TColor(pixel[0] | pixel[1] << 8 | pixel[2] << 16));
    }
  }
  return bitmap;
}

}  // namespace

GnomeSession::GnomeSession() {
  if (!Ready() || !WriteFiles()) return;
  StartDaemon({"dbus-daemon", "--nofork", "--config-file=" + runtime_ + "/system.conf"},
              "system-bus.log");
  if (!StartSessionBus()) return;
  if (!WaitUntil([&] { return fs::exists(runtime_ + "/system-bus"); })) {
    problem_ = "the system bus did not start: " + ReadFile(runtime_ + "/system-bus.log");
    return;
  }
  StartDaemon({"pipewire"}, "pipewire.log");
  StartDaemon({"/usr/libexec/gnome-session-binary", "--builtin", "--session=pimbo-tests", "-a",
               runtime_ + "/autostart", "--disable-acceleration-check"},
              "session.log");
  StartDaemon({"gnome-shell", "--headless", "--wayland", "--no-x11",
               std::string("--wayland-display=") + WaylandDisplay, "--virtual-monitor",
               std::to_string(Width) + "x" + std::to_string(Height)},
              "shell.log");
  for (const char* name :
       {"org.gnome.Shell.Screenshot", "org.gnome.SessionManager", "org.freedesktop.ScreenSaver"}) {
    if (!WaitForName(name)) {
      problem_ = std::string("no ") + name + " on the session bus:\n" + ShellLog() +
                 ReadFile(runtime_ + "/session.log");
      return;
    }
  }
  if (!StartInput({PIMBO_MUTTER_INPUT, "Meta-0"})) return;
  // The shell opens in the overview, as at a login; while its start-up animation runs it
  // shows the overview again.
  const bool hidden = WaitUntil(
      [&] {
        Overview(false);
        return WaitUntil([&] { return !OverviewShown(); }, 1s);
      },
      20s);
  if (!hidden) {
    problem_ = "the overview stays";
    return;
  }
  // Mutter makes the session's touch screen, keyboard and pointer at their first use, and
  // only then tells clients the seat has them: a first touch that made the device would never
  // reach the toy. On the empty desktop they do nothing.
  if (!Touch("down", 0, Width / 2, Height / 2) || !Touch("up", 0, 0, 0) || !Tap("Shift_L") ||
      !MovePointer(Width / 2, Height / 2)) {
    problem_ = "the remote-desktop session takes no input";
  }
}

GnomeSession::~GnomeSession() {
  StopPrograms();
  StopDaemons();
  // What the buses started for the shell (the permission store, the notification daemon...).
  for (pid_t pid : Processes()) kill(pid, SIGKILL);
}

bool GnomeSession::WriteFiles() {
  const fs::path runtime = runtime_;
  Write(runtime / "system.conf", SystemBusConfiguration(runtime_ + "/system-bus"));
  Write(runtime / "data/applications/pimbo.desktop", DesktopEntry(programs_.Of(PIMBO_BINARY)));
  Write(runtime / "data/gnome-session/sessions/pimbo-tests.session", SessionFile);
  Write(runtime / "home/.config/glib-2.0/settings/keyfile", Settings());
  std::error_code error;
  fs::create_directories(runtime / "autostart", error);
  fs::copy_file("/etc/xdg/autostart/org.gnome.SettingsDaemon.ScreensaverProxy.desktop",
                runtime / "autostart/screensaver-proxy.desktop", error);
  const fs::path extension = runtime / "home/.local/share/gnome-shell/extensions" / Extension;
  fs::create_directories(extension, error);
  for (const char* file : {"metadata.json", "extension.js"}) {
    fs::copy_file(fs::path(PIMBO_GNOME_WATCH) / file, extension / file, error);
  }
  if (error) {
    problem_ = "cannot write the session's files: " + error.message();
    return false;
  }
  for (const auto& entry : fs::recursive_directory_iterator(runtime)) {
    if (chown(entry.path().c_str(), uid_, gid_) != 0) {
      problem_ = "cannot hand the session's files to its user";
      return false;
    }
  }
  return true;
}

std::vector<std::string> GnomeSession::Environment() const {
  const std::string home = runtime_ + "/home";
  return {"PATH=/usr/local/bin:/usr/bin:/bin",
          "HOME=" + home,
          "XDG_RUNTIME_DIR=" + runtime_,
          "XDG_CONFIG_HOME=" + home + "/.config",
          "XDG_DATA_HOME=" + home + "/.local/share",
          "XDG_CACHE_HOME=" + home + "/.cache",
          "XDG_DATA_DIRS=" + runtime_ + "/data:/usr/local/share:/usr/share",
          "XDG_CURRENT_DESKTOP=GNOME",
          "XDG_SESSION_TYPE=wayland",
          "DBUS_SESSION_BUS_ADDRESS=" + SessionBus(),
          "DBUS_SYSTEM_BUS_ADDRESS=unix:path=" + runtime_ + "/system-bus",
          std::string("WAYLAND_DISPLAY=") + WaylandDisplay,
          "GSETTINGS_BACKEND=keyfile",
          "LIBGL_ALWAYS_SOFTWARE=1",
          "NO_AT_BRIDGE=1",
          "LANG=C.UTF-8"};
}

bool GnomeSession::MovePointer(int x, int y) {
  return Command("move " + std::to_string(x) + " " + std::to_string(y)) == "ok";
}

bool GnomeSession::OverviewShown() {
  return Call(Shell, "/org/gnome/Shell", "org.freedesktop.DBus.Properties.Get",
              {Shell, "OverviewActive"})
             .find("true") != std::string::npos;
}

void GnomeSession::Overview(bool shown) {
  Call(Shell, "/org/gnome/Shell", "org.freedesktop.DBus.Properties.Set",
       {Shell, "OverviewActive", shown ? "<true>" : "<false>"});
}

bool GnomeSession::Inhibited(int flags) {
  return Call("org.gnome.SessionManager", "/org/gnome/SessionManager",
              "org.gnome.SessionManager.IsInhibited", {std::to_string(flags)})
      .starts_with("(true,)");
}

std::string GnomeSession::ShortcutsPermission() {
  const std::string answer =
      Call(PermissionStore, PermissionPath, std::string(PermissionStore) + ".Lookup",
           {"gnome", "shortcuts-inhibitor"});
  static const std::regex stored(R"('pimbo\.desktop': \['(\w+)'\])");
  std::smatch match;
  return std::regex_search(answer, match, stored) ? match[1].str() : std::string();
}

void GnomeSession::ForgetShortcutsPermission() {
  Call(PermissionStore, PermissionPath, std::string(PermissionStore) + ".DeletePermission",
       {"gnome", "shortcuts-inhibitor", "pimbo.desktop"});
}

std::string GnomeSession::ShellLog() const { return ReadFile(runtime_ + "/shell.log"); }

std::unique_ptr<TBitmap> GnomeSession::Grab(const TRect& area) {
  const std::string file = runtime_ + "/grab.png";
  const std::string answer =
      Command("shot " + std::to_string(area.Left) + " " + std::to_string(area.Top) + " " +
              std::to_string(area.Width()) + " " + std::to_string(area.Height()) + " " + file);
  auto bitmap = answer == "ok" ? LoadPng(file) : std::make_unique<TBitmap>();
  std::error_code ignored;
  fs::remove(file, ignored);
  if (bitmap->Width() != area.Width() || bitmap->Height() != area.Height()) {
    bitmap->SetSize(area.Width(), area.Height());
  }
  return bitmap;
}
