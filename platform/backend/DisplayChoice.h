// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "graphics/Exceptions.h"

// There is no display to open: no X server or Wayland compositor, or none that answers.
class ENoDisplay : public Exception {
 public:
  using Exception::Exception;
};

// Which kind of display server to show the toy on. Automatic takes the Wayland compositor when
// the session has one that answers, the X server otherwise.
enum class TDisplayServer { Automatic, X11, Wayland };
