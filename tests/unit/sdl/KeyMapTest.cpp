// SPDX-License-Identifier: GPL-3.0-or-later
// The SDL back end's keyboard model, without a display: SDL's key descriptions in, the toy's
// key codes, modifiers and control characters out.
#include <gtest/gtest.h>

#include "sdl/SdlKeyMap.h"

namespace {

// Builds the key descriptions for the first test, which checks how scancode, symbol and Num Lock
// give a key code. The other two tests check the remaining steps separately: SDL's modifier bits
// become a shift state, and a key code with a shift state becomes a control character. Fields not
// set here stay zero, and a case that names no modifiers has none.
SDL_Keysym Key(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
  SDL_Keysym key{};
  key.scancode = scancode;
  key.sym = sym;
  key.mod = mod;
  return key;
}

}  // namespace

// A symbol that is a Latin letter decides the code, so SDLK_a on the Q position gives 'A'. The
// Cyrillic symbol 0x430 is no Latin letter, so scancode F gives 'F'; likewise an ampersand on the
// 1 position still gives '1'. Keypad digits and the point depend on KMOD_NUM: 7 is VK_NUMPAD0 + 7
// with it and VK_HOME without. A key with no code gives 0.
TEST(KeyMap, VirtualKeyFollowsTheLayoutForLettersAndThePositionForTheRest) {
  struct Case {
    const char* what;
    SDL_Keysym key;
    TKeyCode expected;
  };
  const Case cases[] = {
      {"letter", Key(SDL_SCANCODE_A, SDLK_a), 'A'},
      {"letter on a French layout", Key(SDL_SCANCODE_Q, SDLK_a), 'A'},
      {"letter with Shift", Key(SDL_SCANCODE_Z, SDLK_z, KMOD_LSHIFT), 'Z'},
      {"Cyrillic letter keeps its position", Key(SDL_SCANCODE_F, 0x430), 'F'},
      {"top-row digit on a French layout", Key(SDL_SCANCODE_1, SDLK_AMPERSAND), '1'},
      {"top-row zero", Key(SDL_SCANCODE_0, SDLK_0), '0'},
      {"F1", Key(SDL_SCANCODE_F1, SDLK_F1), VK_F1},
      {"F8", Key(SDL_SCANCODE_F8, SDLK_F8), VK_F8},
      {"F12", Key(SDL_SCANCODE_F12, SDLK_F12), VK_F12},
      {"F13", Key(SDL_SCANCODE_F13, SDLK_F13), VkFunctionKey(13)},
      {"F24", Key(SDL_SCANCODE_F24, SDLK_F24), VK_F24},
      {"Escape", Key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), VK_ESCAPE},
      {"space", Key(SDL_SCANCODE_SPACE, SDLK_SPACE), VK_SPACE},
      {"arrow", Key(SDL_SCANCODE_LEFT, SDLK_LEFT), VK_LEFT},
      {"left Alt", Key(SDL_SCANCODE_LALT, SDLK_LALT), VK_MENU},
      {"right Alt (AltGr)", Key(SDL_SCANCODE_RALT, SDLK_RALT), VK_MENU},
      {"right Ctrl", Key(SDL_SCANCODE_RCTRL, SDLK_RCTRL), VK_CONTROL},
      {"keypad 7 with Num Lock", Key(SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NUM), VK_NUMPAD0 + 7},
      {"keypad 7 without Num Lock", Key(SDL_SCANCODE_KP_7, SDLK_KP_7), VK_HOME},
      {"keypad 5 without Num Lock", Key(SDL_SCANCODE_KP_5, SDLK_KP_5), 12},
      {"keypad 0 without Num Lock", Key(SDL_SCANCODE_KP_0, SDLK_KP_0), VK_INSERT},
      {"keypad point with Num Lock", Key(SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_NUM),
       VK_DECIMAL},
      {"keypad Enter", Key(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER), VK_RETURN},
      {"a key without a code", Key(SDL_SCANCODE_MUTE, SDLK_MUTE), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(VirtualKeyOf(c.key), c.expected) << c.what;
}

// KMOD_MODE marks AltGr. The right Alt alone counts as ssAlt, but together with KMOD_MODE it gives
// 0; adding the left Alt brings ssAlt back, as that key is really Alt. Num Lock and Caps Lock
// leave the state empty.
TEST(KeyMap, ShiftStateCountsAltGrAsAltOnlyWhereSdlCannotTellThemApart) {
  const std::pair<Uint16, TShiftState> cases[] = {
      {KMOD_NONE, 0},
      {KMOD_LSHIFT, ssShift},
      {KMOD_RSHIFT, ssShift},
      {KMOD_LCTRL, ssCtrl},
      {KMOD_RCTRL, ssCtrl},
      {KMOD_LALT, ssAlt},
      {KMOD_RALT, ssAlt},
      {KMOD_RALT | KMOD_MODE, 0},
      {KMOD_LALT | KMOD_RALT | KMOD_MODE, ssAlt},
      {KMOD_NUM | KMOD_CAPS, 0},
      {KMOD_LSHIFT | KMOD_LCTRL | KMOD_LALT, ssShift | ssCtrl | ssAlt},
  };
  for (const auto& [mod, expected] : cases) EXPECT_EQ(ShiftStateOf(mod), expected) << mod;
}

// An expected 0 means that no character is typed. Ctrl with a letter gives its place in the
// alphabet: 'Z' is 90 - 65 + 1 = 26, and 'M' gives 13 even with Shift held. Alt suppresses the
// character, and so does Ctrl with Return. Space gives 0 because SDL delivers it as text, which
// would otherwise arrive twice.
TEST(KeyMap, ControlCharactersAreTypedByTheKeysThatSdlGivesNoText) {
  struct Case {
    TKeyCode key;
    TShiftState shift;
    char expected;
  };
  const Case cases[] = {
      {VK_RETURN, 0, '\r'},
      {VK_RETURN, ssShift, '\r'},
      {VK_BACK, 0, '\b'},
      {VK_ESCAPE, 0, 27},
      {VK_TAB, 0, '\t'},
      {VK_TAB, ssShift, '\t'},
      {'A', ssCtrl, 1},
      {'Z', ssCtrl, 26},
      {'M', ssCtrl | ssShift, 13},
      {'A', 0, 0},
      {'1', ssCtrl, 0},
      {VK_RETURN, ssCtrl, 0},
      {'A', ssCtrl | ssAlt, 0},  // AltGr on some layouts: SDL gives the text
      {VK_RETURN, ssAlt, 0},
      {VK_ESCAPE, ssAlt, 0},
      {VK_SPACE, 0, 0},
      {VK_F1, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ControlCharacterOf(c.key, c.shift), c.expected)
        << "key " << c.key << " shift " << c.shift;
  }
}
