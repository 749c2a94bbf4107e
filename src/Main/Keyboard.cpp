// SPDX-License-Identifier: GPL-3.0-or-later
// What each keystroke means to the toy.
#include "Main.h"
#include "backend/KeyCodes.h"

namespace {

bool IsDigitKey(TKeyCode key) { return key >= '0' && key <= '9'; }
bool IsFunctionKey(TKeyCode key) { return key >= VK_F1 && key <= VK_F12; }

}  // namespace

void TMainWindow::HandleKeyDown(TObject*, TKeyCode& key, TShiftState shift) {
  // AltPressed alone can be stale (its key-up may have gone to another window), and the idle
  // step presents its codes with no shift state: a lone F4 must never end the toy.
  if (key == VK_F4 && AltPressed && (shift & ssAlt)) {
    Close();
    return;
  }
  if (key == VK_ESCAPE) {
    ReloadBackground = true;
    HandlePaint(this);
    return;
  }
  if (key == VK_MENU) AltPressed = true;
  // The stepping keys turn into the neighbouring picture's function key, within F1 to F8.
  if (key == VK_RIGHT || key == VK_UP || key == VK_CONTROL || key == VK_MENU) {
    if (++CurrentKey > VK_F8) CurrentKey = VK_F1;
    key = CurrentKey;
  }
  if (key == VK_LEFT || key == VK_DOWN) {
    if (--CurrentKey < VK_F1) CurrentKey = VK_F8;
    key = CurrentKey;
  }
  if (IsFunctionKey(key)) {
    SelectPicture(key);
    key = 0;
  }
  if (IsDigitKey(key)) {
    DrawDigitShape(key);
    key = 0;
  }
}

void TMainWindow::HandleKeyPress(TObject*, char& key) {
  // Above 127 a character counts as negative: accented letters are left out.
  const auto c = static_cast<signed char>(key);
  if ((c < '0' || c > 'z') && c != ' ') return;
  if (c >= 'a' && c <= 'z') key = char(c - ('a' - 'A'));
  if (key == ' ') {
    if (++NextLetter > 'Z') NextLetter = 'A';
    key = char(NextLetter);
  }
  DrawCharacter(key);
}

void TMainWindow::HandleKeyUp(TObject*, TKeyCode& key, TShiftState) {
  if (key == VK_MENU) AltPressed = false;
}
