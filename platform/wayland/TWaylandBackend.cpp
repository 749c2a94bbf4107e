// SPDX-License-Identifier: GPL-3.0-or-later
#include "TWaylandBackend.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>

#include "MonotonicClock.h"
#include "backend/MonitorPlacement.h"
#include "graphics/Exceptions.h"

using Kind = TBackendEventKind;

namespace {

// GNOME asks the user first: long enough for the question to be seen, short enough that the
// parent is still there.
constexpr std::uint32_t kShortcutsGrantMs = 3000;

// Acts as a small window system inside one full-screen Wayland surface, with the toolkit's windows
// placed, stacked, focused and hit-tested here. Callbacks from the screen and the input turn into
// events in pending_, which PollEvent hands out one by one; ReadDisplay fills it from the display,
// the ending signals, key repeats and the deadline for the shortcuts. Window geometry is kept in
// pixels and converted to the screen's units on its way to Wayland. stacking_ runs from bottom to
// top and must name just the handles in windows_, as several methods use Find's result on it
// unchecked.
const std::vector<std::string> kNotOffered = {
    "Attention : ce bureau ne laisse pas le jeu bloquer ses raccourcis clavier.",
    "Certaines touches peuvent faire sortir l'enfant du jeu."};
const std::vector<std::string> kRefused = {
    "Attention : les raccourcis clavier du bureau ne sont pas bloqués.",
    "Certaines touches peuvent faire sortir l'enfant du jeu.",
    "GNOME : Paramètres, Applications, Le jeu de Pimbo :",
    "autorisez le blocage des raccourcis, puis relancez le jeu."};

}  // namespace

TWaylandBackend::TWaylandBackend(bool lockSession) : lockSession_(lockSession) {
  connection_ = std::make_unique<TWaylandConnection>();
  // Checked before the screen is made: a lock screen does not fall back to a plain window.
  if (lockSession && !connection_->SessionLock()) {
    throw Exception("this Wayland compositor offers no session lock (ext-session-lock-v1)");
  }
  screen_ = std::make_unique<TWaylandScreen>(*connection_, "Le jeu de Pimbo", lockSession);
  screen_->OnChanged = [this] {
    Layout();
    Queue({.Kind = Kind::DisplayChanged});
  };
  screen_->OnCloseAsked = [this] {
    if (const TWindowHandle top = TopShown()) Queue({.Kind = Kind::CloseRequest, .Window = top});
  };
  connection_->OnOutputsChanged = [this] {
    // Before the screen is mapped there is nothing to lay out; ShowWindow does it after mapping.
    if (!screen_->Mapped()) return;
    Layout();
    Queue({.Kind = Kind::DisplayChanged});
  };
  TWaylandInputSink& sink = *this;
  input_ = std::make_unique<TWaylandInput>(*connection_, sink, &MonotonicMilliseconds);
  cursor_ = std::make_unique<TArrowCursor>(*connection_);
  notice_ = std::make_unique<TWaylandNotice>(*connection_, screen_->Surface());
  // The seat's devices and the keymap, before the first window.
  wl_display_roundtrip(connection_->Display());
}

TWaylandBackend::~TWaylandBackend() {
  // What was built on the screen's surface goes before the screen, and all of it before the
  // connection, which outlives this body.
  notice_.reset();
  cursor_.reset();
  input_.reset();
  windows_.clear();
  screen_.reset();
  if (connection_ && !gone_) wl_display_flush(connection_->Display());
}

TWaylandBackend::Window* TWaylandBackend::Find(TWindowHandle handle) {
  auto it = windows_.find(handle);
  return it == windows_.end() ? nullptr : &it->second;
}

const TWaylandBackend::Window* TWaylandBackend::Find(TWindowHandle handle) const {
  auto it = windows_.find(handle);
  return it == windows_.end() ? nullptr : &it->second;
}

