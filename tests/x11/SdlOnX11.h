// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdlib.h>

#include <memory>
#include <string>

#include "XSession.h"
#include "sdl/TSdlBackend.h"

// The SDL back end on an X server of the test's own. SDL finds its display only through
// DISPLAY, so the variable is pointed at the test's server first.
inline std::unique_ptr<TSdlBackend> OpenSdlBackendOn(XSession& x) {
  setenv("DISPLAY", x.DisplayName().c_str(), 1);
  return std::make_unique<TSdlBackend>(TDisplayServer::X11);
}

// Shows one window as the toy shows its own: covering the screen, kept on top, holding the
// keyboard. The pointer is put first, so that the window appears under a pointer that has not
// moved.
inline std::unique_ptr<TSdlBackend> ShowHeldWindow(XSession& x, const std::string& caption,
                                                   TSize screen, TPoint pointer) {
  x.MovePointer(pointer.x, pointer.y);
  auto backend = OpenSdlBackendOn(x);
  const TWindowHandle window = backend->CreateWindow({.Caption = caption,
                                                      .Bounds = {0, 0, screen.cx, screen.cy},
                                                      .StayOnTop = true,
                                                      .Maximized = true});
  backend->ShowWindow(window, true);
  backend->HoldKeyboard(window);
  return backend;
}
