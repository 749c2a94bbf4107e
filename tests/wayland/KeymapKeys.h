// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <xkbcommon/xkbcommon.h>

#include <optional>
#include <string>

// The first key of `keymap`, at the lowest shift level, that types the keysym named `name` (an
// XKB name such as "F4" or "eacute"); nothing when no key types it.
std::optional<xkb_keycode_t> KeyTyping(xkb_keymap* keymap, const std::string& name);
