// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <xkbcommon/xkbcommon.h>

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include "WaylandPtr.h"
#include "backend/TBackend.h"

// The keyboard as the compositor describes it: its keymap, the modifiers it says are held,
// and the repeat it asks for. Turns the kernel's key codes into the toolkit's key and
// character events, and makes the repeats itself, as Wayland leaves that to the program.
class TWaylandKeyboard {
 public:
  TWaylandKeyboard();
  TWaylandKeyboard(const TWaylandKeyboard&) = delete;
  TWaylandKeyboard& operator=(const TWaylandKeyboard&) = delete;

  // The compositor's keymap, in the XKB text format; false when it cannot be read.
  bool SetKeymap(const char* text);
  void SetModifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                    std::uint32_t group);
  // Keys per second (0: no repeat) and the delay before the first repeat.
  void SetRepeat(int rate, int delayMs);
  // A key pressed or let go at `nowMs`: its events, in order, appended to `out`.
  void Key(std::uint32_t evdevCode, bool down, std::uint32_t nowMs,
           std::vector<TBackendEvent>& out);
  // The keyboard went to another program: every key is up, none repeats.
  void Forget();
  // Milliseconds until the held key repeats, if one does.
  std::optional<std::uint32_t> NextRepeatIn(std::uint32_t nowMs) const;
  // The repeats due by `nowMs`.
  void Repeat(std::uint32_t nowMs, std::vector<TBackendEvent>& out);

  bool IsKeyDown(TKeyCode key) const { return keysDown_.count(key) != 0; }
  TShiftState Shift() const;

 private:
  void KeyDownEvents(std::uint32_t evdevCode, bool repeat, std::vector<TBackendEvent>& out);
  bool Active(const char* modifier) const;

  TWaylandPtr<xkb_context> context_{nullptr, xkb_context_unref};
  TWaylandPtr<xkb_keymap> keymap_{nullptr, xkb_keymap_unref};
  TWaylandPtr<xkb_state> state_{nullptr, xkb_state_unref};
  std::set<TKeyCode> keysDown_;
  int rate_ = 25;
  int delayMs_ = 600;
  // The key that repeats, the kernel's code, and when its next repeat is due.
  std::optional<std::uint32_t> repeating_;
  std::uint32_t repeatDue_ = 0;
};
