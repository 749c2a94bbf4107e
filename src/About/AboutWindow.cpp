// SPDX-License-Identifier: GPL-3.0-or-later
#include "About.h"

// Closes on a key press, or when a tick finds Space held down.
void TAboutWindow::HandleKeyPress(TObject*, char&) { Close(); }

void TAboutWindow::Timer1Timer(TObject*) {
  if (GetKeyState(VK_SPACE) < 0) Close();
}
