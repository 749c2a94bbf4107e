// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// SDL's video drivers that put windows on a screen a person sees.
bool ShowsWindows(const std::string& driver);

// Why the video drivers asked for in `requested` (SDL_VIDEODRIVER: names separated by commas)
// cannot be used: one line, or empty when every one of them shows windows or none is asked for.
// A driver with no screen (dummy, offscreen) would leave the toy running where nobody sees it.
std::string VideoDriverRefusal(const char* requested);

// Sets an SDL hint the program relies on so that no environment variable changes it.
void InsistOnHint(const char* name, const char* value);

// With no session bus named in the environment and none in the user's runtime folder, libdbus
// would start one when SDL asks for it (dbus-launch and a dbus-daemon, which outlive the toy and
// write into the home folder). Names a bus that cannot be reached instead, so that SDL goes on
// without one, as it does wherever no bus answers; a bus that exists is left to be found.
void KeepDBusFromLaunchingABus();
