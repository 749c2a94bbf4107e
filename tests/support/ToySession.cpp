// SPDX-License-Identifier: GPL-3.0-or-later
#include "ToySession.h"

#include "About/About.h"
#include "Main/Main.h"

// Starts the toy on a headless back end that the application owns, while the session keeps a plain
// pointer for queuing input. The main window is created before the optional show, and the about
// window is closed or freed only after a first pump, with a second pump to handle what that
// causes.
TToySession::TToySession(const TToyOptions& options) {
  auto backend = std::make_unique<THeadlessBackend>(options.Screen, options.StartTicks);
  backend->SetPixelsPerInch(options.PixelsPerInch);
  if (!options.Monitors.empty()) backend->SetMonitors(options.Monitors);
  backend_ = backend.get();
  application_ = std::make_unique<TApplication>(std::move(backend));
  application_->Initialize();
  application_->CreateForm(MainWindow);
  if (!options.Shown) return;
  application_->ShowMainForm();
  Pump();
  if (!AboutWindow || options.Intro == TToyOptions::TIntro::Open) return;
  if (options.Intro == TToyOptions::TIntro::Closed) {
    AboutWindow->Close();
  } else {
    AboutWindow->Free();
  }
  Pump();
}

TToySession::~TToySession() = default;

void TToySession::ShowMainForm() { application_->ShowMainForm(); }

void TToySession::Pump() { application_->ProcessMessages(); }

void TToySession::Push(TBackendEvent event) {
  // Replaces any window the caller set; nothing reacts until the next Pump.
  event.Window = MainWindow->Handle();
  backend_->PushEvent(event);
}
