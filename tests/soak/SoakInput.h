// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "XSession.h"
#include "support/SplitMix64.h"

// A child at a real keyboard and mouse, through XTest: taps of any key the toy may see,
// modifiers held for a while, the pointer wandering and jumping, clicks of every button,
// double clicks and drags. F4 is never pressed while Alt is down, so the toy is never closed.
class TSoakInput {
 public:
  TSoakInput(XSession& x, std::uint64_t seed, TSize screen)
      : x_(x), random_(seed), screen_(screen), pointer_{screen.cx / 2, screen.cy / 2} {}
  ~TSoakInput() { ReleaseAll(); }
  TSoakInput(const TSoakInput&) = delete;
  TSoakInput& operator=(const TSoakInput&) = delete;

  void Step() {
    ++actions_;
    const std::uint32_t pick = random_.Below(100);
    if (pick < 35) return TapKey();
    if (pick < 45) return ToggleModifier();
    if (pick < 80) return Move();
    if (pick < 95) return Click();
    ToggleDrag();
  }

  void ReleaseAll() {
    for (const std::string& key : heldKeys_) x_.Key(key, false);
    heldKeys_.clear();
    if (dragging_) x_.Button(1, false);
    dragging_ = false;
  }

  std::uint64_t Actions() const { return actions_; }
  // Whether the screen should still show stamps: a press of a stamping button came after the
  // last Escape (a run may well end on an Escape, which wipes them all).
  bool LeftStamps() const { return leftStamps_; }

 private:
  bool Held(const std::string& key) const {
    return std::find(heldKeys_.begin(), heldKeys_.end(), key) != heldKeys_.end();
  }

  // No BackSpace, whose Ctrl+Alt combination may end an X server, and no lock keys, which
  // would outlast the run.
  void TapKey() {
    static const std::vector<std::string> Keys = [] {
      std::vector<std::string> keys = {"space",  "Escape",    "Tab",     "Return", "Left",  "Right",
                                       "Up",     "Down",      "Home",    "End",    "Prior", "Next",
                                       "Insert", "Delete",    "comma",   "period", "minus", "equal",
                                       "slash",  "semicolon", "Super_L", "Menu",   "KP_5"};
      for (char c = 'a'; c <= 'z'; ++c) keys.emplace_back(1, c);
      for (char c = '0'; c <= '9'; ++c) keys.emplace_back(1, c);
      for (int f = 1; f <= 12; ++f) keys.emplace_back("F").append(std::to_string(f));
      return keys;
    }();
    const std::string& key = Keys[random_.Below(std::uint32_t(Keys.size()))];
    if (key == "F4" && (Held("Alt_L") || Held("Alt_R"))) return;
    x_.Tap(key);
    if (key == "Escape") leftStamps_ = false;
  }

  void ToggleModifier() {
    static constexpr std::array<const char*, 5> Modifiers = {"Alt_L", "Control_L", "Shift_L",
                                                             "Control_R", "Shift_R"};
    const std::string key = Modifiers[random_.Below(Modifiers.size())];
    const bool down = !Held(key);
    x_.Key(key, down);
    if (down) {
      heldKeys_.push_back(key);
    } else {
      std::erase(heldKeys_, key);
    }
  }

  void Move() {
    if (random_.OneIn(10)) {
      pointer_ = {random_.Between(0, screen_.cx - 1), random_.Between(0, screen_.cy - 1)};
    } else {
      pointer_ = {std::clamp(pointer_.x + random_.Between(-60, 60), 0, screen_.cx - 1),
                  std::clamp(pointer_.y + random_.Between(-60, 60), 0, screen_.cy - 1)};
    }
    x_.MovePointer(pointer_.x, pointer_.y);
  }

  // Mostly the three buttons; now and then the wheel, which the toy does not use.
  void Click() {
    int button = random_.OneIn(10) ? random_.Between(4, 5) : random_.Between(1, 3);
    if (dragging_ && button == 1) button = 3;
    x_.Click(button);
    if (random_.OneIn(5)) x_.Click(button);
    if (button <= 3) leftStamps_ = true;
  }

  void ToggleDrag() {
    dragging_ = !dragging_;
    x_.Button(1, dragging_);
    if (dragging_) leftStamps_ = true;
  }

  XSession& x_;
  TSplitMix64 random_;
  TSize screen_;
  TPoint pointer_;
  std::vector<std::string> heldKeys_;
  bool dragging_ = false;
  bool leftStamps_ = false;
  std::uint64_t actions_ = 0;
};
