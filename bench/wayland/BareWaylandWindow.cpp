// SPDX-License-Identifier: GPL-3.0-or-later
// The floor the toy is measured against on Wayland: the least a program can do to show a
// full-screen picture and follow the pointer with plain libwayland-client. One full-screen
// window, one shared-memory buffer redrawn where the square was and is, a frame callback before
// each new frame.
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "../outside/BarePattern.h"
#include "xdg-shell-client-protocol.h"

namespace {

// Shared state that main and the listeners reach through their data pointer. Pointer events record
// a position, Commit turns the latest one into a frame, and FrameDue and Dirty decide whether that
// happens at once or when the frame callback fires. Width and Height must not change once Pixels
// is mapped, because Paint computes its indexes from them.
struct Bare {
  wl_compositor* Compositor = nullptr;
  wl_shm* Shm = nullptr;
  wl_seat* Seat = nullptr;
  xdg_wm_base* Shell = nullptr;
  wl_surface* Surface = nullptr;
  wl_buffer* Buffer = nullptr;
  std::uint32_t* Pixels = nullptr;
  int Width = 0, Height = 0;
  // The output's mode, for a compositor that leaves the size to the window.
  int OutputWidth = 0, OutputHeight = 0;
  bool Configured = false, FrameDue = false, Dirty = false;
  // One square size left of and above the window, so the first erase in Commit clips to nothing.
  int SquareX = -BareSquareSize, SquareY = -BareSquareSize;
  int PointerX = -BareSquareSize, PointerY = -BareSquareSize;
};

// Draws the square, or puts the pattern back where it was. The loops clip to the window, so a
// position partly or wholly outside it writes no pixel out of bounds; the damage rectangle is
// passed on unclipped.
void Paint(Bare& bare, int left, int top, bool square) {
  for (int y = std::max(0, top); y < std::min(bare.Height, top + BareSquareSize); ++y) {
    for (int x = std::max(0, left); x < std::min(bare.Width, left + BareSquareSize); ++x) {
      bare.Pixels[std::size_t(y) * bare.Width + x] =
          square ? BareSquarePixel : BarePatternPixel(x, y);
    }
  }
  wl_surface_damage_buffer(bare.Surface, left, top, BareSquareSize, BareSquareSize);
}

void Commit(Bare& bare);

const wl_callback_listener kFrameListener = {
    .done =
        [](void* data, wl_callback* callback, std::uint32_t) {
          wl_callback_destroy(callback);
          auto& bare = *static_cast<Bare*>(data);
          // Cleared before Commit, which sets it again for the callback it requests; the other
          // order would lose track of that pending callback.
          bare.FrameDue = false;
          if (bare.Dirty) Commit(bare);
        },
};

void Commit(Bare& bare) {
  // The old square is erased before the new one is drawn, since after a short move the two overlap
  // and erasing last would cut into the new one.
  Paint(bare, bare.SquareX, bare.SquareY, false);
  bare.SquareX = bare.PointerX - BareSquareSize / 2;
  bare.SquareY = bare.PointerY - BareSquareSize / 2;
  Paint(bare, bare.SquareX, bare.SquareY, true);
  wl_surface_attach(bare.Surface, bare.Buffer, 0, 0);
  // The frame request belongs to the next commit of the surface, so it has to come before
  // wl_surface_commit.
  wl_callback_add_listener(wl_surface_frame(bare.Surface), &kFrameListener, &bare);
  wl_surface_commit(bare.Surface);
  bare.FrameDue = true;
  bare.Dirty = false;
}

// Moves that arrive while a frame is due only overwrite the position: three motions before the
// callback give one Commit, at the third position.
void Moved(Bare& bare, wl_fixed_t x, wl_fixed_t y) {
  bare.PointerX = wl_fixed_to_int(x);
  bare.PointerY = wl_fixed_to_int(y);
  bare.Dirty = true;
  // Without a buffer there is nothing to draw into yet; the stored position is picked up by main's
  // first Commit.
  if (!bare.FrameDue && bare.Buffer) Commit(bare);
}

const wl_pointer_listener kPointerListener = {
    .enter =
        [](void* data, wl_pointer* pointer, std::uint32_t serial, wl_surface*, wl_fixed_t x,
           wl_fixed_t y) {
          // A null surface hides the cursor over the window. The request needs the serial of this
          // enter event.
          wl_pointer_set_cursor(pointer, serial, nullptr, 0, 0);
          Moved(*static_cast<Bare*>(data), x, y);
        },
    .leave = [](void*, wl_pointer*, std::uint32_t, wl_surface*) {},
    .motion = [](void* data, wl_pointer*, std::uint32_t, wl_fixed_t x,
                 wl_fixed_t y) { Moved(*static_cast<Bare*>(data), x, y); },
    .button = [](void*, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {},
    .axis = [](void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {},
    .frame = [](void*, wl_pointer*) {},
    .axis_source = [](void*, wl_pointer*, std::uint32_t) {},
    .axis_stop = [](void*, wl_pointer*, std::uint32_t, std::uint32_t) {},
    .axis_discrete = [](void*, wl_pointer*, std::uint32_t, std::int32_t) {},
    .axis_value120 = [](void*, wl_pointer*, std::uint32_t, std::int32_t) {},
};

const wl_output_listener kOutputListener = {
    .geometry = [](void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                   std::int32_t, const char*, const char*, std::int32_t) {},
    .mode =
        [](void* data, wl_output*, std::uint32_t flags, std::int32_t width, std::int32_t height,
           std::int32_t) {
          auto& bare = *static_cast<Bare*>(data);
          // An output may also report modes it is not using; those are skipped.
          if (!(flags & WL_OUTPUT_MODE_CURRENT)) return;
          bare.OutputWidth = width;
          bare.OutputHeight = height;
        },
    .done = [](void*, wl_output*) {},
    .scale = [](void*, wl_output*, std::int32_t) {},
    .name = [](void*, wl_output*, const char*) {},
    .description = [](void*, wl_output*, const char*) {},
};

const wl_registry_listener kRegistryListener = {
    .global =
        [](void* data, wl_registry* registry, std::uint32_t name, const char* interface,
           std::uint32_t) {
          auto& bare = *static_cast<Bare*>(data);
          // A string_view makes == compare the text rather than the pointers.
          const std::string_view is = interface;
          if (is == wl_compositor_interface.name) {
            // Version 4 is the first whose surfaces accept wl_surface_damage_buffer, which Paint
            // and main use.
            bare.Compositor = static_cast<wl_compositor*>(
                wl_registry_bind(registry, name, &wl_compositor_interface, 4));
          } else if (is == wl_shm_interface.name) {
            bare.Shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
          } else if (is == wl_seat_interface.name) {
            bare.Seat =
                static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 5));
          } else if (is == wl_output_interface.name && !bare.OutputWidth) {
            wl_output_add_listener(
                static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 1)),
                &kOutputListener, &bare);
          } else if (is == xdg_wm_base_interface.name) {
            bare.Shell = static_cast<xdg_wm_base*>(
                wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
          }
        },
    .global_remove = [](void*, wl_registry*, std::uint32_t) {},
};

