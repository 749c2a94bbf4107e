// SPDX-License-Identifier: GPL-3.0-or-later
#include "SdlEnvironment.h"

#include <SDL.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

// Decides which SDL video drivers are acceptable, comparing names without regard to case, and sets
// hints at the priority that overrides the environment.
bool ShowsWindows(const std::string& driver) {
  std::string name = driver;
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return name == "x11" || name == "wayland";
}

std::string VideoDriverRefusal(const char* requested) {
  if (!requested) return {};
  std::istringstream list(requested);
  std::string driver;
  while (std::getline(list, driver, ',')) {
    // Empty names are skipped, so "x11,,wayland" passes, while "x11,dummy" is refused because a
    // single unsuitable name rejects the whole list.
    if (!driver.empty() && !ShowsWindows(driver)) {
      return "SDL_VIDEODRIVER=" + std::string(requested) +
             " asks for a video driver that is not X11 or Wayland; the toy only runs where it "
             "can be seen";
    }
  }
  return {};
}

void InsistOnHint(const char* name, const char* value) {
  SDL_SetHintWithPriority(name, value, SDL_HINT_OVERRIDE);
}

void KeepDBusFromLaunchingABus() {
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS")) return;
  // Where libdbus looks for the user's own bus before it launches one.
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
    struct stat socket {};
    if (stat((std::string(runtime) + "/bus").c_str(), &socket) == 0 && S_ISSOCK(socket.st_mode)) {
      return;
    }
  }
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/pimbo-has-no-session-bus", 0);
}
