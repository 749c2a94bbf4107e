// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <vector>

#include "WaylandPtr.h"
#include "graphics/Types.h"

// One picture in memory shared with the compositor. It may be drawn into only while the
// compositor does not hold it: from its attaching until the compositor releases it.
class TShmBuffer {
 public:
  // Zero-filled: black where the format has no alpha, clear where it has. Throws Exception
  // when the memory cannot be had.
  TShmBuffer(wl_shm* shm, TSize size, std::uint32_t format = WL_SHM_FORMAT_XRGB8888);
  ~TShmBuffer();
  TShmBuffer(const TShmBuffer&) = delete;
  TShmBuffer& operator=(const TShmBuffer&) = delete;

  std::uint32_t* Pixels() const { return pixels_; }
  TSize Size() const { return size_; }
  wl_buffer* Buffer() const { return buffer_.get(); }
  bool Busy() const { return busy_; }
  // Attached and committed: the compositor holds it until it says otherwise.
  void MarkBusy() { busy_ = true; }
  // What was shown since this buffer was last drawn, and must be copied in before it is shown
  // again.
  std::vector<TRect>& Stale() { return stale_; }

 private:
  static void Released(void* self, wl_buffer*);

  TSize size_;
  std::size_t bytes_ = 0;
  std::uint32_t* pixels_ = nullptr;
  TWaylandPtr<wl_buffer> buffer_{nullptr, wl_buffer_destroy};
  bool busy_ = false;
  std::vector<TRect> stale_;
};
