// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "InputTypes.h"
#include "KeyCodes.h"
#include "graphics/TColor.h"
#include "graphics/Types.h"

class TBitmap;
struct TRgbaImage;

// A window of the back end; 0 is no window.
using TWindowHandle = std::uint32_t;

struct TWindowParams {
  std::string Caption;
  TRect Bounds;  // client area in screen coordinates, at the design size
  bool Borderless = true;
  bool StayOnTop = false;
  bool Maximized = false;  // covers the whole screen
  bool CenterOnScreen = false;
  TWindowHandle Owner = 0;  // stays above its owner
};

// A window's own pixels, as the system keeps them to put on the screen, in the toolkit's format
// (TPixel, rows one after another).
struct TWindowPixels {
  TPixel* Pixels = nullptr;
  int Width = 0;
  int Height = 0;
  // Not the pixels lent the last time, even at the same address: what was drawn is gone.
  bool New = false;
};

enum class TBackendEventKind {
  KeyDown,       // Key, Shift, Repeat
  KeyUp,         // Key, Shift
  Char,          // Char: one Windows-1252 character
  MouseMove,     // X, Y in the window's client coordinates, Shift
  MouseDown,     // Button, X, Y, Shift
  MouseUp,       // Button, X, Y, Shift
  Resized,       // Width, Height: the new client size
  Exposed,       // the window's pixels were lost and must be painted again
  CloseRequest,  // the window system asks the window to close (Alt+F4 from a window manager)
  FocusGained,
  FocusLost,
  Quit,            // the session asks the program to end (SIGTERM, X server gone)
  DisplayChanged,  // monitors were added, removed, moved or resized; sent to every window
};

// One monitor of the screen: where it lies in screen coordinates.
struct TMonitorInfo {
  TRect Bounds;
  bool Primary = false;
  friend bool operator==(const TMonitorInfo&, const TMonitorInfo&) = default;
};

struct TBackendEvent {
  TBackendEventKind Kind = TBackendEventKind::Quit;
  TWindowHandle Window = 0;
  TKeyCode Key = 0;
  char Char = 0;
  bool Repeat = false;
  TShiftState Shift = 0;
  TMouseButton Button = mbLeft;
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
};

// The seam between the toolkit and the system it runs on: windows, presenting pixels, input,
// the clock, the pointer and error boxes. The toolkit and the toy never see what lies behind it.
// An implementation is chosen at start-up and handed to TApplication.
//
// Two more seams are bound at link time rather than through this interface, because the raster
// code needs them without a window system and every program has exactly one of each:
// - fonts: TFontHandle (graphics/TextRasterizer.h) is defined by the text back end, pimbo_text
//   (platform/text, on FreeType), which every program that draws links;
// - pictures: FindBitmapResource, FindIconResource and FindFormResource (resources/Resources.h)
//   are defined by the table each executable links in (pimbo_link_resources).
// Below this seam, and so usable by back ends and toolkit alike, sit the input types
// (InputTypes.h, KeyCodes.h) and the code page the toy's text travels in (Windows1252.h).
class TBackend {
 public:
  virtual ~TBackend() = default;

  // Creates a hidden window.
  virtual TWindowHandle CreateWindow(const TWindowParams& params) = 0;
  virtual void DestroyWindow(TWindowHandle window) = 0;
  virtual void ShowWindow(TWindowHandle window, bool visible) = 0;
  // Puts the window at the top of the stacking order (keyboard focus is the toolkit's business).
  virtual void RaiseWindow(TWindowHandle window) = 0;
  // Makes the system deliver the keyboard to `window`. The toolkit keeps it on the main window
  // and routes keys to whichever form it considers active.
  virtual void SetInputFocus(TWindowHandle window) = 0;
  // Keeps every key, the desktop's own shortcuts included, for `window` while it is shown,
  // taking the keyboard back whenever it comes back into reach; 0 lets go.
  virtual void HoldKeyboard(TWindowHandle window) = 0;
  virtual TSize ClientSize(TWindowHandle window) = 0;
  virtual TPoint ClientOrigin(TWindowHandle window) = 0;
  virtual void SetWindowIcon(TWindowHandle window, const TRgbaImage& icon) = 0;
  // Puts `areas` of `pixels` (a client-sized frame) on the screen together, waiting at most
  // once for the system to take them: in one copy each, or with no copy at all when `pixels`
  // are the window's own (WindowPixels).
  virtual void Present(TWindowHandle window, const TBitmap& pixels,
                       std::span<const TRect> areas) = 0;
  // The window's own pixels, when the system keeps them in the toolkit's format and lets the
  // program draw into them; none otherwise. They stay valid until the window is destroyed or
  // this is asked again (a resized window gets new ones).
  virtual TWindowPixels WindowPixels(TWindowHandle) { return {}; }

  // Takes the next pending event without waiting; false when there is none.
  virtual bool PollEvent(TBackendEvent& event) = 0;
  // Sleeps until an event is pending or `timeoutMs` has passed.
  virtual void WaitEvent(std::uint32_t timeoutMs) = 0;

  // Milliseconds from a fixed point in the past (not from program start), wrapping at 2^32.
  virtual std::uint32_t Ticks() = 0;
  virtual bool IsKeyDown(TKeyCode key) = 0;
  virtual void SetCursorVisible(bool visible) = 0;
  virtual int PixelsPerInch() = 0;
  virtual TSize ScreenSize() = 0;
  // The monitors the screen is shown on, exactly one of them primary. A maximised window covers
  // all of them, and a window made CenterOnScreen lies centred on the primary one; both are put
  // back so when the monitors change.
  virtual std::vector<TMonitorInfo> Monitors() = 0;
  // A modal box that the user dismisses; also written to standard error.
  virtual void ShowError(const std::string& title, const std::string& message) = 0;
};
