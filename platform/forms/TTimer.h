// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "Events.h"
#include "TBadge.h"
#include "TComponent.h"

// Fires OnTimer every Interval milliseconds while enabled. The ticks keep their own schedule:
// each is due one interval after the previous one was due, however late that one fired, so
// lateness never adds up. Ticks are delivered by the message loop between other events, never
// during a handler; ticks missed while busy are not queued: a late timer fires once.
class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* owner);
  ~TTimer() override;

  unsigned Interval() const { return interval_; }
  void SetInterval(unsigned ms);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  TNotifyEvent OnTimer;

  std::uint32_t NextDue() const { return nextDue_; }
  bool IsDue(std::uint32_t now) const;
  // Toolkit side: the message loop takes the tick that is due at `now` off the schedule, which
  // returns the time it was due (the ticks it missed on the way are dropped, the schedule keeps
  // its phase), then fires the timer.
  std::uint32_t TakeTick(TBadge<TApplication>, std::uint32_t now);
  void Fire(TBadge<TApplication>);

 private:
  void Restart();

  TApplication* application_;
  unsigned interval_ = 1000;
  bool enabled_ = true;
  std::uint32_t nextDue_ = 0;
};
