// SPDX-License-Identifier: GPL-3.0-or-later
#include "X11Visual.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>
#include <memory>

namespace {

// Thousands of colours: the fewest the pictures and the colour cycle can be told apart with.
constexpr int MinBitsPerPixel = 15;

struct DisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};

}  // namespace

std::string X11DisplayUnsuitable() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) return {};
  // A connection of our own: SDL's is not reachable before a window exists.
  const std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
  if (!display) return {};
  const int screen = DefaultScreen(display.get());
  const int depth = DefaultDepth(display.get(), screen);
  const std::string name = DisplayString(display.get());
  if (depth < MinBitsPerPixel) {
    return "the display " + name + " has " + std::to_string(depth) +
           " bits per pixel; the toy needs at least " + std::to_string(MinBitsPerPixel) +
           " (thousands of colours)";
  }
  XVisualInfo visual{};
  if (!XMatchVisualInfo(display.get(), screen, depth, TrueColor, &visual)) {
    return "the display " + name + " has no true-colour visual at " + std::to_string(depth) +
           " bits per pixel, which the toy needs";
  }
  return {};
}
