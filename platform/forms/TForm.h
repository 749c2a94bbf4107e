// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Events.h"
#include "TBadge.h"
#include "TControl.h"
#include "backend/TBackend.h"

class TBitmap;
class TCanvas;
class TScreen;

// A top-level window. Its properties are set by the form description before OnCreate runs;
// the window itself is made when the form is first shown.
//
// A form keeps two dirty areas, because asking for pixels and having them differ are separate:
// - the update area (UpdateAreas): what the next paint must draw, grown by InvalidateRect and
//   served once per turn of the message loop; a moving thing's area (InvalidateMovingRect) is
//   kept apart from it, so that what lies between the two is neither drawn nor presented;
// - the changed areas (the canvas's TakeChangedAreas): what was actually drawn on the form's
//   pixels since they were last presented, by a paint or by drawing outside one (Refresh,
//   a handler that draws straight on Canvas). A copy onto the canvas counts only the pixels it
//   really changed, so a paint that redraws a wide area to move a small thing across it
//   changes only where the thing was and is.
// Only the changed areas go to the screen, all in one present, so the cost of presenting
// follows what the toy changed, not what it invalidated, and drawing outside a paint is never
// lost.
//
// Where the back end lends a shown window's own pixels, the canvas draws straight into them:
// presenting is then no copy, and the form keeps no window-sized buffer of its own. When they
// are replaced (the window was resized), the whole form is painted again in the new ones.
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
  // Monitors were added, removed or resized (a maximised form has been fitted to them already).
  TNotifyEvent OnDisplayChange;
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
  // Where the client area's top-left lies on the screen.
  TPoint ClientOrigin();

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
  // Asks a paint of `r`, without erasing, in place of the area the previous call asked for if
  // that one has not been painted yet. For a thing that moves: the places it passed through
  // between two paints were never shown, so a burst of moves is painted where the thing was
  // last shown (the caller's InvalidateRect) and where it is now, not along its whole path.
  void InvalidateMovingRect(const TRect& r);

  TScreen* Screen();
  std::uint32_t timeGetTime();
  // The high bit (negative result) is set while the key is down.
  std::int16_t GetKeyState(TKeyCode key);

  TWindowHandle Handle() const { return handle_; }

  // The areas the next paint covers, each with an OnPaint clipped to it and presented on its
  // own: one, or two far apart ones.
  std::vector<TRect> UpdateAreas() const;
  // All of them in one rectangle.
  TRect UpdateRect() const { return update_.United(moving_); }

  // Toolkit side: the application object creates the form, hands it its events, and once per
  // turn of the loop paints the update area and presents the changed area.
  void DoCreate(TBadge<TApplication>);
  void Dispatch(TBadge<TApplication>, const TBackendEvent& event);
  void PaintPending(TBadge<TApplication>) { PaintUpdate(); }
  void PresentChanges(TBadge<TApplication>) { PresentSurface(); }

 protected:
  void BeforeDestruction() override;
  void BoundsChanged() override;
  virtual TWindowParams WindowParams() const;

 private:
  TBackend& Backend();
  void HandleNeeded();
  void DispatchKeyDown(TKeyCode key, TShiftState shift);
  void WindowResized(int width, int height);
  void PaintArea(const TRect& area, const TRect& erase);
  void PaintUpdate();
  void PresentSurface();
  // Puts the canvas on the window's own pixels, new ones included; true when it draws there.
  bool FollowWindowPixels();

  TApplication* application_ = nullptr;
  TWindowHandle handle_ = 0;
  std::unique_ptr<TBitmap> surface_;
  TRect update_;
  TRect moving_;
  TRect erase_;
  // What the screen lost of the window (shown, exposed, resized, new pixels): presented with the
  // next changes whatever the paint finds, since the canvas counts only pixels it changed.
  TRect unshown_;
};
