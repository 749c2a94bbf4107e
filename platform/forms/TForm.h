// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Events.h"
#include "TControl.h"
#include "backend/TBackend.h"

class TBitmap;
class TCanvas;
class TScreen;

// A top-level window. Its properties are set by the form description before OnCreate runs;
// the window itself is made when the form is first shown.
class TForm : public TControl {
 public:
  explicit TForm(TComponent* owner);
  ~TForm() override;

  std::string Caption;
  TBorderStyle BorderStyle = bsSizeable;
  TBorderIcons BorderIcons = biSystemMenu | biMinimize | biMaximize;
  TFormStyle FormStyle = fsNormal;
  TWindowState WindowState = wsNormal;
  TPosition Position = poDesigned;
  // Kept for the form description; OnCreate always runs once the constructors have finished.
  bool OldCreateOrder = false;
  // While shown, the form keeps the whole keyboard, the desktop's shortcuts included.
  bool HoldsKeyboard = false;

  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnPaint;
  TNotifyEvent OnResize;
  TKeyEvent OnKeyDown;
  TKeyPressEvent OnKeyPress;
  TKeyEvent OnKeyUp;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;

  // Borderless forms: the client area is the whole window.
  int ClientWidth() const { return Width(); }
  int ClientHeight() const { return Height(); }
  void SetClientWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
  void SetClientHeight(int height) { SetBounds(Left(), Top(), Width(), height); }
  TRect ClientRect() const { return {0, 0, Width(), Height()}; }

  // The window's own pixels. During a paint it draws only inside the area being painted;
  // at other times it draws over the whole client area.
  TCanvas* Canvas();

  void Show();
  void Hide();
  // The main form ends the application; any other form is hidden.
  void Close();
  // Raises the window; a visible form also becomes the active one and takes the keyboard.
  void BringToFront();
  // Paints the whole window now.
  void Refresh();

  // Adds `r` to the area the next paint covers. `erase` fills it with Color first.
  void InvalidateRect(const TRect& r, bool erase);
  void Invalidate() { InvalidateRect(ClientRect(), true); }

  TScreen* Screen();
  std::uint32_t timeGetTime();
  // The high bit (negative result) is set while the key is down.
  std::int16_t GetKeyState(TKeyCode key);

  TWindowHandle Handle() const { return handle_; }

  // Toolkit side: called by the application object.
  void DoCreate();
  void Dispatch(const TBackendEvent& event);
  void PaintPending();
  void PresentChanges();
  // The area the next paint covers.
  TRect UpdateRect() const { return update_; }

 protected:
  void BeforeDestruction() override;
  void BoundsChanged() override;
  virtual TWindowParams WindowParams() const;

 private:
  TBackend& Backend();
  void HandleNeeded();
  void DispatchKeyDown(TKeyCode key, TShiftState shift);
  void WindowResized(int width, int height);
  void PaintArea(const TRect& area);

  TApplication* application_ = nullptr;
  TWindowHandle handle_ = 0;
  std::unique_ptr<TBitmap> surface_;
  TRect update_;
  TRect erase_;
};
