// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include "DisplaySession.h"

class TWaylandKeymapWatch;
class TWaylandFrames;

// A Wayland compositor, through SDL's own Wayland driver. The compositor places every window
// itself and reads no X resources. SDL reports AltGr as right Alt here too, and there are no X
// key events to tell them apart: the compositor's keymap says what the right Alt key is.
class TWaylandSession : public TDisplaySession {
 public:
  // Throws ENoDisplay when no compositor answers.
  TWaylandSession();
  ~TWaylandSession() override;

  const char* Name() const override { return "wayland"; }
  // An output with a whole-number scale of 2 or more is high-density: the toy draws at its true
  // pixels, at that many times the standard resolution. Elsewhere (scale 1, or a fractional
  // scale, which SDL here cannot draw at exactly) the compositor scales the window and the toy
  // draws at the standard resolution.
  int LogicalPixelsPerInch() override { return scale_ > 1 ? 96 * scale_ : 0; }
  int PixelsPerUnit() const override { return scale_; }
  Uint32 ExtraWindowFlags() const override;
  void WindowCreated(SDL_Window* window) override;
  void WindowDestroyed(SDL_Window* window) override;
  bool Present(SDL_Window* window, const TBitmap& pixels, std::span<const TRect> areas) override;
  // A child window the compositor first sees without its parent is placed like any other.
  bool ShowsOwnedOnlyWithOwner() const override { return true; }
  // Full screen is honoured by every compositor: nothing to add.
  void CoverScreen(SDL_Window*, int, int) override {}
  // Wayland has no stacking order a program can set: a window stays above another only as its
  // child, which the compositor learns when the child first appears. One left shown while its
  // owner was hidden is shown again, as the owner's child, when the owner comes back.
  bool KeepAbove(SDL_Window* window, TSize size, SDL_Window* owner, bool ownerJustShown) override;
  void Observe(const SDL_SysWMmsg&) override {}
  bool AltHeld(Uint16 sdlModifiers) const override;

 private:
  // The whole-number scale of the first output, 1 where it has none above 1.
  static int OutputScale();

  std::unique_ptr<TWaylandKeymapWatch> keymap_;
  std::unique_ptr<TWaylandFrames> frames_;
  int scale_ = 1;
};
