// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <xcb/xcb.h>

// The atoms the back end names windows' properties and messages with, interned together in
// one round trip.
struct X11Atoms {
  xcb_atom_t WmProtocols = 0;
  xcb_atom_t WmDeleteWindow = 0;
  xcb_atom_t NetWmName = 0;
  xcb_atom_t NetWmPid = 0;
  xcb_atom_t NetWmWindowType = 0;
  xcb_atom_t NetWmWindowTypeDialog = 0;
  xcb_atom_t NetWmIcon = 0;
  xcb_atom_t NetWmState = 0;
  xcb_atom_t NetWmStateFullscreen = 0;
  xcb_atom_t Utf8String = 0;
  xcb_atom_t ResourceManager = 0;
};
