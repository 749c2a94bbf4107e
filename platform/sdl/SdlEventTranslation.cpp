// SPDX-License-Identifier: GPL-3.0-or-later
// Turns SDL's events into the toolkit's: key down, then the character it types, then key up;
// mouse events in client coordinates; window events. Everything the toolkit sees from the
// desktop passes through here.
#include <SDL_syswm.h>

#include <algorithm>

#include "SdlKeyMap.h"
#include "TSdlBackend.h"
#include "X11Guard.h"
#include "backend/Windows1252.h"

namespace {

using Kind = TBackendEventKind;

unsigned ButtonsHeld(Uint32 buttons) {
  unsigned shift = 0;
  if (buttons & SDL_BUTTON_LMASK) shift |= ssLeft;
  if (buttons & SDL_BUTTON_RMASK) shift |= ssRight;
  if (buttons & SDL_BUTTON_MMASK) shift |= ssMiddle;
  return shift;
}

}  // namespace

void TSdlBackend::Translate(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      TranslateKey(event.key);
      break;
    case SDL_TEXTINPUT:
      TranslateText(event.text);
      break;
    case SDL_MOUSEMOTION:
      TranslateMouseMotion(event.motion);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      TranslateMouseButton(event.button);
      break;
    case SDL_WINDOWEVENT:
      TranslateWindowEvent(event.window);
      break;
    case SDL_QUIT:
      Queue({.Kind = Kind::Quit});
      break;
    case SDL_SYSWMEVENT:
      // Comes just before the key and text events SDL makes of the same server event.
      session_->Observe(*event.syswm.msg);
      if (guard_) guard_->Notice(*event.syswm.msg);
      raiseNews_.Notice(*event.syswm.msg);
      break;
    default:
      break;
  }
}

void TSdlBackend::TranslateKey(const SDL_KeyboardEvent& key) {
  const TKeyCode code = VirtualKeyOf(key.keysym);
  if (code == 0) return;
  const bool down = key.type == SDL_KEYDOWN;
  TShiftState shift = ShiftStateOf(key.keysym.mod) & ~ssAlt;
  if (session_->AltHeld(key.keysym.mod)) shift |= ssAlt;
  if (key.type == SDL_KEYDOWN) altAtKeyDown_ = (shift & ssAlt) != 0;
  const TBackendEvent event{.Kind = down ? Kind::KeyDown : Kind::KeyUp,
                            .Window = HandleOf(key.windowID),
                            .Key = code,
                            .Repeat = key.repeat != 0,
                            .Shift = shift};
  if (down) {
    keysDown_.insert(code);
  } else {
    keysDown_.erase(code);
  }
  Queue(event);
  if (!down) return;
  if (const char c = ControlCharacterOf(code, shift)) {
    Queue({.Kind = Kind::Char, .Window = event.Window, .Char = c, .Shift = event.Shift});
  }
}

void TSdlBackend::TranslateText(const SDL_TextInputEvent& text) {
  // Alt with a key types nothing on the toy's keyboard model; AltGr still types. The text
  // follows the key-down that typed it, and SDL's own modifier state may already have moved
  // on to keys read after it.
  if (altAtKeyDown_) return;
  const TWindowHandle window = HandleOf(text.windowID);
  for (char c : Utf8ToWindows1252(text.text)) {
    Queue({.Kind = Kind::Char, .Window = window, .Char = c});
  }
}

void TSdlBackend::TranslateMouseMotion(const SDL_MouseMotionEvent& motion) {
  TBackendEvent event{.Kind = Kind::MouseMove,
                      .Window = HandleOf(motion.windowID),
                      .Shift = ButtonsHeld(motion.state) | ShiftStateOf(SDL_GetModState()),
                      .X = ToPixels(motion.x),
                      .Y = ToPixels(motion.y)};
  if (SDL_Window* captured = SdlWindow(captureWindow_)) {
    // While a button is held the pressed window follows the pointer beyond its edges; SDL's
    // own coordinates follow the focused window, so take the true position.
    int wx = 0, wy = 0;
    const TPoint global = GlobalPointer(captured);
    SDL_GetWindowPosition(captured, &wx, &wy);
    event.Window = captureWindow_;
    event.X = ToPixels(global.x - wx);
    event.Y = ToPixels(global.y - wy);
  }
  if (event.Window) Queue(event);
}

void TSdlBackend::TranslateMouseButton(const SDL_MouseButtonEvent& button) {
  TMouseButton which;
  switch (button.button) {
    case SDL_BUTTON_LEFT:
      which = mbLeft;
      break;
    case SDL_BUTTON_RIGHT:
      which = mbRight;
      break;
    case SDL_BUTTON_MIDDLE:
      which = mbMiddle;
      break;
    default:
      return;
  }
  const bool down = button.type == SDL_MOUSEBUTTONDOWN;
  TBackendEvent event{
      .Kind = down ? Kind::MouseDown : Kind::MouseUp,
      .Window = HandleOf(button.windowID),
      .Shift = ButtonsHeld(SDL_GetMouseState(nullptr, nullptr)) | ShiftStateOf(SDL_GetModState()),
      .Button = which,
      .X = ToPixels(button.x),
      .Y = ToPixels(button.y)};
  if (down && button.clicks >= 2) event.Shift |= ssDouble;
  if (down && !captureWindow_ && event.Window) {
    captureWindow_ = event.Window;
    SDL_CaptureMouse(SDL_TRUE);
  } else if (captureWindow_) {
    event.Window = captureWindow_;
  }
  if (!down && SDL_GetMouseState(nullptr, nullptr) == 0 && captureWindow_) {
    captureWindow_ = 0;
    SDL_CaptureMouse(SDL_FALSE);
  }
  if (event.Window) Queue(event);
}

void TSdlBackend::TranslateWindowEvent(const SDL_WindowEvent& window) {
  const TWindowHandle handle = HandleOf(window.windowID);
  // A window manager offers the focus with every activation, the answer to the intro's
  // once-a-second raise included. The offer changes nothing by itself: judging the focus and
  // taking both holds again after it cost a pointer move that much more every second.
  if (!handle || window.event == SDL_WINDOWEVENT_TAKE_FOCUS) return;
  windowEventsSeen_ = true;
  switch (window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      Queue({.Kind = Kind::Resized,
             .Window = handle,
             .Width = ToPixels(window.data1),
             .Height = ToPixels(window.data2)});
      // SDL hands out a new, blank window surface after every size report, even one that
      // repeats the size (Wayland compositors send several): all of it must be painted again.
      Queue({.Kind = Kind::Exposed, .Window = handle});
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      Queue({.Kind = Kind::Exposed, .Window = handle});
      break;
    case SDL_WINDOWEVENT_CLOSE:
      Queue({.Kind = Kind::CloseRequest, .Window = handle});
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      Queue({.Kind = Kind::FocusGained, .Window = handle});
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      Queue({.Kind = Kind::FocusLost, .Window = handle});
      break;
    case SDL_WINDOWEVENT_MOVED:
      windowMoved_ = true;
      break;
    default:
      break;
  }
}
