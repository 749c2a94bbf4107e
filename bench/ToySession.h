// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include "About/About.h"
#include "Main/Main.h"
#include "forms/TApplication.h"
#include "headless/THeadlessBackend.h"

// The toy running headless at a given screen size, started as the entry point starts it and
// with the intro window already gone, ready to be timed.
class ToySession {
 public:
  explicit ToySession(TSize screen) {
    auto backend = std::make_unique<THeadlessBackend>(screen);
    backend_ = backend.get();
    application_ = std::make_unique<TApplication>(std::move(backend));
    application_->CreateForm(MainWindow);
    application_->ShowMainForm();
    application_->ProcessMessages();
    if (AboutWindow) AboutWindow->Free();
    application_->ProcessMessages();
  }
  ~ToySession() {
    application_.reset();
    MainWindow = nullptr;
    AboutWindow = nullptr;
  }

  void Push(TBackendEvent event) {
    event.Window = MainWindow->Handle();
    backend_->PushEvent(event);
  }
  void Turn() { application_->ProcessMessages(); }
  THeadlessBackend& Backend() { return *backend_; }

 private:
  THeadlessBackend* backend_;
  std::unique_ptr<TApplication> application_;
};
