// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <SDL.h>

#include "backend/InputTypes.h"
#include "backend/KeyCodes.h"

// The virtual-key code of a physical key. Letters follow the active layout, as their codes do
// on the desktop the toy was designed for; every other key, the top-row digits included, is
// decided by its position alone. 0 for keys that have no code.
TKeyCode VirtualKeyOf(const SDL_Keysym& key);

// The modifiers in effect, with AltGr not counting as Alt where SDL tells it apart (KMOD_MODE).
// On X11 it reports AltGr as right Alt: key events take Alt from the X server instead.
unsigned ShiftStateOf(Uint16 mod);

// The character a key types where SDL reports no text but the toy's keyboard model has one:
// Enter, Backspace, Escape, Tab, and Ctrl with a letter (control characters 1 to 26); 0 for
// every other key.
char ControlCharacterOf(TKeyCode key, TShiftState shift);
