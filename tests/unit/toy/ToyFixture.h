// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "About/About.h"
#include "Main/Main.h"
#include "forms/TApplication.h"
#include "graphics/TBitmap.h"
#include "graphics/TCanvas.h"
#include "headless/THeadlessBackend.h"
#include "support/ExpectedScene.h"
#include "support/ToySession.h"

// Starts the toy on the headless back end the way the entry point does, and drives it with
// queued input and a clock that moves only when told.
class ToyFixture : public ::testing::Test {
 protected:
  void Start(TSize screen = {1024, 768}, int pixelsPerInch = 96) {
    StartWith({.Screen = screen, .PixelsPerInch = pixelsPerInch});
  }
  void StartWith(const TToyOptions& options) {
    toy_ = std::make_unique<TToySession>(options);
    backend_ = &toy_->Backend();
    application_ = &toy_->Application();
  }

  void TearDown() override {
    toy_.reset();
    backend_ = nullptr;
    application_ = nullptr;
  }

  // One turn of the message loop: pending events, due timers, then the paints.
  void Pump() { toy_->Pump(); }

  void MoveMouse(int x, int y, TShiftState shift = 0) {
    Push({.Kind = TBackendEventKind::MouseMove, .Shift = shift, .X = x, .Y = y});
  }
  void Click(int x, int y, TMouseButton button = mbLeft) {
    Push({.Kind = TBackendEventKind::MouseDown, .Button = button, .X = x, .Y = y});
    Push({.Kind = TBackendEventKind::MouseUp, .Button = button, .X = x, .Y = y});
  }
  void Push(TBackendEvent event) { toy_->Push(event); }

  // What the screen shows of the main window.
  const TBitmap& Screen() { return backend_->FindWindow(MainWindow->Handle())->Pixels; }
  // Where `area` on screen is not `background` (screen-sized) with the sprite at `spriteAt`
  // over it: an empty string when every pixel agrees.
  std::string ScreenDifferences(const TBitmap& background, const TRect& area, TPoint spriteAt) {
    return ScreenAreaDifferences(Screen(), area, background, *MainWindow->SpriteBitmap, spriteAt);
  }

  std::unique_ptr<TToySession> toy_;
  THeadlessBackend* backend_ = nullptr;
  TApplication* application_ = nullptr;
};
