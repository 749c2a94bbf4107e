// SPDX-License-Identifier: GPL-3.0-or-later
#include "KeymapKeys.h"

std::optional<xkb_keycode_t> KeyTyping(xkb_keymap* keymap, const std::string& name) {
  const xkb_keysym_t wanted = xkb_keysym_from_name(name.c_str(), XKB_KEYSYM_NO_FLAGS);
  if (wanted == XKB_KEY_NoSymbol) return std::nullopt;
  // Levels form the outer loop, so a key that types the keysym unshifted at level 0 wins over a
  // lower keycode that needs Shift at level 1. Only the first layout (index 0) is searched.
  for (xkb_level_index_t level = 0; level < 4; ++level) {
    for (xkb_keycode_t key = xkb_keymap_min_keycode(keymap); key <= xkb_keymap_max_keycode(keymap);
         ++key) {
      const xkb_keysym_t* syms = nullptr;
      const int count = xkb_keymap_key_get_syms_by_level(keymap, key, 0, level, &syms);
      for (int i = 0; i < count; ++i) {
        if (syms[i] == wanted) return key;
      }
    }
  }
  return std::nullopt;
}
