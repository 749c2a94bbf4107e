// SPDX-License-Identifier: GPL-3.0-or-later
// What the native X11 back end reads without a display: a key's code from its place and what
// the layout types there, the characters keys type by themselves, and the desktop's resolution
// from its X resources.
#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include "x11/X11KeyMap.h"
#include "x11/X11Monitors.h"

namespace {

TEST(X11KeyMap, KeysAreKnownByTheLetterTheLayoutTypesAndOtherwiseByTheirPlace) {
  const struct {
    const char* place;
    xkb_keysym_t base, now;
    TKeyCode expected;
  } cases[] = {
      {"AC01", XKB_KEY_a, XKB_KEY_a, 'A'},
      {"AD01", XKB_KEY_a, XKB_KEY_A, 'A'},  // AZERTY's A, where QWERTY has Q, Shift held
      {"AC10", XKB_KEY_m, XKB_KEY_m, 'M'},  // AZERTY's M, where QWERTY has a semicolon
      {"AE01", XKB_KEY_ampersand, XKB_KEY_ampersand, '1'},
      {"AE10", XKB_KEY_agrave, XKB_KEY_agrave, '0'},
      {"AE02", XKB_KEY_eacute, XKB_KEY_asciitilde, '2'},  // AltGr held
      {"AD03", XKB_KEY_Cyrillic_u, XKB_KEY_Cyrillic_u, 'E'},
      {"FK04", XKB_KEY_F4, XKB_KEY_F4, VK_F4},
      {"FK12", XKB_KEY_F12, XKB_KEY_F12, VK_F12},
      {"RALT", XKB_KEY_ISO_Level3_Shift, XKB_KEY_ISO_Level3_Shift, VK_MENU},
      {"LWIN", XKB_KEY_Super_L, XKB_KEY_Super_L, VK_LWIN},
      {"SPCE", XKB_KEY_space, XKB_KEY_space, VK_SPACE},
      {"RGHT", XKB_KEY_Right, XKB_KEY_Right, VK_RIGHT},
      {"KP7", XKB_KEY_KP_Home, XKB_KEY_KP_7, VK_NUMPAD0 + 7},  // Num Lock on
      {"KP7", XKB_KEY_KP_Home, XKB_KEY_KP_Home, VK_HOME},
      {"KPEN", XKB_KEY_KP_Enter, XKB_KEY_KP_Enter, VK_RETURN},
      {"AE13", XKB_KEY_NoSymbol, XKB_KEY_NoSymbol, 0},
      {"FK25", XKB_KEY_NoSymbol, XKB_KEY_NoSymbol, 0},
      {"", XKB_KEY_NoSymbol, XKB_KEY_NoSymbol, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(VirtualKeyOfPlace(c.place, c.base, c.now), c.expected) << c.place;
  }
}

TEST(X11KeyMap, ControlCharactersAsTheToysKeyboardTypesThem) {
  EXPECT_EQ(TypedControlCharacter(VK_RETURN, 0), '\r');
  EXPECT_EQ(TypedControlCharacter(VK_ESCAPE, ssShift), 27);
  EXPECT_EQ(TypedControlCharacter('C', ssCtrl), 3);
  EXPECT_EQ(TypedControlCharacter(VK_RETURN, ssAlt), 0);
  EXPECT_EQ(TypedControlCharacter('C', ssCtrl | ssAlt), 0);
  EXPECT_EQ(TypedControlCharacter('C', 0), 0);
}

TEST(X11Resources, TheDesktopsResolutionIsReadFromItsResources) {
  EXPECT_EQ(PixelsPerInchInResources("Xft.dpi:\t120\n"), 120);
  EXPECT_EQ(PixelsPerInchInResources("*background:\tgrey\nXft.dpi: 192.4\nXft.hinting:\t1\n"), 192);
  EXPECT_EQ(PixelsPerInchInResources("Xft.dpi:\t96"), 96) << "the last line needs no newline";
  EXPECT_EQ(PixelsPerInchInResources("Xft.dpi:\t5\n"), 0) << "no screen has 5";
  EXPECT_EQ(PixelsPerInchInResources("Xft.dpi:\twide\n"), 0);
  EXPECT_EQ(PixelsPerInchInResources("Xcursor.size:\t24\n"), 0);
  EXPECT_EQ(PixelsPerInchInResources(""), 0);
}

}  // namespace
