// SPDX-License-Identifier: GPL-3.0-or-later
#include "SdlKeyMap.h"

#include "backend/InputTypes.h"

namespace {

// Translates SDL keyboard data into the toolkit's terms in plain lookups that keep no state. A
// key's code is sought in the keypad table, then among the layout's letters, then by position; 0
// from the keypad table means "not decided here" and lets the search go on, while 0 at the end
// makes the caller drop the key. The modifier flags and the code found then decide together
// whether a key press also yields a character.
TKeyCode KeypadKey(SDL_Scancode code, bool numLock) {
  if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9) {
    // SDL numbers keypad 1 to 9 in a row, so the digit also indexes the cursor table: keypad 7
    // gives VK_NUMPAD0 + 7 with Num Lock, cursor[6] (VK_HOME) without. Keypad 0 follows 9 in SDL's
    // order and is handled apart.
    const int digit = code - SDL_SCANCODE_KP_1 + 1;
    if (numLock) return TKeyCode(VK_NUMPAD0 + digit);
    // Without Num Lock the keypad is a cursor block.
    constexpr TKeyCode cursor[] = {VK_END,   VK_DOWN, VK_NEXT, VK_LEFT, 12,
                                   VK_RIGHT, VK_HOME, VK_UP,   VK_PRIOR};
    return cursor[digit - 1];
  }
  switch (code) {
    case SDL_SCANCODE_KP_0:
      return numLock ? VK_NUMPAD0 : VK_INSERT;
    case SDL_SCANCODE_KP_PERIOD:
      return numLock ? VK_DECIMAL : VK_DELETE;
    case SDL_SCANCODE_KP_DIVIDE:
      return VK_DIVIDE;
    case SDL_SCANCODE_KP_MULTIPLY:
      return VK_MULTIPLY;
    case SDL_SCANCODE_KP_MINUS:
      return VK_SUBTRACT;
    case SDL_SCANCODE_KP_PLUS:
      return VK_ADD;
    // Shares its code with the main Enter, so ControlCharacterOf gives '\r' for both.
    case SDL_SCANCODE_KP_ENTER:
      return VK_RETURN;
    default:
      return 0;
  }
}

