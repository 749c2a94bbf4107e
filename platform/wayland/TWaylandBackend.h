// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "ArrowCursor.h"
#include "ScreenSaverInhibit.h"
#include "SignalWatch.h"
#include "WaylandConnection.h"
#include "WaylandInput.h"
#include "WaylandInputSink.h"
#include "WaylandNotice.h"
#include "WaylandScreen.h"
#include "WaylandWindowSurface.h"
#include "backend/TBackend.h"

// The program's windows on a Wayland compositor, through libwayland-client alone. The
// compositor sees one full-screen window; the program's windows are laid on it, so that the
// back end places and stacks them itself, as the toy expects on every compositor, and the keys
// and the pointer stay with the toy whichever of its windows they are for.
class TWaylandBackend : public TBackend, private TWaylandInputSink {
 public:
  // Throws ENoDisplay when no compositor answers. `lockSession`: the toy is the session's lock
  // screen while it shows a window, where the compositor allows it (Exception otherwise).
  explicit TWaylandBackend(bool lockSession = false);
  ~TWaylandBackend() override;

  TWindowHandle CreateWindow(const TWindowParams& params) override;
  void DestroyWindow(TWindowHandle window) override;
  void ShowWindow(TWindowHandle window, bool visible) override;
  void RaiseWindow(TWindowHandle window) override;
  void SetInputFocus(TWindowHandle window) override;
  void HoldKeyboard(TWindowHandle window) override;
  TSize ClientSize(TWindowHandle window) override;
  TPoint ClientOrigin(TWindowHandle window) override;
  void SetWindowIcon(TWindowHandle, const TRgbaImage&) override {}
  void Present(TWindowHandle window, const TBitmap& pixels, std::span<const TRect> areas) override;
  bool PollEvent(TBackendEvent& event) override;
  void WaitEvent(std::uint32_t timeoutMs) override;
  std::uint32_t Ticks() override;
  bool IsKeyDown(TKeyCode key) override { return input_->Keyboard().IsKeyDown(key); }
  void SetCursorVisible(bool visible) override;
  int PixelsPerInch() override;
  TSize ScreenSize() override;
  std::vector<TMonitorInfo> Monitors() override;
  void ShowError(const std::string& title, const std::string& message) override;

  // What the compositor was told, for tests that hold it against what it shows.
  bool IsShown(TWindowHandle window) const;
  // The shown windows, from bottom to top.
  std::vector<TWindowHandle> ShownStacking() const;
  // The window the keys go to; 0 while the compositor gives them to another program.
  TWindowHandle FocusedWindow() const { return hasKeyboard_ ? focus_ : 0; }
  bool ShortcutsHeld() const { return screen_->ShortcutsHeld(); }

 private:
  struct Window {
    TWindowParams Params;
    TSize Size;
    TPoint Origin;
    bool Shown = false;
    std::unique_ptr<TWaylandWindowSurface> Surface;
  };

  // TWaylandInputSink.
  void PointerEntered(std::uint32_t serial, double x, double y) override;
  void PointerLeft() override;
  void PointerMoved(double x, double y) override;
  void PointerButton(TMouseButton button, bool down) override;
  void KeyboardFocus(bool entered) override;
  void KeyEvent(const TBackendEvent& event) override;

  Window* Find(TWindowHandle window);
  const Window* Find(TWindowHandle window) const;
  // Sizes and places every window for the screen as it is now, telling the toolkit of sizes
  // that changed.
  void Layout();
  void Layout(TWindowHandle handle, Window& window);
  // Puts `window` on top, and the windows it owns above it.
  bool Lift(TWindowHandle window);
  void Restack();
  TWindowHandle TopShown() const;
  TWindowHandle WindowAt(TPoint pixels) const;
  void MoveFocus(TWindowHandle window);
  void Queue(const TBackendEvent& event) { pending_.push_back(event); }
  // Tells the parent, below the welcome window and on standard error, when the compositor has
  // not let the toy keep the desktop's shortcuts some seconds after it asked.
  void JudgeShortcuts();
  void ShowNotice();
  // Reads what the compositor sent, waiting at most `timeoutMs` for it, and makes the key
  // repeats that are due.
  void ReadDisplay(int timeoutMs);
  void CompositorGone();

  std::unique_ptr<TWaylandConnection> connection_;
  std::unique_ptr<TWaylandScreen> screen_;
  std::map<TWindowHandle, Window> windows_;
  // Every window, shown or not, from bottom to top.
  std::vector<TWindowHandle> stacking_;
  std::unique_ptr<TWaylandInput> input_;
  std::unique_ptr<TArrowCursor> cursor_;
  TSignalWatch signals_;
  std::deque<TBackendEvent> pending_;
  TWindowHandle nextHandle_ = 1;
  TWindowHandle focus_ = 0;
  TWindowHandle keyboardHolder_ = 0;
  TWindowHandle captureWindow_ = 0;
  bool hasKeyboard_ = false;
  bool lockSession_ = false;
  bool pointerIn_ = false;
  std::uint32_t pointerSerial_ = 0;
  // Where the pointer is on the screen, in pixels.
  TPoint pointer_;
  bool cursorVisible_ = true;
  bool gone_ = false;
  std::vector<TBackendEvent> repeats_;
  std::unique_ptr<TWaylandNotice> notice_;
  // Where the compositor cannot be asked to keep the screen awake, the desktop is.
  std::unique_ptr<TScreenSaverInhibit> screenSaver_;
  // When the shortcuts, asked for, are judged refused if the compositor has not granted them.
  std::optional<std::uint32_t> shortcutsDue_;
  bool shortcutsRefused_ = false;
  bool refusalReported_ = false;
};