const xdg_wm_base_listener kShellListener = {
    .ping = [](void*, xdg_wm_base* shell,
               std::uint32_t serial) { xdg_wm_base_pong(shell, serial); },
};

const xdg_toplevel_listener kToplevelListener = {
    .configure =
        [](void* data, xdg_toplevel*, std::int32_t width, std::int32_t height, wl_array*) {
          auto& bare = *static_cast<Bare*>(data);
          // A zero size leaves the choice to the window, so main falls back to the output's mode.
          // Sizes that come after the buffer exists are ignored, as Paint would otherwise index
          // the mapping with the wrong row length or beyond its end.
          if (width > 0 && height > 0 && !bare.Buffer) {
            bare.Width = width;
            bare.Height = height;
          }
        },
    .close = [](void*, xdg_toplevel*) {},
    .configure_bounds = [](void*, xdg_toplevel*, std::int32_t, std::int32_t) {},
    .wm_capabilities = [](void*, xdg_toplevel*, wl_array*) {},
};

const xdg_surface_listener kSurfaceListener = {
    .configure =
        [](void* data, xdg_surface* surface, std::uint32_t serial) {
          // The toplevel's configure comes before this event, so any size it gave is already
          // stored when Configured ends main's wait.
          xdg_surface_ack_configure(surface, serial);
          static_cast<Bare*>(data)->Configured = true;
        },
};

}  // namespace

