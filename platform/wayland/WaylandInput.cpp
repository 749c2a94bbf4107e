// SPDX-License-Identifier: GPL-3.0-or-later
#include "WaylandInput.h"

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Feeds the seat's pointer, keyboard and touch events to the sink. Capabilities creates or drops a
// proxy for each kind of device as the seat gains or loses it, and each proxy gets a static
// listener table whose functions find the object through `data`. Pointer events go nearly straight
// to the sink, touches pass through touch_, and keys pass through keyboard_, which turns one key
// change into toolkit events. buttons_ holds the mouse buttons alone; ButtonsHeld adds the left
// button while a touch presses.
TShiftState ButtonFlag(TMouseButton button) {
  switch (button) {
    case mbLeft:
      return ssLeft;
    case mbRight:
      return ssRight;
    case mbMiddle:
      return ssMiddle;
  }
  return 0;
}

}  // namespace

// Without a seat the object is still usable but inert: no listener is set, so no proxy is made and
// the sink hears nothing. touch_ gets the same sink as the mouse.
TWaylandInput::TWaylandInput(TWaylandConnection& connection, TWaylandInputSink& sink,
                             std::uint32_t (*clock)())
    : connection_(connection), sink_(sink), clock_(clock), touch_(sink) {
  wl_seat* seat = connection.BindSeat();
  if (!seat) return;
  // Static because libwayland keeps the pointer to a listener table, not a copy, so the table must
  // live as long as the seat may send events.
  static const wl_seat_listener listener = {
      .capabilities = &TWaylandInput::Capabilities,
      .name = [](void*, wl_seat*, const char*) {},
  };
  // `this` is what Capabilities gets back as `data`, so the object must stay at its address. The
  // devices appear when the events are dispatched, not before the constructor returns.
  wl_seat_add_listener(seat, &listener, this);
}

TWaylandInput::~TWaylandInput() = default;

const wl_pointer_listener TWaylandInput::kPointerListener = {
    .enter =
        [](void* data, wl_pointer*, std::uint32_t serial, wl_surface*, wl_fixed_t x, wl_fixed_t y) {
          // Wayland sends coordinates as fixed-point numbers with 8 fractional bits: a raw 2624
          // arrives at the sink as 10.25.
          static_cast<TWaylandInput*>(data)->sink_.PointerEntered(serial, wl_fixed_to_double(x),
                                                                  wl_fixed_to_double(y));
        },
    .leave = [](void* data, wl_pointer*, std::uint32_t,
                wl_surface*) { static_cast<TWaylandInput*>(data)->sink_.PointerLeft(); },
    .motion =
        [](void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
          static_cast<TWaylandInput*>(data)->sink_.PointerMoved(wl_fixed_to_double(x),
                                                                wl_fixed_to_double(y));
        },
    .button =
        [](void* data, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t code,
           std::uint32_t state) {
          auto& self = *static_cast<TWaylandInput*>(data);
          TMouseButton button;
          switch (code) {
            case BTN_LEFT:
              button = mbLeft;
              break;
            case BTN_RIGHT:
              button = mbRight;
              break;
            case BTN_MIDDLE:
              button = mbMiddle;
              break;
            default:
              // A button other than these three leaves before buttons_ or the sink is touched, so
              // `button` is set whenever the code below runs.
              return;
          }
          // buttons_ changes before the sink is told, so a sink that reads ButtonsHeld inside
          // PointerButton already sees the new state. With left held, pressing right gives ssLeft
          // | ssRight, and letting go of left then leaves ssRight.
          const bool down = state == WL_POINTER_BUTTON_STATE_PRESSED;
          if (down) {
            self.buttons_ |= ButtonFlag(button);
          } else {
            self.buttons_ &= ~ButtonFlag(button);
          }
          self.sink_.PointerButton(button, down);
        },
    .axis = [](void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {},
    .frame = [](void*, wl_pointer*) {},
    .axis_source = [](void*, wl_pointer*, std::uint32_t) {},
    .axis_stop = [](void*, wl_pointer*, std::uint32_t, std::uint32_t) {},
    .axis_discrete = [](void*, wl_pointer*, std::uint32_t, std::int32_t) {},
    .axis_value120 = [](void*, wl_pointer*, std::uint32_t, std::int32_t) {},
};

const wl_keyboard_listener TWaylandInput::kKeyboardListener = {
    .keymap =
        [](void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd, std::uint32_t size) {
          auto& self = *static_cast<TWaylandInput*>(data);
          // Other formats carry no XKB text, and mmap refuses a length of 0. In both cases the
          // keymap in use stays.
          if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0) {
            void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
            if (text != MAP_FAILED) {
              // The text is compiled during this call, so the mapping can go right after it.
              self.keyboard_.SetKeymap(static_cast<const char*>(text));
              munmap(text, size);
            }
          }
          // The descriptor belongs to the receiver, so it is closed on each path, also when the
          // keymap was not used; otherwise each keymap event would leak one.
          close(fd);
        },
    .enter = [](void* data, wl_keyboard*, std::uint32_t, wl_surface*,
                wl_array*) { static_cast<TWaylandInput*>(data)->sink_.KeyboardFocus(true); },
    .leave =
        [](void* data, wl_keyboard*, std::uint32_t, wl_surface*) {
          auto& self = *static_cast<TWaylandInput*>(data);
          // Keys let go while another surface has the focus send no event here. They are forgotten
          // before the sink hears of the loss, so that it finds no key held when it looks.
          self.keyboard_.Forget();
          self.sink_.KeyboardFocus(false);
        },
    .key =
        [](void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key,
           std::uint32_t state) {
          static_cast<TWaylandInput*>(data)->Keys(key, state == WL_KEYBOARD_KEY_STATE_PRESSED);
        },
    .modifiers =
        [](void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed, std::uint32_t latched,
           std::uint32_t locked, std::uint32_t group) {
          static_cast<TWaylandInput*>(data)->keyboard_.SetModifiers(depressed, latched, locked,
                                                                    group);
        },
    .repeat_info =
        [](void* data, wl_keyboard*, std::int32_t rate, std::int32_t delay) {
          static_cast<TWaylandInput*>(data)->keyboard_.SetRepeat(rate, delay);
        },
};