TWindowHandle TWaylandBackend::CreateWindow(const TWindowParams& params) {
  const TWindowHandle handle = nextHandle_++;
  Window window{.Params = params,
                .Size = {params.Bounds.Width(), params.Bounds.Height()},
                .Origin = {params.Bounds.Left, params.Bounds.Top},
                .Surface = nullptr};
  if (params.CenterOnScreen)
    window.Origin = CentredOnPrimary(Monitors(), ScreenSize(), window.Size);
  window.Surface = std::make_unique<TWaylandWindowSurface>(*connection_, screen_->Surface());
  windows_.emplace(handle, std::move(window));
  stacking_.push_back(handle);
  Restack();
  return handle;
}

void TWaylandBackend::DestroyWindow(TWindowHandle handle) {
  if (!Find(handle)) return;
  // Hidden while it can still be found, so that focus passes to the next shown window and the
  // screen is unmapped if this was the last.
  ShowWindow(handle, false);
  if (focus_ == handle) focus_ = 0;
  if (keyboardHolder_ == handle) HoldKeyboard(0);
  if (captureWindow_ == handle) captureWindow_ = 0;
  windows_.erase(handle);
  std::erase(stacking_, handle);
  wl_display_flush(connection_->Display());
}

void TWaylandBackend::Layout(TWindowHandle handle, Window& window) {
  const TSize oldSize = window.Size;
  // Size and centring are applied to shown windows only; a hidden one keeps the geometry it has.
  if (window.Params.Maximized && window.Shown) {
    window.Size = ScreenSize();
    window.Origin = {0, 0};
  }
  if (window.Params.CenterOnScreen && window.Shown) {
    window.Origin = CentredOnPrimary(Monitors(), ScreenSize(), window.Size);
  }
  const TSize units{screen_->ToUnits(window.Size.cx), screen_->ToUnits(window.Size.cy)};
  window.Surface->SetSize(window.Size, units, screen_->BufferScale());
  window.Surface->Place({screen_->ToUnits(window.Origin.x), screen_->ToUnits(window.Origin.y)});
  // Compared in pixels, so a change of scale that leaves the pixel size alone queues nothing.
  if (window.Size != oldSize && window.Shown) {
    Queue({.Kind = Kind::Resized,
           .Window = handle,
           .Width = window.Size.cx,
           .Height = window.Size.cy});
    Queue({.Kind = Kind::Exposed, .Window = handle});
  }
}

void TWaylandBackend::Layout() {
  for (auto& [handle, window] : windows_) Layout(handle, window);
  if (shortcutsRefused_) ShowNotice();
  screen_->Commit();
  wl_display_flush(connection_->Display());
}

bool TWaylandBackend::Lift(TWindowHandle handle) {
  const std::vector<TWindowHandle> before = stacking_;
  std::vector<TWindowHandle> lifted = {handle};
  // The windows it owns, and theirs, keep their order above it.
  for (std::size_t i = 0; i < lifted.size(); ++i) {
    for (TWindowHandle other : before) {
      const Window* w = Find(other);
      // Each window has one owner, so none is added twice; the test against `handle` stops a loop
      // of owners that leads back to it.
      if (w && w->Params.Owner == lifted[i] && other != handle) lifted.push_back(other);
    }
  }
  std::erase_if(stacking_, [&](TWindowHandle w) {
    return std::find(lifted.begin(), lifted.end(), w) != lifted.end();
  });
  stacking_.insert(stacking_.end(), lifted.begin(), lifted.end());
  // False when the order is as before, which spares RaiseWindow a repaint of the whole screen.
  return stacking_ != before;
}

void TWaylandBackend::Restack() {
  for (std::size_t i = 1; i < stacking_.size(); ++i) {
    // Goes from the bottom up, each surface above one already in place; the lowest is not moved.
    Find(stacking_[i])->Surface->PlaceAbove(Find(stacking_[i - 1])->Surface->Surface());
  }
  if (notice_ && !stacking_.empty()) {
    notice_->PlaceAbove(Find(stacking_.back())->Surface->Surface());
  }
}

