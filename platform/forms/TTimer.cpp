// SPDX-License-Identifier: GPL-3.0-or-later
#include "TTimer.h"

#include "TApplication.h"

// Keeps one due time on the back end's wrapping tick count. Restart sets it one interval from now,
// at creation and when a setting changes. The message loop asks IsDue, moves the time on with
// TakeTick and then calls Fire.
TTimer::TTimer(TComponent* owner) : TComponent(owner), application_(TComponent::Application()) {
  if (application_) application_->RegisterTimer(TBadge<TTimer>{}, this);
  Restart();
}

TTimer::~TTimer() {
  if (application_) application_->UnregisterTimer(TBadge<TTimer>{}, this);
}

void TTimer::SetInterval(unsigned ms) {
  interval_ = ms;
  Restart();
}

void TTimer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Restart();
}

void TTimer::Restart() {
  if (application_) nextDue_ = application_->Backend().Ticks() + interval_;
}

bool TTimer::IsDue(std::uint32_t now) const {
  // Signed difference of wrapping ticks: correct across the 2^32 wrap-around.
  return enabled_ && interval_ > 0 && std::int32_t(now - nextDue_) >= 0;
}

std::uint32_t TTimer::TakeTick(TBadge<TApplication>, std::uint32_t now) {
  const std::uint32_t late = now - nextDue_;
  // Due at 1000 with interval 100 and now 1250, late is 250: the tick taken is 1200 and the next
  // is due at 1300. The interval must be above 0, which IsDue checks.
  const std::uint32_t tick = nextDue_ + late / interval_ * interval_;
  nextDue_ = tick + interval_;
  return tick;
}

void TTimer::Fire(TBadge<TApplication>) {
  if (OnTimer) OnTimer(this);
}
