// SPDX-License-Identifier: GPL-3.0-or-later
#include "TScreen.h"

#include "backend/TBackend.h"

void TScreen::SetCursor(TCursor cursor) {
  cursor_ = cursor;
  backend_.SetCursorVisible(cursor != crNone);
}

int TScreen::PixelsPerInch() const { return backend_.PixelsPerInch(); }
int TScreen::Width() const { return backend_.ScreenSize().cx; }
int TScreen::Height() const { return backend_.ScreenSize().cy; }
