// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <SDL.h>

#include <map>
#include <span>

#include "graphics/Types.h"

class TBitmap;

// The frames of the program's windows on a Wayland compositor, drawn at the window's true
// pixels. SDL's own window surface there is always as big as the window's size in the
// compositor's units, which a high-density output then stretches: each window keeps a renderer
// and a texture of its own, as big as its buffer on the output.
class TWaylandFrames {
 public:
  TWaylandFrames() = default;
  ~TWaylandFrames();
  TWaylandFrames(const TWaylandFrames&) = delete;
  TWaylandFrames& operator=(const TWaylandFrames&) = delete;

  // False when the window cannot be drawn this way (no renderer for it).
  bool Present(SDL_Window* window, const TBitmap& pixels, std::span<const TRect> areas);
  // Before `window` is destroyed.
  void Forget(SDL_Window* window);

 private:
  struct Frame {
    SDL_Renderer* Renderer = nullptr;
    SDL_Texture* Texture = nullptr;
    TSize Size;
  };
  static void Release(Frame& frame);

  std::map<SDL_Window*, Frame> frames_;
};
