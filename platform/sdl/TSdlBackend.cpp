// SPDX-License-Identifier: GPL-3.0-or-later
#include "TSdlBackend.h"

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "SdlEnvironment.h"
#include "SdlKeyMap.h"
#include "X11EventFeed.h"
#include "X11FullScreen.h"
#include "X11Guard.h"
#include "X11Mapping.h"
#include "X11Placement.h"
#include "backend/MonitorPlacement.h"
#include "backend/Windows1252.h"
#include "graphics/Exceptions.h"
#include "graphics/IcoImage.h"
#include "graphics/TBitmap.h"

TSdlBackend::TSdlBackend(TDisplayServer server) {
  // A driver that shows nothing would leave the toy running unseen, holding nothing.
  if (const std::string refusal = VideoDriverRefusal(std::getenv("SDL_VIDEODRIVER"));
      !refusal.empty()) {
    throw ENoDisplay(refusal);
  }
  // Each of these keeps the child in the toy or keeps it working: none may be switched off
  // from the environment.
  // A click that gives a window the focus still counts as a click.
  InsistOnHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // The toolkit decides when the program ends, not the last window closing.
  InsistOnHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  InsistOnHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // A window holding the keyboard gets Alt+Tab as a plain key instead of being minimised.
  InsistOnHint(SDL_HINT_ALLOW_ALT_TAB_WHILE_GRABBED, "0");
  InsistOnHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
  // SDL would let go of the pointer, the whole program's hold on it, as it finishes reading a
  // button's release, after the hold has been taken back: the back end captures it itself.
  InsistOnHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
  // The toy leaves nothing running behind it.
  KeepDBusFromLaunchingABus();
  session_ = TDisplaySession::Open(server);
  // A toy that nobody touches for a while must not fade to black under the child's eyes (on
  // Wayland, SDL asks the compositor to keep every window of the program awake).
  SDL_DisableScreenSaver();
  SDL_StartTextInput();
  if (const int ppi = session_->LogicalPixelsPerInch()) pixelsPerInch_ = ppi;
  pixelsPerUnit_ = session_->PixelsPerUnit();
  InterceptEvents();
}

TSdlBackend::~TSdlBackend() {
  SDL_SetEventFilter(nullptr, nullptr);
  feed_.reset();
  guard_.reset();
  for (auto& [handle, window] : windows_) {
    session_->WindowDestroyed(window.Sdl);
    SDL_DestroyWindow(window.Sdl);
  }
  session_.reset();
  SDL_Quit();
}

void TSdlBackend::ShowStartupError(const std::string& message) {
  std::fprintf(stderr, "pimbo: %s\n", message.c_str());
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Le jeu de Pimbo", message.c_str(), nullptr);
}

SDL_Window* TSdlBackend::SdlWindow(TWindowHandle handle) const {
  auto it = windows_.find(handle);
  return it == windows_.end() ? nullptr : it->second.Sdl;
}

TWindowHandle TSdlBackend::HandleOf(Uint32 sdlWindowId) const {
  for (const auto& [handle, window] : windows_) {
    if (SDL_GetWindowID(window.Sdl) == sdlWindowId) return handle;
  }
  return 0;
}

