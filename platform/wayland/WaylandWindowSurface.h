// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "ShmBuffer.h"
#include "WaylandConnection.h"
#include "graphics/Types.h"

class TBitmap;

// One of the program's windows: a surface laid on the full-screen one (a subsurface of it),
// placed and stacked by the back end. It takes no input of its own: the pointer and the keys
// reach the full-screen surface, and the back end tells which window they are for.
//
// Its frames go through shared-memory buffers, each redrawn only where it differs from what
// is shown, one frame a display refresh: what is presented before the compositor has shown the
// last one waits for it, in one buffer.
class TWaylandWindowSurface {
 public:
  TWaylandWindowSurface(TWaylandConnection& connection, wl_surface* parent);
  ~TWaylandWindowSurface();
  TWaylandWindowSurface(const TWaylandWindowSurface&) = delete;
  TWaylandWindowSurface& operator=(const TWaylandWindowSurface&) = delete;

  wl_surface* Surface() const { return surface_.get(); }
  // Its size in pixels and in the compositor's units; `bufferScale` where the compositor scales
  // by whole numbers only (no viewporter). Applies from the next frame.
  void SetSize(TSize pixels, TSize units, int bufferScale);
  // Where it lies on the parent, in the compositor's units: the parent's next commit moves it.
  void Place(TPoint units);
  void PlaceAbove(wl_surface* sibling);
  void Show();
  void Hide();
  bool Shown() const { return shown_; }
  void Present(const TBitmap& pixels, std::span<const TRect> areas);

 private:
  static void FrameDone(void* self, wl_callback* callback, std::uint32_t);
  TShmBuffer& BufferToDraw();
  void Commit(TShmBuffer& buffer);
  void SetOpaque();

  TWaylandConnection& connection_;
  TWaylandPtr<wl_surface> surface_{nullptr, wl_surface_destroy};
  TWaylandPtr<wl_subsurface> subsurface_{nullptr, wl_subsurface_destroy};
  TWaylandPtr<wp_viewport> viewport_{nullptr, wp_viewport_destroy};
  TWaylandPtr<wl_callback> frame_{nullptr, wl_callback_destroy};
  std::vector<std::unique_ptr<TShmBuffer>> buffers_;
  // Buffers of an earlier size the compositor still holds; gone once it lets them go.
  std::vector<std::unique_ptr<TShmBuffer>> retired_;
  TShmBuffer* shownBuffer_ = nullptr;
  // Drawn, waiting for the compositor to show the frame before.
  TShmBuffer* waiting_ = nullptr;
  TSize pixels_;
  TSize units_;
  int bufferScale_ = 1;
  bool shown_ = false;
};
