// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's form description: its window properties, its timer and which handler each
// event is bound to.
#include "Main.h"

TMainWindow* MainWindow = nullptr;

TMainWindow::TMainWindow(TComponent* owner) : TForm(owner) { LoadFormDescription(); }

TMainWindow::~TMainWindow() {
  if (MainWindow == this) MainWindow = nullptr;
}

void TMainWindow::LoadFormDescription() {
  Name = "MainWindow";
  SetBounds(217, 103, 688, 453);
  BorderStyle = bsNone;
  BorderIcons = 0;
  Color = clBlack;
  FormStyle = fsStayOnTop;
  WindowState = wsMaximized;
  // Desktop shortcuts (Alt+Tab, the Super key, Ctrl+Alt+arrows) would take the child elsewhere.
  HoldsKeyboard = true;
  OldCreateOrder = false;
  Caption = "Le jeu de Pimbo";

  Timer = Create<TTimer>();
  Timer->Name = "Timer";
  Timer->OnTimer = [this](TObject* s) { HandleTimer(s); };

  OnCreate = [this](TObject* s) { HandleCreate(s); };
  OnDestroy = [this](TObject* s) { HandleDestroy(s); };
  OnKeyDown = [this](TObject* s, TKeyCode& k, TShiftState sh) { HandleKeyDown(s, k, sh); };
  OnKeyPress = [this](TObject* s, char& k) { HandleKeyPress(s, k); };
  OnKeyUp = [this](TObject* s, TKeyCode& k, TShiftState sh) { HandleKeyUp(s, k, sh); };
  OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    HandleMouseDown(s, b, sh, x, y);
  };
  OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { HandleMouseMove(s, sh, x, y); };
  OnPaint = [this](TObject* s) { HandlePaint(s); };
  OnResize = [this](TObject* s) { HandleResize(s); };
  OnDisplayChange = [this](TObject* s) { HandleDisplayChange(s); };
}
