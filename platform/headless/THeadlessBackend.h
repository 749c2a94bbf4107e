// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "backend/TBackend.h"
#include "graphics/TBitmap.h"

// A back end with no display: windows are bitmaps, the clock moves only when told, and input
// is whatever the caller queues. Tests, benchmarks and the event-storm runner use it.
class THeadlessBackend : public TBackend {
 public:
  struct Window {
    TWindowParams Params;
    bool Visible = false;
    TSize Size;
    TPoint Origin;
    // What the screen shows of this window: every Present copies into it.
    TBitmap Pixels;
    // The areas of each Present, one entry per call.
    std::vector<std::vector<TRect>> Presents;
    int Raises = 0;
  };

  explicit THeadlessBackend(TSize screen = {1024, 768}, std::uint32_t ticks = 5'000'000);

  // The test's side.
  void SetTicks(std::uint32_t ticks) { ticks_ = ticks; }
  void AdvanceTicks(std::uint32_t ms) { ticks_ += ms; }
  void PushEvent(const TBackendEvent& event) { events_.push_back(event); }
  void SetKeyDown(TKeyCode key, bool down);
  // The right Alt of a French keyboard, AltGr: it types a key's third character (AltGr+E the
  // euro sign) and, as on the real keyboard, holding it is no Alt. Its own key-down and key-up
  // say VK_MENU, as the X11 back ends say.
  static constexpr TKeyCode AltGrKey = 0xA5;
  // Presses or releases `key` as a person would: the window with the keyboard gets the key-down
  // (a repeat while the key is held) or the key-up with the modifiers held, and after a key-down
  // the character the key types, if any. Without a window with the keyboard nothing is sent.
  void PressKey(TKeyCode key, bool down);
  void SetPixelsPerInch(int ppi) { pixelsPerInch_ = ppi; }
  // Replaces the monitors (screen coordinates, from (0, 0)) and the screen's size (by default
  // their bounding box); shown maximised windows are fitted to it, centred windows centred on
  // the primary monitor again, and DisplayChanged is queued.
  void SetMonitors(std::vector<TMonitorInfo> monitors, TSize screen = {});
  // Resizes a window as a window manager would, queueing the Resized event.
  void ResizeWindow(TWindowHandle window, int width, int height);
  // Moves the pointer to `screen` as a person would: the top shown window under it gets the
  // move, in its own client coordinates.
  void MovePointer(TPoint screen, TShiftState shift = 0);
  Window* FindWindow(TWindowHandle window);
  // Windows from bottom to top.
  const std::vector<TWindowHandle>& StackingOrder() const { return stacking_; }
  bool CursorVisible() const { return cursorVisible_; }
  const std::vector<std::string>& Errors() const { return errors_; }
  std::size_t PendingEvents() const { return events_.size(); }

  // TBackend.
  TWindowHandle CreateWindow(const TWindowParams& params) override;
  void DestroyWindow(TWindowHandle window) override;
  void ShowWindow(TWindowHandle window, bool visible) override;
  void RaiseWindow(TWindowHandle window) override;
  // As an X server does: only a shown window can take the keyboard.
  void SetInputFocus(TWindowHandle window) override;
  TWindowHandle InputFocus() const { return inputFocus_; }
  void HoldKeyboard(TWindowHandle window) override { keyboardHolder_ = window; }
  TWindowHandle KeyboardHolder() const { return keyboardHolder_; }
  TSize ClientSize(TWindowHandle window) override;
  TPoint ClientOrigin(TWindowHandle window) override;
  void SetWindowIcon(TWindowHandle, const TRgbaImage&) override {}
  void Present(TWindowHandle window, const TBitmap& pixels, std::span<const TRect> areas) override;
  bool PollEvent(TBackendEvent& event) override;
  // Nothing can arrive while nobody pushes events: time simply moves on to the timeout.
  void WaitEvent(std::uint32_t timeoutMs) override;
  std::uint32_t Ticks() override { return ticks_; }
  bool IsKeyDown(TKeyCode key) override { return keysDown_.count(key) != 0; }
  void SetCursorVisible(bool visible) override { cursorVisible_ = visible; }
  int PixelsPerInch() override { return pixelsPerInch_; }
  TSize ScreenSize() override { return screen_; }
  std::vector<TMonitorInfo> Monitors() override { return monitors_; }
  void ShowError(const std::string& title, const std::string& message) override;

 private:
  void SetSize(Window& window, TSize size);
  void CoverScreen(TWindowHandle handle, Window& window);

  TSize screen_;
  std::vector<TMonitorInfo> monitors_;
  std::uint32_t ticks_;
  int pixelsPerInch_ = 96;
  bool cursorVisible_ = true;
  TWindowHandle nextHandle_ = 1;
  TWindowHandle inputFocus_ = 0;
  TWindowHandle keyboardHolder_ = 0;
  std::map<TWindowHandle, std::unique_ptr<Window>> windows_;
  std::vector<TWindowHandle> stacking_;
  std::deque<TBackendEvent> events_;
  std::set<TKeyCode> keysDown_;
  std::vector<std::string> errors_;
};
