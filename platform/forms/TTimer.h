// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "Events.h"
#include "TBadge.h"
#include "TComponent.h"

// Fires OnTimer every Interval milliseconds while enabled. Ticks are delivered by the message
// loop between other events, never during a handler; ticks missed while busy are not queued.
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
  // Toolkit side: the message loop fires the timer when it is due.
  void Fire(TBadge<TApplication>, std::uint32_t now);

 private:
  void Restart();

  TApplication* application_;
  unsigned interval_ = 1000;
  bool enabled_ = true;
  std::uint32_t nextDue_ = 0;
};