TWindowHandle TSdlBackend::CreateWindow(const TWindowParams& params) {
  Uint32 flags = SDL_WINDOW_HIDDEN | session_->ExtraWindowFlags();
  if (params.Borderless) flags |= SDL_WINDOW_BORDERLESS;
  if (params.StayOnTop) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
  // Full-screen on the desktop's own mode gives the exact screen size with or without a
  // window manager, where a maximised borderless window may keep its design size. It only
  // holds without one when asked for at creation; the toolkit still sees the design size until
  // the window is shown. Where the back end asks the window manager itself before showing the
  // window, made at the whole screen's size (InitialGeometry), SDL's request is left out: SDL
  // would ask again once the window is mapped and wait 100 ms for it to change.
  const bool fullScreenAskedBeforeShowing =
      params.Maximized && params.StayOnTop && !session_->FullScreenThroughSdl();
  if (params.Maximized && !fullScreenAskedBeforeShowing) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Rect at = InitialGeometry(params);
  auto toUnits = [&](int& pixels) {
    if (!SDL_WINDOWPOS_ISCENTERED(pixels) && !SDL_WINDOWPOS_ISUNDEFINED(pixels)) {
      pixels /= pixelsPerUnit_;
    }
  };
  for (int* value : {&at.x, &at.y, &at.w, &at.h}) toUnits(*value);
  SDL_Window* sdl = SDL_CreateWindow(params.Caption.c_str(), at.x, at.y, at.w, at.h, flags);
  if (!sdl) throw Exception(std::string("Cannot create a window: ") + SDL_GetError());
  session_->WindowCreated(sdl);
  if (!feed_) feed_ = X11EventFeed::For(sdl, &TSdlBackend::RingDoorbell, this);
  if (params.CenterOnScreen) {
    // Centred on the primary screen, but never pushed off its top-left corner.
    int wx = 0, wy = 0;
    SDL_GetWindowPosition(sdl, &wx, &wy);
    if (wx < 0 || wy < 0) SDL_SetWindowPosition(sdl, std::max(wx, 0), std::max(wy, 0));
  }
  if (SDL_Window* owner = SdlWindow(params.Owner)) {
    SDL_SetWindowModalFor(sdl, owner);
    X11MarkAsDialog(sdl);
  }
  if (params.Maximized && params.StayOnTop) X11PrepareFullScreenOnEveryDesktop(sdl);
  if (fullScreenAskedBeforeShowing) X11LeaveSizeToFullScreen(sdl);
  const TWindowHandle handle = nextHandle_++;
  windows_[handle] = Window{sdl, params};
  return handle;
}

SDL_Rect TSdlBackend::InitialGeometry(const TWindowParams& params) {
  SDL_Rect at{params.Bounds.Left, params.Bounds.Top, params.Bounds.Width(), params.Bounds.Height()};
  if (params.CenterOnScreen) {
    at.x = at.y = SDL_WINDOWPOS_CENTERED;
    // On the primary monitor, which SDL's displays do not tell from the others when several
    // monitors share one output.
    if (const auto monitors = Monitors(); !monitors.empty()) {
      const TPoint centred = CentredOnPrimary(monitors, ScreenSize(), {at.w, at.h});
      at.x = centred.x;
      at.y = centred.y;
    }
  }
  // Made where it ends, over the whole screen: it is mapped there at once and its first frame
  // is the final one, instead of appearing at its design place and being moved.
  // The whole screen spans every monitor, where SDL's first display may be only one of them.
  if (params.Maximized) {
    const TSize screen = ScreenSize();
    if (screen.cx > 0 && screen.cy > 0) {
      at = {0, 0, screen.cx, screen.cy};
    } else {
      SDL_GetDisplayBounds(0, &at);
    }
  }
  return at;
}

void TSdlBackend::DestroyWindow(TWindowHandle handle) {
  auto it = windows_.find(handle);
  if (it == windows_.end()) return;
  if (captureWindow_ == handle) captureWindow_ = 0;
  if (keyboardHolder_ == handle) HoldKeyboard(0);
  raiseNews_.Forget();
  session_->WindowDestroyed(it->second.Sdl);
  SDL_DestroyWindow(it->second.Sdl);
  windows_.erase(it);
}

