// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "ShmBuffer.h"
#include "WaylandConnection.h"
#include "graphics/Types.h"

// The one window the compositor sees: full screen, black, with the program's windows laid on
// it as subsurfaces. The compositor sizes and scales it; everything on it is placed by the
// back end. It asks the compositor to keep the screen awake while it is shown, and on request
// to pass every key to it.
class TWaylandScreen {
 public:
  // `lockSession`: the screen is the session's lock screen instead (ext-session-lock): the
  // compositor shows nothing else and keeps no shortcut until it is unmapped.
  TWaylandScreen(TWaylandConnection& connection, std::string title, bool lockSession = false);
  ~TWaylandScreen();
  TWaylandScreen(const TWaylandScreen&) = delete;
  TWaylandScreen& operator=(const TWaylandScreen&) = delete;

  wl_surface* Surface() const { return surface_.get(); }
  bool Mapped() const { return toplevel_ || lockSurface_; }
  // Asks for full screen, or locks the session, and waits until the compositor has said how
  // big. Throws Exception when the compositor refuses to lock the session.
  void Map();
  void Unmap();
  // Applies what changed in the placement of the windows on it.
  void Commit() { wl_surface_commit(surface_.get()); }
  // Has the compositor draw `units` of the screen again at the next commit: some compositors
  // leave a window laid on it shown where it no longer is (sway, as it is hidden).
  void Damage(const TRect& units) {
    wl_surface_damage(surface_.get(), units.Left, units.Top, units.Width(), units.Height());
  }

  // Its size in the compositor's units: the output's until the compositor says.
  TSize Units() const;
  // Pixels per unit, in 120ths.
  int Scale120() const { return scale120_; }
  // Where the compositor scales only by whole numbers (no viewporter): the buffer scale.
  int BufferScale() const { return scaledByViewport_ ? 1 : scale120_ / 120; }
  int ToPixels(int units) const { return (units * scale120_ + 60) / 120; }
  int ToUnits(int pixels) const { return (pixels * 120 + scale120_ / 2) / scale120_; }

  // Keeps the desktop's shortcuts from acting while the screen has the keyboard: asked at
  // once, and again whenever the compositor lets them act again.
  void HoldShortcuts(bool hold);
  // Whether the compositor has taken the shortcuts away from the desktop.
  bool ShortcutsHeld() const { return shortcutsActive_; }

  // Its size or its scale changed.
  std::function<void()> OnChanged;
  // The compositor asks it to close (Alt+F4 on a desktop that keeps it for itself), or ended
  // the session's lock.
  std::function<void()> OnCloseAsked;

 private:
  void MapToplevel();
  void Lock();
  static void Configured(void* self, xdg_surface* surface, std::uint32_t serial);
  static void ToplevelConfigured(void* self, xdg_toplevel*, std::int32_t width, std::int32_t height,
                                 wl_array* states);
  void AskShortcuts();
  void ShortcutsActive(bool active);
  void UpdateScale(int scale120);
  int EnteredOutputsScale() const;
  // The size the compositor gave, in its units: the first one shows the surface, a new one
  // shows it again at that size and tells OnChanged.
  void TakeSize(TSize units);
  void AttachBackground();

  TWaylandConnection& connection_;
  std::string title_;
  TWaylandPtr<wl_surface> surface_{nullptr, wl_surface_destroy};
  TWaylandPtr<wp_viewport> viewport_{nullptr, wp_viewport_destroy};
  TWaylandPtr<wp_fractional_scale_v1> fractional_{nullptr, wp_fractional_scale_v1_destroy};
  TWaylandPtr<xdg_surface> xdgSurface_{nullptr, xdg_surface_destroy};
  TWaylandPtr<xdg_toplevel> toplevel_{nullptr, xdg_toplevel_destroy};
  TWaylandPtr<zwp_idle_inhibitor_v1> idleInhibitor_{nullptr, zwp_idle_inhibitor_v1_destroy};
  TWaylandPtr<zwp_keyboard_shortcuts_inhibitor_v1> shortcutsInhibitor_{
      nullptr, zwp_keyboard_shortcuts_inhibitor_v1_destroy};
  TWaylandPtr<ext_session_lock_v1> lock_{nullptr, ext_session_lock_v1_destroy};
  TWaylandPtr<ext_session_lock_surface_v1> lockSurface_{nullptr,
                                                        ext_session_lock_surface_v1_destroy};
  bool lockSession_ = false;
  bool locked_ = false;
  bool lockFinished_ = false;
  std::unique_ptr<TShmBuffer> background_;
  std::set<wl_output*> entered_;
  TSize units_;
  TSize askedUnits_;
  bool configured_ = false;
  bool scaledByViewport_ = false;
  bool fractionalScale_ = false;
  int scale120_ = 120;
  bool holdShortcuts_ = false;
  bool shortcutsActive_ = false;
  // The launcher's activation token, used once.
  std::string activationToken_;
};
