// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <SDL.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "backend/DisplayChoice.h"
#include "backend/TBackend.h"
#include "graphics/Exceptions.h"
#include "graphics/Types.h"

class TBitmap;

// What differs between the display servers SDL shows the toy on: one implementation for each,
// chosen once at start-up. The rest of the back end talks to SDL alone.
class TDisplaySession {
 public:
  // Starts SDL's video on the chosen kind of server; throws ENoDisplay when there is none.
  static std::unique_ptr<TDisplaySession> Open(TDisplayServer choice);
  virtual ~TDisplaySession() = default;

  // "x11" or "wayland", as SDL names its drivers.
  virtual const char* Name() const = 0;
  // The logical resolution the desktop asks programs to draw at; 0 when it sets none.
  virtual int LogicalPixelsPerInch() = 0;
  // How many pixels across one unit of SDL's window sizes and pointer positions covers: more
  // than one where the server scales programs' windows and the toy draws at the true pixels.
  virtual int PixelsPerUnit() const { return 1; }
  // What windows need, beyond the program's own wishes, at creation.
  virtual Uint32 ExtraWindowFlags() const { return 0; }
  // Whether a window on top of everything that covers the screen needs SDL's full screen, or
  // is made full screen by the back end's own request to the window manager before it is first
  // shown.
  virtual bool FullScreenThroughSdl() const { return true; }
  // A window of the program's has just been created, or is about to be destroyed.
  virtual void WindowCreated(SDL_Window* window) = 0;
  virtual void WindowDestroyed(SDL_Window*) {}
  // Shows the toolkit's `pixels` in `areas` of `window`, where the server needs a way of its
  // own; false where SDL's window surface does.
  virtual bool Present(SDL_Window*, const TBitmap&, std::span<const TRect>) { return false; }
  // Whether a window kept above its owner may only appear once the owner is shown: shown
  // before, it would appear for a moment as a window of its own.
  virtual bool ShowsOwnedOnlyWithOwner() const { return false; }
  // A window asked to cover the whole screen has just been shown, or the monitors changed.
  virtual void CoverScreen(SDL_Window* window, int width, int height) = 0;
  // The monitors and the size of the whole screen, as the server tells them through `window`;
  // empty where it tells nothing more than SDL's displays do.
  virtual std::vector<TMonitorInfo> Monitors(SDL_Window*) { return {}; }
  virtual TSize ScreenSize(SDL_Window*) { return {}; }
  // Whether the monitors changed since the last call, as Observe has read.
  virtual bool TakeMonitorsChanged() { return false; }
  // Whether the pointer came into one of the program's windows since the last call, as
  // Observe has read, where SDL may not report where it came in.
  virtual bool TakePointerEntered() { return false; }
  // Whether Observe has read something one of the calls above will answer.
  virtual bool HasNews() const { return false; }
  // Keeps `window` (of its own `size`) above `owner`, both shown, once one of them has just
  // been shown; `ownerJustShown` says which. True when `window` lost its pixels on the way.
  virtual bool KeepAbove(SDL_Window* window, TSize size, SDL_Window* owner,
                         bool ownerJustShown) = 0;
  // Reads a display server's own event (SDL_SYSWMEVENT), which SDL hands over before the
  // events it makes of it.
  virtual void Observe(const SDL_SysWMmsg& message) = 0;
  // Whether Alt itself, not AltGr, is held at the key event being read, given SDL's modifiers.
  virtual bool AltHeld(Uint16 sdlModifiers) const = 0;
};
