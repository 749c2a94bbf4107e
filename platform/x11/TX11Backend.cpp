// SPDX-License-Identifier: GPL-3.0-or-later
#include "TX11Backend.h"

#include <signal.h>
#include <time.h>
#include <unistd.h>
#include <xcb/randr.h>
#include <xcb/screensaver.h>

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <utility>

#include "X11Monitors.h"
#include "X11Reply.h"
#include "backend/MonitorPlacement.h"
#include "backend/Windows1252.h"
#include "graphics/IcoImage.h"

namespace {

// Set on each window at creation. The server sends a client only the kinds of input it selected,
// so a kind left out here would not be reported for these windows.
constexpr std::uint32_t WindowEvents =
    XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_KEY_PRESS |
    XCB_EVENT_MASK_KEY_RELEASE | XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
    XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_ENTER_WINDOW | XCB_EVENT_MASK_FOCUS_CHANGE;

// One 1x1 bitmap serves as both the shape and the mask. A new pixmap holds undefined bits, so its
// pixel is first filled with 0, and a 0 in the mask means that nothing is drawn there. The pixmap
// may go once the cursor exists; the cursor itself is the caller's to free.
xcb_cursor_t MakeHiddenCursor(xcb_connection_t* c, xcb_window_t root) {
  const xcb_pixmap_t empty = xcb_generate_id(c);
  xcb_create_pixmap(c, 1, empty, root, 1, 1);
  const xcb_gcontext_t gc = xcb_generate_id(c);
  const std::uint32_t black = 0;
  xcb_create_gc(c, gc, empty, XCB_GC_FOREGROUND, &black);
  const xcb_rectangle_t pixel{0, 0, 1, 1};
  xcb_poly_fill_rectangle(c, empty, gc, 1, &pixel);
  xcb_free_gc(c, gc);
  const xcb_cursor_t cursor = xcb_generate_id(c);
  xcb_create_cursor(c, cursor, empty, empty, 0, 0, 0, 0, 0, 0, 0, 0);
  xcb_free_pixmap(c, empty);
  return cursor;
}

// `count` is in elements of `format` bits, not in bytes: format 32 with count 1 sends four bytes.
// Whatever the property held before is replaced.
void ChangeProperty(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type,
                    std::uint8_t format, std::size_t count, const void* data) {
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, property, type, format, std::uint32_t(count),
                      data);
}

}  // namespace

// `holds_` is built from `x_`, so `x_` must stay declared before it in the class. The early
// request passes no cursor because the hidden one does not exist yet.
TX11Backend::TX11Backend(THolds holds) : holds_(x_) {
  // Before anything that takes time: the child's first keys must already be the toy's.
  if (holds == THolds::AtOnce) holds_.Ask(Ticks(), XCB_NONE);
  hiddenCursor_ = MakeHiddenCursor(x_.Get(), x_.Root());
  // A picture still being written when the server goes away must not end the program before
  // it hears of it.
  signal(SIGPIPE, SIG_IGN);
  keyboard_ = std::make_unique<X11Keyboard>(x_.Get());
  // The screen's size, and every window of other programs appearing, moving in the stack or
  // going, are told on the root.
  const std::uint32_t rootEvents =
      XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  // The program's own windows are children of the root as well, so their changes are reported here
  // along with those of other programs.
  xcb_change_window_attributes(x_.Get(), x_.Root(), XCB_CW_EVENT_MASK, &rootEvents);
  if (x_.RandrEventBase() >= 0) {
    xcb_randr_select_input(x_.Get(), x_.Root(),
                           XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE | XCB_RANDR_NOTIFY_MASK_CRTC_CHANGE |
                               XCB_RANDR_NOTIFY_MASK_OUTPUT_CHANGE);
  }
  // The screen stays awake while the toy runs, and sleeps again as soon as it ends, however it
  // ends: the server lifts this with the connection.
  xcb_screensaver_suspend(x_.Get(), 1);
  screen_ = QueryScreenSize(x_);
  monitors_ = QueryMonitors(x_, screen_);
  // A result of 0 leaves `pixelsPerInch_` at the value it already had.
  if (const int ppi = QueryPixelsPerInch(x_)) pixelsPerInch_ = ppi;
  holds_.Settle(Ticks());
}

