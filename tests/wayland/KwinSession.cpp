// SPDX-License-Identifier: GPL-3.0-or-later
#include "KwinSession.h"

#include <unistd.h>

#include <filesystem>
#include <regex>

#include "ToyScreen.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Name of the socket KWin creates in XDG_RUNTIME_DIR, which is runtime_; the --socket argument,
// the wait for the file and WAYLAND_DISPLAY must agree on it.
constexpr char WaylandDisplay[] = "wayland-pimbo";

}  // namespace

// Each step needs the one before it, so the first failure returns early and leaves the later
// programs unstarted; Ready() is asked first because the base constructor may already have failed.
KwinSession::KwinSession() {
  if (!Ready()) return;
  const std::string home = runtime_ + "/home";
  // create_directory also returns false for a directory that already exists, so a leftover home
  // counts as a failure.
  if (!fs::create_directory(home) || chown(home.c_str(), uid_, gid_) != 0) {
    problem_ = "cannot make the session's home";
    return;
  }
  if (!StartSessionBus()) return;
  const std::string kwin = programs_.Of("/usr/bin/kwin_wayland");
  StartDaemon({kwin, "--virtual", "--width", std::to_string(Width), "--height",
               std::to_string(Height), "--socket", WaylandDisplay, "--no-lockscreen"},
              "kwin.log");
  if (!WaitForName("org.kde.KWin") ||
      !WaitUntil([&] { return fs::exists(runtime_ + "/" + WaylandDisplay); }, 30s)) {
    problem_ = "kwin_wayland did not start:\n" + CompositorLog();
    return;
  }
  StartInput({PIMBO_KWIN_INPUT});
}

KwinSession::~KwinSession() {
  StopPrograms();
  StopDaemons();
}

std::vector<std::string> KwinSession::Environment() const {
  const std::string home = runtime_ + "/home";
  return {"PATH=/usr/local/bin:/usr/bin:/bin", "HOME=" + home, "XDG_RUNTIME_DIR=" + runtime_,
          "XDG_CONFIG_HOME=" + home + "/.config", "XDG_CURRENT_DESKTOP=KDE",
          "XDG_SESSION_TYPE=wayland", "KDE_FULL_SESSION=true", "KDE_SESSION_VERSION=5",
          "DBUS_SESSION_BUS_ADDRESS=" + SessionBus(),
          std::string("WAYLAND_DISPLAY=") + WaylandDisplay,
          // The fake input and the screenshots are for trusted programs only.
          "KWIN_WAYLAND_NO_PERMISSION_CHECKS=1", "KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1",
          "LIBGL_ALWAYS_SOFTWARE=1", "LANG=C.UTF-8"};
}

bool KwinSession::MovePointer(int x, int y) {
  return Command("move " + std::to_string(x) + " " + std::to_string(y)) == "ok";
}

std::string KwinSession::CompositorLog() const { return ReadFile(runtime_ + "/kwin.log"); }

// Counts matches in the whole input log, not just new ones, so callers compare with an earlier
// value: LeakedShortcuts sees a leak when 1 becomes 2.
int KwinSession::LauncherCalls() const {
  static const std::regex call("called: org.kde.PlasmaShell.activateLauncherMenu");
  const std::string log = InputLog();
  return int(
      std::distance(std::sregex_iterator(log.begin(), log.end(), call), std::sregex_iterator()));
}

std::unique_ptr<TBitmap> KwinSession::Grab(const TRect& area) {
  const std::string file = runtime_ + "/grab.ppm";
  Command("shot " + std::to_string(area.Left) + " " + std::to_string(area.Top) + " " +
          std::to_string(area.Width()) + " " + std::to_string(area.Height()) + " " + file);
  auto bitmap = PpmBitmap(ReadFile(file), area.Width(), area.Height());
  std::error_code ignored;
  // When KWin refuses a shot, the input client answers before it opens the file, so a picture left
  // here would be read as the next one. The error code keeps a missing file from throwing.
  fs::remove(file, ignored);
  return bitmap;
}
