// SPDX-License-Identifier: GPL-3.0-or-later
#include "X11Keyboard.h"

// xcb's XKB header names a field `explicit`, a keyword of C++: it is spelt otherwise here.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include "X11KeyMap.h"
#include "X11Reply.h"
#include "graphics/Exceptions.h"

namespace {

// What a keymap change, a new keyboard or a modifier change tells: enough to follow each.
constexpr std::uint16_t EventsFollowed = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY |
                                         XCB_XKB_EVENT_TYPE_MAP_NOTIFY |
                                         XCB_XKB_EVENT_TYPE_STATE_NOTIFY;
constexpr std::uint16_t MapPartsFollowed =
    XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS | XCB_XKB_MAP_PART_MODIFIER_MAP |
    XCB_XKB_MAP_PART_EXPLICIT_COMPONENTS | XCB_XKB_MAP_PART_KEY_ACTIONS |
    XCB_XKB_MAP_PART_VIRTUAL_MODS | XCB_XKB_MAP_PART_VIRTUAL_MOD_MAP;
constexpr std::uint16_t StateFollowed =
    XCB_XKB_STATE_PART_MODIFIER_BASE | XCB_XKB_STATE_PART_MODIFIER_LATCH |
    XCB_XKB_STATE_PART_MODIFIER_LOCK | XCB_XKB_STATE_PART_GROUP_BASE |
    XCB_XKB_STATE_PART_GROUP_LATCH | XCB_XKB_STATE_PART_GROUP_LOCK;

// The fields every XKB event starts with.
struct XkbEventHead {
  std::uint8_t ResponseType;
  std::uint8_t XkbType;
  std::uint16_t Sequence;
  xcb_timestamp_t Time;
  std::uint8_t DeviceId;
};

}  // namespace

X11Keyboard::X11Keyboard(xcb_connection_t* connection)
    : connection_(connection),
      context_(xkb_context_new(XKB_CONTEXT_NO_FLAGS), xkb_context_unref),
      keymap_(nullptr, xkb_keymap_unref),
      state_(nullptr, xkb_state_unref) {
  std::uint8_t eventBase = 0;
  if (!context_ || !xkb_x11_setup_xkb_extension(connection_, XKB_X11_MIN_MAJOR_XKB_VERSION,
                                                XKB_X11_MIN_MINOR_XKB_VERSION,
                                                XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr,
                                                nullptr, &eventBase, nullptr)) {
    throw Exception("the X server has no keyboard extension (XKB)");
  }
  eventBase_ = eventBase;
  device_ = xkb_x11_get_core_keyboard_device_id(connection_);
  if (device_ < 0) throw Exception("the X server names no keyboard");
  LoadKeymap();
  xcb_xkb_select_events_details_t details{};
  details.affectNewKeyboard = XCB_XKB_NKN_DETAIL_KEYCODES;
  details.newKeyboardDetails = XCB_XKB_NKN_DETAIL_KEYCODES;
  details.affectState = StateFollowed;
  details.stateDetails = StateFollowed;
  xcb_xkb_select_events_aux(connection_, xcb_xkb_device_spec_t(device_), EventsFollowed, 0, 0,
                            MapPartsFollowed, MapPartsFollowed, &details);
  // A held key repeats as presses alone, without a release before each: a repeat is told from
  // a new press.
  const std::uint32_t repeat = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
  TakeReply(xcb_xkb_per_client_flags_reply(
      connection_,
      xcb_xkb_per_client_flags(connection_, XCB_XKB_ID_USE_CORE_KBD, repeat, repeat, 0, 0, 0),
      nullptr));
}

X11Keyboard::~X11Keyboard() = default;

void X11Keyboard::LoadKeymap() {
  xkb_keymap* keymap = xkb_x11_keymap_new_from_device(context_.get(), connection_, device_,
                                                      XKB_KEYMAP_COMPILE_NO_FLAGS);
  if (!keymap) {
    if (keymap_) return;  // the old layout is better than none
    throw Exception("cannot read the keyboard's layout from the X server");
  }
  xkb_state* state = xkb_x11_state_new_from_device(keymap, connection_, device_);
  if (!state) {
    xkb_keymap_unref(keymap);
    if (keymap_) return;
    throw Exception("cannot read the keyboard's state from the X server");
  }
  state_.reset(state);
  keymap_.reset(keymap);
}

void X11Keyboard::Notice(const xcb_generic_event_t& event) {
  const auto& head = reinterpret_cast<const XkbEventHead&>(event);
  if (head.DeviceId != device_) return;
  switch (head.XkbType) {
    case XCB_XKB_NEW_KEYBOARD_NOTIFY:
    case XCB_XKB_MAP_NOTIFY:
      LoadKeymap();
      break;
    case XCB_XKB_STATE_NOTIFY: {
      const auto& state = reinterpret_cast<const xcb_xkb_state_notify_event_t&>(event);
      xkb_state_update_mask(state_.get(), state.baseMods, state.latchedMods, state.lockedMods,
                            xkb_layout_index_t(state.baseGroup),
                            xkb_layout_index_t(state.latchedGroup),
                            xkb_layout_index_t(state.lockedGroup));
      break;
    }
    default:
      break;
  }
}

X11Key X11Keyboard::Translate(xcb_keycode_t keycode, bool pressed) const {
  xkb_state* state = state_.get();
  const xkb_layout_index_t layout = xkb_state_key_get_layout(state, keycode);
  const xkb_keysym_t* baseSyms = nullptr;
  const int baseCount =
      layout == XKB_LAYOUT_INVALID
          ? 0
          : xkb_keymap_key_get_syms_by_level(keymap_.get(), keycode, layout, 0, &baseSyms);
  const xkb_keysym_t baseSym = baseCount > 0 ? baseSyms[0] : XKB_KEY_NoSymbol;
  const char* name = xkb_keymap_key_get_name(keymap_.get(), keycode);
  X11Key key;
  key.Key = VirtualKeyOfPlace(name ? name : "", baseSym, xkb_state_key_get_one_sym(state, keycode));
  auto active = [&](const char* modifier) {
    return xkb_state_mod_name_is_active(state, modifier, XKB_STATE_MODS_EFFECTIVE) > 0;
  };
  if (active(XKB_MOD_NAME_SHIFT)) key.Shift |= ssShift;
  if (active(XKB_MOD_NAME_CTRL)) key.Shift |= ssCtrl;
  // Alt itself; AltGr shifts to the third level without it and still types.
  if (active(XKB_MOD_NAME_ALT)) key.Shift |= ssAlt;
  if (pressed && !(key.Shift & (ssCtrl | ssAlt))) {
    const std::uint32_t text = xkb_state_key_get_utf32(state, keycode);
    if (text >= 0x20 && text != 0x7F) key.Text = char32_t(text);
  }
  return key;
}
