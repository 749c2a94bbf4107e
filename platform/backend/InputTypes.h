// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Modifier and button state that comes with input events.
enum TShiftStateFlag : unsigned {
  ssShift = 1,
  ssAlt = 2,
  ssCtrl = 4,
  ssLeft = 8,
  ssRight = 16,
  ssMiddle = 32,
  ssDouble = 64
};
using TShiftState = unsigned;

enum TMouseButton { mbLeft, mbRight, mbMiddle };
