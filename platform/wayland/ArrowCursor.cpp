// SPDX-License-Identifier: GPL-3.0-or-later
#include "ArrowCursor.h"

#include <algorithm>

namespace {

// Draws a small arrow into a shared-memory buffer and sets it as the pointer's picture. Apply
// hides the pointer or, when the scale differs from the last one drawn, has Draw make a new buffer
// before it sets the surface, with the hot spot at the arrow's tip.
constexpr int kWidth = 12;
constexpr int kHeight = 19;
constexpr std::uint32_t kOutline = 0xFF000000;
constexpr std::uint32_t kFill = 0xFFFFFFFF;

// The arrow: a head with its point at the top left and a slanted stem below it, black around
// white.
bool InArrow(int x, int y) {
  if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return false;
  // The slanted side moves 8 columns in 12 rows: row 6 fills columns 0 to 4.
  const bool head = y < 13 && x <= y * 8 / 12;
  const bool stem = y >= 9 && x >= 2 + (y - 9) / 2 && x <= 4 + (y - 9) / 2;
  return head || stem;
}

}  // namespace

TArrowCursor::TArrowCursor(TWaylandConnection& connection) : connection_(connection) {
  surface_.reset(wl_compositor_create_surface(connection.Compositor()));
}

TArrowCursor::~TArrowCursor() {
  surface_.reset();
  picture_.reset();
}

void TArrowCursor::Draw(int scale) {
  scale_ = scale;
  picture_ = std::make_unique<TShmBuffer>(connection_.Shm(), TSize{kWidth * scale, kHeight * scale},
                                          WL_SHM_FORMAT_ARGB8888);
  std::uint32_t* pixels = picture_->Pixels();
  for (int y = 0; y < kHeight * scale; ++y) {
    for (int x = 0; x < kWidth * scale; ++x) {
      const int ax = x / scale, ay = y / scale;
      if (!InArrow(ax, ay)) continue;
      // InArrow is false outside the grid too, so pixels on its border also count as edge.
      const bool edge = !InArrow(ax - 1, ay) || !InArrow(ax + 1, ay) || !InArrow(ax, ay - 1) ||
                        !InArrow(ax, ay + 1);
      pixels[y * kWidth * scale + x] = edge ? kOutline : kFill;
    }
  }
  wl_surface_set_buffer_scale(surface_.get(), scale);
  wl_surface_attach(surface_.get(), picture_->Buffer(), 0, 0);
  wl_surface_damage(surface_.get(), 0, 0, kWidth, kHeight);
  wl_surface_commit(surface_.get());
}

void TArrowCursor::Apply(wl_pointer* pointer, std::uint32_t serial, bool visible, int scale) {
  if (!pointer) return;
  if (!visible) {
    wl_pointer_set_cursor(pointer, serial, nullptr, 0, 0);
    return;
  }
  // scale_ starts at 0, which no request equals after the raise to 1, so the first one shown
  // draws.
  if (scale_ != std::max(1, scale)) Draw(std::max(1, scale));
  wl_pointer_set_cursor(pointer, serial, surface_.get(), 0, 0);
}