int main() {
  wl_display* display = wl_display_connect(nullptr);
  if (!display) return 1;
  Bare bare;
  wl_registry_add_listener(wl_display_get_registry(display), &kRegistryListener, &bare);
  wl_display_roundtrip(display);
  // The first round trip delivers the globals and binds them; the second brings the events of the
  // objects just bound, among them the output's mode.
  wl_display_roundtrip(display);
  if (!bare.Compositor || !bare.Shm || !bare.Shell || !bare.Seat) return 1;
  xdg_wm_base_add_listener(bare.Shell, &kShellListener, nullptr);
  wl_pointer_add_listener(wl_seat_get_pointer(bare.Seat), &kPointerListener, &bare);
  bare.Surface = wl_compositor_create_surface(bare.Compositor);
  xdg_surface* surface = xdg_wm_base_get_xdg_surface(bare.Shell, bare.Surface);
  xdg_surface_add_listener(surface, &kSurfaceListener, &bare);
  xdg_toplevel* toplevel = xdg_surface_get_toplevel(surface);
  xdg_toplevel_add_listener(toplevel, &kToplevelListener, &bare);
  xdg_toplevel_set_fullscreen(toplevel, nullptr);
  // This commit carries no buffer on purpose: xdg-shell answers it with the first configure, and
  // attaching a buffer before that is a protocol error.
  wl_surface_commit(bare.Surface);
  while (!bare.Configured) {
    if (wl_display_dispatch(display) < 0) return 1;
  }
  if (bare.Width <= 0 || bare.Height <= 0) {
    bare.Width = bare.OutputWidth;
    bare.Height = bare.OutputHeight;
  }
  if (bare.Width <= 0 || bare.Height <= 0) return 1;
  // Four bytes a pixel in XRGB8888: a width of 1920 gives a stride of 7680, and 1080 rows take
  // 8294400 bytes.
  const int stride = bare.Width * 4;
  const int fd = memfd_create("bare", MFD_CLOEXEC);
  // A new memfd is empty, and touching mapped pages beyond its end would raise SIGBUS, so it gets
  // its full size before the mapping is used.
  if (fd < 0 || ftruncate(fd, off_t(stride) * bare.Height) != 0) return 1;
  void* memory =
      mmap(nullptr, std::size_t(stride) * bare.Height, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (memory == MAP_FAILED) return 1;
  bare.Pixels = static_cast<std::uint32_t*>(memory);
  // The whole pattern is drawn only here; later frames touch just the two square areas.
  for (int y = 0; y < bare.Height; ++y) {
    for (int x = 0; x < bare.Width; ++x) {
      bare.Pixels[std::size_t(y) * bare.Width + x] = BarePatternPixel(x, y);
    }
  }
  wl_shm_pool* pool = wl_shm_create_pool(bare.Shm, fd, stride * bare.Height);
  bare.Buffer =
      wl_shm_pool_create_buffer(pool, 0, bare.Width, bare.Height, stride, WL_SHM_FORMAT_XRGB8888);
  // The buffer keeps the pool's memory alive, and the mapping outlasts the closed descriptor, so
  // Pixels stays usable.
  wl_shm_pool_destroy(pool);
  close(fd);
  // Commit damages only the squares, so the first frame needs the whole window marked as well;
  // this damage stays pending until the commit inside Commit.
  wl_surface_damage_buffer(bare.Surface, 0, 0, bare.Width, bare.Height);
  Commit(bare);
  // Everything from here on happens in the listeners; a negative result means the connection
  // failed and ends the program.
  while (wl_display_dispatch(display) >= 0) {
  }
  return 0;
}
