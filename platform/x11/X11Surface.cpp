// SPDX-License-Identifier: GPL-3.0-or-later
#include "X11Surface.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "X11Reply.h"
#include "graphics/TBitmap.h"

X11Surface::X11Surface(X11Connection& x, xcb_window_t window, TSize size)
    : x_(x), window_(window), size_(size) {
  gc_ = xcb_generate_id(x_.Get());
  xcb_create_gc(x_.Get(), gc_, window_, 0, nullptr);
  if (x_.HasSharedMemory() && size_.cx > 0 && size_.cy > 0) AttachSharedMemory();
}

X11Surface::~X11Surface() {
  if (shared_) {
    xcb_shm_detach(x_.Get(), segment_);
    shmdt(shared_);
  }
  xcb_free_gc(x_.Get(), gc_);
}

bool X11Surface::AttachSharedMemory() {
  const std::size_t bytes = std::size_t(size_.cx) * std::size_t(size_.cy) * sizeof(TPixel);
  const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (id < 0) return false;
  void* memory = shmat(id, nullptr, 0);
  if (memory == reinterpret_cast<void*>(-1)) {
    shmctl(id, IPC_RMID, nullptr);
    return false;
  }
  segment_ = xcb_generate_id(x_.Get());
  // A server on another machine cannot see this memory and refuses it.
  auto error = TakeReply(xcb_request_check(
      x_.Get(), xcb_shm_attach_checked(x_.Get(), segment_, std::uint32_t(id), 0)));
  // Marked for removal once both sides hold it: it goes with the last of them, a crash included.
  shmctl(id, IPC_RMID, nullptr);
  if (error) {
    shmdt(memory);
    return false;
  }
  shared_ = static_cast<TPixel*>(memory);
  return true;
}

void X11Surface::Put(const TBitmap& pixels, std::span<const TRect> areas) {
  const TRect whole{0, 0, std::min(size_.cx, pixels.Width()), std::min(size_.cy, pixels.Height())};
  bool put = false;
  for (const TRect& area : areas) {
    const TRect r = area.Intersected(whole);
    if (r.IsEmpty()) continue;
    put = true;
    if (!shared_) {
      PutThroughRequests(pixels, r);
      continue;
    }
    if (pixels.ForeignPixels() != shared_) {
      for (int y = r.Top; y < r.Bottom; ++y) {
        std::memcpy(shared_ + std::size_t(y) * std::size_t(size_.cx) + r.Left,
                    pixels.ScanLine(y) + r.Left, std::size_t(r.Width()) * sizeof(TPixel));
      }
    }
    xcb_shm_put_image(x_.Get(), window_, gc_, std::uint16_t(size_.cx), std::uint16_t(size_.cy),
                      std::int16_t(r.Left), std::int16_t(r.Top), std::uint16_t(r.Width()),
                      std::uint16_t(r.Height()), std::int16_t(r.Left), std::int16_t(r.Top),
                      x_.Screen().root_depth, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, segment_, 0);
  }
  // Once for every area: the server has read the shared pixels when it answers.
  if (put && shared_) x_.Sync();
}

void X11Surface::PutThroughRequests(const TBitmap& pixels, const TRect& area) {
  // Each request carries as many whole rows as the server takes at once.
  const std::size_t rowBytes = std::size_t(area.Width()) * sizeof(TPixel);
  const std::size_t headerBytes = 32;
  const int rowsPerRequest = int(std::max<std::size_t>(
      1, (x_.MaximumRequestBytes() - headerBytes) / std::max<std::size_t>(rowBytes, 1)));
  std::vector<TPixel> rows;
  for (int top = area.Top; top < area.Bottom; top += rowsPerRequest) {
    const int count = std::min(rowsPerRequest, area.Bottom - top);
    rows.resize(std::size_t(count) * std::size_t(area.Width()));
    for (int y = 0; y < count; ++y) {
      std::memcpy(rows.data() + std::size_t(y) * std::size_t(area.Width()),
                  pixels.ScanLine(top + y) + area.Left, rowBytes);
    }
    xcb_put_image(x_.Get(), XCB_IMAGE_FORMAT_Z_PIXMAP, window_, gc_, std::uint16_t(area.Width()),
                  std::uint16_t(count), std::int16_t(area.Left), std::int16_t(top), 0,
                  x_.Screen().root_depth, std::uint32_t(rows.size() * sizeof(TPixel)),
                  reinterpret_cast<const std::uint8_t*>(rows.data()));
  }
}
