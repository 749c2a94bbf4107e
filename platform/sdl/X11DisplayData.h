// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

typedef struct _XDisplay Display;
typedef struct _XExtData XExtData;

// Ties data of ours to an Xlib display for as long as this lives, through the display's own
// list of extension data: Xlib's hooks, and the Xlib functions the program stands in for, are
// given only the display, and find the data again from it without a global of ours.
// It must go before the display is closed.
class X11DisplayData {
 public:
  // Tells one kind of data from the others on a display; Xlib calls it if the display is
  // closed first.
  using Kind = int (*)(XExtData*);

  X11DisplayData(Display* display, Kind kind, void* data);
  ~X11DisplayData();
  X11DisplayData(const X11DisplayData&) = delete;
  X11DisplayData& operator=(const X11DisplayData&) = delete;

  // False when Xlib could not give the memory to tie it.
  explicit operator bool() const { return link_ != nullptr; }
  // The data of that kind tied to `display` last, or nothing.
  static void* Find(Display* display, Kind kind);

 private:
  Display* display_;
  XExtData* link_;
};
