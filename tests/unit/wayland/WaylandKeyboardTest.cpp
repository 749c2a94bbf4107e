// SPDX-License-Identifier: GPL-3.0-or-later
// The Wayland keyboard's translation: the compositor's keymap and modifier masks in, the
// toolkit's key and character events out, and the repeats it makes itself on a given clock.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <memory>
#include <string>
#include <vector>

#include "wayland/WaylandKeyboard.h"

namespace {

using Kind = TBackendEventKind;

// A keyboard fed as a compositor feeds it: the keymap as text, then masks for what is held.
class KeyboardOf {
 public:
  explicit KeyboardOf(const char* layout) {
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    const xkb_rule_names names{.rules = nullptr,
                               .model = "pc105",
                               .layout = layout,
                               .variant = nullptr,
                               .options = nullptr};
    keymap_ = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    xkb_context_unref(context);
    char* text = xkb_keymap_get_as_string(keymap_, XKB_KEYMAP_FORMAT_TEXT_V1);
    EXPECT_TRUE(keyboard_.SetKeymap(text));
    free(text);
  }
  ~KeyboardOf() { xkb_keymap_unref(keymap_); }

  // Holds the named modifiers ("Shift", "Control", "Mod1" for Alt, "Mod5" for AltGr).
  void Hold(const std::vector<std::string>& modifiers) {
    std::uint32_t mask = 0;
    for (const auto& name : modifiers)
      mask |= 1u << xkb_keymap_mod_get_index(keymap_, name.c_str());
    keyboard_.SetModifiers(mask, 0, 0, 0);
  }
  std::vector<TBackendEvent> Press(std::uint32_t key, std::uint32_t now = 0) {
    std::vector<TBackendEvent> events;
    keyboard_.Key(key, true, now, events);
    return events;
  }
  TWaylandKeyboard& Keyboard() { return keyboard_; }

 private:
  xkb_keymap* keymap_ = nullptr;
  TWaylandKeyboard keyboard_;
};

std::string Chars(const std::vector<TBackendEvent>& events) {
  std::string chars;
  for (const auto& e : events) {
    if (e.Kind == Kind::Char) chars += e.Char;
  }
  return chars;
}

TKeyCode KeyDown(const std::vector<TBackendEvent>& events) {
  return !events.empty() && events.front().Kind == Kind::KeyDown ? events.front().Key : 0;
}

TEST(WaylandKeyboard, KeysAndCharactersFollowTheLayout) {
  const struct {
    const char* layout;
    std::vector<std::string> held;
    std::uint32_t key;
    TKeyCode code;
    std::string chars;
  } cases[] = {
      {"us", {}, KEY_A, 'A', "a"},
      {"us", {"Shift"}, KEY_A, 'A', "A"},
      {"us", {"Control"}, KEY_C, 'C', "\x03"},
      // Alt with a key types nothing; the key still comes.
      {"us", {"Mod1"}, KEY_A, 'A', ""},
      {"us", {}, KEY_F3, VK_F1 + 2, ""},
      {"us", {}, KEY_ESC, VK_ESCAPE, "\x1b"},
      {"us", {}, KEY_DELETE, VK_DELETE, ""},
      {"us", {}, KEY_LEFTALT, VK_MENU, ""},
      // AZERTY: letters by what the key types, digits by their place.
      {"fr", {}, KEY_Q, 'A', "a"},
      {"fr", {}, KEY_1, '1', "&"},
      {"fr", {}, KEY_2, '2', "\xE9"},
      {"fr", {"Shift"}, KEY_1, '1', "1"},
      // AltGr types.
      {"fr", {"Mod5"}, KEY_0, '0', "@"},
      // A layout with no Latin letters keeps the letter of the key's place; what it types is
      // not in the code page.
      {"ru", {}, KEY_Q, 'Q', ""},
  };
  for (const auto& c : cases) {
    KeyboardOf keyboard(c.layout);
    keyboard.Hold(c.held);
    const auto events = keyboard.Press(c.key);
    const std::string what = std::string(c.layout) + " key " + std::to_string(c.key);
    EXPECT_EQ(KeyDown(events), c.code) << what;
    EXPECT_EQ(Chars(events), c.chars) << what;
  }
}

TEST(WaylandKeyboard, ShiftStateAndHeldKeys) {
  KeyboardOf keyboard("us");
  keyboard.Hold({"Mod1", "Control"});
  const auto events = keyboard.Press(KEY_F4);
  ASSERT_EQ(KeyDown(events), VK_F4);
  EXPECT_EQ(events.front().Shift, unsigned(ssAlt | ssCtrl));
  EXPECT_TRUE(keyboard.Keyboard().IsKeyDown(VK_F4));
  std::vector<TBackendEvent> up;
  keyboard.Keyboard().Key(KEY_F4, false, 10, up);
  ASSERT_EQ(up.size(), 1u);
  EXPECT_EQ(up[0].Kind, Kind::KeyUp);
  EXPECT_FALSE(keyboard.Keyboard().IsKeyDown(VK_F4));
  keyboard.Press(KEY_SPACE);
  keyboard.Keyboard().Forget();
  EXPECT_FALSE(keyboard.Keyboard().IsKeyDown(VK_SPACE)) << "the keyboard went elsewhere";
}

TEST(WaylandKeyboard, RepeatsAtTheCompositorsRateAfterItsDelay) {
  KeyboardOf keyboard("us");
  TWaylandKeyboard& k = keyboard.Keyboard();
  k.SetRepeat(20, 300);
  keyboard.Press(KEY_RIGHT, 1000);
  EXPECT_EQ(k.NextRepeatIn(1000), 300u);
  std::vector<TBackendEvent> repeats;
  k.Repeat(1299, repeats);
  EXPECT_TRUE(repeats.empty()) << "not before the delay";
  k.Repeat(1300, repeats);
  ASSERT_EQ(repeats.size(), 1u);
  EXPECT_EQ(repeats[0].Key, VK_RIGHT);
  EXPECT_TRUE(repeats[0].Repeat);
  EXPECT_EQ(k.NextRepeatIn(1300), 50u);
  // A program that was busy for a second gets one repeat, not twenty.
  repeats.clear();
  k.Repeat(2300, repeats);
  EXPECT_EQ(repeats.size(), 1u);

  std::vector<TBackendEvent> up;
  k.Key(KEY_RIGHT, false, 2310, up);
  EXPECT_FALSE(k.NextRepeatIn(2310)) << "a key let go repeats no more";
  // Modifiers do not repeat; a rate of 0 turns repeating off.
  keyboard.Press(KEY_LEFTSHIFT, 3000);
  EXPECT_FALSE(k.NextRepeatIn(3000));
  k.SetRepeat(0, 300);
  keyboard.Press(KEY_A, 4000);
  EXPECT_FALSE(k.NextRepeatIn(4000));
}

}  // namespace
