// SPDX-License-Identifier: GPL-3.0-or-later
#include "WaylandScreen.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "graphics/Exceptions.h"

// Keeps one surface that covers the screen, and takes it through its life. The constructor creates
// the surface and listens for its scale; Map gives it a role, a session lock or a full-screen
// toplevel, and dispatches events until the first configure is answered. Later sizes come through
// TakeSize and scales through UpdateScale, which redraw the background, commit and call OnChanged.
// Unmap takes the role away but leaves the surface, so that Map can be called again. Scales are
// held in 120ths, so 120 means 1.
TWaylandScreen::TWaylandScreen(TWaylandConnection& connection, std::string title, bool lockSession)
    : connection_(connection), title_(std::move(title)), lockSession_(lockSession) {
  surface_.reset(wl_compositor_create_surface(connection.Compositor()));
  static const wl_surface_listener surfaceListener = {
      .enter =
          [](void* data, wl_surface*, wl_output* output) {
            auto& self = *static_cast<TWaylandScreen*>(data);
            self.entered_.insert(output);
            // Whole output scales count only when no fractional scale is on offer; an output of
            // scale 2 gives 240.
            if (!self.fractionalScale_) self.UpdateScale(120 * self.EnteredOutputsScale());
          },
      .leave =
          [](void* data, wl_surface*, wl_output* output) {
            auto& self = *static_cast<TWaylandScreen*>(data);
            self.entered_.erase(output);
            // With no output left the last scale stays, as there is nothing to work out a better
            // one from.
            if (!self.fractionalScale_ && !self.entered_.empty()) {
              self.UpdateScale(120 * self.EnteredOutputsScale());
            }
          },
  };
  wl_surface_add_listener(surface_.get(), &surfaceListener, this);
  if (connection.Viewporter()) {
    // With a viewport the size on screen is set apart from the buffer's size, which a fractional
    // scale needs: a buffer scale can only be a whole number.
    scaledByViewport_ = true;
    viewport_.reset(wp_viewporter_get_viewport(connection.Viewporter(), surface_.get()));
    if (connection.FractionalScale()) {
      fractionalScale_ = true;
      fractional_.reset(wp_fractional_scale_manager_v1_get_fractional_scale(
          connection.FractionalScale(), surface_.get()));
      static const wp_fractional_scale_v1_listener fractionalListener = {
          .preferred_scale =
              [](void* data, wp_fractional_scale_v1*, std::uint32_t scale) {
                // The protocol already counts in 120ths, so the number is taken as it is: 180
                // means 1.5.
                static_cast<TWaylandScreen*>(data)->UpdateScale(int(scale));
              },
      };
      wp_fractional_scale_v1_add_listener(fractional_.get(), &fractionalListener, this);
    }
  }
  // Until the compositor says which output the screen is on: the first one's.
  if (!connection.Outputs().empty()) scale120_ = 120 * connection.Outputs().front().Scale;
  // The launcher's token; an older launcher gives its startup notification's identifier, which
  // compositors take as one.
  for (const char* name : {"XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"}) {
    const char* token = std::getenv(name);
    // The first variable that is set and not empty wins, in the order of the list.
    if (token && *token && activationToken_.empty()) activationToken_ = token;
  }
}

TWaylandScreen::~TWaylandScreen() {
  // Unmap comes first because it still needs the surface and its role. The resets after it also
  // cover a screen that is not mapped, for which Unmap returns at once. Objects made for the
  // surface go before it, and the toplevel before its xdg_surface, as the protocol demands.
  Unmap();
  shortcutsInhibitor_.reset();
  idleInhibitor_.reset();
  toplevel_.reset();
  xdgSurface_.reset();
  fractional_.reset();
  viewport_.reset();
  surface_.reset();
}

// The largest scale among the outputs the surface touches, so it is sharp on the finest one:
// scales 1 and 2 give 2. Never below 1, even with no output.
int TWaylandScreen::EnteredOutputsScale() const {
  int scale = 1;
  for (wl_output* output : entered_) scale = std::max(scale, connection_.ScaleOf(output));
  return scale;
}

void TWaylandScreen::UpdateScale(int scale120) {
  if (scale120 <= 0 || scale120 == scale120_) return;
  scale120_ = scale120;
  // Before mapping the scale is only stored. Attaching a buffer before the first configure would
  // be a protocol error, and the first TakeSize reads the stored scale anyway.
  if (!Mapped()) return;
  AttachBackground();
  Commit();
  if (OnChanged) OnChanged();
}

