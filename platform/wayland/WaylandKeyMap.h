// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <xkbcommon/xkbcommon.h>

#include <cstdint>

#include "backend/KeyCodes.h"

// The toy's key code for a key: `evdevCode` is the key's place on the keyboard (the kernel's
// code), `baseSym` what it types with no modifier in the current layout, `sym` what it types
// now. A letter key is known by the letter its layout puts there (A on AZERTY's Q key); the
// keypad follows Num Lock; every other key by its place. 0 for a key the toy has no code for.
TKeyCode VirtualKeyOf(std::uint32_t evdevCode, xkb_keysym_t baseSym, xkb_keysym_t sym);
