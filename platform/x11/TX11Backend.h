// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <xcb/xcb.h>

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "X11Connection.h"
#include "X11Holds.h"
#include "X11Keyboard.h"
#include "X11SignalWatch.h"
#include "X11Surface.h"
#include "backend/TBackend.h"

// The program's windows on an X server, through xcb. A window's handle is its X window.
// Windows that stay on top, and the windows they own, are kept out of the window manager's
// hands (override-redirect): nothing but the program moves, hides or stacks them.
class TX11Backend : public TBackend {
 public:
  enum class THolds {
    // The keyboard and the pointer are held from the moment the back end is made.
    AtOnce,
    // Only once a window asks for the keyboard (HoldKeyboard).
    WhenAsked,
  };
  // Throws ENoDisplay when there is no X server, or none the toy can draw on.
  explicit TX11Backend(THolds holds);
  ~TX11Backend() override;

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
  int PixelsPerInch() override { return pixelsPerInch_; }
  TSize ScreenSize() override { return screen_; }
  std::vector<TMonitorInfo> Monitors() override { return monitors_; }
  void ShowError(const std::string& title, const std::string& message) override;

 private:
  struct Window {
    TWindowParams Params;
    bool OutOfManagersReach = false;
    bool Shown = false;
    // Where the window is, as the server last told, and where the program wants it.
    TPoint Origin;
    TSize Size;
    TRect Intended;
    bool Mapped = false;
    xcb_window_t Parent = 0;
    std::unique_ptr<X11Surface> Surface;
    // Whether the pixels lent last belong to the surface there is now.
    bool PixelsLent = false;
  };

  Window* Find(TWindowHandle window);
  // The cursor the program's windows show: the desktop's, or none.
  xcb_cursor_t CursorShown() const {
    return cursorVisible_ ? xcb_cursor_t(XCB_NONE) : hiddenCursor_;
  }
  X11Surface& SurfaceOf(TWindowHandle handle, Window& window);
  void SetProperties(xcb_window_t id, const TWindowParams& params);
  // Puts the shown windows in the order the program asked, each owned one above its owner.
  void Restack(bool force = false);
  // The topmost of the program's shown windows at `root` on the screen; 0 for none.
  TWindowHandle WindowAt(TPoint root) const;

  // Everything the server sends passes through here, in the order it came.
  void ReadEvents();
  void Decode(const xcb_generic_event_t& event);
  void DecodeKey(const xcb_key_press_event_t& key, bool pressed);
  void DecodeButton(const xcb_button_press_event_t& button, bool pressed);
  void DecodeMotion(const xcb_motion_notify_event_t& motion);
  void DecodeConfigure(const xcb_configure_notify_event_t& configure);
  void DecodeFocus(const xcb_focus_in_event_t& focus, bool gained);
  void DecodeClientMessage(const xcb_client_message_event_t& message);
  void QueuePointer(TBackendEventKind kind, xcb_window_t reportedOn, TPoint inReported,
                    TPoint onRoot, TShiftState shift, TMouseButton button = mbLeft);
  void Queue(const TBackendEvent& event);
  // Queues a move to where the pointer is now, over whichever of the program's windows.
  void LookAtPointer();
  // Once a batch of reports is read: what they ask of the program's windows as a whole.
  void FinishBatch();
  // Fits the covering windows to the screen again and centres the centred ones again.
  void CoverMonitorsAgain();
  void ReadSignals();
  // While a window out of the manager's reach holds the keyboard: puts the program's windows
  // back on top of whatever came above them, and back where they were if another program
  // moved, resized or hid them; no more often than a few times a second against a program
  // that keeps doing it.
  void KeepInPlace();
  bool Guarding() const;
  // What a screen locker does when another program holds the keyboard or the pointer: the
  // windows that commonly hold them (menus and popups, out of the manager's reach themselves)
  // are hidden for a moment, which ends their holds, and shown again below the toy once it
  // has its own.
  void EndWhatHoldsInput();
  // Whether a restore may be made now; false when restores come too fast.
  bool MayRestore();
  void ConnectionLost();

  X11Connection x_;
  X11Holds holds_;
  xcb_cursor_t hiddenCursor_ = XCB_NONE;
  std::unique_ptr<X11Keyboard> keyboard_;
  X11SignalWatch signals_;
  std::map<TWindowHandle, Window> windows_;
  // The shown windows from bottom to top, as the program last asked.
  std::vector<TWindowHandle> stacking_;
  // The order last given to the server, each owned window above its owner.
  std::vector<TWindowHandle> applied_;
  std::deque<TBackendEvent> pending_;
  std::set<TKeyCode> keysDown_;
  std::set<xcb_keycode_t> keycodesDown_;
  TWindowHandle focus_ = 0;
  TWindowHandle keyboardHolder_ = 0;
  TWindowHandle captureWindow_ = 0;
  bool cursorVisible_ = true;
  bool monitorsChanged_ = false;
  bool stackChanged_ = false;
  bool pointerLookDue_ = false;
  // When the latest restores were made, and when one held back is due.
  std::deque<std::uint32_t> restores_;
  std::optional<std::uint32_t> restoreDue_;
  std::optional<std::uint32_t> lastEnded_;
  bool lost_ = false;
  TSize screen_;
  std::vector<TMonitorInfo> monitors_;
  int pixelsPerInch_ = 96;
};
