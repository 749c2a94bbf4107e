// SPDX-License-Identifier: GPL-3.0-or-later
// The one reader of what the X server sends: each report is decoded here and handed to the
// parts that care, and becomes the toolkit's events in the order it came.
#include <poll.h>
#include <unistd.h>
#include <xcb/randr.h>

#include <cstdio>

#include "TX11Backend.h"
#include "X11KeyMap.h"
#include "X11Reply.h"
#include "backend/Windows1252.h"

namespace {

using Kind = TBackendEventKind;

// However fast the server sends, no more than this is read ahead of the program.
constexpr std::size_t MaxPending = 1024;

TShiftState ShiftStateOf(std::uint16_t state) {
  TShiftState shift = 0;
  if (state & XCB_MOD_MASK_SHIFT) shift |= ssShift;
  if (state & XCB_MOD_MASK_CONTROL) shift |= ssCtrl;
  if (state & XCB_MOD_MASK_1) shift |= ssAlt;
  if (state & XCB_BUTTON_MASK_1) shift |= ssLeft;
  if (state & XCB_BUTTON_MASK_2) shift |= ssMiddle;
  if (state & XCB_BUTTON_MASK_3) shift |= ssRight;
  return shift;
}

}  // namespace

bool TX11Backend::PollEvent(TBackendEvent& event) {
  if (pending_.empty()) ReadEvents();
  if (pending_.empty()) return false;
  event = pending_.front();
  pending_.pop_front();
  return true;
}

void TX11Backend::WaitEvent(std::uint32_t timeoutMs) {
  if (!pending_.empty()) return;
  xcb_flush(x_.Get());
  // What the server sent while the program waited for an answer is read already.
  while (pending_.empty()) {
    X11Owned<xcb_generic_event_t> event(xcb_poll_for_queued_event(x_.Get()));
    if (!event) break;
    Decode(*event);
  }
  if (!pending_.empty()) return FinishBatch();
  if (const std::uint32_t retry = holds_.RetryDelayMs(Ticks())) {
    timeoutMs = std::min(timeoutMs, retry);
  }
  if (restoreDue_) {
    timeoutMs =
        std::min(timeoutMs, std::uint32_t(std::max(0, std::int32_t(*restoreDue_ - Ticks()))));
  }
  pollfd watched[] = {{x_.FileDescriptor(), POLLIN, 0}, {signals_.FileDescriptor(), POLLIN, 0}};
  if (!lost_) {
    poll(watched, signals_.FileDescriptor() >= 0 ? 2 : 1,
         timeoutMs == UINT32_MAX ? -1 : int(std::min<std::uint32_t>(timeoutMs, INT32_MAX)));
  }
  ReadEvents();
}

void TX11Backend::ReadEvents() {
  while (pending_.size() < MaxPending) {
    X11Owned<xcb_generic_event_t> event(xcb_poll_for_event(x_.Get()));
    if (!event) break;
    Decode(*event);
  }
  if (x_.Broken()) ConnectionLost();
  ReadSignals();
  FinishBatch();
}

void TX11Backend::ReadSignals() {
  if (signals_.Take()) Queue({.Kind = Kind::Quit});
}

void TX11Backend::ConnectionLost() {
  if (lost_) return;
  lost_ = true;
  std::fputs("pimbo: the display went away; ending\n", stderr);
  Queue({.Kind = Kind::Quit});
}

