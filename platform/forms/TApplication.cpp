// SPDX-License-Identifier: GPL-3.0-or-later
#include "TApplication.h"

#include <algorithm>
#include <limits>

#include "TForm.h"
#include "TScreen.h"
#include "TTimer.h"
#include "resources/Resources.h"

// Drives the forms and timers from one loop, with the back end as the source of events, clock and
// sleep. Handlers run through Guard, so a std::exception becomes an error box and the loop goes
// on. A handler may also destroy forms and timers, so the loops that call handlers walk a copy of
// forms_ or timers_ and check membership before touching an entry. Once terminated_ is set, the
// turn ends at the next check.
TApplication::TApplication(std::unique_ptr<TBackend> backend)
    : TComponent(nullptr), backend_(std::move(backend)), screen_(new TScreen(*backend_)) {
  if (const auto icon = FindIconResource(); !icon.empty()) icon_ = ReadIcoImage(icon, 32);
}

// Members are destroyed before the base destructor runs, so leaving this to ~TComponent would
// destroy the forms after backend_ and screen_ are gone.
TApplication::~TApplication() {
  // The forms must go while the back end they live on still exists.
  DestroyComponents();
}

void TApplication::Run() {
  if (mainForm_) {
    ShowMainForm();
    while (!terminated_) HandleMessage();
  }
  DestroyComponents();
  mainForm_ = activeForm_ = nullptr;
}

void TApplication::ShowMainForm() {
  if (mainForm_) Guard([&] { mainForm_->Show(); });
}

void TApplication::HandleMessage() {
  ProcessMessages();
  // Without this check, a program told to end would first sleep until another event or timer tick.
  if (terminated_) return;
  backend_->WaitEvent(MillisecondsToNextTimer());
}

void TApplication::ProcessMessages() {
  TBackendEvent event;
  while (!terminated_ && backend_->PollEvent(event)) DispatchEvent(event);
  if (terminated_) return;
  FireDueTimers();
  if (terminated_) return;
  PaintForms();
}

void TApplication::ShowException(const std::exception& e) {
  backend_->ShowError(mainForm_ ? mainForm_->Caption : std::string(), e.what());
}

TForm* TApplication::FormOf(TWindowHandle window) const {
  auto it = std::find_if(forms_.begin(), forms_.end(),
                         [window](TForm* form) { return form->Handle() == window; });
  return it == forms_.end() ? nullptr : *it;
}

void TApplication::DispatchEvent(const TBackendEvent& event) {
  using Kind = TBackendEventKind;
  if (event.Kind == Kind::Quit) {
    // Only asks the main form to close: the loop itself goes on until Terminate is called. With no
    // main form the event is dropped.
    if (mainForm_) mainForm_->Close();
    return;
  }
  // The keyboard belongs to the active form, whichever window the system delivered it to.
  const bool keyboard =
      event.Kind == Kind::KeyDown || event.Kind == Kind::KeyUp || event.Kind == Kind::Char;
  TForm* target = keyboard ? activeForm_ : FormOf(event.Window);
  if (target) Guard([&] { target->Dispatch(TBadge<TApplication>{}, event); });
}

void TApplication::FireDueTimers() {
  // A handler may free timers (and the forms that own them): re-check membership each time.
  const std::vector<TTimer*> snapshot = timers_;
  for (TTimer* timer : snapshot) {
    if (terminated_) return;
    if (std::find(timers_.begin(), timers_.end(), timer) == timers_.end()) continue;
    // Read again for each timer, as the handlers before it took time.
    const std::uint32_t now = backend_->Ticks();
    if (!timer->IsDue(now)) continue;
    // With a tick due at 1000 and 1050 already read, the handler sees 1050; had 990 been read, it
    // sees 1000. The signed difference keeps this right when the clock wraps.
    const std::uint32_t tick = timer->TakeTick(TBadge<TApplication>{}, now);
    // Never back before a time a handler has already seen: an input event handled in this
    // same turn happened after the tick was due.
    tickTime_ = lastTicks_ && std::int32_t(*lastTicks_ - tick) > 0 ? *lastTicks_ : tick;
    Guard([&] { timer->Fire(TBadge<TApplication>{}); });
    tickTime_.reset();
  }
}

std::uint32_t TApplication::Ticks() {
  lastTicks_ = tickTime_ ? *tickTime_ : backend_->Ticks();
  return *lastTicks_;
}

void TApplication::PaintForms() {
  const std::vector<TForm*> snapshot = forms_;
  for (TForm* form : snapshot) {
    if (std::find(forms_.begin(), forms_.end(), form) == forms_.end()) continue;
    Guard([&] { form->PaintPending(TBadge<TApplication>{}); });
    form->PresentChanges(TBadge<TApplication>{});
  }
}

// Returns the largest 32-bit value when no timer is running, so that in practice only an event
// ends the sleep, and 0 when one is overdue. The signed difference survives the clock's wrap: due
// at 20 with now at 2^32 - 10 leaves 30.
std::uint32_t TApplication::MillisecondsToNextTimer() {
  std::uint32_t wait = std::numeric_limits<std::uint32_t>::max();
  const std::uint32_t now = backend_->Ticks();
  for (TTimer* timer : timers_) {
    if (!timer->Enabled() || timer->Interval() == 0) continue;
    const std::int32_t left = std::int32_t(timer->NextDue() - now);
    wait = std::min(wait, left <= 0 ? 0u : std::uint32_t(left));
  }
  return wait;
}

void TApplication::RegisterForm(TBadge<TForm>, TForm* form) { forms_.push_back(form); }

void TApplication::UnregisterForm(TBadge<TForm>, TForm* form) {
  std::erase(forms_, form);
  // Must come before mainForm_ is cleared, as the main form is the fallback. If the main form
  // itself goes while active, no form is active.
  if (activeForm_ == form) activeForm_ = mainForm_ != form ? mainForm_ : nullptr;
  if (mainForm_ == form) mainForm_ = nullptr;
}

void TApplication::RegisterTimer(TBadge<TTimer>, TTimer* timer) { timers_.push_back(timer); }

void TApplication::UnregisterTimer(TBadge<TTimer>, TTimer* timer) { std::erase(timers_, timer); }

void TApplication::SetActiveForm(TBadge<TForm>, TForm* form) { activeForm_ = form; }

void TApplication::FormHidden(TBadge<TForm>, TForm* form) {
  if (activeForm_ != form) return;
  // Hiding the active window hands the keyboard to the main window, if it is showing.
  activeForm_ = mainForm_ && mainForm_ != form && mainForm_->Visible() ? mainForm_ : nullptr;
}

void TApplication::KeepInputFocus(TBadge<TForm>) {
  if (mainForm_ && mainForm_->Visible() && mainForm_->Handle()) {
    backend_->SetInputFocus(mainForm_->Handle());
  }
}
