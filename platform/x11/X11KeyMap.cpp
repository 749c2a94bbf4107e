// SPDX-License-Identifier: GPL-3.0-or-later
#include "X11KeyMap.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include <algorithm>
#include <iterator>

#include "xkb/KeypadKeys.h"

namespace {

struct Place {
  std::string_view Name;
  TKeyCode Key;
};

// Where US QWERTY has each key the toy knows by its place.
constexpr Place Places[] = {
    {"TLDE", VK_OEM_3},     {"AE11", VK_OEM_MINUS},  {"AE12", VK_OEM_PLUS}, {"AD11", VK_OEM_4},
    {"AD12", VK_OEM_6},     {"BKSL", VK_OEM_5},      {"AC10", VK_OEM_1},    {"AC11", VK_OEM_7},
    {"AB08", VK_OEM_COMMA}, {"AB09", VK_OEM_PERIOD}, {"AB10", VK_OEM_2},    {"LSGT", VK_OEM_102},
    {"ESC", VK_ESCAPE},     {"RTRN", VK_RETURN},     {"BKSP", VK_BACK},     {"TAB", VK_TAB},
    {"SPCE", VK_SPACE},     {"CAPS", VK_CAPITAL},    {"LFSH", VK_SHIFT},    {"RTSH", VK_SHIFT},
    {"LCTL", VK_CONTROL},   {"RCTL", VK_CONTROL},    {"LALT", VK_MENU},     {"RALT", VK_MENU},
    {"LWIN", VK_LWIN},      {"RWIN", VK_RWIN},       {"COMP", VK_APPS},     {"MENU", VK_APPS},
    {"INS", VK_INSERT},     {"DELE", VK_DELETE},     {"HOME", VK_HOME},     {"END", VK_END},
    {"PGUP", VK_PRIOR},     {"PGDN", VK_NEXT},       {"UP", VK_UP},         {"DOWN", VK_DOWN},
    {"LEFT", VK_LEFT},      {"RGHT", VK_RIGHT},      {"NMLK", VK_NUMLOCK},  {"SCLK", VK_SCROLL},
    {"PRSC", VK_SNAPSHOT},  {"PAUS", VK_PAUSE},      {"KPEN", VK_RETURN},   {"KPDV", VK_DIVIDE},
    {"KPMU", VK_MULTIPLY},  {"KPSU", VK_SUBTRACT},   {"KPAD", VK_ADD},
};

// The letter rows of US QWERTY, from their first key.
constexpr struct {
  std::string_view Prefix;
  std::string_view Letters;
} LetterRows[] = {{"AD", "QWERTYUIOP"}, {"AC", "ASDFGHJKL"}, {"AB", "ZXCVBNM"}};

int TwoDigits(std::string_view text) {
  if (text.size() != 2 || text[0] < '0' || text[0] > '9' || text[1] < '0' || text[1] > '9') {
    return -1;
  }
  return (text[0] - '0') * 10 + (text[1] - '0');
}

TKeyCode PositionalKey(std::string_view name) {
  if (name.starts_with("FK")) {
    const int n = TwoDigits(name.substr(2));
    return n >= 1 && n <= 24 ? VkFunctionKey(n) : 0;
  }
  if (name.starts_with("AE")) {
    const int n = TwoDigits(name.substr(2));
    if (n >= 1 && n <= 9) return TKeyCode('0' + n);
    if (n == 10) return '0';
  }
  for (const auto& row : LetterRows) {
    if (!name.starts_with(row.Prefix)) continue;
    const int n = TwoDigits(name.substr(2));
    if (n >= 1 && n <= int(row.Letters.size())) return TKeyCode(row.Letters[n - 1]);
  }
  const auto* place = std::find_if(std::begin(Places), std::end(Places),
                                   [&](const Place& p) { return p.Name == name; });
  return place == std::end(Places) ? 0 : place->Key;
}

}  // namespace

TKeyCode VirtualKeyOfPlace(std::string_view keyName, xkb_keysym_t baseSym, xkb_keysym_t sym) {
  if (const TKeyCode keypad = KeypadKeyOf(sym)) return keypad;
  const xkb_keysym_t lower = xkb_keysym_to_lower(baseSym);
  if (lower >= XKB_KEY_a && lower <= XKB_KEY_z) return TKeyCode('A' + (lower - XKB_KEY_a));
  // A letter key that types no Latin letter in this layout keeps the code of its place.
  return PositionalKey(keyName);
}

char TypedControlCharacter(TKeyCode key, TShiftState shift) {
  const bool alt = (shift & ssAlt) != 0;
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
