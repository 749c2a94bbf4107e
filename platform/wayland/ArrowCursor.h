// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include "ShmBuffer.h"
#include "WaylandConnection.h"

// The pointer's picture while the program shows it: a plain arrow of its own, drawn at the
// screen's whole-number scale.
class TArrowCursor {
 public:
  explicit TArrowCursor(TWaylandConnection& connection);
  ~TArrowCursor();
  TArrowCursor(const TArrowCursor&) = delete;
  TArrowCursor& operator=(const TArrowCursor&) = delete;

  // Shows it as the pointer's picture, or none when `visible` is false.
  void Apply(wl_pointer* pointer, std::uint32_t serial, bool visible, int scale);

 private:
  void Draw(int scale);

  TWaylandConnection& connection_;
  TWaylandPtr<wl_surface> surface_{nullptr, wl_surface_destroy};
  std::unique_ptr<TShmBuffer> picture_;
  int scale_ = 0;
};
