// SPDX-License-Identifier: GPL-3.0-or-later
#include "X11Visual.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>

namespace {

// Thousands of colours: the fewest the pictures and the colour cycle can be told apart with.
constexpr int MinBitsPerPixel = 15;

}  // namespace

std::string X11DisplayUnsuitable(Display* display) {
  const char* driver = SDL_GetCurrentVideoDriver();
  // A null display also gives the empty answer, so empty does not prove that the checks below ran.
  if (!display || !driver || std::strcmp(driver, "x11") != 0) return {};
  const int screen = DefaultScreen(display);
  const int depth = DefaultDepth(display, screen);
  const std::string name = DisplayString(display);
  // Depth is judged first: a depth of 8 stops here with its own message, while 24 goes on to the
  // visual test.
  if (depth < MinBitsPerPixel) {
    return "the display " + name + " has " + std::to_string(depth) +
           " bits per pixel; the toy needs at least " + std::to_string(MinBitsPerPixel) +
           " (thousands of colours)";
  }
  XVisualInfo visual{};
  // Only whether a match exists matters; the details filled into the structure are not used.
  if (!XMatchVisualInfo(display, screen, depth, TrueColor, &visual)) {
    return "the display " + name + " has no true-colour visual at " + std::to_string(depth) +
           " bits per pixel, which the toy needs";
  }
  return {};
}
