// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// Virtual-key codes with the values the toy's keyboard handling is written against.
using TKeyCode = std::uint16_t;

// Codes are grouped in runs, and code that computes a key from a neighbour relies on the values
// inside a run staying consecutive.
constexpr TKeyCode VK_BACK = 8;
constexpr TKeyCode VK_TAB = 9;
constexpr TKeyCode VK_RETURN = 13;
constexpr TKeyCode VK_SHIFT = 16;
constexpr TKeyCode VK_CONTROL = 17;
// Alt, under its Windows name.
constexpr TKeyCode VK_MENU = 18;
constexpr TKeyCode VK_PAUSE = 19;
constexpr TKeyCode VK_CAPITAL = 20;
constexpr TKeyCode VK_ESCAPE = 27;
constexpr TKeyCode VK_SPACE = 32;
// Page Up; VK_NEXT is Page Down.
constexpr TKeyCode VK_PRIOR = 33;
constexpr TKeyCode VK_NEXT = 34;
constexpr TKeyCode VK_END = 35;
constexpr TKeyCode VK_HOME = 36;
constexpr TKeyCode VK_LEFT = 37;
constexpr TKeyCode VK_UP = 38;
constexpr TKeyCode VK_RIGHT = 39;
constexpr TKeyCode VK_DOWN = 40;
constexpr TKeyCode VK_SNAPSHOT = 44;
constexpr TKeyCode VK_INSERT = 45;
constexpr TKeyCode VK_DELETE = 46;
// '0'..'9' are 48..57 and 'A'..'Z' are 65..90.
constexpr TKeyCode VK_LWIN = 91;
constexpr TKeyCode VK_RWIN = 92;
constexpr TKeyCode VK_APPS = 93;
// Numpad digits take consecutive codes from here, so digit 5 is 96 + 5 = 101, not the code of '5'
// in the main row.
constexpr TKeyCode VK_NUMPAD0 = 96;
constexpr TKeyCode VK_MULTIPLY = 106;
constexpr TKeyCode VK_ADD = 107;
constexpr TKeyCode VK_SUBTRACT = 109;
constexpr TKeyCode VK_DECIMAL = 110;
constexpr TKeyCode VK_DIVIDE = 111;
constexpr TKeyCode VK_F1 = 112;
constexpr TKeyCode VK_F4 = 115;
constexpr TKeyCode VK_F8 = 119;
constexpr TKeyCode VK_F9 = 120;
constexpr TKeyCode VK_F12 = 123;
constexpr TKeyCode VK_F24 = 135;
constexpr TKeyCode VK_NUMLOCK = 144;
constexpr TKeyCode VK_SCROLL = 145;
// Which character an OEM code types depends on the keyboard layout, except for the plus, comma,
// minus and period keys.
constexpr TKeyCode VK_OEM_1 = 186;
constexpr TKeyCode VK_OEM_PLUS = 187;
constexpr TKeyCode VK_OEM_COMMA = 188;
constexpr TKeyCode VK_OEM_MINUS = 189;
constexpr TKeyCode VK_OEM_PERIOD = 190;
constexpr TKeyCode VK_OEM_2 = 191;
constexpr TKeyCode VK_OEM_3 = 192;
constexpr TKeyCode VK_OEM_4 = 219;
constexpr TKeyCode VK_OEM_5 = 220;
constexpr TKeyCode VK_OEM_6 = 221;
constexpr TKeyCode VK_OEM_7 = 222;
constexpr TKeyCode VK_OEM_102 = 226;

// Relies on F1 to F24 being consecutive: F12 is 112 + 12 - 1 = 123. `n` must be 1 to 24, as
// nothing checks it: 0 gives 111, which is VK_DIVIDE.
constexpr TKeyCode VkFunctionKey(int n) { return TKeyCode(VK_F1 + n - 1); }
