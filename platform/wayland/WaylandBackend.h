// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include "backend/DisplayChoice.h"
#include "backend/TBackend.h"

// The toy's windows on a Wayland compositor, with no toolkit between: throws ENoDisplay when
// WAYLAND_DISPLAY is not set or no compositor answers there.
std::unique_ptr<TBackend> OpenWaylandBackend(TDisplayServer server);

// The same, as the session's lock screen (ext-session-lock): nothing else shows and no shortcut
// acts until the toy ends. Throws ENoDisplay as above, Exception where the compositor cannot or
// will not lock the session.
std::unique_ptr<TBackend> OpenWaylandLockScreen();
