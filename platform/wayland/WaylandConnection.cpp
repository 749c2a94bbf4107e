// SPDX-License-Identifier: GPL-3.0-or-later
#include "WaylandConnection.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "backend/DisplayChoice.h"

namespace {

// Each global is bound at the highest version both sides know, up to the one whose events the
// back end listens to in full.
template <typename T>
T* Bind(wl_registry* registry, std::uint32_t name, const wl_interface& interface,
        std::uint32_t offered, std::uint32_t known) {
  // Offered 6 with known 4 binds 4, and offered 3 with known 4 binds 3. Binding above what is
  // offered is a protocol error, and an event newer than the listener covers would find no
  // handler.
  return static_cast<T*>(wl_registry_bind(registry, name, &interface, std::min(offered, known)));
}

// The pong must carry the ping's own serial. It goes out only while events are dispatched, so a
// program that stops dispatching can be taken for hung.
void Ping(void*, xdg_wm_base* shell, std::uint32_t serial) { xdg_wm_base_pong(shell, serial); }
const xdg_wm_base_listener kShellListener = {.ping = &Ping};

}  // namespace

TWaylandConnection::TWaylandConnection() {
  const char* name = std::getenv("WAYLAND_DISPLAY");
  // Checked here because libwayland falls back to a default socket name when the variable is
  // unset.
  if (!name || !*name) throw ENoDisplay("WAYLAND_DISPLAY is not set");
  display_.reset(wl_display_connect(nullptr));
  if (!display_) {
    throw ENoDisplay(std::string("no Wayland compositor answers at ") + name + " (" +
                     std::strerror(errno) + ")");
  }
  registry_.reset(wl_display_get_registry(display_.get()));
  // Static because libwayland keeps the pointer to the listener rather than a copy. It also keeps
  // `this` as the callbacks' data, so the object must stay at one address.
  static const wl_registry_listener listener = {
      .global = &TWaylandConnection::Global, .global_remove = &TWaylandConnection::GlobalRemoved};
  wl_registry_add_listener(registry_.get(), &listener, this);
  // The globals, then what the outputs say about themselves.
  if (wl_display_roundtrip(display_.get()) < 0 || wl_display_roundtrip(display_.get()) < 0) {
    throw ENoDisplay(std::string("the Wayland compositor at ") + name + " stopped answering");
  }
  // These four are required; any other global may stay null, and its users have to test for that.
  if (!compositor_ || !subcompositor_ || !shm_ || !shell_) {
    throw ENoDisplay(std::string("the Wayland compositor at ") + name +
                     " offers no desktop windows (xdg-shell, subsurfaces, shared memory)");
  }
}

// Outputs are raw proxies that no smart pointer frees. This body runs before the members are
// destroyed, so the display is still connected when the requests are made.
TWaylandConnection::~TWaylandConnection() {
  for (TOutput& output : outputs_) {
    // The release request exists from wl_output version 3 on; for an older binding only the local
    // proxy can be destroyed.
    if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(output.Output)) >= 3) {
      wl_output_release(output.Output);
    } else {
      wl_output_destroy(output.Output);
    }
  }
}

void TWaylandConnection::Global(void* data, wl_registry* registry, std::uint32_t name,
                                const char* interface, std::uint32_t version) {
  auto& self = *static_cast<TWaylandConnection*>(data);
  // As a string_view, so that == compares the text and not the addresses.
  const std::string_view is = interface;
  if (is == wl_compositor_interface.name) {
    self.compositor_.reset(
        Bind<wl_compositor>(registry, name, wl_compositor_interface, version, 4));
  } else if (is == wl_subcompositor_interface.name) {
    self.subcompositor_.reset(
        Bind<wl_subcompositor>(registry, name, wl_subcompositor_interface, version, 1));
  } else if (is == wl_shm_interface.name) {
    self.shm_.reset(Bind<wl_shm>(registry, name, wl_shm_interface, version, 1));
  } else if (is == wl_seat_interface.name && !self.seatName_) {
    // The first seat: a desktop has one.
    self.seatName_ = name;
    // Only the name and version are noted here. BindSeat binds later, so that its caller can add a
    // listener before the seat's first events are dispatched.
    self.seatVersion_ = version;
  } else if (is == xdg_wm_base_interface.name) {
    self.shell_.reset(Bind<xdg_wm_base>(registry, name, xdg_wm_base_interface, version, 3));
    xdg_wm_base_add_listener(self.shell_.get(), &kShellListener, &self);
  } else if (is == wp_viewporter_interface.name) {
    self.viewporter_.reset(
        Bind<wp_viewporter>(registry, name, wp_viewporter_interface, version, 1));
  } else if (is == wp_fractional_scale_manager_v1_interface.name) {
    self.fractionalScale_.reset(Bind<wp_fractional_scale_manager_v1>(
        registry, name, wp_fractional_scale_manager_v1_interface, version, 1));
  } else if (is == zwp_keyboard_shortcuts_inhibit_manager_v1_interface.name) {
    self.shortcutsInhibit_.reset(Bind<zwp_keyboard_shortcuts_inhibit_manager_v1>(
        registry, name, zwp_keyboard_shortcuts_inhibit_manager_v1_interface, version, 1));
  } else if (is == zwp_idle_inhibit_manager_v1_interface.name) {
    self.idleInhibit_.reset(Bind<zwp_idle_inhibit_manager_v1>(
        registry, name, zwp_idle_inhibit_manager_v1_interface, version, 1));
  } else if (is == xdg_activation_v1_interface.name) {
    self.activation_.reset(
        Bind<xdg_activation_v1>(registry, name, xdg_activation_v1_interface, version, 1));
  } else if (is == ext_session_lock_manager_v1_interface.name) {
    self.sessionLock_.reset(Bind<ext_session_lock_manager_v1>(
        registry, name, ext_session_lock_manager_v1_interface, version, 1));
  } else if (is == wl_output_interface.name) {
    self.AddOutput(name, version);
  }
}