// Each surface goes before the window it draws on. The requests are only buffered until the flush,
// and `x_`, being a member, is still open while this body runs.
TX11Backend::~TX11Backend() {
  holds_.Release();
  for (auto& [handle, window] : windows_) {
    window.Surface.reset();
    xcb_destroy_window(x_.Get(), handle);
  }
  xcb_free_cursor(x_.Get(), hiddenCursor_);
  xcb_flush(x_.Get());
}

// Null for a handle that is not in `windows_`, which includes 0, the value for no owner. Callers
// rely on this to ignore windows already destroyed.
TX11Backend::Window* TX11Backend::Find(TWindowHandle handle) {
  auto it = windows_.find(handle);
  return it == windows_.end() ? nullptr : &it->second;
}

// The window is made but not mapped: it appears, and enters `stacking_`, only with ShowWindow. The
// handle returned is the X window id itself.
TWindowHandle TX11Backend::CreateWindow(const TWindowParams& params) {
  const Window* owner = Find(params.Owner);
  Window window;
  window.Params = params;
  // Stored per window so that it passes down a chain of owners: a dialog owned by a StayOnTop
  // window gets it, and so does a window owned by that dialog. It becomes the override-redirect
  // flag below, which keeps a window manager from placing or stacking the window.
  window.OutOfManagersReach = params.StayOnTop || (owner && owner->OutOfManagersReach);
  TRect at = params.Bounds;
  if (params.Maximized) at = {0, 0, screen_.cx, screen_.cy};
  if (params.CenterOnScreen) {
    const TPoint centred = CentredOnPrimary(monitors_, screen_, {at.Width(), at.Height()});
    at = {centred.x, centred.y, centred.x + at.Width(), centred.y + at.Height()};
  }
  window.Origin = {at.Left, at.Top};
  // X refuses a window with a zero side, so an empty rectangle becomes 1 by 1. `Intended` is built
  // from this corrected size, not from `at`.
  window.Size = {std::max(1, at.Width()), std::max(1, at.Height())};
  window.Intended = {at.Left, at.Top, at.Left + window.Size.cx, at.Top + window.Size.cy};
  window.Parent = x_.Root();
  const xcb_window_t id = xcb_generate_id(x_.Get());
  // In the order of their flags' bits.
  const std::uint32_t values[] = {XCB_BACK_PIXMAP_NONE, window.OutOfManagersReach ? 1u : 0u,
                                  WindowEvents, CursorShown()};
  // With no background pixmap the server does not clear exposed areas before they are drawn, which
  // would flicker. The depth is copied from the root, so the visual has to be the root's too.
  xcb_create_window(
      x_.Get(), XCB_COPY_FROM_PARENT, id, x_.Root(), std::int16_t(at.Left), std::int16_t(at.Top),
      std::uint16_t(window.Size.cx), std::uint16_t(window.Size.cy), 0,
      XCB_WINDOW_CLASS_INPUT_OUTPUT, x_.Screen().root_visual,
      XCB_CW_BACK_PIXMAP | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK | XCB_CW_CURSOR, values);
  SetProperties(id, params);
  windows_.emplace(id, std::move(window));
  return id;
}