void TSdlBackend::ShowWindow(TWindowHandle handle, bool visible) {
  RaiseDueWindows();
  auto it = windows_.find(handle);
  if (it == windows_.end()) return;
  SDL_Window* sdl = it->second.Sdl;
  auto shown = [](SDL_Window* w) { return (SDL_GetWindowFlags(w) & SDL_WINDOW_SHOWN) != 0; };
  SDL_Window* owner = SdlWindow(it->second.Params.Owner);
  it->second.ShowWithOwner =
      visible && owner && !shown(owner) && session_->ShowsOwnedOnlyWithOwner();
  if (!visible) {
    SDL_HideWindow(sdl);
    return;
  }
  if (it->second.ShowWithOwner) return;
  if (!X11MapAndWait(sdl)) return;
  SDL_ShowWindow(sdl);
  if (it->second.Params.Maximized) {
    const TSize screen = ScreenSize();
    session_->CoverScreen(sdl, screen.cx, screen.cy);
    // A window that appears under a pointer that has not moved gets no move from SDL until the
    // server reports the pointer entering it; the first frame must already show it.
    QueuePointerPosition(handle);
  }
  const TSize size{it->second.Params.Bounds.Width(), it->second.Params.Bounds.Height()};
  if (owner && shown(owner)) session_->KeepAbove(sdl, size, owner, false);
  for (auto& [ownedHandle, owned] : windows_) {
    if (owned.Params.Owner != handle) continue;
    if (owned.ShowWithOwner) {
      owned.ShowWithOwner = false;
      SDL_ShowWindow(owned.Sdl);
      session_->KeepAbove(owned.Sdl, {}, sdl, false);
      Queue({.Kind = TBackendEventKind::Exposed, .Window = ownedHandle});
      continue;
    }
    if (!shown(owned.Sdl)) continue;
    const TSize ownedSize{owned.Params.Bounds.Width(), owned.Params.Bounds.Height()};
    if (session_->KeepAbove(owned.Sdl, ownedSize, sdl, true)) {
      Queue({.Kind = TBackendEventKind::Exposed, .Window = ownedHandle});
    }
  }
}

void TSdlBackend::CoverMonitorsAgain() {
  const TSize screen = ScreenSize();
  const std::vector<TMonitorInfo> monitors = Monitors();
  for (auto& [handle, window] : windows_) {
    if (window.Params.CenterOnScreen && !monitors.empty()) {
      // Moved only when it is not there already: a change that leaves the primary monitor as
      // it was asks nothing of the window manager.
      TSize size;
      TPoint at;
      SDL_GetWindowSize(window.Sdl, &size.cx, &size.cy);
      SDL_GetWindowPosition(window.Sdl, &at.x, &at.y);
      const TPoint centred = CentredOnPrimary(monitors, screen, size);
      if (at != centred) SDL_SetWindowPosition(window.Sdl, centred.x, centred.y);
    }
    if (!window.Params.Maximized || !(SDL_GetWindowFlags(window.Sdl) & SDL_WINDOW_SHOWN)) continue;
    session_->CoverScreen(window.Sdl, screen.cx, screen.cy);
  }
  Queue({.Kind = TBackendEventKind::DisplayChanged});
}

void TSdlBackend::SetInputFocus(TWindowHandle handle) {
  RaiseDueWindows();
  SDL_Window* sdl = SdlWindow(handle);
  if (sdl && (SDL_GetWindowFlags(sdl) & SDL_WINDOW_SHOWN)) SDL_SetWindowInputFocus(sdl);
}

void TSdlBackend::HoldKeyboard(TWindowHandle handle) {
  RaiseDueWindows();
  if (SDL_Window* previous = SdlWindow(keyboardHolder_)) {
    SDL_SetWindowKeyboardGrab(previous, SDL_FALSE);
  }
  keyboardHolder_ = handle;
  // The window that holds the keyboard is the one the child must not leave.
  guard_ = X11Guard::For(SdlWindow(handle));
  TakeKeyboardBack();
  KeepGuard();
}

void TSdlBackend::KeepGuard() {
  if (!guard_) return;
  std::vector<SDL_Window*> own;
  for (const auto& [handle, window] : windows_) own.push_back(window.Sdl);
  guard_->Enforce(own);
}

void TSdlBackend::TakeKeyboardBack() {
  SDL_Window* holder = SdlWindow(keyboardHolder_);
  if (!holder || !(SDL_GetWindowFlags(holder) & SDL_WINDOW_SHOWN)) return;
  // The keys belong to whichever form the toolkit says is active, so any of the program's own
  // windows may have the system's focus (a window manager gives it to the window raised last);
  // only when it went elsewhere is it taken back.
  SDL_Window* focused = SDL_GetKeyboardFocus();
  if (!focused || !HandleOf(SDL_GetWindowID(focused))) {
    SDL_SetWindowInputFocus(holder);
    focused = holder;
  }
  if (guard_) {
    // On X11 the guard alone holds the keyboard, in a window that stays mapped: a grab SDL took
    // in the focused window would end with that window (the intro closing), and taking it off
    // and on lets keys through to the window manager in between.
    guard_->HoldsMayBeLost();
    return;
  }
  // SDL keeps a grab only while its window has the focus, and drops it for the whole program
  // whenever another of its windows updates its own (showing it, the pointer entering it).
  // Setting a grab already set does nothing, hence off and on.
  SDL_SetWindowKeyboardGrab(focused, SDL_FALSE);
  SDL_SetWindowKeyboardGrab(focused, SDL_TRUE);
}