// The size the compositor gave or, before there is one, an estimate from the first output whose
// mode is known: 3840 pixels at scale 2 make 1920 units. Empty when no output has a size.
TSize TWaylandScreen::Units() const {
  if (units_.cx > 0 && units_.cy > 0) return units_;
  for (const auto& output : connection_.Outputs()) {
    if (output.Pixels.cx > 0) {
      return {output.Pixels.cx / output.Scale, output.Pixels.cy / output.Scale};
    }
  }
  return {};
}

// Does nothing when already mapped. Locking and showing the toplevel both wait for the compositor
// and may throw, in which case the inhibitors below are not asked for.
void TWaylandScreen::Map() {
  if (Mapped()) return;
  if (lockSession_) {
    Lock();
  } else {
    MapToplevel();
  }
  if (connection_.IdleInhibit() && !idleInhibitor_) {
    idleInhibitor_.reset(
        zwp_idle_inhibit_manager_v1_create_inhibitor(connection_.IdleInhibit(), surface_.get()));
  }
  // HoldShortcuts may have been called before there was a mapped surface to ask for; the wish was
  // kept and is acted on here.
  if (holdShortcuts_) AskShortcuts();
}

void TWaylandScreen::Lock() {
  if (!connection_.SessionLock() || connection_.Outputs().empty()) {
    throw Exception("this Wayland compositor offers no way to lock the session");
  }
  lock_.reset(ext_session_lock_manager_v1_lock(connection_.SessionLock()));
  static const ext_session_lock_v1_listener lockListener = {
      .locked = [](void* data,
                   ext_session_lock_v1*) { static_cast<TWaylandScreen*>(data)->locked_ = true; },
      .finished =
          [](void* data, ext_session_lock_v1*) {
            auto& self = *static_cast<TWaylandScreen*>(data);
            self.lockFinished_ = true;
            // After `locked`, this event means the compositor has ended the lock, so the program
            // is asked to close. Before it, the lock was refused, and the waiting loop below sees
            // that through lockFinished_.
            if (self.locked_ && self.OnCloseAsked) self.OnCloseAsked();
          },
  };
  ext_session_lock_v1_add_listener(lock_.get(), &lockListener, this);
  // On the first output; the compositor shows the others blank while the session is locked.
  lockSurface_.reset(ext_session_lock_v1_get_lock_surface(lock_.get(), surface_.get(),
                                                          connection_.Outputs().front().Output));
  static const ext_session_lock_surface_v1_listener surfaceListener = {
      .configure =
          [](void* data, ext_session_lock_surface_v1* surface, std::uint32_t serial,
             std::uint32_t width, std::uint32_t height) {
            auto& self = *static_cast<TWaylandScreen*>(data);
            // The configure must be acknowledged before the commit that answers it, and TakeSize
            // makes that commit.
            ext_session_lock_surface_v1_ack_configure(surface, serial);
            self.TakeSize({int(width), int(height)});
          },
  };
  ext_session_lock_surface_v1_add_listener(lockSurface_.get(), &surfaceListener, this);
  // Either event ends the wait: a configure when the lock surface has its size, or `finished` on
  // refusal. Waiting for the configure alone would hang on a refusal.
  while (!configured_ && !lockFinished_) {
    if (wl_display_dispatch(connection_.Display()) < 0) {
      throw Exception("the Wayland compositor went away as the session was being locked");
    }
  }
  if (lockFinished_) {
    // The lock surface goes before the lock it was made from.
    lockSurface_.reset();
    lock_.reset();
    throw Exception("the Wayland compositor refused to lock the session (is it locked already?)");
  }
}