// Runs before the window is first mapped, since a window manager reads these properties when it
// takes the window. The caption is written twice: as plain STRING for older readers, and as UTF-8.
void TX11Backend::SetProperties(xcb_window_t id, const TWindowParams& params) {
  xcb_connection_t* c = x_.Get();
  const X11Atoms& atoms = x_.Atoms();
  ChangeProperty(c, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, params.Caption.size(),
                 params.Caption.data());
  const std::string utf8 = Windows1252ToUtf8(params.Caption);
  ChangeProperty(c, id, atoms.NetWmName, atoms.Utf8String, 8, utf8.size(), utf8.data());
  // The length is given because the text holds two strings, each ended by a null: 5 + 1 + 5 + 1 =
  // 12. Without it the view would stop at the first null, after 5.
  constexpr std::string_view wmClass("pimbo\0Pimbo\0", 12);
  ChangeProperty(c, id, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, wmClass.size(), wmClass.data());
  const std::uint32_t pid = std::uint32_t(getpid());
  ChangeProperty(c, id, atoms.NetWmPid, XCB_ATOM_CARDINAL, 32, 1, &pid);
  // Listing this protocol has a window manager send a message when the user closes the window,
  // instead of cutting the program's connection.
  ChangeProperty(c, id, atoms.WmProtocols, XCB_ATOM_ATOM, 32, 1, &atoms.WmDeleteWindow);
  if (params.Owner) {
    ChangeProperty(c, id, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &params.Owner);
    ChangeProperty(c, id, atoms.NetWmWindowType, XCB_ATOM_ATOM, 32, 1,
                   &atoms.NetWmWindowTypeDialog);
  }
  // A window manager that takes a covering window makes it full screen from its first frame.
  if (params.Maximized) {
    ChangeProperty(c, id, atoms.NetWmState, XCB_ATOM_ATOM, 32, 1, &atoms.NetWmStateFullscreen);
  }
}

// Every record of the handle is dropped along with the window. `stacking_` matters most: Restack
// and WindowAt look its handles up with `at`, which throws for one no longer in `windows_`.
void TX11Backend::DestroyWindow(TWindowHandle handle) {
  Window* window = Find(handle);
  if (!window) return;
  if (keyboardHolder_ == handle) HoldKeyboard(0);
  if (captureWindow_ == handle) captureWindow_ = 0;
  if (focus_ == handle) focus_ = 0;
  std::erase(stacking_, handle);
  std::erase(applied_, handle);
  window->Surface.reset();
  xcb_destroy_window(x_.Get(), handle);
  windows_.erase(handle);
  // Events already queued for the window go too, so none is delivered for a handle that no longer
  // exists.
  std::erase_if(pending_, [&](const TBackendEvent& e) { return e.Window == handle; });
  xcb_flush(x_.Get());
}

// `stacking_` holds shown windows only, the last raised at the back. Hiding a window takes it out,
// and showing it again puts it on top rather than where it was.
void TX11Backend::ShowWindow(TWindowHandle handle, bool visible) {
  Window* window = Find(handle);
  if (!window || window->Shown == visible) return;
  window->Shown = visible;
  std::erase(stacking_, handle);
  std::erase(applied_, handle);
  if (!visible) {
    if (captureWindow_ == handle) captureWindow_ = 0;
    xcb_unmap_window(x_.Get(), handle);
    xcb_flush(x_.Get());
    return;
  }
  stacking_.push_back(handle);
  // Stacked before it is mapped, so that it appears in its place at once.
  Restack();
  xcb_map_window(x_.Get(), handle);
  if (window->Params.Maximized) {
    // A window that appears under a pointer that has not moved hears of the pointer only once
    // it moves: the first frame must already show where it is.
    LookAtPointer();
  }
  xcb_flush(x_.Get());
}

// Example: A, B and C were raised in that order and A owns C. `order` becomes A, C, B from the
// bottom up; B is put on top, C below B, then A below C. `applied_` is only what was last asked
// for here, so `force` sends an unchanged order again.
void TX11Backend::Restack(bool force) {
  std::vector<TWindowHandle> order;
  // Each window with the ones it owns right above it, in the order they were last raised.
  auto place = [&](auto& self, TWindowHandle handle) -> void {
    order.push_back(handle);
    for (TWindowHandle owned : stacking_) {
      if (windows_.at(owned).Params.Owner == handle) self(self, owned);
    }
  };
  for (TWindowHandle handle : stacking_) {
    const Window* owner = Find(windows_.at(handle).Params.Owner);
    // An owned window is placed by its owner's turn. One whose owner is hidden or gone has no such
    // turn, so it is placed on its own; otherwise it would be missing from `order`.
    if (!owner || !owner->Shown) place(place, handle);
  }
  if (order == applied_ && !force) return;
  // From the top down, each right below the one above it: a window already in its place is
  // not moved, so nothing is covered for a moment and painted again (which would raise again).
  for (std::size_t i = order.size(); i-- > 0;) {
    if (i + 1 == order.size()) {
      const std::uint32_t top = XCB_STACK_MODE_ABOVE;
      xcb_configure_window(x_.Get(), order[i], XCB_CONFIG_WINDOW_STACK_MODE, &top);
    } else {
      const std::uint32_t below[] = {order[i + 1], XCB_STACK_MODE_BELOW};
      xcb_configure_window(x_.Get(), order[i],
                           XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, below);
    }
  }
  applied_ = std::move(order);
}