const wl_output_listener TWaylandConnection::kOutputListener = {
    .geometry = [](void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                   std::int32_t, const char*, const char*, std::int32_t) {},
    .mode =
        [](void* self, wl_output* output, std::uint32_t flags, std::int32_t width,
           std::int32_t height, std::int32_t) {
          // A compositor may also report modes that are not in use; they must not overwrite
          // Pixels.
          if (!(flags & WL_OUTPUT_MODE_CURRENT)) return;
          if (TOutput* known = static_cast<TWaylandConnection*>(self)->OutputOf(output)) {
            known->Pixels = {width, height};
          }
        },
    .done =
        [](void* self, wl_output*) {
          // Done closes a group of changes, so the callback sees the new mode and scale together.
          // The callback is still empty during the constructor's roundtrips, and calling an empty
          // std::function would throw.
          auto& connection = *static_cast<TWaylandConnection*>(self);
          if (connection.OnOutputsChanged) connection.OnOutputsChanged();
        },
    .scale =
        [](void* self, wl_output* output, std::int32_t factor) {
          if (TOutput* known = static_cast<TWaylandConnection*>(self)->OutputOf(output)) {
            // Keeps Scale at 1 or more: a factor of 0 becomes 1, and 2 stays 2.
            known->Scale = std::max(1, factor);
          }
        },
    .name = [](void*, wl_output*, const char*) {},
    .description = [](void*, wl_output*, const char*) {},
};

// Capped at version 3, so the name and description events, which came with version 4, do not
// arrive. Scale 1 and empty Pixels hold until the output's own events are dispatched.
void TWaylandConnection::AddOutput(std::uint32_t name, std::uint32_t version) {
  auto* output = Bind<wl_output>(registry_.get(), name, wl_output_interface, version, 3);
  outputs_.push_back({.Output = output, .Name = name, .Scale = 1, .Pixels = {}});
  wl_output_add_listener(output, &kOutputListener, this);
}

// The registry reports the removal of globals of every kind by number; one that matches no output
// is ignored.
void TWaylandConnection::GlobalRemoved(void* data, wl_registry*, std::uint32_t name) {
  auto& self = *static_cast<TWaylandConnection*>(data);
  auto gone = std::find_if(self.outputs_.begin(), self.outputs_.end(),
                           [&](const TOutput& output) { return output.Name == name; });
  if (gone == self.outputs_.end()) return;
  // Destroyed before the erase, which would drop the raw pointer without freeing it. The callback
  // comes last, so that Outputs() no longer lists the output.
  wl_output_destroy(gone->Output);
  self.outputs_.erase(gone);
  if (self.OnOutputsChanged) self.OnOutputsChanged();
}

wl_seat* TWaylandConnection::BindSeat() {
  // A seatName_ of 0 means no seat was announced. Later calls return the seat already bound, and
  // Seat() stays null until the first call.
  if (!seat_ && seatName_) {
    seat_.reset(Bind<wl_seat>(registry_.get(), seatName_, wl_seat_interface, seatVersion_, 5));
  }
  return seat_.get();
}

// The result points into outputs_, so it is valid only until an output is added or removed.
TWaylandConnection::TOutput* TWaylandConnection::OutputOf(const wl_output* output) {
  for (TOutput& known : outputs_) {
    if (known.Output == output) return &known;
  }
  return nullptr;
}

int TWaylandConnection::ScaleOf(const wl_output* output) const {
  for (const TOutput& known : outputs_) {
    if (known.Output == output) return known.Scale;
  }
  return 1;
}
