// SPDX-License-Identifier: GPL-3.0-or-later
#include "WaylandKeyMap.h"

#include <linux/input-event-codes.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <algorithm>
#include <iterator>

#include "xkb/KeypadKeys.h"

namespace {

// Finds the toolkit's key code for a key by trying rules from the most particular to the most
// general: keypad symbol, letter of the layout, F13 to F24, and last the table of places. TPlace
// is one row of that table, which is searched from the top. Nothing is kept between calls.
struct TPlace {
  std::uint32_t Code;
  TKeyCode Key;
};

// The keys known by their place, by the kernel's code.
constexpr TPlace kPlaces[] = {
    {KEY_ESC, VK_ESCAPE},
    {KEY_1, '1'},
    {KEY_2, '2'},
    {KEY_3, '3'},
    {KEY_4, '4'},
    {KEY_5, '5'},
    {KEY_6, '6'},
    {KEY_7, '7'},
    {KEY_8, '8'},
    {KEY_9, '9'},
    {KEY_0, '0'},
    {KEY_MINUS, VK_OEM_MINUS},
    {KEY_EQUAL, VK_OEM_PLUS},
    {KEY_BACKSPACE, VK_BACK},
    {KEY_TAB, VK_TAB},
    {KEY_Q, 'Q'},
    {KEY_W, 'W'},
    {KEY_E, 'E'},
    {KEY_R, 'R'},
    {KEY_T, 'T'},
    {KEY_Y, 'Y'},
    {KEY_U, 'U'},
    {KEY_I, 'I'},
    {KEY_O, 'O'},
    {KEY_P, 'P'},
    {KEY_LEFTBRACE, VK_OEM_4},
    {KEY_RIGHTBRACE, VK_OEM_6},
    {KEY_ENTER, VK_RETURN},
    {KEY_LEFTCTRL, VK_CONTROL},
    {KEY_A, 'A'},
    {KEY_S, 'S'},
    {KEY_D, 'D'},
    {KEY_F, 'F'},
    {KEY_G, 'G'},
    {KEY_H, 'H'},
    {KEY_J, 'J'},
    {KEY_K, 'K'},
    {KEY_L, 'L'},
    {KEY_SEMICOLON, VK_OEM_1},
    {KEY_APOSTROPHE, VK_OEM_7},
    {KEY_GRAVE, VK_OEM_3},
    {KEY_LEFTSHIFT, VK_SHIFT},
    {KEY_BACKSLASH, VK_OEM_5},
    {KEY_Z, 'Z'},
    {KEY_X, 'X'},
    {KEY_C, 'C'},
    {KEY_V, 'V'},
    {KEY_B, 'B'},
    {KEY_N, 'N'},
    {KEY_M, 'M'},
    {KEY_COMMA, VK_OEM_COMMA},
    {KEY_DOT, VK_OEM_PERIOD},
    {KEY_SLASH, VK_OEM_2},
    {KEY_RIGHTSHIFT, VK_SHIFT},
    {KEY_LEFTALT, VK_MENU},
    {KEY_SPACE, VK_SPACE},
    {KEY_CAPSLOCK, VK_CAPITAL},
    {KEY_F1, VK_F1},
    {KEY_F2, VK_F1 + 1},
    {KEY_F3, VK_F1 + 2},
    {KEY_F4, VK_F1 + 3},
    {KEY_F5, VK_F1 + 4},
    {KEY_F6, VK_F1 + 5},
    {KEY_F7, VK_F1 + 6},
    {KEY_F8, VK_F1 + 7},
    {KEY_F9, VK_F1 + 8},
    {KEY_F10, VK_F1 + 9},
    {KEY_NUMLOCK, VK_NUMLOCK},
    {KEY_SCROLLLOCK, VK_SCROLL},
    {KEY_102ND, VK_OEM_102},
    {KEY_F11, VK_F1 + 10},
    {KEY_F12, VK_F1 + 11},
    {KEY_RIGHTCTRL, VK_CONTROL},
    {KEY_SYSRQ, VK_SNAPSHOT},
    {KEY_RIGHTALT, VK_MENU},
    {KEY_HOME, VK_HOME},
    {KEY_UP, VK_UP},
    {KEY_PAGEUP, VK_PRIOR},
    {KEY_LEFT, VK_LEFT},
    {KEY_RIGHT, VK_RIGHT},
    {KEY_END, VK_END},
    {KEY_DOWN, VK_DOWN},
    {KEY_PAGEDOWN, VK_NEXT},
    {KEY_INSERT, VK_INSERT},
    {KEY_DELETE, VK_DELETE},
    {KEY_PAUSE, VK_PAUSE},
    {KEY_LEFTMETA, VK_LWIN},
    {KEY_RIGHTMETA, VK_RWIN},
    {KEY_COMPOSE, VK_APPS},
};

}  // namespace

TKeyCode VirtualKeyOf(std::uint32_t evdevCode, xkb_keysym_t baseSym, xkb_keysym_t sym) {
  // Uses the current symbol, not the base one, since Num Lock changes what a keypad key means. It
  // comes first so that a keypad key never reaches the rules below once it is recognised.
  if (const TKeyCode keypad = KeypadKeyOf(sym)) return keypad;
  // The base symbol ignores Shift, so the code is the same for "a" and "A". On AZERTY the key at
  // KEY_Q has the base symbol a, giving 'A' + 0 = 'A'.
  if (baseSym >= XKB_KEY_a && baseSym <= XKB_KEY_z) return TKeyCode('A' + (baseSym - XKB_KEY_a));
  if (baseSym >= XKB_KEY_A && baseSym <= XKB_KEY_Z) return TKeyCode('A' + (baseSym - XKB_KEY_A));
  // The kernel numbers F13 to F24 without a gap, so an offset is enough: KEY_F15 gives VK_F1 + 12
  // + 2.
  if (evdevCode >= KEY_F13 && evdevCode <= KEY_F24) {
    return TKeyCode(VK_F1 + 12 + (evdevCode - KEY_F13));
  }
  // Letter keys get here too when the layout puts no Latin letter on them: under a Cyrillic layout
  // KEY_Q still gives 'Q'. Digits go by place as well, whatever the layout types there.
  const auto place = std::find_if(std::begin(kPlaces), std::end(kPlaces),
                                  [&](const TPlace& p) { return p.Code == evdevCode; });
  return place == std::end(kPlaces) ? 0 : place->Key;
}