void TX11Backend::Decode(const xcb_generic_event_t& event) {
  const int type = event.response_type & 0x7F;
  if (type == keyboard_->EventBase()) return keyboard_->Notice(event);
  if (x_.RandrEventBase() >= 0 && (type == x_.RandrEventBase() + XCB_RANDR_SCREEN_CHANGE_NOTIFY ||
                                   type == x_.RandrEventBase() + XCB_RANDR_NOTIFY)) {
    monitorsChanged_ = true;
    return;
  }
  switch (type) {
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE:
      return DecodeKey(reinterpret_cast<const xcb_key_press_event_t&>(event),
                       type == XCB_KEY_PRESS);
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE:
      return DecodeButton(reinterpret_cast<const xcb_button_press_event_t&>(event),
                          type == XCB_BUTTON_PRESS);
    case XCB_MOTION_NOTIFY:
      return DecodeMotion(reinterpret_cast<const xcb_motion_notify_event_t&>(event));
    case XCB_ENTER_NOTIFY: {
      // A pointer that came in without moving over the window (the window appeared under it,
      // or one above it went) is where the picture must be.
      const auto& enter = reinterpret_cast<const xcb_enter_notify_event_t&>(event);
      if (enter.detail == XCB_NOTIFY_DETAIL_INFERIOR) return;
      return QueuePointer(Kind::MouseMove, enter.event, {enter.event_x, enter.event_y},
                          {enter.root_x, enter.root_y}, ShiftStateOf(enter.state));
    }
    case XCB_EXPOSE: {
      const auto& expose = reinterpret_cast<const xcb_expose_event_t&>(event);
      if (expose.count == 0 && Find(expose.window)) {
        Queue({.Kind = Kind::Exposed, .Window = expose.window});
      }
      return;
    }
    case XCB_CONFIGURE_NOTIFY:
      return DecodeConfigure(reinterpret_cast<const xcb_configure_notify_event_t&>(event));
    case XCB_MAP_NOTIFY:
    case XCB_UNMAP_NOTIFY:
    case XCB_CIRCULATE_NOTIFY: {
      // The same layout for all three: where it was told, and which window.
      const auto& map = reinterpret_cast<const xcb_map_notify_event_t&>(event);
      Window* window = Find(map.window);
      if (!window) {
        if (map.event == x_.Root() && type != XCB_UNMAP_NOTIFY) stackChanged_ = true;
        return;
      }
      if (map.event != map.window || type == XCB_CIRCULATE_NOTIFY) return;
      window->Mapped = type == XCB_MAP_NOTIFY;
      // Hidden by another program: shown again.
      if (!window->Mapped && window->Shown) stackChanged_ = true;
      return;
    }
    case XCB_REPARENT_NOTIFY: {
      const auto& reparent = reinterpret_cast<const xcb_reparent_notify_event_t&>(event);
      if (Window* window = Find(reparent.window)) window->Parent = reparent.parent;
      return;
    }
    case XCB_FOCUS_IN:
    case XCB_FOCUS_OUT:
      return DecodeFocus(reinterpret_cast<const xcb_focus_in_event_t&>(event),
                         type == XCB_FOCUS_IN);
    case XCB_CLIENT_MESSAGE:
      return DecodeClientMessage(reinterpret_cast<const xcb_client_message_event_t&>(event));
    default:
      // Errors name requests about other programs' windows, gone in the meantime, or ones
      // whose failure leaves nothing to do; none is a reason to stop.
      return;
  }
}

void TX11Backend::DecodeKey(const xcb_key_press_event_t& key, bool pressed) {
  const X11Key translated = keyboard_->Translate(key.detail, pressed);
  const bool repeat = pressed && keycodesDown_.count(key.detail) != 0;
  if (pressed) {
    keycodesDown_.insert(key.detail);
  } else {
    keycodesDown_.erase(key.detail);
  }
  TWindowHandle window = Find(key.event) ? key.event : focus_;
  if (!Find(window)) window = keyboardHolder_;
  if (translated.Key) {
    if (pressed) {
      keysDown_.insert(translated.Key);
    } else {
      keysDown_.erase(translated.Key);
    }
    Queue({.Kind = pressed ? Kind::KeyDown : Kind::KeyUp,
           .Window = window,
           .Key = translated.Key,
           .Repeat = repeat,
           .Shift = translated.Shift});
    if (const char c = pressed ? TypedControlCharacter(translated.Key, translated.Shift) : 0) {
      Queue({.Kind = Kind::Char, .Window = window, .Char = c, .Shift = translated.Shift});
    }
  }
  if (!translated.Text) return;
  if (const auto c = CodePointToWindows1252(translated.Text)) {
    Queue({.Kind = Kind::Char, .Window = window, .Char = *c});
  }
}

void TX11Backend::DecodeButton(const xcb_button_press_event_t& button, bool pressed) {
  TMouseButton which;
  std::uint16_t mask;
  switch (button.detail) {
    case XCB_BUTTON_INDEX_1:
      which = mbLeft;
      mask = XCB_BUTTON_MASK_1;
      break;
    case XCB_BUTTON_INDEX_2:
      which = mbMiddle;
      mask = XCB_BUTTON_MASK_2;
      break;
    case XCB_BUTTON_INDEX_3:
      which = mbRight;
      mask = XCB_BUTTON_MASK_3;
      break;
    default:
      return;  // the wheel
  }
  // The state a report carries is from before it.
  const std::uint16_t after = pressed ? button.state | mask : button.state & ~mask;
  const TPoint root{button.root_x, button.root_y};
  if (pressed && !captureWindow_) {
    captureWindow_ = Find(button.event) ? button.event : WindowAt(root);
  }
  QueuePointer(pressed ? Kind::MouseDown : Kind::MouseUp, button.event,
               {button.event_x, button.event_y}, root, ShiftStateOf(after), which);
  constexpr std::uint16_t AnyButton = XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3;
  if (!(after & AnyButton)) captureWindow_ = 0;
}

void TX11Backend::DecodeMotion(const xcb_motion_notify_event_t& motion) {
  QueuePointer(Kind::MouseMove, motion.event, {motion.event_x, motion.event_y},
               {motion.root_x, motion.root_y}, ShiftStateOf(motion.state));
}

