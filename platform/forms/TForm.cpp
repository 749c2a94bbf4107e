// SPDX-License-Identifier: GPL-3.0-or-later
#include "TForm.h"

#include <cstdint>

#include "TApplication.h"
#include "TScreen.h"
#include "graphics/ChangedAreas.h"
#include "graphics/TBitmap.h"
#include "graphics/TCanvas.h"

// Turns window events and invalidations into pictures on the screen. The Invalidate calls gather
// areas, PaintUpdate draws them onto surface_ through the child controls and OnPaint, and
// PresentSurface hands the back end what changed. Both begin with FollowWindowPixels, which keeps
// the canvas on the window's current pixels or on a buffer of the form's own. A hidden form
// gathers nothing, so Show marks the whole client area afresh. The window handle is made on first
// need and kept until the destructor.
TForm::TForm(TComponent* owner)
    : TControl(owner), application_(TComponent::Application()), surface_(new TBitmap) {
  visible_ = false;
  surface_->Canvas()->SetCopiesCountChangesOnly(true);
  if (application_) application_->RegisterForm(TBadge<TForm>{}, this);
}

TForm::~TForm() {
  if (application_) application_->UnregisterForm(TBadge<TForm>{}, this);
  if (handle_) Backend().DestroyWindow(handle_);
}

void TForm::BeforeDestruction() {
  if (visible_) Hide();
  if (OnDestroy) application_->Guard([&] { OnDestroy(this); });
}

TBackend& TForm::Backend() { return application_->Backend(); }

TCanvas* TForm::Canvas() { return surface_->Canvas(); }

TScreen* TForm::Screen() { return application_->Screen(); }

TPoint TForm::ClientOrigin() { return handle_ ? Backend().ClientOrigin(handle_) : TPoint{}; }

std::uint32_t TForm::timeGetTime() { return application_->Ticks(); }

std::int16_t TForm::GetKeyState(TKeyCode key) {
  return Backend().IsKeyDown(key) ? std::int16_t(-32768) : std::int16_t(0);
}

TWindowParams TForm::WindowParams() const {
  TWindowParams params;
  params.Caption = Caption;
  params.Bounds = TRect{Left(), Top(), Left() + Width(), Top() + Height()};
  params.Borderless = BorderStyle == bsNone;
  params.StayOnTop = FormStyle == fsStayOnTop;
  params.Maximized = WindowState == wsMaximized;
  params.CenterOnScreen = Position == poScreenCenter;
  // An owner that is a form gets its window first, so that its handle can be passed here; that
  // call builds its own parameters the same way, up the chain of owning forms.
  if (auto* ownerForm = dynamic_cast<TForm*>(Owner())) {
    ownerForm->HandleNeeded();
    params.Owner = ownerForm->handle_;
  }
  return params;
}

void TForm::HandleNeeded() {
  if (handle_) return;
  // The window keeps its design size until it is shown; showing a maximised form is what
  // resizes it, as the form's OnResize expects.
  handle_ = Backend().CreateWindow(WindowParams());
  Backend().SetWindowIcon(handle_, application_->Icon());
}

void TForm::DoCreate(TBadge<TApplication>) {
  HandleNeeded();
  // Not guarded: a form whose creation failed half-way (a picture that cannot be loaded) has
  // nothing sound to show, so the failure ends the start-up with its message.
  if (OnCreate) OnCreate(this);
}

void TForm::Show() {
  HandleNeeded();
  if (!visible_) {
    // Set before the calls below: while the form is hidden, InvalidateRect drops requests and
    // FollowWindowPixels switches nothing.
    visible_ = true;
    unshown_ = ClientRect();
    Backend().ShowWindow(handle_, true);
    if (HoldsKeyboard) Backend().HoldKeyboard(handle_);
    application_->KeepInputFocus(TBadge<TForm>{});
    const TSize size = Backend().ClientSize(handle_);
    // The shown window may differ from the design size. With an equal size this returns at once,
    // so the Invalidate after it is still needed.
    WindowResized(size.cx, size.cy);
    Invalidate();
  }
  application_->SetActiveForm(TBadge<TForm>{}, this);
}

void TForm::Hide() {
  if (!visible_) return;
  visible_ = false;
  update_ = moving_ = erase_ = TRect{};
  if (handle_) {
    if (HoldsKeyboard) Backend().HoldKeyboard(0);
    Backend().ShowWindow(handle_, false);
  }
  application_->FormHidden(TBadge<TForm>{}, this);
  application_->KeepInputFocus(TBadge<TForm>{});
}

void TForm::Close() {
  if (application_->MainForm() == this) {
    application_->Terminate();
  } else {
    Hide();
  }
}

void TForm::BringToFront() {
  if (!handle_) return;
  Backend().RaiseWindow(handle_);
  if (visible_) application_->SetActiveForm(TBadge<TForm>{}, this);
}

void TForm::Refresh() {
  Invalidate();
  PaintUpdate();
  PresentSurface();
}

void TForm::InvalidateRect(const TRect& r, bool erase) {
  if (!visible_) return;
  const TRect clipped = r.Intersected(ClientRect());
  update_ = update_.United(clipped);
  // An erase once asked for stays until the paint, even if a later call for the same place passes
  // false.
  if (erase) erase_ = erase_.United(clipped);
}

void TForm::InvalidateMovingRect(const TRect& r) {
  if (!visible_) return;
  moving_ = r.Intersected(ClientRect());
}

std::vector<TRect> TForm::UpdateAreas() const { return SeparateAreas({update_, moving_}); }

