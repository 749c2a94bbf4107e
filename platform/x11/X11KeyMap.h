// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <xkbcommon/xkbcommon.h>

#include <string_view>

#include "backend/InputTypes.h"
#include "backend/KeyCodes.h"

// The toy's key code for a key: a letter by what the layout types on it (AZERTY's A is where
// QWERTY has Q), the keypad by what Num Lock makes of it, every other key by its place on the
// keyboard, named as XKB names places ("AE01": the first key of the digit row). `baseSym` is
// what the key types with no modifier, `sym` what it types now; 0 for a key the toy ignores.
TKeyCode VirtualKeyOfPlace(std::string_view keyName, xkb_keysym_t baseSym, xkb_keysym_t sym);

// The character a key's code types by itself, as the toy's keyboard model has it: Return,
// Backspace, Escape and Tab, and Ctrl with a letter; 0 for none.
char TypedControlCharacter(TKeyCode key, TShiftState shift);
