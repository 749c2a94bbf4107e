// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <optional>

#include "DisplaySession.h"

typedef struct _XDisplay Display;

// An X server: a plain X desktop, the child-only session, or XWayland when asked for.
class TX11Session : public TDisplaySession {
 public:
  // Throws ENoDisplay when there is no X server to connect to.
  TX11Session();

  const char* Name() const override { return "x11"; }
  int LogicalPixelsPerInch() override;
  void WindowCreated(SDL_Window* window) override;
  // SDL's own request, made once the window is mapped, then waits 100 ms for a change that
  // never comes to a window made where it ends (and again as it closes). The full-screen state
  // is on the window before it is first mapped instead, which a window manager reads as it
  // takes the window, and with none the window is already where it ends.
  bool FullScreenThroughSdl() const override { return false; }
  void CoverScreen(SDL_Window* window, int width, int height) override;
  std::vector<TMonitorInfo> Monitors(SDL_Window* window) override;
  TSize ScreenSize(SDL_Window* window) override;
  bool TakeMonitorsChanged() override;
  bool TakePointerEntered() override;
  bool HasNews() const override { return monitorsChanged_ || pointerEntered_; }
  bool KeepAbove(SDL_Window* window, TSize size, SDL_Window* owner, bool ownerJustShown) override;
  void Observe(const SDL_SysWMmsg& message) override;
  bool AltHeld(Uint16 sdlModifiers) const override;

 private:
  // Whether Alt itself, not AltGr, was held at the X server's latest key event.
  std::optional<bool> xKeyAltHeld_;
  bool monitorsWatched_ = false;
  int randrEventBase_ = -1;
  // What must be known before a window exists, SDL's connection being out of reach until then,
  // is asked on one connection of our own: each one costs its own round of set-up messages.
  std::unique_ptr<Display, int (*)(Display*)> own_;
  bool monitorsChanged_ = false;
  bool pointerEntered_ = false;
};

// When the X server goes away (shut down, session ended), the program has nothing left to show:
// it says so on standard error and ends with status 0 instead of aborting.
void EndQuietlyWhenTheDisplayGoes();