const wl_touch_listener TWaylandInput::kTouchListener = {
    .down =
        [](void* data, wl_touch*, std::uint32_t, std::uint32_t, wl_surface*, std::int32_t id,
           wl_fixed_t x, wl_fixed_t y) {
          static_cast<TWaylandInput*>(data)->touch_.Down(id, wl_fixed_to_double(x),
                                                         wl_fixed_to_double(y));
        },
    .up = [](void* data, wl_touch*, std::uint32_t, std::uint32_t,
             std::int32_t id) { static_cast<TWaylandInput*>(data)->touch_.Up(id); },
    .motion =
        [](void* data, wl_touch*, std::uint32_t, std::int32_t id, wl_fixed_t x, wl_fixed_t y) {
          static_cast<TWaylandInput*>(data)->touch_.Moved(id, wl_fixed_to_double(x),
                                                          wl_fixed_to_double(y));
        },
    .frame = [](void*, wl_touch*) {},
    // The compositor took the touch for a gesture of its own.
    .cancel = [](void* data, wl_touch*) { static_cast<TWaylandInput*>(data)->touch_.Cancelled(); },
    .shape = [](void*, wl_touch*, std::int32_t, wl_fixed_t, wl_fixed_t) {},
    .orientation = [](void*, wl_touch*, std::int32_t, wl_fixed_t) {},
};

// The event carries the whole set of devices, not the change, so each bit is compared with the
// proxy already held. Going from pointer and keyboard (1 | 2 = 3) to pointer and touch (1 | 4 = 5)
// leaves the pointer alone, drops the keyboard and creates the touch proxy.
void TWaylandInput::Capabilities(void* data, wl_seat* seat, std::uint32_t capabilities) {
  auto& self = *static_cast<TWaylandInput*>(data);
  const bool pointer = capabilities & WL_SEAT_CAPABILITY_POINTER;
  const bool keyboard = capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
  const bool touch = capabilities & WL_SEAT_CAPABILITY_TOUCH;
  if (pointer && !self.pointer_) {
    self.pointer_.reset(wl_seat_get_pointer(seat));
    wl_pointer_add_listener(self.pointer_.get(), &kPointerListener, &self);
  } else if (!pointer && self.pointer_) {
    self.pointer_.reset();
  }
  if (keyboard && !self.keyboardProxy_) {
    self.keyboardProxy_.reset(wl_seat_get_keyboard(seat));
    wl_keyboard_add_listener(self.keyboardProxy_.get(), &kKeyboardListener, &self);
  } else if (!keyboard && self.keyboardProxy_) {
    self.keyboardProxy_.reset();
    // No release can arrive from a keyboard that is gone; without this its keys would stay down
    // and the last one would go on repeating.
    self.keyboard_.Forget();
  }
  if (touch && !self.touchProxy_) {
    self.touchProxy_.reset(wl_seat_get_touch(seat));
    wl_touch_add_listener(self.touchProxy_.get(), &kTouchListener, &self);
  } else if (!touch && self.touchProxy_) {
    self.touchProxy_.reset();
  }
}

// keyEvents_ is a member so that its storage is reused from key to key. Key appends, hence the
// clear first; the sink gets the events in the order they were made, a KeyDown before its Char.
void TWaylandInput::Keys(std::uint32_t key, bool down) {
  keyEvents_.clear();
  keyboard_.Key(key, down, clock_(), keyEvents_);
  for (const TBackendEvent& event : keyEvents_) sink_.KeyEvent(event);
}
