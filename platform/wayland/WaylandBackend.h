// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include "backend/DisplayChoice.h"
#include "backend/TBackend.h"

// The toy's windows on a Wayland compositor, with no toolkit between: throws ENoDisplay when
// WAYLAND_DISPLAY is not set or no compositor answers there.
std::unique_ptr<TBackend> OpenWaylandBackend(TDisplayServer server);