// Raising an owner brings its owned windows along, but raising an owned window does not lift its
// owner. With A, C, B on screen and C owned by A, raising C gives the same order, and Restack
// sends nothing.
void TX11Backend::RaiseWindow(TWindowHandle handle) {
  const Window* window = Find(handle);
  if (!window || !window->Shown) return;
  std::erase(stacking_, handle);
  stacking_.push_back(handle);
  Restack();
  xcb_flush(x_.Get());
}

// Tries the last raised first, among shown windows only. The right and bottom edges are outside: a
// window at 100 that is 50 wide covers 100 to 149, so two side by side never share a point.
TWindowHandle TX11Backend::WindowAt(TPoint root) const {
  for (auto it = stacking_.rbegin(); it != stacking_.rend(); ++it) {
    const Window& w = windows_.at(*it);
    if (root.x >= w.Origin.x && root.y >= w.Origin.y && root.x < w.Origin.x + w.Size.cx &&
        root.y < w.Origin.y + w.Size.cy) {
      return *it;
    }
  }
  return 0;
}

// X refuses the focus to a window that is not viewable, hence the check. `focus_` is set at once,
// without waiting for the server to report the change.
void TX11Backend::SetInputFocus(TWindowHandle handle) {
  const Window* window = Find(handle);
  if (!window || !window->Shown) return;
  xcb_set_input_focus(x_.Get(), XCB_INPUT_FOCUS_PARENT, handle, XCB_CURRENT_TIME);
  focus_ = handle;
  xcb_flush(x_.Get());
}

// 0 or an unknown handle lets the keyboard go. The focus is moved only when none of the program's
// windows has it, and the holds are not asked for again while they are already wanted, as when the
// keyboard passes from one window to another.
void TX11Backend::HoldKeyboard(TWindowHandle handle) {
  keyboardHolder_ = Find(handle) ? handle : 0;
  if (!keyboardHolder_) {
    holds_.Release();
    return;
  }
  if (!Find(focus_)) SetInputFocus(keyboardHolder_);
  if (!holds_.Wanted()) holds_.Ask(Ticks(), CursorShown());
  holds_.Settle(Ticks());
}

// Answers from the stored record, without asking the server; an unknown handle gives a default
// size.
TSize TX11Backend::ClientSize(TWindowHandle handle) {
  const Window* window = Find(handle);
  return window ? window->Size : TSize{};
}

TPoint TX11Backend::ClientOrigin(TWindowHandle handle) {
  const Window* window = Find(handle);
  return window ? window->Origin : TPoint{};
}

void TX11Backend::SetWindowIcon(TWindowHandle handle, const TRgbaImage& icon) {
  if (!Find(handle) || icon.Width <= 0 || icon.Height <= 0) return;
  // Width, height, then each pixel as 0xAARRGGBB.
  std::vector<std::uint32_t> data{std::uint32_t(icon.Width), std::uint32_t(icon.Height)};
  // The source bytes are red, green, blue, alpha: 10 20 30 FF in hexadecimal becomes 0xFF102030.
  // The bound `i + 3` skips an incomplete last pixel.
  for (std::size_t i = 0; i + 3 < icon.Pixels.size(); i += 4) {
    const auto* p = &icon.Pixels[i];
    data.push_back(std::uint32_t(p[3]) << 24 | std::uint32_t(p[0]) << 16 |
                   std::uint32_t(p[1]) << 8 | p[2]);
  }
  ChangeProperty(x_.Get(), handle, x_.Atoms().NetWmIcon, XCB_ATOM_CARDINAL, 32, data.size(),
                 data.data());
}