void TWaylandBackend::ShowWindow(TWindowHandle handle, bool visible) {
  Window* window = Find(handle);
  if (!window || window->Shown == visible) return;
  if (visible) {
    screen_->Map();
    // The session bus stands in where the compositor has no idle-inhibit protocol. If it could not
    // be opened, the next window shown tries again.
    if (!connection_->IdleInhibit() && !screenSaver_) {
      screenSaver_ = TScreenSaverInhibit::Open("Le jeu de Pimbo", "Un enfant joue");
    }
    // Set before Layout, which maximizes and centres shown windows only.
    window->Shown = true;
    const TSize designSize = window->Size;
    Layout(handle, *window);
    // The toolkit learns the size from ClientSize as it shows the window.
    if (window->Size != designSize) {
      // Drops the pair Layout has just queued, along with older ones for this window; the toolkit
      // would otherwise handle the same size twice.
      std::erase_if(pending_, [&](const TBackendEvent& e) {
        return e.Window == handle && (e.Kind == Kind::Resized || e.Kind == Kind::Exposed);
      });
    }
    Lift(handle);
    Restack();
    window->Surface->Show();
    screen_->Commit();
    if (shortcutsRefused_) ShowNotice();
    // The pointer may already lie where the window appears.
    if (pointerIn_) PointerMoved(screen_->ToUnits(pointer_.x), screen_->ToUnits(pointer_.y));
  } else {
    window->Shown = false;
    window->Surface->Hide();
    // The extra unit covers a right or bottom edge that falls between two units.
    screen_->Damage({screen_->ToUnits(window->Origin.x), screen_->ToUnits(window->Origin.y),
                     screen_->ToUnits(window->Origin.x + window->Size.cx) + 1,
                     screen_->ToUnits(window->Origin.y + window->Size.cy) + 1});
    screen_->Commit();
    if (captureWindow_ == handle) captureWindow_ = 0;
    // Shown is already false, so TopShown passes over this window.
    if (focus_ == handle) MoveFocus(TopShown());
    if (shortcutsRefused_) ShowNotice();
    // The last window takes the screen and the hold on the screen saver with it.
    if (!TopShown()) {
      screen_->Unmap();
      screenSaver_.reset();
    }
  }
  wl_display_flush(connection_->Display());
}

void TWaylandBackend::RaiseWindow(TWindowHandle handle) {
  if (!Find(handle) || !Lift(handle)) return;
  Restack();
  const TSize units = screen_->Units();
  screen_->Damage({0, 0, units.cx, units.cy});
  screen_->Commit();
  wl_display_flush(connection_->Display());
}

TWindowHandle TWaylandBackend::TopShown() const {
  for (auto it = stacking_.rbegin(); it != stacking_.rend(); ++it) {
    if (Find(*it)->Shown) return *it;
  }
  return 0;
}

std::vector<TWindowHandle> TWaylandBackend::ShownStacking() const {
  std::vector<TWindowHandle> shown;
  for (TWindowHandle handle : stacking_) {
    if (Find(handle)->Shown) shown.push_back(handle);
  }
  return shown;
}

bool TWaylandBackend::IsShown(TWindowHandle handle) const {
  const Window* window = Find(handle);
  return window && window->Shown && screen_->Mapped();
}

void TWaylandBackend::MoveFocus(TWindowHandle handle) {
  if (handle == focus_) return;
  // Events are queued only while the seat's keyboard is here. Otherwise focus_ just changes, and
  // KeyboardFocus reports it when the keyboard comes.
  if (hasKeyboard_ && focus_) Queue({.Kind = Kind::FocusLost, .Window = focus_});
  focus_ = handle;
  if (hasKeyboard_ && focus_) Queue({.Kind = Kind::FocusGained, .Window = focus_});
}

void TWaylandBackend::SetInputFocus(TWindowHandle handle) {
  const Window* window = Find(handle);
  if (window && window->Shown) MoveFocus(handle);
}

