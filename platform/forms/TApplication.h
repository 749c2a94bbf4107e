// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include "TBadge.h"
#include "TComponent.h"
#include "backend/TBackend.h"
#include "graphics/IcoImage.h"

class TForm;
class TScreen;
class TTimer;

// Owns the forms and runs the message loop. Each turn of the loop handles every pending event,
// then the timers that are due, then one paint per form that has an invalid area; then it
// sleeps until the next event or timer tick.
class TApplication : public TComponent {
 public:
  explicit TApplication(std::unique_ptr<TBackend> backend);
  ~TApplication() override;

  void Initialize() {}

  // Creates a form owned by the application and runs its OnCreate; the first one made becomes
  // the main form. `reference` is set before OnCreate runs. What OnCreate throws escapes.
  template <typename T>
  void CreateForm(T*& reference) {
    T* form = Create<T>();
    reference = form;
    if (!mainForm_) mainForm_ = form;
    form->DoCreate(TBadge<TApplication>{});
  }

  // Shows the main form and handles messages until Terminate; then destroys the forms.
  void Run();
  void ShowMainForm();
  void Terminate() { terminated_ = true; }
  bool Terminated() const { return terminated_; }
  // Handles everything pending (events, due timers, paints) without sleeping.
  void ProcessMessages();
  // One turn of the loop: what is pending, then sleep until there is more.
  void HandleMessage();

  // Runs `handler`; an exception that escapes it is shown and the program goes on.
  template <typename F>
  void Guard(F&& handler) {
    try {
      handler();
    } catch (const std::exception& e) {
      ShowException(e);
    }
  }
  void ShowException(const std::exception& e);

  // The program's main icon, which every window shows; empty when the program has none.
  const TRgbaImage& Icon() const { return icon_; }

  // The millisecond clock the handlers read. A timer's handler reads the time its tick was due
  // (or the latest time already read, if that is later), so that waits measured between ticks
  // are exact multiples of the interval however late the system woke the program up.
  std::uint32_t Ticks();

  TBackend& Backend() { return *backend_; }
  TScreen* Screen() { return screen_.get(); }
  TForm* MainForm() const { return mainForm_; }
  TForm* ActiveForm() const { return activeForm_; }
  TApplication* Application() override { return this; }

  // Toolkit side: forms and timers report their lives and focus changes here.
  void RegisterForm(TBadge<TForm>, TForm* form);
  void UnregisterForm(TBadge<TForm>, TForm* form);
  void RegisterTimer(TBadge<TTimer>, TTimer* timer);
  void UnregisterTimer(TBadge<TTimer>, TTimer* timer);
  void SetActiveForm(TBadge<TForm>, TForm* form);
  void FormHidden(TBadge<TForm>, TForm* form);
  // Showing and hiding windows can move the system's keyboard focus; put it back on the main
  // window, where the toolkit receives every key.
  void KeepInputFocus(TBadge<TForm>);

 private:
  void DispatchEvent(const TBackendEvent& event);
  TForm* FormOf(TWindowHandle window) const;
  void FireDueTimers();
  void PaintForms();
  std::uint32_t MillisecondsToNextTimer();

  std::unique_ptr<TBackend> backend_;
  std::unique_ptr<TScreen> screen_;
  TRgbaImage icon_;
  std::vector<TForm*> forms_;
  std::vector<TTimer*> timers_;
  TForm* mainForm_ = nullptr;
  TForm* activeForm_ = nullptr;
  bool terminated_ = false;
  // Set while a timer's handler runs: the time its tick was due.
  std::optional<std::uint32_t> tickTime_;
  std::optional<std::uint32_t> lastTicks_;
};
