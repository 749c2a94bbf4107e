// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Input state comes from the back end, below the forms.
#include "backend/InputTypes.h"

enum TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };
enum TBorderIcon : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };
using TBorderIcons = unsigned;
enum TFormStyle { fsNormal, fsStayOnTop };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TPosition { poDesigned, poScreenCenter };
enum TCursor { crDefault = 0, crNone = -1 };
enum TAlign { alNone, alClient };
enum TBevelCut { bvNone, bvLowered, bvRaised };
enum TAlignment { taLeftJustify, taCenter, taRightJustify };
