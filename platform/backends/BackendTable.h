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

// For failures before any window exists: standard error, and the chosen implementation's own
// error box where it has one.
void ShowStartupError(const std::string& message);
