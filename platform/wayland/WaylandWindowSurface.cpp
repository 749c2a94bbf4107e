// SPDX-License-Identifier: GPL-3.0-or-later
#include "WaylandWindowSurface.h"

#include <algorithm>
#include <cstring>

#include "graphics/TBitmap.h"

namespace {

// More than this many areas waiting for a buffer cost more to track than to copy at once.
constexpr std::size_t kMostStaleAreas = 64;
// Past this, the compositor holds buffers it does not show: wait for one to come back.
constexpr std::size_t kMostBuffers = 3;

void AddStale(std::vector<TRect>& stale, const TRect& area, TSize size) {
  if (stale.size() >= kMostStaleAreas) {
    stale.assign(1, TRect{0, 0, size.cx, size.cy});
    return;
  }
  stale.push_back(area);
}

}  // namespace

TWaylandWindowSurface::TWaylandWindowSurface(TWaylandConnection& connection, wl_surface* parent)
    : connection_(connection) {
  surface_.reset(wl_compositor_create_surface(connection.Compositor()));
  subsurface_.reset(
      wl_subcompositor_get_subsurface(connection.Subcompositor(), surface_.get(), parent));
  // Its frames show as they come, without waiting for the full-screen surface to commit.
  wl_subsurface_set_desync(subsurface_.get());
  if (connection.Viewporter()) {
    viewport_.reset(wp_viewporter_get_viewport(connection.Viewporter(), surface_.get()));
  }
  wl_region* none = wl_compositor_create_region(connection.Compositor());
  wl_surface_set_input_region(surface_.get(), none);
  wl_region_destroy(none);
}

TWaylandWindowSurface::~TWaylandWindowSurface() {
  frame_.reset();
  viewport_.reset();
  subsurface_.reset();
  surface_.reset();
}

void TWaylandWindowSurface::SetSize(TSize pixels, TSize units, int bufferScale) {
  if (pixels == pixels_ && units == units_ && bufferScale == bufferScale_) return;
  const bool newPixels = pixels != pixels_;
  pixels_ = pixels;
  units_ = units;
  bufferScale_ = bufferScale;
  if (viewport_) {
    wp_viewport_set_destination(viewport_.get(), std::max(1, units.cx), std::max(1, units.cy));
  } else {
    wl_surface_set_buffer_scale(surface_.get(), bufferScale);
  }
  SetOpaque();
  if (!newPixels) return;
  waiting_ = nullptr;
  for (auto& buffer : buffers_) {
    if (buffer->Busy()) retired_.push_back(std::move(buffer));
  }
  buffers_.clear();
  // The next frame comes at the new size, and the compositor takes the new size with it. Where
  // the compositor scales by whole numbers only, the buffer shown now may not fit the new scale.
  if (shown_ && !viewport_) Commit(BufferToDraw());
}

void TWaylandWindowSurface::SetOpaque() {
  wl_region* opaque = wl_compositor_create_region(connection_.Compositor());
  wl_region_add(opaque, 0, 0, units_.cx, units_.cy);
  wl_surface_set_opaque_region(surface_.get(), opaque);
  wl_region_destroy(opaque);
}

void TWaylandWindowSurface::Place(TPoint units) {
  wl_subsurface_set_position(subsurface_.get(), units.x, units.y);
}

void TWaylandWindowSurface::PlaceAbove(wl_surface* sibling) {
  wl_subsurface_place_above(subsurface_.get(), sibling);
}

void TWaylandWindowSurface::Show() {
  if (shown_) return;
  shown_ = true;
  TShmBuffer* buffer = waiting_ ? waiting_ : shownBuffer_;
  if (!buffer || buffer->Size() != pixels_) buffer = &BufferToDraw();
  wl_surface_damage_buffer(surface_.get(), 0, 0, pixels_.cx, pixels_.cy);
  Commit(*buffer);
}

void TWaylandWindowSurface::Hide() {
  if (!shown_) return;
  shown_ = false;
  frame_.reset();
  wl_surface_attach(surface_.get(), nullptr, 0, 0);
  wl_surface_commit(surface_.get());
}

TShmBuffer& TWaylandWindowSurface::BufferToDraw() {
  std::erase_if(retired_, [](const auto& buffer) { return !buffer->Busy(); });
  if (waiting_) return *waiting_;
  while (true) {
    // The least out of date of the free ones: the one shown last, when the compositor has
    // already let it go.
    TShmBuffer* best = nullptr;
    for (auto& buffer : buffers_) {
      if (buffer->Busy()) continue;
      if (!best || buffer->Stale().size() < best->Stale().size()) best = buffer.get();
    }
    if (best) return *best;
    if (buffers_.size() < kMostBuffers) {
      auto buffer = std::make_unique<TShmBuffer>(connection_.Shm(), pixels_);
      // New memory shows nothing of the picture yet.
      buffer->Stale().assign(1, TRect{0, 0, pixels_.cx, pixels_.cy});
      buffers_.push_back(std::move(buffer));
      return *buffers_.back();
    }
    if (wl_display_dispatch(connection_.Display()) < 0) {
      // The compositor is gone; the frame is drawn where nobody will see it.
      buffers_.front()->Stale().clear();
      return *buffers_.front();
    }
  }
}

void TWaylandWindowSurface::Present(const TBitmap& pixels, std::span<const TRect> areas) {
  if (pixels_.cx <= 0 || pixels_.cy <= 0) return;
  TShmBuffer& buffer = BufferToDraw();
  const TRect whole{0, 0, std::min(pixels_.cx, pixels.Width()),
                    std::min(pixels_.cy, pixels.Height())};
  std::vector<TRect> copies = std::move(buffer.Stale());
  buffer.Stale().clear();
  copies.insert(copies.end(), areas.begin(), areas.end());
  for (const TRect& area : copies) {
    const TRect r = area.Intersected(whole);
    if (r.IsEmpty()) continue;
    for (int y = r.Top; y < r.Bottom; ++y) {
      std::memcpy(buffer.Pixels() + std::size_t(y) * std::size_t(pixels_.cx) + r.Left,
                  pixels.ScanLine(y) + r.Left, std::size_t(r.Width()) * 4);
    }
  }
  for (const TRect& area : areas) {
    const TRect r = area.Intersected(whole);
    if (r.IsEmpty()) continue;
    wl_surface_damage_buffer(surface_.get(), r.Left, r.Top, r.Width(), r.Height());
    for (auto& other : buffers_) {
      if (other.get() != &buffer) AddStale(other->Stale(), r, pixels_);
    }
  }
  if (!shown_) {
    waiting_ = &buffer;
    return;
  }
  if (frame_) {
    // Shown at the next frame the compositor draws.
    waiting_ = &buffer;
    return;
  }
  Commit(buffer);
}

void TWaylandWindowSurface::Commit(TShmBuffer& buffer) {
  wl_surface_attach(surface_.get(), buffer.Buffer(), 0, 0);
  frame_.reset(wl_surface_frame(surface_.get()));
  static const wl_callback_listener listener = {.done = &TWaylandWindowSurface::FrameDone};
  wl_callback_add_listener(frame_.get(), &listener, this);
  wl_surface_commit(surface_.get());
  buffer.MarkBusy();
  shownBuffer_ = &buffer;
  waiting_ = nullptr;
}

void TWaylandWindowSurface::FrameDone(void* data, wl_callback*, std::uint32_t) {
  auto& self = *static_cast<TWaylandWindowSurface*>(data);
  self.frame_.reset();
  if (self.waiting_ && self.shown_) self.Commit(*self.waiting_);
}
