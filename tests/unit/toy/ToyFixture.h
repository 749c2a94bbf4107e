// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "About/About.h"
#include "Main/Main.h"
#include "forms/TApplication.h"
#include "graphics/TBitmap.h"
#include "graphics/TCanvas.h"
#include "headless/THeadlessBackend.h"
#include "support/ExpectedScene.h"

// Starts the toy on the headless back end the way the entry point does, and drives it with
// queued input and a clock that moves only when told.
class ToyFixture : public ::testing::Test {
 protected:
  void Start(TSize screen = {1024, 768}, int pixelsPerInch = 96) {
    auto backend = std::make_unique<THeadlessBackend>(screen);
    backend->SetPixelsPerInch(pixelsPerInch);
    backend_ = backend.get();
    application_ = std::make_unique<TApplication>(std::move(backend));
    application_->Initialize();
    application_->CreateForm(MainWindow);
    application_->ShowMainForm();
    Pump();
  }

  void TearDown() override {
    application_.reset();
    MainWindow = nullptr;
    AboutWindow = nullptr;
  }

  // One turn of the message loop: pending events, due timers, then the paints.
  void Pump() { application_->ProcessMessages(); }

  void MoveMouse(int x, int y, TShiftState shift = 0) {
    Push({.Kind = TBackendEventKind::MouseMove, .Shift = shift, .X = x, .Y = y});
  }
  void Click(int x, int y, TMouseButton button = mbLeft) {
    Push({.Kind = TBackendEventKind::MouseDown, .Button = button, .X = x, .Y = y});
    Push({.Kind = TBackendEventKind::MouseUp, .Button = button, .X = x, .Y = y});
  }
  void Push(TBackendEvent event) {
    event.Window = MainWindow->Handle();
    backend_->PushEvent(event);
  }

  // What the screen shows of the main window.
  const TBitmap& Screen() { return backend_->FindWindow(MainWindow->Handle())->Pixels; }

  THeadlessBackend* backend_ = nullptr;
  std::unique_ptr<TApplication> application_;
};
