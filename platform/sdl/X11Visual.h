// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

typedef struct _XDisplay Display;

// Why the X display cannot show the toy's colours: fewer than 15 bits a pixel, or no true-colour
// visual at the screen's depth (a palette display would show the scene black or garbled).
// Empty when it can, or when the display is not X11.
std::string X11DisplayUnsuitable(Display* display);