TSize TSdlBackend::ClientSize(TWindowHandle handle) {
  TSize size;
  if (SDL_Window* sdl = SdlWindow(handle)) SDL_GetWindowSize(sdl, &size.cx, &size.cy);
  return {ToPixels(size.cx), ToPixels(size.cy)};
}

TPoint TSdlBackend::ClientOrigin(TWindowHandle handle) {
  TPoint origin;
  if (SDL_Window* sdl = SdlWindow(handle)) SDL_GetWindowPosition(sdl, &origin.x, &origin.y);
  return {ToPixels(origin.x), ToPixels(origin.y)};
}

void TSdlBackend::SetWindowIcon(TWindowHandle handle, const TRgbaImage& icon) {
  SDL_Window* sdl = SdlWindow(handle);
  if (!sdl || icon.Width == 0) return;
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(icon.Pixels.data()), icon.Width,
                                         icon.Height, 32, icon.Width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return;
  SDL_SetWindowIcon(sdl, surface);
  SDL_FreeSurface(surface);
}

namespace {

// 0x00RRGGBB in 32 bits, as the toolkit's pixels are.
bool InToolkitFormat(const SDL_Surface& surface) {
  return surface.format->BytesPerPixel == 4 && surface.format->Rmask == 0xFF0000 &&
         surface.format->Gmask == 0xFF00 && surface.format->Bmask == 0xFF;
}

// Where the canvas did not draw straight into the window's own pixels.
void CopyToSurface(const TBitmap& pixels, std::span<const SDL_Rect> rects, SDL_Surface& surface) {
  if (InToolkitFormat(surface)) {
    if (SDL_MUSTLOCK(&surface)) SDL_LockSurface(&surface);
    for (const SDL_Rect& r : rects) {
      for (int y = r.y; y < r.y + r.h; ++y) {
        auto* row = static_cast<Uint8*>(surface.pixels) + std::size_t(y) * surface.pitch;
        std::memcpy(row + std::size_t(r.x) * 4, pixels.ScanLine(y) + r.x, std::size_t(r.w) * 4);
      }
    }
    if (SDL_MUSTLOCK(&surface)) SDL_UnlockSurface(&surface);
    return;
  }
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<TPixel*>(pixels.ScanLine(0)), pixels.Width(), pixels.Height(), 32,
      pixels.Width() * 4, SDL_PIXELFORMAT_RGB888);
  if (!source) return;
  for (const SDL_Rect& r : rects) {
    SDL_Rect from = r;
    SDL_Rect to = r;
    SDL_BlitSurface(source, &from, &surface, &to);
  }
  SDL_FreeSurface(source);
}

}  // namespace

TWindowPixels TSdlBackend::WindowPixels(TWindowHandle handle) {
  // On X11, SDL's window surface is the very image the server is given; on Wayland the
  // session draws frames of its own from the toolkit's pixels.
  if (std::strcmp(session_->Name(), "x11") != 0) return {};
  SDL_Window* sdl = SdlWindow(handle);
  // Fetched each time: a size change replaces the window's surface.
  SDL_Surface* surface = sdl ? SDL_GetWindowSurface(sdl) : nullptr;
  if (!surface || SDL_MUSTLOCK(surface) || !InToolkitFormat(*surface) ||
      surface->pitch != surface->w * 4) {
    return {};
  }
  // A new surface (after a resize) may reuse the old one's memory: it is told by its mark.
  const bool lentBefore = surface->userdata == this;
  surface->userdata = this;
  return {static_cast<TPixel*>(surface->pixels), surface->w, surface->h, !lentBefore};
}

