// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

#include "FormTypes.h"
#include "TComponent.h"
#include "backend/KeyCodes.h"

// Handlers a form description binds to a form's events.
using TNotifyEvent = std::function<void(TObject* sender)>;
using TKeyEvent = std::function<void(TObject* sender, TKeyCode& key, TShiftState shift)>;
using TKeyPressEvent = std::function<void(TObject* sender, char& key)>;
using TMouseEvent =
    std::function<void(TObject* sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(TObject* sender, TShiftState shift, int x, int y)>;