void TWaylandBackend::HoldKeyboard(TWindowHandle handle) {
  keyboardHolder_ = handle;
  // A lock screen has every key already: the compositor keeps none while the session is locked.
  if (lockSession_) return;
  screen_->HoldShortcuts(handle != 0);
  // The grant may come later, so a missing one only starts the wait. A wait already running is not
  // prolonged by a second call.
  if (handle && !screen_->ShortcutsHeld()) {
    if (!shortcutsDue_) shortcutsDue_ = Ticks() + kShortcutsGrantMs;
  } else {
    shortcutsDue_.reset();
  }
  if (!handle && shortcutsRefused_) {
    shortcutsRefused_ = false;
    ShowNotice();
  }
  wl_display_flush(connection_->Display());
}

void TWaylandBackend::JudgeShortcuts() {
  // A grant that comes after the deadline still takes the notice away.
  if (shortcutsRefused_ && screen_->ShortcutsHeld()) {
    shortcutsRefused_ = false;
    ShowNotice();
    return;
  }
  // The signed difference holds across the clock's wrap: due at 100 and now 10 ms short of the
  // wrap gives -110, so the wait goes on.
  if (!shortcutsDue_ || std::int32_t(Ticks() - *shortcutsDue_) < 0) return;
  shortcutsDue_.reset();
  if (!keyboardHolder_ || screen_->ShortcutsHeld()) return;
  shortcutsRefused_ = true;
  // The notice may come back with a later refusal, but the message on stderr is written once.
  if (!refusalReported_) {
    refusalReported_ = true;
    std::fprintf(stderr, "%s",
                 connection_->ShortcutsInhibit()
                     ? "pimbo: warning: the desktop's keyboard shortcuts are not blocked: the "
                       "compositor did not let the toy take them. On GNOME: Settings, Apps, "
                       "Le jeu de Pimbo, allow it to inhibit the system's shortcuts, then start "
                       "the toy again.\n"
                     : "pimbo: warning: the desktop's keyboard shortcuts are not blocked: this "
                       "compositor offers no way to ask for them.\n");
  }
  ShowNotice();
}

void TWaylandBackend::ShowNotice() {
  // Below the welcome window: the one window laid centred above another.
  const Window* welcome = nullptr;
  for (TWindowHandle handle : stacking_) {
    const Window* w = Find(handle);
    // No early exit: with several matches the topmost one wins.
    if (w->Shown && w->Params.Owner && w->Params.CenterOnScreen) welcome = w;
  }
  if (shortcutsRefused_ && welcome) {
    const TRect under{welcome->Origin.x, welcome->Origin.y, welcome->Origin.x + welcome->Size.cx,
                      welcome->Origin.y + welcome->Size.cy};
    notice_->Show(connection_->ShortcutsInhibit() ? kRefused : kNotOffered, under, PixelsPerInch(),
                  *screen_);
  } else if (notice_->Shown()) {
    notice_->Hide();
    const TSize units = screen_->Units();
    // The notice's place is not known here, so the whole screen is marked for repainting.
    screen_->Damage({0, 0, units.cx, units.cy});
  }
  screen_->Commit();
  wl_display_flush(connection_->Display());
}

TSize TWaylandBackend::ClientSize(TWindowHandle handle) {
  const Window* window = Find(handle);
  return window ? window->Size : TSize{};
}

TPoint TWaylandBackend::ClientOrigin(TWindowHandle handle) {
  const Window* window = Find(handle);
  return window ? window->Origin : TPoint{};
}

void TWaylandBackend::Present(TWindowHandle handle, const TBitmap& pixels,
                              std::span<const TRect> areas) {
  Window* window = Find(handle);
  if (!window || gone_) return;
  window->Surface->Present(pixels, areas);
  wl_display_flush(connection_->Display());
}

TWindowHandle TWaylandBackend::WindowAt(TPoint at) const {
  // From the top down, so the first hit is the window seen there. Right and bottom edges are
  // outside: origin 10 and width 5 take 10 to 14.
  for (auto it = stacking_.rbegin(); it != stacking_.rend(); ++it) {
    const Window& w = *Find(*it);
    if (w.Shown && at.x >= w.Origin.x && at.y >= w.Origin.y && at.x < w.Origin.x + w.Size.cx &&
        at.y < w.Origin.y + w.Size.cy) {
      return *it;
    }
  }
  return 0;
}