void TSdlBackend::Present(TWindowHandle handle, const TBitmap& pixels,
                          std::span<const TRect> areas) {
  SDL_Window* sdl = SdlWindow(handle);
  if (!sdl || session_->Present(sdl, pixels, areas)) return;
  SDL_Surface* surface = SDL_GetWindowSurface(sdl);
  if (!surface) return;
  std::vector<SDL_Rect> rects;
  for (const TRect& area : areas) {
    const TRect r = area.Intersected({0, 0, pixels.Width(), pixels.Height()})
                        .Intersected({0, 0, surface->w, surface->h});
    if (!r.IsEmpty()) rects.push_back({r.Left, r.Top, r.Width(), r.Height()});
  }
  if (rects.empty()) return;
  if (pixels.ForeignPixels() != surface->pixels) CopyToSurface(pixels, rects, *surface);
  // Every area in one update: SDL waits for the server once per update, not per area.
  SDL_UpdateWindowSurfaceRects(sdl, rects.data(), int(rects.size()));
}

bool TSdlBackend::PollEvent(TBackendEvent& event) {
  FinishRound();
  if (pending_.empty()) TakeSdlEvents();
  // A motion report read among other input is part of a backlog: the pointer has gone on since,
  // and where it is now is what this round must show. One alone in its round is shown first.
  if (pending_.size() + handedThisRound_ > 1 || inputAfterMotion_) FollowMotionHints();
  // Before the program handles what came, which may take a while (a repaint of the screen).
  if (!pending_.empty()) KeepGuard();
  // One change of the monitors comes as several reports: answered once they have all been read.
  if (pending_.empty() && session_->TakeMonitorsChanged()) CoverMonitorsAgain();
  if (pending_.empty() && TakePointerElsewhere()) QueuePointerPositionInFocus();
  if (pending_.empty()) {
    // Once the window events of a burst have all been read, focus has settled where the window
    // manager put it: only then is it right to judge whether the keyboard left the program.
    if (windowEventsSeen_) TakeKeyboardBack();
    windowEventsSeen_ = false;
    KeepGuard();
    // The round's events are handled and its paint comes next: the look at the pointer waits
    // until that is out.
    lookDue_ = motionHinted_;
    handedThisRound_ = 0;
    return false;
  }
  event = pending_.front();
  pending_.pop_front();
  ++handedThisRound_;
  return true;
}

void TSdlBackend::WaitEvent(std::uint32_t timeoutMs) {
  FinishRound();
  if (!pending_.empty()) return;
  if (const std::uint32_t retry = guard_ ? guard_->RetryDelayMs() : 0) {
    timeoutMs = std::min(timeoutMs, retry);
  }
  if (feed_) return WaitThroughFeed(timeoutMs);
  if (timeoutMs == UINT32_MAX) {
    SDL_WaitEvent(nullptr);
  } else {
    SDL_WaitEventTimeout(nullptr, int(std::min<std::uint32_t>(timeoutMs, INT32_MAX)));
  }
}

std::uint32_t TSdlBackend::Ticks() {
  // Counted from a fixed point before the program started (SDL's own ticks start at zero).
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const auto ms = std::uint64_t(now.tv_sec) * 1000u + std::uint64_t(now.tv_nsec) / 1'000'000u;
  return std::uint32_t(ms);
}

void TSdlBackend::SetCursorVisible(bool visible) {
  SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

int TSdlBackend::PixelsPerInch() { return pixelsPerInch_; }

TSize TSdlBackend::ScreenSize() {
  if (const TSize screen = session_->ScreenSize(AnyWindow()); screen.cx > 0) return screen;
  SDL_DisplayMode mode{};
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return {};
  return {ToPixels(mode.w), ToPixels(mode.h)};
}

std::vector<TMonitorInfo> TSdlBackend::Monitors() {
  std::vector<TMonitorInfo> monitors = session_->Monitors(AnyWindow());
  if (!monitors.empty()) return monitors;
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect r{};
    if (SDL_GetDisplayBounds(i, &r) != 0) continue;
    monitors.push_back({{ToPixels(r.x), ToPixels(r.y), ToPixels(r.x + r.w), ToPixels(r.y + r.h)},
                        monitors.empty()});
  }
  return monitors;
}

void TSdlBackend::ShowError(const std::string& title, const std::string& message) {
  std::fprintf(stderr, "pimbo: %s\n", message.c_str());
  SDL_Window* parent = windows_.empty() ? nullptr : windows_.begin()->second.Sdl;
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), parent);
}