void TWaylandScreen::MapToplevel() {
  xdgSurface_.reset(xdg_wm_base_get_xdg_surface(connection_.Shell(), surface_.get()));
  static const xdg_surface_listener surfaceListener = {.configure = &TWaylandScreen::Configured};
  xdg_surface_add_listener(xdgSurface_.get(), &surfaceListener, this);
  toplevel_.reset(xdg_surface_get_toplevel(xdgSurface_.get()));
  static const xdg_toplevel_listener toplevelListener = {
      .configure = &TWaylandScreen::ToplevelConfigured,
      .close =
          [](void* data, xdg_toplevel*) {
            auto& self = *static_cast<TWaylandScreen*>(data);
            if (self.OnCloseAsked) self.OnCloseAsked();
          },
      .configure_bounds = [](void*, xdg_toplevel*, std::int32_t, std::int32_t) {},
      .wm_capabilities = [](void*, xdg_toplevel*, wl_array*) {},
  };
  xdg_toplevel_add_listener(toplevel_.get(), &toplevelListener, this);
  xdg_toplevel_set_title(toplevel_.get(), title_.c_str());
  // The desktop knows the program by its menu entry, pimbo.desktop: its permissions are
  // stored under that name.
  xdg_toplevel_set_app_id(toplevel_.get(), "pimbo");
  xdg_toplevel_set_fullscreen(toplevel_.get(), nullptr);
  // Cleared so that the loop below waits for this mapping's configure.
  configured_ = false;
  // This commit carries no buffer: it tells the compositor that the role is set up and asks for
  // the first configure, without which the loop would wait for ever.
  wl_surface_commit(surface_.get());
  while (!configured_) {
    if (wl_display_dispatch(connection_.Display()) < 0) {
      throw Exception("the Wayland compositor went away as the toy's window was shown");
    }
  }
  // Only with the launcher's token: a request without one only has the desktop say that the
  // toy wants attention.
  if (connection_.Activation() && !activationToken_.empty()) {
    xdg_activation_v1_activate(connection_.Activation(), activationToken_.c_str(), surface_.get());
    // A token is good for one activation, so a later Map does not send it again.
    activationToken_.clear();
  }
}

void TWaylandScreen::Unmap() {
  if (!Mapped()) return;
  // The inhibitors belong to the mapped surface and are asked for afresh by the next Map.
  shortcutsInhibitor_.reset();
  shortcutsActive_ = false;
  idleInhibitor_.reset();
  // Committing a null buffer takes the picture off the screen while the role objects still exist;
  // they are destroyed after it.
  wl_surface_attach(surface_.get(), nullptr, 0, 0);
  wl_surface_commit(surface_.get());
  toplevel_.reset();
  xdgSurface_.reset();
  lockSurface_.reset();
  // A lock the compositor granted meanwhile must be ended as a lock, never just dropped.
  if (lock_ && !locked_ && !lockFinished_) wl_display_roundtrip(connection_.Display());
  if (lock_ && locked_ && !lockFinished_) {
    // This request unlocks and destroys the object in one, so release() gives up ownership first;
    // with get(), the reset below would destroy it a second time.
    ext_session_lock_v1_unlock_and_destroy(lock_.release());
  }
  lock_.reset();
  locked_ = false;
  configured_ = false;
}

void TWaylandScreen::ToplevelConfigured(void* data, xdg_toplevel* toplevel, std::int32_t width,
                                        std::int32_t height, wl_array* states) {
  auto& self = *static_cast<TWaylandScreen*>(data);
  // Only noted here. The xdg_surface configure that follows ends the group of events, and
  // Configured then uses the size.
  self.askedUnits_ = {width, height};
  bool fullScreen = false;
  // The array is raw bytes holding 32-bit states: a size of 8 gives two, at 0 and 4. The bound
  // leaves out an incomplete last one, and memcpy asks nothing of the alignment.
  for (std::size_t at = 0; at + sizeof(std::uint32_t) <= states->size;
       at += sizeof(std::uint32_t)) {
    std::uint32_t state = 0;
    std::memcpy(&state, static_cast<const char*>(states->data) + at, sizeof state);
    fullScreen = fullScreen || state == XDG_TOPLEVEL_STATE_FULLSCREEN;
  }
  // Taken out of full screen by the desktop (a shortcut that got through): asked back at once.
  if (self.configured_ && !fullScreen) xdg_toplevel_set_fullscreen(toplevel, nullptr);
}

void TWaylandScreen::Configured(void* data, xdg_surface* surface, std::uint32_t serial) {
  auto& self = *static_cast<TWaylandScreen*>(data);
  xdg_surface_ack_configure(surface, serial);
  // A compositor that leaves the size to the program gets the output's.
  TSize units = self.askedUnits_;
  if (units.cx <= 0 || units.cy <= 0) {
    // Clears the old size first, since Units would otherwise return it instead of the output's.
    self.units_ = {};
    units = self.Units();
  }
  self.TakeSize(units);
}