void TWaylandBackend::PointerEntered(std::uint32_t serial, double x, double y) {
  pointerIn_ = true;
  // Kept because a later change of cursor must quote the serial of this entry.
  pointerSerial_ = serial;
  // The scale comes in 120ths and is cut to a whole number: 180, for 1.5, draws the arrow at 1.
  cursor_->Apply(input_->Pointer(), serial, cursorVisible_, screen_->Scale120() / 120);
  PointerMoved(x, y);
}

void TWaylandBackend::PointerLeft() { pointerIn_ = false; }

void TWaylandBackend::PointerMoved(double x, double y) {
  const double scale = screen_->Scale120() / 120.0;
  // Rounded down, not toward zero: a captured pointer at -0.5 is at -1, outside the screen, and
  // not at 0. At scale 1.5, 10.5 gives 15.
  pointer_ = {int(std::floor(x * scale)), int(std::floor(y * scale))};
  const TWindowHandle target = captureWindow_ ? captureWindow_ : WindowAt(pointer_);
  const Window* window = Find(target);
  if (!window) return;
  Queue({.Kind = Kind::MouseMove,
         .Window = target,
         .Shift = input_->ButtonsHeld() | input_->Keyboard().Shift(),
         .X = pointer_.x - window->Origin.x,
         .Y = pointer_.y - window->Origin.y});
}

void TWaylandBackend::PointerButton(TMouseButton button, bool down) {
  // While a button is held, the window it was pressed in follows the pointer everywhere.
  TWindowHandle target = captureWindow_ ? captureWindow_ : WindowAt(pointer_);
  const Window* window = Find(target);
  if (!window) return;
  if (down && !captureWindow_) captureWindow_ = target;
  // Capture ends when none of the three buttons is held. `target` was chosen before, so this
  // release still goes to the window of the press.
  if (!down && (input_->ButtonsHeld() & (ssLeft | ssRight | ssMiddle)) == 0) captureWindow_ = 0;
  Queue({.Kind = down ? Kind::MouseDown : Kind::MouseUp,
         .Window = target,
         .Shift = input_->ButtonsHeld() | input_->Keyboard().Shift(),
         .Button = button,
         .X = pointer_.x - window->Origin.x,
         .Y = pointer_.y - window->Origin.y});
}

void TWaylandBackend::KeyboardFocus(bool entered) {
  if (entered == hasKeyboard_) return;
  // focus_ is left as it is, so the same window gets the keyboard back on return.
  if (!entered && focus_) Queue({.Kind = Kind::FocusLost, .Window = focus_});
  hasKeyboard_ = entered;
  if (entered && focus_) Queue({.Kind = Kind::FocusGained, .Window = focus_});
}

void TWaylandBackend::KeyEvent(const TBackendEvent& event) {
  TBackendEvent routed = event;
  // With no focused window the key goes to the topmost shown one, or carries 0 when there is none.
  routed.Window = focus_ ? focus_ : TopShown();
  Queue(routed);
}

void TWaylandBackend::SetCursorVisible(bool visible) {
  cursorVisible_ = visible;
  if (pointerIn_) {
    cursor_->Apply(input_->Pointer(), pointerSerial_, visible, screen_->Scale120() / 120);
    wl_display_flush(connection_->Display());
  }
}

void TWaylandBackend::CompositorGone() {
  // Several steps of ReadDisplay may notice the loss; Quit is queued for the first.
  if (gone_) return;
  gone_ = true;
  Queue({.Kind = Kind::Quit});
}

