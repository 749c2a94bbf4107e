// SPDX-License-Identifier: GPL-3.0-or-later
#include "KeypadKeys.h"

#include <xkbcommon/xkbcommon-keysyms.h>

TKeyCode KeypadKeyOf(xkb_keysym_t sym) {
  if (sym >= XKB_KEY_KP_0 && sym <= XKB_KEY_KP_9)
    return TKeyCode(VK_NUMPAD0 + (sym - XKB_KEY_KP_0));
  switch (sym) {
    case XKB_KEY_KP_Insert:
      return VK_INSERT;
    case XKB_KEY_KP_End:
      return VK_END;
    case XKB_KEY_KP_Down:
      return VK_DOWN;
    case XKB_KEY_KP_Next:
      return VK_NEXT;
    case XKB_KEY_KP_Left:
      return VK_LEFT;
    case XKB_KEY_KP_Begin:
      return 12;
    case XKB_KEY_KP_Right:
      return VK_RIGHT;
    case XKB_KEY_KP_Home:
      return VK_HOME;
    case XKB_KEY_KP_Up:
      return VK_UP;
    case XKB_KEY_KP_Prior:
      return VK_PRIOR;
    case XKB_KEY_KP_Delete:
      return VK_DELETE;
    case XKB_KEY_KP_Decimal:
    case XKB_KEY_KP_Separator:
      return VK_DECIMAL;
    case XKB_KEY_KP_Divide:
      return VK_DIVIDE;
    case XKB_KEY_KP_Multiply:
      return VK_MULTIPLY;
    case XKB_KEY_KP_Subtract:
      return VK_SUBTRACT;
    case XKB_KEY_KP_Add:
      return VK_ADD;
    case XKB_KEY_KP_Enter:
      return VK_RETURN;
    default:
      return 0;
  }
}
