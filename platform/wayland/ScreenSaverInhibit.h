// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>

// Keeps the screen awake through the desktop's org.freedesktop.ScreenSaver interface, for
// compositors without the idle-inhibit protocol (GNOME's): one Inhibit call on the session bus,
// held for as long as this object keeps its connection open. Only a bus that is already there
// is used: none is ever started.
class TScreenSaverInhibit {
 public:
  // Null when there is no session bus (DBUS_SESSION_BUS_ADDRESS unset or not a local socket),
  // or it does not let the program in.
  static std::unique_ptr<TScreenSaverInhibit> Open(const std::string& application,
                                                   const std::string& reason);
  ~TScreenSaverInhibit();
  TScreenSaverInhibit(const TScreenSaverInhibit&) = delete;
  TScreenSaverInhibit& operator=(const TScreenSaverInhibit&) = delete;

 private:
  explicit TScreenSaverInhibit(int fd) : fd_(fd) {}

  int fd_ = -1;
};
