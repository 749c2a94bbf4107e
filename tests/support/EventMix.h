// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <sstream>
#include <string>
#include <vector>

#include "headless/THeadlessBackend.h"
#include "support/SplitMix64.h"

// Where a storm is aimed: the back end and the toy's two windows (Intro is 0 once it is gone).
struct TMonkeyTarget {
  THeadlessBackend& Backend;
  TWindowHandle Main = 0;
  TWindowHandle Intro = 0;
};

struct TMonkeyOptions {
  // Resizes announce the size the window already has, so that a run is timed at one size.
  bool FixedScreen = false;
  // F4 is never pressed while Alt is held, for runs that must keep the toy alive.
  bool AvoidAltF4 = false;
};

// One step of a storm: an event queued for the toy, or a change of the world around it.
struct TMonkeyStep {
  enum TAction { Queued, ClockAdvanced, ClockSet, KeysLost, AltHeldUnseen };
  TAction Action = Queued;
  TBackendEvent Event;      // for Queued
  std::uint32_t Ticks = 0;  // the clock after the step
  // The step must be the last of its turn: time passes between turns, and a possible Alt+F4
  // ends its turn so that whatever ends the toy is known to be that key.
  bool EndsTurn = false;
};

// A toddler and a cat on the keyboard and mouse, reproducible from a seed: every key code with
// and without modifiers, any character, auto-repeat, the pointer anywhere, every button and
// double clicks, resizes from 1 x 1 to 7680 x 4320, time passing and jumping across the
// clock's wrap-around, close requests for the intro window and events for windows that are gone.
class TEventMix {
 public:
  explicit TEventMix(std::uint64_t seed, TMonkeyOptions options = {})
      : random_(seed), options_(options) {}

  TSplitMix64& Random() { return random_; }

  // The toy starts again on a new back end: nothing is held there, and the pointer is where
  // the sprite starts, as if the window had opened under it.
  void Restart() {
    pointer_ = {64, 64};
    awayFor_ = 0;
    held_.clear();
    buttons_ = 0;
    pending_.clear();
    shrinkAfterHuge_ = false;
  }

  TMonkeyStep Next(const TMonkeyTarget& target) {
    if (target.Intro) lastIntro_ = target.Intro;
    if (shrinkAfterHuge_) {
      shrinkAfterHuge_ = false;
      return ResizeTo(target, PickSize(target), false);
    }
    if (!pending_.empty()) {
      TBackendEvent event = pending_.front();
      pending_.pop_front();
      return Queue(target, event);
    }
    std::uint32_t pick = random_.Below(TotalWeight());
    for (const auto& [weight, make] : Actions()) {
      if (pick < weight) return (this->*make)(target);
      pick -= weight;
    }
    return MovePointer(target);
  }

 private:
  using TMake = TMonkeyStep (TEventMix::*)(const TMonkeyTarget&);
  struct TWeighted {
    std::uint32_t Weight;
    TMake Make;
  };

  // Relative weights, close to a count per ten thousand steps. Full-window repaints (resizes,
  // far jumps, Escape) are kept rare enough for a million steps to run in seconds.
  static constexpr std::array<TWeighted, 15> Actions() {
    return {{{1500, &TEventMix::PressKey},
             {1300, &TEventMix::ReleaseKey},
             {500, &TEventMix::RepeatKey},
             {500, &TEventMix::TypeCharacter},
             {30, &TEventMix::LoseKeys},
             {3300, &TEventMix::MovePointer},
             {10, &TEventMix::JumpPointer},
             {350, &TEventMix::PressButton},
             {350, &TEventMix::ReleaseButton},
             {80, &TEventMix::DoubleClick},
             {1200, &TEventMix::PassTime},
             {15, &TEventMix::JumpClock},
             {3, &TEventMix::Resize},
             {30, &TEventMix::CloseIntro},
             {30, &TEventMix::WindowNoise}}};
  }
  static constexpr std::uint32_t TotalWeight() {
    std::uint32_t total = 0;
    for (const auto& action : Actions()) total += action.Weight;
    return total;
  }

  bool Held(TKeyCode key) const {
    return std::find(held_.begin(), held_.end(), key) != held_.end();
  }

  // As the X server reports it: the modifiers held before the event.
  TShiftState Modifiers() const {
    TShiftState shift = 0;
    if (Held(VK_SHIFT)) shift |= ssShift;
    if (Held(VK_CONTROL)) shift |= ssCtrl;
    if (Held(VK_MENU)) shift |= ssAlt;
    return shift;
  }

