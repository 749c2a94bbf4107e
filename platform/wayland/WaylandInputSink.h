// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "backend/TBackend.h"

// Where the seat's input goes: positions are on the full-screen surface, in the compositor's
// units; keys come as the toolkit's events, with no window yet.
class TWaylandInputSink {
 public:
  virtual ~TWaylandInputSink() = default;
  // The pointer came over the screen: `serial` sets its picture.
  virtual void PointerEntered(std::uint32_t serial, double x, double y) = 0;
  virtual void PointerLeft() = 0;
  virtual void PointerMoved(double x, double y) = 0;
  virtual void PointerButton(TMouseButton button, bool down) = 0;
  virtual void KeyboardFocus(bool entered) = 0;
  virtual void KeyEvent(const TBackendEvent& event) = 0;
};