void TForm::BoundsChanged() {
  if (!surface_ || (surface_->Width() == Width() && surface_->Height() == Height())) return;
  if (!FollowWindowPixels()) surface_->SetSize(Width(), Height());
}

bool TForm::FollowWindowPixels() {
  const TPixel* drawnInto = surface_->ForeignPixels();
  // Without a shown window there are no pixels to ask the back end for, so the surface stays as it
  // is.
  if (!visible_ || !handle_) return drawnInto != nullptr;
  const TWindowPixels lent = Backend().WindowPixels(handle_);
  const bool fits = lent.Pixels && lent.Width == Width() && lent.Height == Height();
  // Nothing to switch in two cases: the fitting pixels are the ones already drawn into and are not
  // new, or none fit and the form already has its own buffer. The same address with New set still
  // counts as a change.
  if (fits ? lent.Pixels == drawnInto && !lent.New : !drawnInto) return fits;
  if (fits) {
    surface_->DrawInto(lent.Pixels, lent.Width, lent.Height);
  } else {
    surface_->SetSize(Width(), Height());
  }
  // Whatever the new pixels hold is not the form's picture: nothing to show until it is painted,
  // and then all of it, even where the paint finds the pixels already right.
  surface_->Canvas()->TakeChangedRect();
  unshown_ = ClientRect();
  Invalidate();
  return fits;
}

void TForm::WindowResized(int width, int height) {
  if (width == Width() && height == Height()) return;
  // Goes first, so that the surface and alClient children have the new size when OnResize runs.
  SetBounds(Left(), Top(), width, height);
  unshown_ = ClientRect();
  Invalidate();
  if (OnResize) OnResize(this);
}

void TForm::PaintUpdate() {
  // Must come before the areas are read: a switch to other pixels invalidates the whole form.
  FollowWindowPixels();
  if (!visible_) return;
  const std::vector<TRect> areas = UpdateAreas();
  const TRect erase = erase_;
  // Cleared before painting, so that what a handler invalidates meanwhile is kept for the next
  // paint.
  update_ = moving_ = erase_ = TRect{};
  for (const TRect& area : areas) PaintArea(area, erase.Intersected(area));
}

void TForm::PaintArea(const TRect& area, const TRect& erase) {
  TCanvas& canvas = *Canvas();
  canvas.SetClipRect(area);
  if (!erase.IsEmpty()) {
    canvas.Brush.Color = Color;
    canvas.FillRect(erase);
  }
  // Children are drawn before OnPaint runs, so the handler's drawing lies over them.
  PaintTree(canvas, {0, 0}, area);
  canvas.SetClipRect(area);
  try {
    if (OnPaint) OnPaint(this);
  } catch (...) {
    // Without this a throwing handler would leave later drawing outside a paint confined to this
    // area.
    canvas.ResetClipRect();
    throw;
  }
  canvas.ResetClipRect();
}

void TForm::PresentSurface() {
  FollowWindowPixels();
  // Taken even when the form is hidden, so that changes made then do not pile up; Show marks the
  // whole client area as unshown anyway.
  std::vector<TRect> changed = Canvas()->TakeChangedAreas();
  if (!visible_ || !handle_) return;
  // Clipped again, since the form may have shrunk after the area was marked.
  changed.push_back(unshown_.Intersected(ClientRect()));
  unshown_ = {};
  changed = SeparateAreas(std::move(changed));
  if (!changed.empty()) Backend().Present(handle_, *surface_, changed);
}

void TForm::DispatchKeyDown(TKeyCode key, TShiftState shift) {
  // Tab and Shift+Tab move the focus between a dialog's controls; a form never sees them.
  if (key == VK_TAB && !(shift & (ssAlt | ssCtrl))) return;
  if (OnKeyDown) OnKeyDown(this, key, shift);
  // What the handler leaves unhandled gets the window system's default treatment.
  if (key == VK_F4 && (shift & ssAlt)) Close();
}

void TForm::Dispatch(TBadge<TApplication>, const TBackendEvent& event) {
  switch (event.Kind) {
    case TBackendEventKind::KeyDown:
      DispatchKeyDown(event.Key, event.Shift);
      break;
    case TBackendEventKind::KeyUp: {
      TKeyCode key = event.Key;
      if (OnKeyUp) OnKeyUp(this, key, event.Shift);
      break;
    }
    case TBackendEventKind::Char: {
      if (event.Char == '\t') break;  // taken as a dialog key along with its key-down
      char c = event.Char;
      if (OnKeyPress) OnKeyPress(this, c);
      break;
    }
    case TBackendEventKind::MouseMove:
      if (OnMouseMove) OnMouseMove(this, event.Shift, event.X, event.Y);
      break;
    case TBackendEventKind::MouseDown:
      if (OnMouseDown) OnMouseDown(this, event.Button, event.Shift, event.X, event.Y);
      break;
    case TBackendEventKind::MouseUp:
      if (OnMouseUp) OnMouseUp(this, event.Button, event.Shift, event.X, event.Y);
      break;
    case TBackendEventKind::Resized:
      WindowResized(event.Width, event.Height);
      break;
    case TBackendEventKind::Exposed:
      // The canvas may already hold the right pixels, and a repaint would then count no change;
      // this makes the lost picture be presented all the same.
      unshown_ = ClientRect();
      Invalidate();
      break;
    case TBackendEventKind::CloseRequest:
      Close();
      break;
    case TBackendEventKind::DisplayChanged:
      if (OnDisplayChange) OnDisplayChange(this);
      break;
    case TBackendEventKind::FocusGained:
    case TBackendEventKind::FocusLost:
    case TBackendEventKind::Quit:
      break;
  }
}