  TMonkeyStep Queue(const TMonkeyTarget& target, TBackendEvent event) {
    if (!event.Window) event.Window = target.Main;
    target.Backend.PushEvent(event);
    const bool altF4 = event.Kind == TBackendEventKind::KeyDown && event.Key == VK_F4 &&
                       (event.Shift & ssAlt) != 0;
    return {.Action = TMonkeyStep::Queued,
            .Event = event,
            .Ticks = target.Backend.Ticks(),
            .EndsTurn = altF4};
  }

  TMonkeyStep WorldChange(const TMonkeyTarget& target, TMonkeyStep::TAction action, bool ends) {
    TMonkeyStep step;
    step.Action = action;
    step.Ticks = target.Backend.Ticks();
    step.EndsTurn = ends;
    return step;
  }

  // Half of the keys are any code at all; the other half are the ones the toy reacts to, so
  // that pictures, shapes and letters come up often.
  TKeyCode PickKey() {
    // Escape and F4 are left to chance like any other key: Escape repaints the whole window
    // and Alt+F4 starts the toy again, both costly enough to slow a storm down when frequent.
    static constexpr std::array<TKeyCode, 20> Meaningful = {
        VK_F1,    VK_F1 + 1, VK_F1 + 2, VK_F1 + 4, VK_F1 + 7, VK_F9,   VK_F12,
        VK_LEFT,  VK_UP,     VK_RIGHT,  VK_DOWN,   VK_MENU,   VK_MENU, VK_CONTROL,
        VK_SHIFT, VK_SPACE,  VK_TAB,    '0',       'A',       'Q'};
    TKeyCode key = 0;
    switch (random_.Below(4)) {
      case 0:
      case 1:
        key = TKeyCode(random_.Below(256));
        break;
      case 2:
        key = Meaningful[random_.Below(Meaningful.size())];
        break;
      default:
        key = TKeyCode(random_.OneIn(2) ? '0' + random_.Below(10) : 'A' + random_.Below(26));
        break;
    }
    if (options_.AvoidAltF4 && key == VK_F4 && Held(VK_MENU)) key = VK_F1 + 4;
    return key;
  }

  // What the key might type: usually its own character, sometimes anything at all.
  char CharacterOf(TKeyCode key) {
    if (random_.OneIn(4)) return char(random_.Below(256));
    if (key >= 'A' && key <= 'Z') return char(Held(VK_SHIFT) ? key : key + ('a' - 'A'));
    if ((key >= '0' && key <= '9') || key == VK_SPACE) return char(key);
    return 0;
  }

  TMonkeyStep PressKey(const TMonkeyTarget& target) {
    const TKeyCode key = PickKey();
    const bool repeat = Held(key);
    const TShiftState shift = Modifiers();
    if (!repeat) {
      held_.push_back(key);
      target.Backend.SetKeyDown(key, true);
    }
    if (random_.OneIn(2)) {
      if (const char c = CharacterOf(key)) {
        pending_.push_back({.Kind = TBackendEventKind::Char, .Char = c, .Shift = shift});
      }
    }
    return Queue(
        target, {.Kind = TBackendEventKind::KeyDown, .Key = key, .Repeat = repeat, .Shift = shift});
  }

  TMonkeyStep ReleaseKey(const TMonkeyTarget& target) {
    if (held_.empty()) return PressKey(target);
    const TShiftState shift = Modifiers();
    const std::size_t which = random_.Below(std::uint32_t(held_.size()));
    const TKeyCode key = held_[which];
    held_.erase(held_.begin() + std::ptrdiff_t(which));
    target.Backend.SetKeyDown(key, false);
    return Queue(target, {.Kind = TBackendEventKind::KeyUp, .Key = key, .Shift = shift});
  }

  // The last key pressed is the one the keyboard repeats.
  TMonkeyStep RepeatKey(const TMonkeyTarget& target) {
    if (held_.empty()) return PressKey(target);
    const TKeyCode key = held_.back();
    if (options_.AvoidAltF4 && key == VK_F4 && Held(VK_MENU)) return ReleaseKey(target);
    return Queue(
        target,
        {.Kind = TBackendEventKind::KeyDown, .Key = key, .Repeat = true, .Shift = Modifiers()});
  }

  TMonkeyStep TypeCharacter(const TMonkeyTarget& target) {
    return Queue(
        target,
        {.Kind = TBackendEventKind::Char, .Char = char(random_.Below(256)), .Shift = Modifiers()});
  }

  // Keys whose events went to another program: everything let go while the focus was away, or
  // Alt already held when the focus came back.
  TMonkeyStep LoseKeys(const TMonkeyTarget& target) {
    if (random_.OneIn(2) && !Held(VK_MENU) && !options_.AvoidAltF4) {
      held_.push_back(VK_MENU);
      target.Backend.SetKeyDown(VK_MENU, true);
      return WorldChange(target, TMonkeyStep::AltHeldUnseen, false);
    }
    for (TKeyCode key : held_) target.Backend.SetKeyDown(key, false);
    held_.clear();
    return WorldChange(target, TMonkeyStep::KeysLost, false);
  }

