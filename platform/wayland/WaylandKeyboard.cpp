// SPDX-License-Identifier: GPL-3.0-or-later
#include "WaylandKeyboard.h"

#include "WaylandKeyMap.h"
#include "backend/Windows1252.h"

namespace {

// XKB numbers keys as the X server did: the kernel's code plus 8.
constexpr std::uint32_t kXkbOffset = 8;

}  // namespace

// If no context can be made, SetKeymap returns false, state_ stays null and Key produces no
// events.
TWaylandKeyboard::TWaylandKeyboard() { context_.reset(xkb_context_new(XKB_CONTEXT_NO_FLAGS)); }

bool TWaylandKeyboard::SetKeymap(const char* text) {
  if (!context_) return false;
  // The new keymap is compiled before anything is replaced, so text that cannot be read leaves the
  // old keymap and state working.
  xkb_keymap* keymap = xkb_keymap_new_from_string(context_.get(), text, XKB_KEYMAP_FORMAT_TEXT_V1,
                                                  XKB_KEYMAP_COMPILE_NO_FLAGS);
  if (!keymap) return false;
  state_.reset();
  keymap_.reset(keymap);
  // A new state starts with no modifiers; they come back with the next SetModifiers.
  state_.reset(xkb_state_new(keymap));
  return state_ != nullptr;
}

void TWaylandKeyboard::SetModifiers(std::uint32_t depressed, std::uint32_t latched,
                                    std::uint32_t locked, std::uint32_t group) {
  // Wayland sends one layout number, already worked out, so it is passed as the locked layout and
  // the depressed and latched ones stay 0.
  if (state_) xkb_state_update_mask(state_.get(), depressed, latched, locked, 0, 0, group);
}

void TWaylandKeyboard::SetRepeat(int rate, int delayMs) {
  rate_ = rate;
  delayMs_ = delayMs;
  // Stops a repeat already running, and keeps Repeat from dividing by a rate of 0.
  if (rate_ <= 0) repeating_.reset();
}

bool TWaylandKeyboard::Active(const char* modifier) const {
  // The answer is 1, 0, or -1 when the keymap has no such modifier, so it must be compared with 0
  // and not used as a truth value.
  return state_ &&
         xkb_state_mod_name_is_active(state_.get(), modifier, XKB_STATE_MODS_EFFECTIVE) > 0;
}

TShiftState TWaylandKeyboard::Shift() const {
  TShiftState shift = 0;
  if (Active(XKB_MOD_NAME_SHIFT)) shift |= ssShift;
  if (Active(XKB_MOD_NAME_CTRL)) shift |= ssCtrl;
  // Alt itself: AltGr is a modifier of its own in every layout that has it.
  if (Active(XKB_MOD_NAME_ALT)) shift |= ssAlt;
  return shift;
}

void TWaylandKeyboard::Key(std::uint32_t evdevCode, bool down, std::uint32_t nowMs,
                           std::vector<TBackendEvent>& out) {
  if (!state_) return;
  const xkb_keycode_t code = evdevCode + kXkbOffset;
  if (!down) {
    // Only letting go of the repeating key ends the repeat; with A and then B held, releasing A
    // leaves B repeating.
    if (repeating_ == evdevCode) repeating_.reset();
    const xkb_keysym_t sym = xkb_state_key_get_one_sym(state_.get(), code);
    const xkb_keysym_t* base = nullptr;
    // Level 0 of the layout in force is what the key types without modifiers. A key with no symbol
    // there passes NoSymbol and is then known by its place.
    const int count = xkb_keymap_key_get_syms_by_level(
        keymap_.get(), code, xkb_state_key_get_layout(state_.get(), code), 0, &base);
    const TKeyCode key = VirtualKeyOf(evdevCode, count > 0 ? base[0] : XKB_KEY_NoSymbol, sym);
    if (!key) return;
    keysDown_.erase(key);
    out.push_back({.Kind = TBackendEventKind::KeyUp, .Key = key, .Shift = Shift()});
    return;
  }
  KeyDownEvents(evdevCode, false, out);
  // Modifiers usually do not repeat, so pressing Shift leaves an earlier key repeating, while
  // another repeating key takes over. Pressed at 1000 with a delay of 600, the first repeat is due
  // at 1600.
  if (rate_ > 0 && xkb_keymap_key_repeats(keymap_.get(), code)) {
    repeating_ = evdevCode;
    repeatDue_ = nowMs + std::uint32_t(delayMs_);
  }
}

void TWaylandKeyboard::KeyDownEvents(std::uint32_t evdevCode, bool repeat,
                                     std::vector<TBackendEvent>& out) {
  const xkb_keycode_t code = evdevCode + kXkbOffset;
  const xkb_keysym_t sym = xkb_state_key_get_one_sym(state_.get(), code);
  const xkb_keysym_t* base = nullptr;
  const int count = xkb_keymap_key_get_syms_by_level(
      keymap_.get(), code, xkb_state_key_get_layout(state_.get(), code), 0, &base);
  const TKeyCode key = VirtualKeyOf(evdevCode, count > 0 ? base[0] : XKB_KEY_NoSymbol, sym);
  const TShiftState shift = Shift();
  // A key without a code gives no KeyDown but may still type a character below.
  if (key) {
    keysDown_.insert(key);
    out.push_back(
        {.Kind = TBackendEventKind::KeyDown, .Key = key, .Repeat = repeat, .Shift = shift});
  }
  // Alt with a key types nothing on the toy's keyboard; AltGr still types. Ctrl with a letter
  // types its control character, as XKB makes it.
  if (shift & ssAlt) return;
  char utf8[16] = {};
  if (xkb_state_key_get_utf8(state_.get(), code, utf8, sizeof utf8) <= 0) return;
  // One Char event for each byte of the converted text, so a key that types several characters
  // gives several events.
  for (char c : Utf8ToWindows1252(utf8)) {
    // Delete types nothing on the toy's keyboard model.
    if (c == 0x7F) continue;
    out.push_back({.Kind = TBackendEventKind::Char, .Char = c, .Shift = shift});
  }
}

void TWaylandKeyboard::Forget() {
  keysDown_.clear();
  repeating_.reset();
}

std::optional<std::uint32_t> TWaylandKeyboard::NextRepeatIn(std::uint32_t nowMs) const {
  if (!repeating_) return std::nullopt;
  // The signed difference holds when the 32-bit clock wraps: due at 5 with the clock at 4294967291
  // gives 10. A repeat already overdue gives 0.
  const std::int32_t left = std::int32_t(repeatDue_ - nowMs);
  return left > 0 ? std::uint32_t(left) : 0u;
}

void TWaylandKeyboard::Repeat(std::uint32_t nowMs, std::vector<TBackendEvent>& out) {
  if (!repeating_ || !state_ || rate_ <= 0) return;
  // A program that was busy gets one repeat, not the backlog.
  if (std::int32_t(nowMs - repeatDue_) < 0) return;
  // Goes through the same path as a press, with the modifiers held now, so a Shift pressed during
  // the repeat changes what is typed.
  KeyDownEvents(*repeating_, true, out);
  // Counted from now and not from the old due time, which is what drops the backlog. At a rate of
  // 25 the next is 40 ms away.
  repeatDue_ = nowMs + std::uint32_t(1000 / rate_);
}
