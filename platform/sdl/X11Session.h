// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include "DisplaySession.h"

// An X server: a plain X desktop, the child-only session, or XWayland when asked for.
class TX11Session : public TDisplaySession {
 public:
  // Throws ENoDisplay when there is no X server to connect to.
  TX11Session();

  const char* Name() const override { return "x11"; }
  int LogicalPixelsPerInch() override;
  void WindowCreated(SDL_Window* window) override;
  void CoverScreen(SDL_Window* window, int width, int height) override;
  std::vector<TMonitorInfo> Monitors(SDL_Window* window) override;
  TSize ScreenSize(SDL_Window* window) override;
  bool TakeMonitorsChanged() override;
  bool KeepAbove(SDL_Window* window, TSize size, SDL_Window* owner, bool ownerJustShown) override;
  void Observe(const SDL_SysWMmsg& message) override;
  bool AltHeld(Uint16 sdlModifiers) const override;

 private:
  // Whether Alt itself, not AltGr, was held at the X server's latest key event.
  std::optional<bool> xKeyAltHeld_;
  bool monitorsWatched_ = false;
  bool monitorsChanged_ = false;
};

// When the X server goes away (shut down, session ended), the program has nothing left to show:
// it says so on standard error and ends with status 0 instead of aborting.
void EndQuietlyWhenTheDisplayGoes();
