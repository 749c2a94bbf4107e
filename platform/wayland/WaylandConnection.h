// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "WaylandPtr.h"
#include "ext-session-lock-v1-client-protocol.h"
#include "fractional-scale-v1-client-protocol.h"
#include "graphics/Types.h"
#include "idle-inhibit-unstable-v1-client-protocol.h"
#include "keyboard-shortcuts-inhibit-unstable-v1-client-protocol.h"
#include "viewporter-client-protocol.h"
#include "xdg-activation-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

// The connection to the compositor and the globals the back end uses. The optional ones are
// null where the compositor does not offer them.
class TWaylandConnection {
 public:
  struct TOutput {
    wl_output* Output = nullptr;
    std::uint32_t Name = 0;
    int Scale = 1;
    // The current mode, in the output's own pixels.
    TSize Pixels;
  };

  // Throws ENoDisplay when WAYLAND_DISPLAY is not set, no compositor answers there, or it
  // lacks what every desktop compositor offers (shared memory, a shell, subsurfaces).
  TWaylandConnection();
  ~TWaylandConnection();
  TWaylandConnection(const TWaylandConnection&) = delete;
  TWaylandConnection& operator=(const TWaylandConnection&) = delete;

  wl_display* Display() const { return display_.get(); }
  wl_compositor* Compositor() const { return compositor_.get(); }
  wl_subcompositor* Subcompositor() const { return subcompositor_.get(); }
  wl_shm* Shm() const { return shm_.get(); }
  wl_seat* Seat() const { return seat_.get(); }
  // Binds the seat, the first time, for a caller that listens to it from its first event on;
  // null where the compositor has none.
  wl_seat* BindSeat();
  xdg_wm_base* Shell() const { return shell_.get(); }
  wp_viewporter* Viewporter() const { return viewporter_.get(); }
  wp_fractional_scale_manager_v1* FractionalScale() const { return fractionalScale_.get(); }
  zwp_keyboard_shortcuts_inhibit_manager_v1* ShortcutsInhibit() const {
    return shortcutsInhibit_.get();
  }
  zwp_idle_inhibit_manager_v1* IdleInhibit() const { return idleInhibit_.get(); }
  xdg_activation_v1* Activation() const { return activation_.get(); }
  ext_session_lock_manager_v1* SessionLock() const { return sessionLock_.get(); }

  const std::vector<TOutput>& Outputs() const { return outputs_; }
  // The output's whole-number scale; 1 for one not known.
  int ScaleOf(const wl_output* output) const;
  // Called when an output comes, goes or changes.
  std::function<void()> OnOutputsChanged;

 private:
  static const wl_output_listener kOutputListener;
  static void Global(void* self, wl_registry*, std::uint32_t name, const char* interface,
                     std::uint32_t version);
  static void GlobalRemoved(void* self, wl_registry*, std::uint32_t name);
  void AddOutput(std::uint32_t name, std::uint32_t version);
  TOutput* OutputOf(const wl_output* output);

  TWaylandPtr<wl_display> display_{nullptr, wl_display_disconnect};
  TWaylandPtr<wl_registry> registry_{nullptr, wl_registry_destroy};
  TWaylandPtr<wl_compositor> compositor_{nullptr, wl_compositor_destroy};
  TWaylandPtr<wl_subcompositor> subcompositor_{nullptr, wl_subcompositor_destroy};
  TWaylandPtr<wl_shm> shm_{nullptr, wl_shm_destroy};
  TWaylandPtr<wl_seat> seat_{nullptr, wl_seat_destroy};
  TWaylandPtr<xdg_wm_base> shell_{nullptr, xdg_wm_base_destroy};
  TWaylandPtr<wp_viewporter> viewporter_{nullptr, wp_viewporter_destroy};
  TWaylandPtr<wp_fractional_scale_manager_v1> fractionalScale_{
      nullptr, wp_fractional_scale_manager_v1_destroy};
  TWaylandPtr<zwp_keyboard_shortcuts_inhibit_manager_v1> shortcutsInhibit_{
      nullptr, zwp_keyboard_shortcuts_inhibit_manager_v1_destroy};
  TWaylandPtr<zwp_idle_inhibit_manager_v1> idleInhibit_{nullptr,
                                                        zwp_idle_inhibit_manager_v1_destroy};
  TWaylandPtr<xdg_activation_v1> activation_{nullptr, xdg_activation_v1_destroy};
  TWaylandPtr<ext_session_lock_manager_v1> sessionLock_{nullptr,
                                                        ext_session_lock_manager_v1_destroy};
  std::vector<TOutput> outputs_;
  std::uint32_t seatName_ = 0;
  std::uint32_t seatVersion_ = 0;
};
