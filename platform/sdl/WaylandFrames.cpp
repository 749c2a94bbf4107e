// SPDX-License-Identifier: GPL-3.0-or-later
#include "WaylandFrames.h"

#include "graphics/TBitmap.h"

TWaylandFrames::~TWaylandFrames() {
  for (auto& [window, frame] : frames_) Release(frame);
}

void TWaylandFrames::Release(Frame& frame) {
  if (frame.Texture) SDL_DestroyTexture(frame.Texture);
  if (frame.Renderer) SDL_DestroyRenderer(frame.Renderer);
  frame = {};
}

void TWaylandFrames::Forget(SDL_Window* window) {
  auto it = frames_.find(window);
  if (it == frames_.end()) return;
  Release(it->second);
  frames_.erase(it);
}

bool TWaylandFrames::Present(SDL_Window* window, const TBitmap& pixels,
                             std::span<const TRect> areas) {
  // A buffer on a surface the compositor has not yet been told the role of is an error there;
  // the window is painted whole when it is shown.
  if (!(SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN)) return true;
  Frame& frame = frames_[window];
  if (!frame.Renderer) {
    frame.Renderer = SDL_CreateRenderer(window, -1, 0);
    if (!frame.Renderer) {
      frames_.erase(window);
      return false;
    }
  }
  TSize size;
  SDL_GetRendererOutputSize(frame.Renderer, &size.cx, &size.cy);
  const TRect whole{0, 0, size.cx, size.cy};
  if (!frame.Texture || size.cx != frame.Size.cx || size.cy != frame.Size.cy) {
    if (frame.Texture) SDL_DestroyTexture(frame.Texture);
    // The toolkit's pixels are 0x00RRGGBB words, SDL's RGB888.
    frame.Texture = SDL_CreateTexture(frame.Renderer, SDL_PIXELFORMAT_RGB888,
                                      SDL_TEXTUREACCESS_STREAMING, size.cx, size.cy);
    frame.Size = size;
    if (!frame.Texture) return true;
    // A new texture holds nothing yet.
    areas = std::span(&whole, 1);
  }
  bool updated = false;
  for (const TRect& area : areas) {
    const TRect r = area.Intersected({0, 0, pixels.Width(), pixels.Height()}).Intersected(whole);
    if (r.IsEmpty()) continue;
    const SDL_Rect rect{r.Left, r.Top, r.Width(), r.Height()};
    SDL_UpdateTexture(frame.Texture, &rect, pixels.ScanLine(r.Top) + r.Left, pixels.Width() * 4);
    updated = true;
  }
  if (!updated) return true;
  // The compositor keeps no earlier frame for the program to draw over: each one is whole, and
  // one frame carries every area.
  SDL_RenderCopy(frame.Renderer, frame.Texture, nullptr, nullptr);
  SDL_RenderPresent(frame.Renderer);
  return true;
}