  TShiftState ButtonState() const { return buttons_ | Modifiers(); }

  TMonkeyStep MoveTo(const TMonkeyTarget& target, TPoint to) {
    pointer_ = to;
    return Queue(target, {.Kind = TBackendEventKind::MouseMove,
                          .Shift = ButtonState(),
                          .X = pointer_.x,
                          .Y = pointer_.y});
  }

  // A hand on the mouse wanders about the window and a little beyond its edges; after a jump
  // far away it comes back within a few moves.
  TMonkeyStep MovePointer(const TMonkeyTarget& target) {
    if (awayFor_ > 0 && --awayFor_ == 0) return MoveInside(target);
    const TSize size = target.Backend.ClientSize(target.Main);
    const int margin = awayFor_ > 0 ? 1 << 30 : 200;
    return MoveTo(target,
                  {std::clamp(pointer_.x + random_.Between(-40, 40), -margin, size.cx + margin),
                   std::clamp(pointer_.y + random_.Between(-40, 40), -margin, size.cy + margin)});
  }

  TMonkeyStep MoveInside(const TMonkeyTarget& target) {
    const TSize size = target.Backend.ClientSize(target.Main);
    return MoveTo(target, {random_.Between(0, std::max(0, size.cx - 1)),
                           random_.Between(0, std::max(0, size.cy - 1))});
  }

  // Far beyond any screen: a held button reports the pointer wherever it goes.
  TMonkeyStep JumpPointer(const TMonkeyTarget& target) {
    constexpr int Far = 1 << 20;
    awayFor_ = random_.Between(1, 20);
    return MoveTo(target, {random_.Between(-Far, Far), random_.Between(-Far, Far)});
  }

  static TShiftState ButtonFlag(TMouseButton button) {
    return button == mbLeft ? ssLeft : button == mbRight ? ssRight : ssMiddle;
  }

  TMonkeyStep PressButton(const TMonkeyTarget& target) {
    const auto button = TMouseButton(random_.Below(3));
    const TShiftState shift = ButtonState();
    buttons_ |= ButtonFlag(button);
    return Queue(target, ButtonEvent(TBackendEventKind::MouseDown, button, shift));
  }

  TMonkeyStep ReleaseButton(const TMonkeyTarget& target) {
    if (!buttons_) return PressButton(target);
    TMouseButton button = TMouseButton(random_.Below(3));
    while (!(buttons_ & ButtonFlag(button))) button = TMouseButton((button + 1) % 3);
    const TShiftState shift = ButtonState();
    buttons_ &= ~ButtonFlag(button);
    return Queue(target, ButtonEvent(TBackendEventKind::MouseUp, button, shift));
  }

  // A press or release of `button` where the pointer is.
  TBackendEvent ButtonEvent(TBackendEventKind kind, TMouseButton button, TShiftState shift) const {
    return {.Kind = kind, .Shift = shift, .Button = button, .X = pointer_.x, .Y = pointer_.y};
  }

  // Down, up, down marked double, up: as the system reports a double click.
  TMonkeyStep DoubleClick(const TMonkeyTarget& target) {
    const auto button = TMouseButton(random_.Below(3));
    const TShiftState shift = ButtonState();
    const TBackendEvent down = ButtonEvent(TBackendEventKind::MouseDown, button, shift);
    const TBackendEvent up =
        ButtonEvent(TBackendEventKind::MouseUp, button, shift | ButtonFlag(button));
    TBackendEvent second = down;
    second.Shift |= ssDouble;
    pending_.insert(pending_.end(), {up, second, up});
    return Queue(target, down);
  }

  // Mostly a timer tick or a few; sometimes long enough for an idle picture.
  TMonkeyStep PassTime(const TMonkeyTarget& target) {
    target.Backend.AdvanceTicks(random_.OneIn(5) ? random_.Between(1000, 8000)
                                                 : random_.Between(1, 1100));
    return WorldChange(target, TMonkeyStep::ClockAdvanced, true);
  }

  // The clock only moves forward, as a real one does, by less than half its range each time,
  // so that wrapping differences still read as elapsed time; half of the jumps land just
  // before the wrap-around so that the next ticks cross it.
  TMonkeyStep JumpClock(const TMonkeyTarget& target) {
    constexpr std::uint32_t Longest = 1u << 30;
    const std::uint32_t toWrap = 0u - target.Backend.Ticks();
    if (random_.OneIn(2) && toWrap < Longest && toWrap > 20000) {
      target.Backend.SetTicks(0u - random_.Between(1, 20000));
      return WorldChange(target, TMonkeyStep::ClockSet, true);
    }
    target.Backend.AdvanceTicks(random_.Below(Longest));
    return WorldChange(target, TMonkeyStep::ClockAdvanced, true);
  }