void TX11Backend::Present(TWindowHandle handle, const TBitmap& pixels,
                          std::span<const TRect> areas) {
  Window* window = Find(handle);
  if (!window || lost_) return;
  SurfaceOf(handle, *window).Put(pixels, areas);
  xcb_flush(x_.Get());
}

// The surface is made on first use and again after a change of size. The old one is released
// before the new one is made, so the two never exist together.
X11Surface& TX11Backend::SurfaceOf(TWindowHandle handle, Window& window) {
  // A window whose size changed has pixels of the new size, and what was drawn is gone.
  if (!window.Surface || window.Surface->Size() != window.Size) {
    window.Surface.reset();
    window.Surface = std::make_unique<X11Surface>(x_, handle, window.Size);
    window.PixelsLent = false;
  }
  return *window.Surface;
}

// Lends the surface's own memory, so the pointer is good only until the surface is replaced or the
// window destroyed. The last field is true the first time a given surface is lent: the caller then
// has to draw all of it. The result is empty where there is no shared memory.
TWindowPixels TX11Backend::WindowPixels(TWindowHandle handle) {
  Window* window = Find(handle);
  if (!window || !x_.HasSharedMemory()) return {};
  if (!SurfaceOf(handle, *window).Pixels()) return {};
  const bool lentBefore = std::exchange(window->PixelsLent, true);
  return {window->Surface->Pixels(), window->Size.cx, window->Size.cy, !lentBefore};
}

// Milliseconds on a clock that setting the time does not move: 5 s and 250,000,000 ns give 5250.
// The sum is made in 64 bits and then cut to 32, so it wraps to 0 after about 49.7 days; compare
// times by unsigned subtraction.
std::uint32_t TX11Backend::Ticks() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return std::uint32_t(std::uint64_t(now.tv_sec) * 1000u + std::uint64_t(now.tv_nsec) / 1'000'000u);
}

// Existing windows are changed here; later ones take CursorShown when created. The holds are told
// as well, since they were asked for with a cursor of their own.
void TX11Backend::SetCursorVisible(bool visible) {
  cursorVisible_ = visible;
  const xcb_cursor_t cursor = CursorShown();
  for (const auto& [handle, window] : windows_) {
    xcb_change_window_attributes(x_.Get(), handle, XCB_CW_CURSOR, &cursor);
  }
  holds_.ChangeCursor(cursor);
  xcb_flush(x_.Get());
}

void TX11Backend::ShowError(const std::string&, const std::string& message) {
  std::fprintf(stderr, "pimbo: %s\n", message.c_str());
}

void TX11Backend::CoverMonitorsAgain() {
  monitorsChanged_ = false;
  const TSize screen = QueryScreenSize(x_);
  std::vector<TMonitorInfo> monitors = QueryMonitors(x_, screen);
  // One change comes as several reports: only what differs is acted on, once.
  if (screen == screen_ && monitors == monitors_) return;
  screen_ = screen;
  monitors_ = std::move(monitors);
  for (auto& [handle, window] : windows_) {
    TPoint at = window.Origin;
    TSize size = window.Size;
    // The same choice as at creation, with Maximized first. A window that is neither keeps its
    // place.
    if (window.Params.Maximized) {
      at = {0, 0};
      size = screen_;
    } else if (window.Params.CenterOnScreen) {
      at = CentredOnPrimary(monitors_, screen_, size);
    } else {
      continue;
    }
    // `Intended` is updated even when the window already fits. `Origin` and `Size` are left as
    // they are here.
    window.Intended = {at.x, at.y, at.x + size.cx, at.y + size.cy};
    if (at == window.Origin && size == window.Size) continue;
    // In the order of the flags' bits. A negative position keeps its bits through the cast, and
    // the server reads it as signed: -40 is sent as 0xFFFFFFD8.
    const std::uint32_t geometry[] = {std::uint32_t(at.x), std::uint32_t(at.y),
                                      std::uint32_t(size.cx), std::uint32_t(size.cy)};
    xcb_configure_window(x_.Get(), handle,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         geometry);
  }
  // Queued once, after the loop, so whoever handles it finds the new screen and monitors already
  // stored.
  Queue({.Kind = TBackendEventKind::DisplayChanged});
}