// The last resort of VirtualKeyOf: its letter range is reached only when the layout gave no symbol
// from a to z.
TKeyCode PositionalKey(SDL_Scancode code) {
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
    return TKeyCode('A' + code - SDL_SCANCODE_A);
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
    return TKeyCode('1' + code - SDL_SCANCODE_1);
  if (code == SDL_SCANCODE_0) return '0';
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) {
    return TKeyCode(VK_F1 + code - SDL_SCANCODE_F1);
  }
  // SDL's F13 does not follow its F12, though the virtual-key codes run on: F13 becomes VK_F1 + 12
  // and F24 VK_F1 + 23.
  if (code >= SDL_SCANCODE_F13 && code <= SDL_SCANCODE_F24) {
    return TKeyCode(VK_F1 + 12 + code - SDL_SCANCODE_F13);
  }
  switch (code) {
    case SDL_SCANCODE_RETURN:
      return VK_RETURN;
    case SDL_SCANCODE_ESCAPE:
      return VK_ESCAPE;
    case SDL_SCANCODE_BACKSPACE:
      return VK_BACK;
    case SDL_SCANCODE_TAB:
      return VK_TAB;
    case SDL_SCANCODE_SPACE:
      return VK_SPACE;
    case SDL_SCANCODE_MINUS:
      return VK_OEM_MINUS;
    case SDL_SCANCODE_EQUALS:
      return VK_OEM_PLUS;
    case SDL_SCANCODE_LEFTBRACKET:
      return VK_OEM_4;
    case SDL_SCANCODE_RIGHTBRACKET:
      return VK_OEM_6;
    case SDL_SCANCODE_BACKSLASH:
      return VK_OEM_5;
    case SDL_SCANCODE_SEMICOLON:
      return VK_OEM_1;
    case SDL_SCANCODE_APOSTROPHE:
      return VK_OEM_7;
    case SDL_SCANCODE_GRAVE:
      return VK_OEM_3;
    case SDL_SCANCODE_COMMA:
      return VK_OEM_COMMA;
    case SDL_SCANCODE_PERIOD:
      return VK_OEM_PERIOD;
    case SDL_SCANCODE_SLASH:
      return VK_OEM_2;
    case SDL_SCANCODE_NONUSBACKSLASH:
      return VK_OEM_102;
    case SDL_SCANCODE_CAPSLOCK:
      return VK_CAPITAL;
    case SDL_SCANCODE_PRINTSCREEN:
      return VK_SNAPSHOT;
    case SDL_SCANCODE_SCROLLLOCK:
      return VK_SCROLL;
    case SDL_SCANCODE_PAUSE:
      return VK_PAUSE;
    case SDL_SCANCODE_INSERT:
      return VK_INSERT;
    case SDL_SCANCODE_HOME:
      return VK_HOME;
    case SDL_SCANCODE_PAGEUP:
      return VK_PRIOR;
    case SDL_SCANCODE_DELETE:
      return VK_DELETE;
    case SDL_SCANCODE_END:
      return VK_END;
    case SDL_SCANCODE_PAGEDOWN:
      return VK_NEXT;
    case SDL_SCANCODE_RIGHT:
      return VK_RIGHT;
    case SDL_SCANCODE_LEFT:
      return VK_LEFT;
    case SDL_SCANCODE_DOWN:
      return VK_DOWN;
    case SDL_SCANCODE_UP:
      return VK_UP;
    case SDL_SCANCODE_NUMLOCKCLEAR:
      return VK_NUMLOCK;
    case SDL_SCANCODE_APPLICATION:
      return VK_APPS;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL:
      return VK_CONTROL;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT:
      return VK_SHIFT;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
      return VK_MENU;
    case SDL_SCANCODE_LGUI:
      return VK_LWIN;
    case SDL_SCANCODE_RGUI:
      return VK_RWIN;
    default:
      return 0;
  }
}

}  // namespace

TKeyCode VirtualKeyOf(const SDL_Keysym& key) {
  if (const TKeyCode keypad = KeypadKey(key.scancode, key.mod & KMOD_NUM)) return keypad;
  // Must come before the positional lookup: on a French AZERTY layout the key at SDL's Q position
  // has the symbol a and must give 'A', not 'Q'.
  if (key.sym >= SDLK_a && key.sym <= SDLK_z) return TKeyCode('A' + key.sym - SDLK_a);
  // A letter key that types no Latin letter in this layout keeps the code of its position.
  return PositionalKey(key.scancode);
}

unsigned ShiftStateOf(Uint16 mod) {
  unsigned shift = 0;
  if (mod & KMOD_SHIFT) shift |= ssShift;
  if (mod & KMOD_CTRL) shift |= ssCtrl;
  // Left Alt counts even while AltGr is held; right Alt counts only without KMOD_MODE.
  if ((mod & KMOD_LALT) || ((mod & KMOD_RALT) && !(mod & KMOD_MODE))) shift |= ssAlt;
  return shift;
}

char ControlCharacterOf(TKeyCode key, TShiftState shift) {
  const bool alt = (shift & ssAlt) != 0;
  // Ctrl+C gives 'C' - 'A' + 1 = 3. Returning here for every other key too means Ctrl+Enter or
  // Ctrl+Tab types nothing. Shift is not looked at, so Shift+Tab still reaches the switch and
  // gives '\t'.
  if ((shift & ssCtrl) && !alt) return key >= 'A' && key <= 'Z' ? char(key - 'A' + 1) : 0;
  if (alt) return 0;
  switch (key) {
    case VK_RETURN:
      return '\r';
    case VK_BACK:
      return '\b';
    case VK_ESCAPE:
      return 27;
    case VK_TAB:
      return '\t';
    default:
      return 0;
  }
}