  // Half of the resizes go back to an ordinary screen, so that most of the storm happens on
  // one; the others try the same size again, a single pixel, slivers and anything up to
  // 1600 x 1200.
  TSize PickSize(const TMonkeyTarget& target) {
    static constexpr std::array<TSize, 5> Screens = {
        {{1024, 768}, {800, 600}, {1366, 768}, {1280, 1024}, {1920, 1080}}};
    const TSize current = target.Backend.ClientSize(target.Main);
    if (options_.FixedScreen) return current;
    switch (random_.Below(10)) {
      case 0:
        return {1, 1};
      case 1:
        return current;
      case 2:
        return random_.OneIn(2) ? TSize{random_.Between(1, 4), random_.Between(1, 4000)}
                                : TSize{random_.Between(1, 4000), random_.Between(1, 4)};
      case 3:
      case 4:
        return {random_.Between(1, 1600), random_.Between(1, 1200)};
      default:
        return Screens[random_.Below(Screens.size())];
    }
  }

  TMonkeyStep ResizeTo(const TMonkeyTarget& target, TSize size, bool endsTurn) {
    target.Backend.ResizeWindow(target.Main, size.cx, size.cy);
    // The back end queued the Resized event; this step is that event.
    return {.Action = TMonkeyStep::Queued,
            .Event = {.Kind = TBackendEventKind::Resized,
                      .Window = target.Main,
                      .Width = size.cx,
                      .Height = size.cy},
            .Ticks = target.Backend.Ticks(),
            .EndsTurn = endsTurn};
  }

  TMonkeyStep Resize(const TMonkeyTarget& target) {
    // The largest screen costs hundreds of megabytes and every Escape on it a long repaint:
    // it comes first, so that even a short storm has it, then once in a hundred resizes; it
    // is painted once, then the window goes back to an ordinary size.
    if (!options_.FixedScreen && resizes_++ % 100 == 0) {
      shrinkAfterHuge_ = true;
      return ResizeTo(target, {7680, 4320}, true);
    }
    return ResizeTo(target, PickSize(target), false);
  }

  // To the intro window while it exists, and to where it was once it is gone.
  TMonkeyStep CloseIntro(const TMonkeyTarget& target) {
    return Queue(target, {.Kind = TBackendEventKind::CloseRequest,
                          .Window = lastIntro_ ? lastIntro_ : target.Main + 1000});
  }

  TMonkeyStep WindowNoise(const TMonkeyTarget& target) {
    static constexpr std::array<TBackendEventKind, 3> Kinds = {
        TBackendEventKind::Exposed, TBackendEventKind::FocusGained, TBackendEventKind::FocusLost};
    const std::array<TWindowHandle, 3> windows = {
        target.Main, lastIntro_ ? lastIntro_ : target.Main, target.Main + 1000};
    return Queue(target, {.Kind = Kinds[random_.Below(3)], .Window = windows[random_.Below(3)]});
  }

  TSplitMix64 random_;
  TMonkeyOptions options_;
  std::vector<TKeyCode> held_;
  TShiftState buttons_ = 0;
  TPoint pointer_{64, 64};
  TWindowHandle lastIntro_ = 0;
  bool shrinkAfterHuge_ = false;
  int awayFor_ = 0;
  int resizes_ = 0;
  std::deque<TBackendEvent> pending_;
};

// One line for a failure report.
inline std::string Describe(const TMonkeyStep& step) {
  static constexpr const char* KindNames[] = {
      "KeyDown", "KeyUp",   "Char",         "MouseMove",   "MouseDown", "MouseUp",
      "Resized", "Exposed", "CloseRequest", "FocusGained", "FocusLost", "Quit"};
  std::ostringstream out;
  out << "[ticks " << step.Ticks << "] ";
  switch (step.Action) {
    case TMonkeyStep::ClockAdvanced:
      return out.str() + "clock advanced";
    case TMonkeyStep::ClockSet:
      return out.str() + "clock set";
    case TMonkeyStep::KeysLost:
      return out.str() + "held keys released unseen";
    case TMonkeyStep::AltHeldUnseen:
      return out.str() + "Alt pressed unseen";
    case TMonkeyStep::Queued:
      break;
  }
  const TBackendEvent& e = step.Event;
  out << KindNames[int(e.Kind)] << " window " << e.Window << " key " << e.Key << " char "
      << int(static_cast<unsigned char>(e.Char)) << (e.Repeat ? " repeat" : "") << " shift 0x"
      << std::hex << e.Shift << std::dec << " button " << int(e.Button) << " at (" << e.X << ", "
      << e.Y << ") size " << e.Width << " x " << e.Height;
  return out.str();
}
