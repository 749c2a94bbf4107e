// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "graphics/Types.h"

typedef struct _XDisplay Display;

// A child leaning on the keyboard while shaking the mouse, sent through XTest all at once:
// `taps` key taps, Right and space in turn (Right first and last), with `moves` pointer moves
// spread among them, then one last move to `end`. Returns once the server has taken them all.
//
// Right steps through the eight pictures and space through the 26 letters, so what the toy
// shows afterwards tells whether any key was lost (unless the losses made whole turns of both
// rings): started on picture 1 with the letter ring at 'A', the toy ends on picture
// 1 + (taps + 1) / 2 (mod 8) and has typed taps / 2 spaces.
void SendFlood(Display* display, int taps, int moves, TPoint end);
