// SPDX-License-Identifier: GPL-3.0-or-later
#include "THeadlessBackend.h"

#include <algorithm>

#include "backend/MonitorPlacement.h"
#include "graphics/TCanvas.h"

// Simulates a desktop in memory: windows are bitmaps, and time moves only when the code is told to
// wait. Calls standing in for the user or the screen change the state first and then queue events,
// which PollEvent hands out oldest first. The stacking list runs from bottom to top and holds the
// same handles as the window map, so creating and destroying must update both. Handle 0 as input
// focus means that no window has the keyboard.
THeadlessBackend::THeadlessBackend(TSize screen, std::uint32_t ticks)
    : screen_(screen), monitors_{{{0, 0, screen.cx, screen.cy}, true}}, ticks_(ticks) {}

// The screen grows to reach the furthest right and bottom monitor edges: 800 x 600 with a monitor
// ending at (1920, 1080) becomes 1920 x 1080.
void THeadlessBackend::SetMonitors(std::vector<TMonitorInfo> monitors, TSize screen) {
  monitors_ = std::move(monitors);
  screen_ = screen;
  for (const TMonitorInfo& monitor : monitors_) {
    screen_.cx = std::max(screen_.cx, monitor.Bounds.Right);
    screen_.cy = std::max(screen_.cy, monitor.Bounds.Bottom);
  }
  // Runs once screen_ is final, since covering and centring both read it. Hidden maximized windows
  // are left alone here; ShowWindow sizes them when they appear.
  for (auto& [handle, window] : windows_) {
    if (window->Visible && window->Params.Maximized) CoverScreen(handle, *window);
    if (window->Params.CenterOnScreen) {
      window->Origin = CentredOnPrimary(monitors_, screen_, window->Size);
    }
  }
  PushEvent({.Kind = TBackendEventKind::DisplayChanged});
}

void THeadlessBackend::CoverScreen(TWindowHandle handle, Window& window) {
  window.Origin = {0, 0};
  // The origin is reset either way, but an unchanged size queues no Resized event.
  if (window.Size == screen_) return;
  SetSize(window, screen_);
  PushEvent({.Kind = TBackendEventKind::Resized,
             .Window = handle,
             .Width = screen_.cx,
             .Height = screen_.cy});
}

void THeadlessBackend::SetKeyDown(TKeyCode key, bool down) {
  if (down) {
    keysDown_.insert(key);
  } else {
    keysDown_.erase(key);
  }
}

namespace {

// What a key types on the model's keyboard. Alt with a key types nothing, AltGr only its third
// characters, Ctrl with a letter its control character.
char TypedBy(TKeyCode key, TShiftState shift, bool altGr) {
  // Tested before AltGr, so a held VK_MENU silences AltGr characters too. 0 means that nothing is
  // typed.
  if (shift & ssAlt) return 0;
  // 0x80 is the euro sign in Windows-1252.
  if (altGr) return key == 'E' ? '\x80' : 0;
  const bool letter = key >= 'A' && key <= 'Z';
  // Ctrl+C gives 'C' - 'A' + 1 = 3; Ctrl with a key that is no letter types nothing.
  if (shift & ssCtrl) return letter ? char(key - 'A' + 1) : 0;
  if (letter) return (shift & ssShift) ? char(key) : char(key - 'A' + 'a');
  switch (key) {
    case VK_SPACE:
      return ' ';
    case VK_ESCAPE:
      return 27;
    case VK_RETURN:
      return '\r';
    case VK_BACK:
      return '\b';
    case VK_TAB:
      return '\t';
    default:
      return 0;
  }
}

}  // namespace

void THeadlessBackend::PressKey(TKeyCode key, bool down) {
  // Must be read before SetKeyDown, which would make every press look like a repeat.
  const bool repeat = down && IsKeyDown(key);
  SetKeyDown(key, down);
  // The key state is kept even without a focused window, so a modifier pressed earlier still
  // counts later.
  if (!inputFocus_) return;
  // Built after the key state changed: pressing Shift already carries ssShift, releasing it no
  // longer does.
  TShiftState shift = 0;
  if (IsKeyDown(VK_SHIFT)) shift |= ssShift;
  if (IsKeyDown(VK_CONTROL)) shift |= ssCtrl;
  if (IsKeyDown(VK_MENU)) shift |= ssAlt;
  PushEvent({.Kind = down ? TBackendEventKind::KeyDown : TBackendEventKind::KeyUp,
             .Window = inputFocus_,
             .Key = key == AltGrKey ? VK_MENU : key,
             .Repeat = repeat,
             .Shift = shift});
  if (!down) return;
  // Char follows its KeyDown in the queue, and a repeated press types again.
  if (const char typed = TypedBy(key, shift, IsKeyDown(AltGrKey))) {
    PushEvent(
        {.Kind = TBackendEventKind::Char, .Window = inputFocus_, .Char = typed, .Shift = shift});
  }
}