void TWaylandBackend::ReadDisplay(int timeoutMs) {
  wl_display* display = connection_->Display();
  if (!gone_) {
    // Preparing fails while events wait to be dispatched, so they are handled until it succeeds.
    // From then on each path must either read or cancel, or the display stays locked for reading.
    while (wl_display_prepare_read(display) != 0) {
      if (wl_display_dispatch_pending(display) < 0) {
        CompositorGone();
        break;
      }
    }
  }
  // The dispatch above may have queued events: poll then only looks and does not sleep.
  if (!pending_.empty()) timeoutMs = 0;
  pollfd fds[2] = {{.fd = signals_.Descriptor(), .events = POLLIN, .revents = 0},
                   {.fd = gone_ ? -1 : wl_display_get_fd(display), .events = POLLIN, .revents = 0}};
  // Requests must leave before the wait, or the compositor may have nothing to answer. EAGAIN
  // means a full socket, not a lost one. The descriptor is then set to -1, which poll and the test
  // after it pass over.
  if (!gone_ && wl_display_flush(display) < 0 && errno != EAGAIN) {
    wl_display_cancel_read(display);
    CompositorGone();
    fds[1].fd = -1;
  }
  const int ready = poll(fds, 2, timeoutMs);
  if (fds[1].fd >= 0) {
    // A hang-up is read too, since the failing read is what reveals the loss. A timeout or a
    // failed poll cancels instead.
    if (ready > 0 && (fds[1].revents & (POLLIN | POLLERR | POLLHUP))) {
      if (wl_display_read_events(display) < 0) CompositorGone();
    } else {
      wl_display_cancel_read(display);
    }
    // Reading only fills libwayland's queue; this runs the callbacks that turn it into events.
    if (!gone_ && wl_display_dispatch_pending(display) < 0) CompositorGone();
  }
  if (signals_.Take()) Queue({.Kind = Kind::Quit});
  repeats_.clear();
  input_->Keyboard().Repeat(Ticks(), repeats_);
  for (const TBackendEvent& event : repeats_) KeyEvent(event);
  JudgeShortcuts();
}

bool TWaylandBackend::PollEvent(TBackendEvent& event) {
  // Reads the display only once the queue is empty, and without waiting.
  if (pending_.empty()) ReadDisplay(0);
  if (pending_.empty()) return false;
  event = pending_.front();
  pending_.pop_front();
  return true;
}

// May return with no event queued: the wait is cut short for the next key repeat and the
// shortcuts' deadline, which ReadDisplay then handles.
void TWaylandBackend::WaitEvent(std::uint32_t timeoutMs) {
  if (!pending_.empty()) return;
  if (const auto repeat = input_->Keyboard().NextRepeatIn(Ticks())) {
    timeoutMs = std::min(timeoutMs, *repeat);
  }
  if (shortcutsDue_) {
    // Signed, so a deadline already past gives 0 rather than a huge wait.
    const std::int32_t left = std::int32_t(*shortcutsDue_ - Ticks());
    timeoutMs = std::min(timeoutMs, std::uint32_t(std::max(0, left)));
  }
  // poll takes an int: from 2147483647 up, the wait has no limit.
  ReadDisplay(timeoutMs >= std::uint32_t(INT32_MAX) ? -1 : int(timeoutMs));
}

std::uint32_t TWaylandBackend::Ticks() { return MonotonicMilliseconds(); }

// Adding 60, half the divisor, rounds to the nearest: 131 gives 12636 / 120 = 105, where plain
// division would give 104.
int TWaylandBackend::PixelsPerInch() { return (96 * screen_->Scale120() + 60) / 120; }

TSize TWaylandBackend::ScreenSize() {
  const TSize units = screen_->Units();
  return {screen_->ToPixels(units.cx), screen_->ToPixels(units.cy)};
}

std::vector<TMonitorInfo> TWaylandBackend::Monitors() {
  const TSize screen = ScreenSize();
  // The full-screen window lies on one output: to the toy, that is the whole screen.
  return {{.Bounds = {0, 0, screen.cx, screen.cy}, .Primary = true}};
}

void TWaylandBackend::ShowError(const std::string&, const std::string& message) {
  std::fprintf(stderr, "pimbo: %s\n", message.c_str());
}
