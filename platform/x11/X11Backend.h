// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include "backend/DisplayChoice.h"
#include "backend/TBackend.h"

// The toy on an X server through xcb, holding the keyboard and the pointer from the start.
// Throws ENoDisplay when there is no X server, or none that answers, or one the toy cannot
// draw on.
std::unique_ptr<TBackend> OpenX11Backend(TDisplayServer server);
