// SPDX-License-Identifier: GPL-3.0-or-later
#include "X11Connection.h"

#include <xcb/randr.h>
#include <xcb/shm.h>

#include <cstdlib>
#include <memory>

#include "X11Reply.h"
#include "backend/DisplayChoice.h"

namespace {

// The toolkit's pixels are 0x00RRGGBB in 32 bits: a screen that keeps them so is shown with a
// plain copy, and no other is worth a conversion on every frame for a child's toy.
constexpr std::uint32_t RedMask = 0xFF0000;
constexpr std::uint32_t GreenMask = 0x00FF00;
constexpr std::uint32_t BlueMask = 0x0000FF;

xcb_visualtype_t* RootVisual(const xcb_screen_t& screen) {
  for (auto depths = xcb_screen_allowed_depths_iterator(&screen); depths.rem;
       xcb_depth_next(&depths)) {
    for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
         xcb_visualtype_next(&visuals)) {
      if (visuals.data->visual_id == screen.root_visual) return visuals.data;
    }
  }
  return nullptr;
}

int BitsPerPixelOf(const xcb_setup_t& setup, std::uint8_t depth) {
  for (auto formats = xcb_setup_pixmap_formats_iterator(&setup); formats.rem;
       xcb_format_next(&formats)) {
    if (formats.data->depth == depth) return formats.data->bits_per_pixel;
  }
  return 0;
}

}  // namespace

X11Connection::X11Connection() {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) throw ENoDisplay("no display to show the toy on (DISPLAY is not set)");
  name_ = display;
  int screenNumber = 0;
  connection_ = xcb_connect(nullptr, &screenNumber);
  if (xcb_connection_has_error(connection_)) {
    xcb_disconnect(connection_);
    throw ENoDisplay("cannot open the display " + name_);
  }
  auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
  for (int i = 0; i < screenNumber && screens.rem; ++i) xcb_screen_next(&screens);
  screen_ = screens.data;
  try {
    CheckVisual();
  } catch (...) {
    xcb_disconnect(connection_);
    throw;
  }
  InternAtoms();
  QueryExtensions();
}

X11Connection::~X11Connection() { xcb_disconnect(connection_); }

void X11Connection::CheckVisual() {
  const xcb_visualtype_t* visual = RootVisual(*screen_);
  const int bits = BitsPerPixelOf(*xcb_get_setup(connection_), screen_->root_depth);
  if (screen_->root_depth < 24 || bits != 32) {
    throw ENoDisplay("the display " + name_ + " has " + std::to_string(screen_->root_depth) +
                     " bits per pixel; the toy needs 24 (true colour)");
  }
  if (!visual || visual->_class != XCB_VISUAL_CLASS_TRUE_COLOR || visual->red_mask != RedMask ||
      visual->green_mask != GreenMask || visual->blue_mask != BlueMask ||
      xcb_get_setup(connection_)->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) {
    throw ENoDisplay("the display " + name_ +
                     " has no true-colour visual with 8 bits each of red, green and blue in that "
                     "order, which the toy needs");
  }
}

void X11Connection::InternAtoms() {
  struct Wanted {
    xcb_atom_t* Atom;
    const char* Name;
  };
  const Wanted wanted[] = {{&atoms_.WmProtocols, "WM_PROTOCOLS"},
                           {&atoms_.WmDeleteWindow, "WM_DELETE_WINDOW"},
                           {&atoms_.NetWmName, "_NET_WM_NAME"},
                           {&atoms_.NetWmPid, "_NET_WM_PID"},
                           {&atoms_.NetWmWindowType, "_NET_WM_WINDOW_TYPE"},
                           {&atoms_.NetWmWindowTypeDialog, "_NET_WM_WINDOW_TYPE_DIALOG"},
                           {&atoms_.NetWmIcon, "_NET_WM_ICON"},
                           {&atoms_.NetWmState, "_NET_WM_STATE"},
                           {&atoms_.NetWmStateFullscreen, "_NET_WM_STATE_FULLSCREEN"},
                           {&atoms_.Utf8String, "UTF8_STRING"},
                           {&atoms_.ResourceManager, "RESOURCE_MANAGER"}};
  xcb_intern_atom_cookie_t cookies[std::size(wanted)];
  for (std::size_t i = 0; i < std::size(wanted); ++i) {
    const std::string_view name = wanted[i].Name;
    cookies[i] = xcb_intern_atom(connection_, 0, std::uint16_t(name.size()), name.data());
  }
  for (std::size_t i = 0; i < std::size(wanted); ++i) {
    if (auto reply = TakeReply(xcb_intern_atom_reply(connection_, cookies[i], nullptr))) {
      *wanted[i].Atom = reply->atom;
    }
  }
}

void X11Connection::QueryExtensions() {
  const auto randrVersion = xcb_randr_query_version(connection_, 1, 5);
  const auto shmVersion = xcb_shm_query_version(connection_);
  // Monitors are RandR 1.5: an older server would answer the question with an error.
  if (auto reply = TakeReply(xcb_randr_query_version_reply(connection_, randrVersion, nullptr));
      reply && (reply->major_version > 1 || reply->minor_version >= 5)) {
    randrEventBase_ = xcb_get_extension_data(connection_, &xcb_randr_id)->first_event;
  }
  sharedMemory_ =
      TakeReply(xcb_shm_query_version_reply(connection_, shmVersion, nullptr)) != nullptr;
}

std::size_t X11Connection::MaximumRequestBytes() const {
  return std::size_t(xcb_get_maximum_request_length(connection_)) * 4;
}

void X11Connection::Sync() {
  TakeReply(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}