THeadlessBackend::Window* THeadlessBackend::FindWindow(TWindowHandle window) {
  auto it = windows_.find(window);
  return it == windows_.end() ? nullptr : it->second.get();
}

void THeadlessBackend::SetSize(Window& window, TSize size) {
  // Size and bitmap change together, because hit tests use the one and Present draws into the
  // other.
  window.Size = size;
  window.Pixels.SetSize(size.cx, size.cy);
}

TWindowHandle THeadlessBackend::CreateWindow(const TWindowParams& params) {
  auto window = std::make_unique<Window>();
  window->Params = params;
  window->Origin = {params.Bounds.Left, params.Bounds.Top};
  SetSize(*window, {params.Bounds.Width(), params.Bounds.Height()});
  // Needs the size set above.
  if (params.CenterOnScreen) window->Origin = CentredOnPrimary(monitors_, screen_, window->Size);
  const TWindowHandle handle = nextHandle_++;
  windows_[handle] = std::move(window);
  stacking_.push_back(handle);
  return handle;
}

void THeadlessBackend::DestroyWindow(TWindowHandle window) {
  // Events already queued for the window stay in the queue.
  windows_.erase(window);
  std::erase(stacking_, window);
  if (inputFocus_ == window) inputFocus_ = 0;
}

void THeadlessBackend::ShowWindow(TWindowHandle handle, bool visible) {
  Window* window = FindWindow(handle);
  // Showing a visible window again neither raises nor resizes it.
  if (!window || window->Visible == visible) return;
  window->Visible = visible;
  if (!visible) {
    // The keyboard reverts to nowhere, as SDL asks of the X server when it sets it.
    if (inputFocus_ == handle) inputFocus_ = 0;
    return;
  }
  if (window->Params.Maximized) CoverScreen(handle, *window);
  RaiseWindow(handle);
}

void THeadlessBackend::SetInputFocus(TWindowHandle handle) {
  const Window* window = FindWindow(handle);
  // A hidden or unknown window leaves the focus where it was.
  if (window && window->Visible) inputFocus_ = handle;
}

void THeadlessBackend::MovePointer(TPoint screen, TShiftState shift) {
  // Walks from the top down, so only the uppermost visible window under the pointer gets the move.
  for (auto it = stacking_.rbegin(); it != stacking_.rend(); ++it) {
    const Window& window = *FindWindow(*it);
    // With the origin at (100, 50), screen point (130, 70) becomes client point (30, 20).
    const TPoint client{screen.x - window.Origin.x, screen.y - window.Origin.y};
    if (!window.Visible || client.x < 0 || client.y < 0 || client.x >= window.Size.cx ||
        client.y >= window.Size.cy) {
      continue;
    }
    PushEvent({.Kind = TBackendEventKind::MouseMove,
               .Window = *it,
               .Shift = shift,
               .X = client.x,
               .Y = client.y});
    return;
  }
}

void THeadlessBackend::RaiseWindow(TWindowHandle handle) {
  Window* window = FindWindow(handle);
  if (!window) return;
  ++window->Raises;
  // Removing the handle first keeps it in the list only once.
  std::erase(stacking_, handle);
  stacking_.push_back(handle);
}

void THeadlessBackend::ResizeWindow(TWindowHandle handle, int width, int height) {
  Window* window = FindWindow(handle);
  if (!window) return;
  SetSize(*window, {width, height});
  // Queued even when the size is unchanged, unlike in CoverScreen.
  PushEvent(
      {.Kind = TBackendEventKind::Resized, .Window = handle, .Width = width, .Height = height});
}

TSize THeadlessBackend::ClientSize(TWindowHandle handle) {
  Window* window = FindWindow(handle);
  return window ? window->Size : TSize{};
}

TPoint THeadlessBackend::ClientOrigin(TWindowHandle handle) {
  Window* window = FindWindow(handle);
  return window ? window->Origin : TPoint{};
}

void THeadlessBackend::Present(TWindowHandle handle, const TBitmap& pixels,
                               std::span<const TRect> areas) {
  Window* window = FindWindow(handle);
  if (!window) return;
  // Each call adds one entry, even with no areas.
  window->Presents.emplace_back(areas.begin(), areas.end());
  // The same rectangle serves as source and destination; pixels outside the areas keep their
  // earlier content.
  for (const TRect& area : areas) window->Pixels.Canvas()->CopyRect(area, *pixels.Canvas(), area);
}

bool THeadlessBackend::PollEvent(TBackendEvent& event) {
  if (events_.empty()) return false;
  event = events_.front();
  events_.pop_front();
  return true;
}

void THeadlessBackend::WaitEvent(std::uint32_t timeoutMs) {
  // Returns at once: with nothing queued the clock jumps by the whole timeout, and UINT32_MAX
  // leaves it unchanged.
  if (events_.empty() && timeoutMs != UINT32_MAX) ticks_ += timeoutMs;
}

void THeadlessBackend::ShowError(const std::string& title, const std::string& message) {
  errors_.push_back(title.empty() ? message : title + ": " + message);
}
