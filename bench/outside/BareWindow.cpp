// SPDX-License-Identifier: GPL-3.0-or-later
// The floor the toy is measured against: the least a program can do to show a full-screen
// picture and follow the pointer with plain Xlib. It maps one window over the whole screen
// (asking a window manager for full screen), puts a client-side picture into it on each
// exposure, and moves a square with the pointer.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "BarePattern.h"

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 1;
  const int screen = DefaultScreen(display);
  const int width = DisplayWidth(display, screen), height = DisplayHeight(display, screen);

  XSetWindowAttributes attributes{};
  attributes.background_pixmap = None;
  attributes.event_mask = ExposureMask | PointerMotionMask | StructureNotifyMask;
  const Window window =
      XCreateWindow(display, RootWindow(display, screen), 0, 0, width, height, 0, CopyFromParent,
                    InputOutput, CopyFromParent, CWBackPixmap | CWEventMask, &attributes);
  Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_STATE", False), XA_ATOM, 32,
                  PropModeReplace, reinterpret_cast<unsigned char*>(&fullScreen), 1);

  std::vector<std::uint32_t> pixels(std::size_t(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) pixels[std::size_t(y) * width + x] = BarePatternPixel(x, y);
  }
  XImage* image =
      XCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen), ZPixmap,
                   0, reinterpret_cast<char*>(pixels.data()), width, height, 32, width * 4);
  const GC gc = XCreateGC(display, window, 0, nullptr);
  XSetForeground(display, gc, BareSquarePixel);
  XMapWindow(display, window);

  int squareX = -BareSquareSize, squareY = -BareSquareSize;
  while (true) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == ConfigureNotify) {
      // A window manager may show the window first where it asked to be and make it full screen
      // only then: the whole picture goes out again.
      XPutImage(display, window, gc, image, 0, 0, 0, 0, width, height);
    } else if (event.type == Expose) {
      const XExposeEvent& e = event.xexpose;
      XPutImage(display, window, gc, image, e.x, e.y, e.x, e.y, e.width, e.height);
      XFillRectangle(display, window, gc, squareX, squareY, BareSquareSize, BareSquareSize);
    } else if (event.type == MotionNotify) {
      // Only the latest position counts, as in the toy.
      while (XCheckTypedWindowEvent(display, window, MotionNotify, &event)) {
      }
      const int oldX = std::clamp(squareX, 0, width), oldY = std::clamp(squareY, 0, height);
      XPutImage(display, window, gc, image, oldX, oldY, oldX, oldY,
                std::min(BareSquareSize, width - oldX), std::min(BareSquareSize, height - oldY));
      squareX = event.xmotion.x - BareSquareSize / 2;
      squareY = event.xmotion.y - BareSquareSize / 2;
      XFillRectangle(display, window, gc, squareX, squareY, BareSquareSize, BareSquareSize);
    }
    XFlush(display);
  }
}