void TX11Backend::QueuePointer(TBackendEventKind kind, xcb_window_t reportedOn, TPoint inReported,
                               TPoint onRoot, TShiftState shift, TMouseButton button) {
  // While a button is held, the window it was pressed in follows the pointer beyond its edges.
  TWindowHandle target = captureWindow_;
  if (!target) target = Find(reportedOn) ? reportedOn : WindowAt(onRoot);
  const Window* window = Find(target);
  if (!window) return;
  const TPoint at = target == reportedOn
                        ? inReported
                        : TPoint{onRoot.x - window->Origin.x, onRoot.y - window->Origin.y};
  Queue({.Kind = kind, .Window = target, .Shift = shift, .Button = button, .X = at.x, .Y = at.y});
}

void TX11Backend::DecodeConfigure(const xcb_configure_notify_event_t& configure) {
  if (configure.window == x_.Root()) {
    monitorsChanged_ = true;
    return;
  }
  Window* window = Find(configure.window);
  // On the root: a window moved in the stack, maybe another program's above the toy, or the
  // toy's own below another.
  if (configure.event == x_.Root()) stackChanged_ = true;
  if (!window || configure.event != configure.window) return;
  // A window manager's frame holds a managed window: the server's report is then relative to
  // the frame, the manager's own one is on the screen.
  if (configure.response_type & 0x80 || window->Parent == x_.Root()) {
    const TPoint origin{configure.x, configure.y};
    // The pointer is elsewhere in the window although it never moved.
    if (origin != window->Origin) pointerLookDue_ = true;
    window->Origin = origin;
  }
  const TSize size{configure.width, configure.height};
  // Moved or resized by another program: put back.
  if (window->OutOfManagersReach &&
      (window->Origin != TPoint{window->Intended.Left, window->Intended.Top} ||
       size != TSize{window->Intended.Width(), window->Intended.Height()})) {
    stackChanged_ = true;
  }
  if (size == window->Size) return;
  window->Size = size;
  Queue({.Kind = Kind::Resized, .Window = configure.window, .Width = size.cx, .Height = size.cy});
  Queue({.Kind = Kind::Exposed, .Window = configure.window});
}

void TX11Backend::DecodeFocus(const xcb_focus_in_event_t& focus, bool gained) {
  // A grab's own focus changes, and those of the windows inside, move no keyboard.
  if (focus.mode == XCB_NOTIFY_MODE_GRAB || focus.mode == XCB_NOTIFY_MODE_UNGRAB ||
      focus.detail == XCB_NOTIFY_DETAIL_POINTER || focus.detail == XCB_NOTIFY_DETAIL_INFERIOR ||
      !Find(focus.event)) {
    return;
  }
  if (gained) focus_ = focus.event;
  if (!gained && focus_ == focus.event) focus_ = 0;
  Queue({.Kind = gained ? Kind::FocusGained : Kind::FocusLost, .Window = focus.event});
}

void TX11Backend::DecodeClientMessage(const xcb_client_message_event_t& message) {
  const Window* window = Find(message.window);
  // No window manager knows the windows out of its reach: a request to close one comes from
  // another program, and is not the child's way out.
  if (message.format == 32 && message.type == x_.Atoms().WmProtocols &&
      message.data.data32[0] == x_.Atoms().WmDeleteWindow && window &&
      !window->OutOfManagersReach) {
    Queue({.Kind = Kind::CloseRequest, .Window = message.window});
  }
}

void TX11Backend::Queue(const TBackendEvent& event) {
  // Moves read together are one move, to where the pointer went last.
  if (event.Kind == Kind::MouseMove && !pending_.empty() &&
      pending_.back().Kind == Kind::MouseMove && pending_.back().Window == event.Window) {
    pending_.back() = event;
    return;
  }
  pending_.push_back(event);
}

void TX11Backend::FinishBatch() {
  if (monitorsChanged_) CoverMonitorsAgain();
  if (pointerLookDue_) LookAtPointer();
  if (stackChanged_ || (restoreDue_ && std::int32_t(Ticks() - *restoreDue_) >= 0)) KeepInPlace();
  holds_.Retry(Ticks());
  if (holds_.Refused()) EndWhatHoldsInput();
  xcb_flush(x_.Get());
}

void TX11Backend::LookAtPointer() {
  pointerLookDue_ = false;
  auto pointer =
      TakeReply(xcb_query_pointer_reply(x_.Get(), xcb_query_pointer(x_.Get(), x_.Root()), nullptr));
  if (!pointer) return;
  const TPoint root{pointer->root_x, pointer->root_y};
  QueuePointer(Kind::MouseMove, x_.Root(), root, root, ShiftStateOf(pointer->mask));
}
