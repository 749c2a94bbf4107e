// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <span>

#include "X11Connection.h"
#include "graphics/TColor.h"
#include "graphics/Types.h"

class TBitmap;

// A window's pixels as the toy draws them, put on the screen area by area. Through shared
// memory the server reads them where the toy drew them; where it has none (a display across
// the network), they travel in the requests.
class X11Surface {
 public:
  X11Surface(X11Connection& x, xcb_window_t window, TSize size);
  ~X11Surface();
  X11Surface(const X11Surface&) = delete;
  X11Surface& operator=(const X11Surface&) = delete;

  TSize Size() const { return size_; }
  // The memory the toy may draw into: the shared one; null without it.
  TPixel* Pixels() const { return shared_; }
  // Puts `areas` of `pixels` (the surface's size) into the window, and returns once the server
  // has read them, so that the toy may draw again.
  void Put(const TBitmap& pixels, std::span<const TRect> areas);

 private:
  bool AttachSharedMemory();
  void PutThroughRequests(const TBitmap& pixels, const TRect& area);

  X11Connection& x_;
  xcb_window_t window_;
  TSize size_;
  xcb_gcontext_t gc_ = 0;
  xcb_shm_seg_t segment_ = 0;
  TPixel* shared_ = nullptr;
};
