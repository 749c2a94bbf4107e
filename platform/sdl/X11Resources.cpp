// SPDX-License-Identifier: GPL-3.0-or-later
#include "X11Resources.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <type_traits>

namespace {

// Anything outside this is a typing error in someone's settings, not a screen.
constexpr double MinPixelsPerInch = 24;
constexpr double MaxPixelsPerInch = 960;

struct DatabaseDestroyer {
  void operator()(XrmDatabase database) const { XrmDestroyDatabase(database); }
};

// Returns 0 when no number can be read or it is out of range: "96.4" gives 96, "5" gives 0. The
// negated range test also turns away NaN, which fails both comparisons.
int ParsePixelsPerInch(const char* text) {
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  if (end == text || !(value >= MinPixelsPerInch && value <= MaxPixelsPerInch)) return 0;
  return int(std::lround(value));
}

}  // namespace

int X11LogicalPixelsPerInch(Display* display) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!display || !driver || std::strcmp(driver, "x11") != 0) return 0;
  // This string belongs to the display and must not be freed; Xlib read it as the connection
  // opened, so later changes do not show here.
  const char* resources = XResourceManagerString(display);
  if (!resources) return 0;
  XrmInitialize();
  const std::unique_ptr<std::remove_pointer_t<XrmDatabase>, DatabaseDestroyer> database(
      XrmGetStringDatabase(resources));
  char* type = nullptr;
  XrmValue value{};
  if (!database || !XrmGetResource(database.get(), "Xft.dpi", "Xft.Dpi", &type, &value) ||
      !value.addr) {
    return 0;
  }
  // The value points into the database, so it is parsed before the database is destroyed on
  // return.
  return ParsePixelsPerInch(value.addr);
}
