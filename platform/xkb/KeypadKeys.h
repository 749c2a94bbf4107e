// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <xkbcommon/xkbcommon.h>

#include "backend/KeyCodes.h"

// The toy's key code of a keypad key, by what it types now: a digit with Num Lock on, the
// movement key printed beside it with Num Lock off. 0 for a keysym that is not the keypad's.
TKeyCode KeypadKeyOf(xkb_keysym_t sym);
