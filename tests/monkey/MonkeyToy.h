// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "forms/TApplication.h"
#include "headless/THeadlessBackend.h"
#include "support/EventMix.h"
#include "support/ToySession.h"

// The toy started headless as the entry point starts it, run one turn of the message loop at a
// time, and checked after each turn for the state it must never leave.
class TMonkeyToy {
 public:
  TMonkeyToy(TSize screen, std::uint32_t ticks);
  ~TMonkeyToy();
  TMonkeyToy(const TMonkeyToy&) = delete;
  TMonkeyToy& operator=(const TMonkeyToy&) = delete;

  TMonkeyTarget Target();
  // Handles what is queued, the timers that are due and the paints; `queued` events were queued
  // for this turn. Returns what broke, or an empty string.
  std::string Turn(std::size_t queued, bool checkScreen);
  // Alt+F4 ended the toy, as it should have.
  bool Ended() const { return application_->Terminated(); }

 private:
  // What reached the main window's keyboard handlers: whether a real Alt+F4 has just arrived.
  struct TAltF4Watch {
    bool AltDownSeen = false;
    bool RealAltF4 = false;
  };
  void WatchKeys();
  std::string CheckEnding(std::size_t queued);
  std::string CheckState();
  std::string CheckClock();
  std::string CheckScreen();

  TToySession toy_;
  THeadlessBackend* backend_ = nullptr;
  TApplication* application_ = nullptr;
  TAltF4Watch watch_;
  bool selected_ = false;
  // Time since start-up, counted past the clock's wrap-around.
  std::uint64_t elapsed_ = 0;
  std::uint32_t lastTicks_ = 0;
};
