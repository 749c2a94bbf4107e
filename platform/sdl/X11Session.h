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
  // With no window manager, nobody reads the request: SDL's own, made once the window is
  // mapped, only waits 100 ms for a change that never comes to a window made where it ends.
  // Under one, SDL's request stays: without it, openbox over two monitors left the first frame
  // unpainted and the intro centred on both monitors.
  bool FullScreenThroughSdl() const override { return windowManagerAtStart_; }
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
  // What must be known before a window exists, SDL's connection being out of reach until then,
  // is asked on one connection of our own: each one costs its own round of set-up messages.
  std::unique_ptr<Display, int (*)(Display*)> own_;
  bool windowManagerAtStart_ = true;
  bool monitorsChanged_ = false;
  bool pointerEntered_ = false;
};

// When the X server goes away (shut down, session ended), the program has nothing left to show:
// it says so on standard error and ends with status 0 instead of aborting.
void EndQuietlyWhenTheDisplayGoes();