// Shared by the lock surface and the toplevel. The first configure is answered with a buffer even
// if the size is the one already known, because that is what puts the surface on screen. Later
// ones with the same size, such as a change of state only, need no redraw.
void TWaylandScreen::TakeSize(TSize units) {
  const bool first = !configured_;
  const bool resized = units != units_;
  units_ = units;
  configured_ = true;
  if (!first && !resized) return;
  AttachBackground();
  Commit();
  // Not called for the first size, as Map is still waiting in its loop then.
  if (!first && OnChanged) OnChanged();
}

// Sets up the surface's pending state only; nothing shows until the caller commits. Sizes are
// raised to at least 1 because the protocols refuse empty ones.
void TWaylandScreen::AttachBackground() {
  const TSize units{std::max(1, units_.cx), std::max(1, units_.cy)};
  if (scaledByViewport_) {
    // One black pixel, stretched by the compositor over the whole screen.
    if (!background_) background_ = std::make_unique<TShmBuffer>(connection_.Shm(), TSize{1, 1});
    wp_viewport_set_destination(viewport_.get(), units.cx, units.cy);
  } else {
    const int scale = BufferScale();
    // Without a viewport the buffer must have the real size: 1280 by 720 units at scale 2 need
    // 2560 by 1440 pixels. It is made again only when that size changes.
    const TSize pixels{units.cx * scale, units.cy * scale};
    if (!background_ || background_->Size() != pixels) {
      background_ = std::make_unique<TShmBuffer>(connection_.Shm(), pixels);
    }
    wl_surface_set_buffer_scale(surface_.get(), scale);
  }
  wl_surface_attach(surface_.get(), background_->Buffer(), 0, 0);
  wl_surface_damage(surface_.get(), 0, 0, units.cx, units.cy);
  // Tells the compositor that nothing beneath can show through, so it need not draw it. The region
  // is copied by the request and can be destroyed at once.
  wl_region* opaque = wl_compositor_create_region(connection_.Compositor());
  wl_region_add(opaque, 0, 0, units.cx, units.cy);
  wl_surface_set_opaque_region(surface_.get(), opaque);
  wl_region_destroy(opaque);
  // A lock surface has no xdg_surface, so this is for the toplevel alone.
  if (xdgSurface_) xdg_surface_set_window_geometry(xdgSurface_.get(), 0, 0, units.cx, units.cy);
}

void TWaylandScreen::HoldShortcuts(bool hold) {
  // Stored even when nothing can be asked yet: Map and ShortcutsActive both read it later.
  holdShortcuts_ = hold;
  if (!hold) {
    shortcutsInhibitor_.reset();
    shortcutsActive_ = false;
    return;
  }
  if (Mapped() && !shortcutsInhibitor_) AskShortcuts();
}

void TWaylandScreen::AskShortcuts() {
  // The compositor may lack the protocol, or there may be no seat; the shortcuts then stay with
  // the desktop and no inhibitor is held.
  if (!connection_.ShortcutsInhibit() || !connection_.Seat()) return;
  shortcutsInhibitor_.reset(zwp_keyboard_shortcuts_inhibit_manager_v1_inhibit_shortcuts(
      connection_.ShortcutsInhibit(), surface_.get(), connection_.Seat()));
  static const zwp_keyboard_shortcuts_inhibitor_v1_listener listener = {
      .active =
          [](void* data, zwp_keyboard_shortcuts_inhibitor_v1*) {
            static_cast<TWaylandScreen*>(data)->ShortcutsActive(true);
          },
      .inactive =
          [](void* data, zwp_keyboard_shortcuts_inhibitor_v1*) {
            static_cast<TWaylandScreen*>(data)->ShortcutsActive(false);
          },
  };
  zwp_keyboard_shortcuts_inhibitor_v1_add_listener(shortcutsInhibitor_.get(), &listener, this);
}

void TWaylandScreen::ShortcutsActive(bool active) {
  const bool wasActive = shortcutsActive_;
  shortcutsActive_ = active;
  // The desktop took its shortcuts back (GNOME's Super+Escape): asked again at once, so that
  // the one key that did it is all that got through. An inhibitor never granted is left
  // waiting: asking again would only repeat the question.
  if (!active && wasActive && holdShortcuts_) {
    // The old inhibitor must go before a new one is asked for, as the protocol allows one for a
    // surface and seat. shortcutsActive_ is already false here, so if the new one is refused, the
    // request is not repeated.
    shortcutsInhibitor_.reset();
    AskShortcuts();
  }
}
