// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <SDL.h>

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "DisplaySession.h"
#include "X11RaiseNews.h"
#include "backend/TBackend.h"

class X11EventFeed;
class X11Guard;

// Real windows on the desktop, through SDL's video subsystem.
class TSdlBackend : public TBackend {
 public:
  // Throws Exception when there is no display or SDL cannot start.
  explicit TSdlBackend(TDisplayServer server = TDisplayServer::Automatic);
  ~TSdlBackend() override;

  // For failures before any window exists: standard error, and a message box when possible.
  static void ShowStartupError(const std::string& message);

  TWindowHandle CreateWindow(const TWindowParams& params) override;
  void DestroyWindow(TWindowHandle window) override;
  void ShowWindow(TWindowHandle window, bool visible) override;
  void RaiseWindow(TWindowHandle window) override;
  void SetInputFocus(TWindowHandle window) override;
  void HoldKeyboard(TWindowHandle window) override;
  TSize ClientSize(TWindowHandle window) override;
  TPoint ClientOrigin(TWindowHandle window) override;
  void SetWindowIcon(TWindowHandle window, const TRgbaImage& icon) override;
  void Present(TWindowHandle window, const TBitmap& pixels, std::span<const TRect> areas) override;
  TWindowPixels WindowPixels(TWindowHandle window) override;
  bool PollEvent(TBackendEvent& event) override;
  void WaitEvent(std::uint32_t timeoutMs) override;
  std::uint32_t Ticks() override;
  bool IsKeyDown(TKeyCode key) override { return keysDown_.count(key) != 0; }
  void SetCursorVisible(bool visible) override;
  int PixelsPerInch() override;
  TSize ScreenSize() override;
  std::vector<TMonitorInfo> Monitors() override;
  void ShowError(const std::string& title, const std::string& message) override;

 private:
  struct Window {
    SDL_Window* Sdl = nullptr;
    TWindowParams Params;
    // Shown by the toolkit, waiting for its owner to be shown first.
    bool ShowWithOwner = false;
  };

  SDL_Window* SdlWindow(TWindowHandle window) const;
  SDL_Rect InitialGeometry(const TWindowParams& params);
  TWindowHandle HandleOf(Uint32 sdlWindowId) const;
  // The one place where SDL's events become the toolkit's.
  void Translate(const SDL_Event& event);
  void TranslateKey(const SDL_KeyboardEvent& key);
  void TranslateText(const SDL_TextInputEvent& text);
  void TranslateMouseMotion(const SDL_MouseMotionEvent& motion);
  void TranslateMouseButton(const SDL_MouseButtonEvent& button);
  void TranslateWindowEvent(const SDL_WindowEvent& window);
  void Queue(TBackendEvent event);
  // From here on SDL hands each event to Intercept as it makes it.
  void InterceptEvents();
  static int SDLCALL Intercept(void* self, SDL_Event* event);
  // Ends a wait for events: one doorbell in SDL's queue stands for everything taken meanwhile.
  static void RingDoorbell(void* self);
  // Whether the display server's own reports, read by the guard or the session, left work
  // for the end of a round, when no event of the toolkit's came with them.
  bool ServerReportsWaiting() const;
  // On X11: until SDL's queue holds an event, the display server has sent something (not read
  // yet), a signal came, or `timeoutMs` has passed (UINT32_MAX: for ever).
  void WaitThroughFeed(std::uint32_t timeoutMs);
  // Has SDL read the display server's events, and takes what its own queue holds.
  void TakeSdlEvents();
  // Once the round's picture is presented: the raises asked meanwhile, and the look at the
  // pointer the last motion report asked for.
  void FinishRound();
  // The raises alone, before anything else reaches the server.
  void RaiseDueWindows();
  // After a motion report that asks for a look at the pointer: looks, and queues a move to
  // where it is now.
  void FollowMotionHints();
  // Queues a move to where the pointer is now, when it is over `window` and not where the last
  // move put it.
  void QueuePointerPosition(TWindowHandle window);
  // The same for the window the pointer is in, if it is one of the program's.
  void QueuePointerPositionInFocus();
  // Whether the pointer may be elsewhere in the program's windows than the last move said
  // although no move came since; forgets it.
  bool TakePointerElsewhere();
  // Where the pointer is on the screen, asked through `via`.
  static TPoint GlobalPointer(SDL_Window* via);
  void TakeKeyboardBack();
  // Fits the shown maximised windows to the monitors again, centres the centred ones on the
  // primary monitor again, and tells the toolkit.
  void CoverMonitorsAgain();
  // Any of the program's windows: the server is asked about its screen through one.
  SDL_Window* AnyWindow() const {
    return windows_.empty() ? nullptr : windows_.begin()->second.Sdl;
  }
  // After each burst of events: whatever the child could have left by is taken back.
  void KeepGuard();

  std::unique_ptr<TDisplaySession> session_;
  std::map<TWindowHandle, Window> windows_;
  TWindowHandle nextHandle_ = 1;
  std::deque<TBackendEvent> pending_;
  std::optional<TPoint> lastMove_;
  // The thread that reads the events, the SDL event type of the doorbell that ends a wait,
  // whether it is in SDL's queue, and whether a motion report is waiting for a look.
  SDL_threadID intakeThread_ = 0;
  Uint32 doorbell_ = 0;
  bool doorbellRung_ = false;
  bool motionHinted_ = false;
  bool lookDue_ = false;
  // Whether a key or button came after the motion report that waits for a look.
  bool inputAfterMotion_ = false;
  // Events handed to the program since its last round ended.
  std::size_t handedThisRound_ = 0;
  std::vector<TWindowHandle> raisesDue_;
  X11RaiseNews raiseNews_;
  std::set<TKeyCode> keysDown_;
  TWindowHandle captureWindow_ = 0;
  TWindowHandle keyboardHolder_ = 0;
  std::unique_ptr<X11Guard> guard_;
  std::unique_ptr<X11EventFeed> feed_;
  bool windowEventsSeen_ = false;
  // One of the program's windows moved on the screen since the pointer was last looked at.
  bool windowMoved_ = false;
  // Whether Alt itself, not AltGr, was held at the latest key-down.
  bool altAtKeyDown_ = false;
  int pixelsPerInch_ = 96;
  // SDL's sizes and positions are in the server's units, the toolkit's in pixels.
  int pixelsPerUnit_ = 1;
  int ToPixels(int units) const { return units * pixelsPerUnit_; }
};
