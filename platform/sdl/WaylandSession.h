// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include "DisplaySession.h"

class TWaylandKeymapWatch;

// A Wayland compositor, through SDL's own Wayland driver. The compositor places every window
// itself and reads no X resources. SDL reports AltGr as right Alt here too, and there are no X
// key events to tell them apart: the compositor's keymap says what the right Alt key is.
class TWaylandSession : public TDisplaySession {
 public:
  // Throws ENoDisplay when no compositor answers.
  TWaylandSession();
  ~TWaylandSession() override;

  const char* Name() const override { return "wayland"; }
  // The compositor scales a window that does not declare itself high-density by the output's
  // scale, so the toy draws at the standard resolution and the sizes come out right.
  int LogicalPixelsPerInch() override { return 0; }
  void WindowCreated(SDL_Window* window) override;
  // Full screen is honoured by every compositor: nothing to add.
  void CoverScreen(SDL_Window*, int, int) override {}
  // Wayland has no stacking order a program can set: a window stays above another only as its
  // child, which the compositor learns when the child first appears. One shown before its
  // owner (placed meanwhile like any other window) is shown again, as the owner's child.
  bool KeepAbove(SDL_Window* window, TSize size, SDL_Window* owner, bool ownerJustShown) override;
  void Observe(const SDL_SysWMmsg&) override {}
  bool AltHeld(Uint16 sdlModifiers) const override;

 private:
  std::unique_ptr<TWaylandKeymapWatch> keymap_;
};
