// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <string>

#include "X11Atoms.h"

// One connection to the X server and what every part of the back end asks of it: the screen,
// its visual, the atoms and which extensions answer.
class X11Connection {
 public:
  // Throws ENoDisplay when there is no X server to connect to, or its screen has no visual
  // the toy can draw on.
  X11Connection();
  ~X11Connection();
  X11Connection(const X11Connection&) = delete;
  X11Connection& operator=(const X11Connection&) = delete;

  xcb_connection_t* Get() const { return connection_; }
  int FileDescriptor() const { return xcb_get_file_descriptor(connection_); }
  bool Broken() const { return xcb_connection_has_error(connection_) != 0; }
  xcb_screen_t& Screen() const { return *screen_; }
  xcb_window_t Root() const { return screen_->root; }
  const X11Atoms& Atoms() const { return atoms_; }
  const std::string& Name() const { return name_; }
  // The first event number of RandR and of XKB, or -1 when the server has not got them.
  int RandrEventBase() const { return randrEventBase_; }
  int XkbEventBase() const { return xkbEventBase_; }
  bool HasSharedMemory() const { return sharedMemory_; }
  // The largest request the server takes, in bytes.
  std::size_t MaximumRequestBytes() const;
  // Sends what is buffered and waits until the server has handled it.
  void Sync();

 private:
  void CheckVisual();
  void InternAtoms();
  void QueryExtensions();

  xcb_connection_t* connection_ = nullptr;
  xcb_screen_t* screen_ = nullptr;
  std::string name_;
  X11Atoms atoms_;
  int randrEventBase_ = -1;
  int xkbEventBase_ = -1;
  bool sharedMemory_ = false;
};
