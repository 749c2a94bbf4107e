// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>

#include "backend/DisplayChoice.h"
#include "backend/TBackend.h"

// Opens the back end that shows the program on `server`: the first of the table, among the
// implementations PIMBO_BACKEND names (the default ones when it is not set), whose display
// server answers. Throws ENoDisplay when none does, Exception when PIMBO_BACKEND names none.
std::unique_ptr<TBackend> OpenBackend(TDisplayServer server);

// The back end that shows the program as the session's lock screen: the native Wayland one, the
// only one that can. Throws ENoDisplay without a Wayland compositor, Exception where it cannot
// lock the session.
std::unique_ptr<TBackend> OpenLockScreenBackend();

// For failures before any window exists: standard error, and the chosen implementation's own
// error box where it has one.
void ShowStartupError(const std::string& message);
