/*
 * Translates X key symbols into the virtual-key codes that KeyState uses as indexes, by arithmetic
 * for contiguous ranges and by a table for the rest; symbols without a code give 0, which KeyState
 * ignores.
 */
#include "platform/x11/x11_keys.h"

#include <X11/keysym.h>

#include "platform/platform.h"

namespace platform::x11 {

int VirtualKeyOfKeySym(unsigned long keySym) {
  // Letters and digits share their codes with the characters.
  if (keySym >= XK_a && keySym <= XK_z) return static_cast<int>('A' + (keySym - XK_a));
  // Both cases of a letter give the capital's code: XK_q lies 16 past XK_a, and 'A' + 16 is 'Q'.
  if (keySym >= XK_A && keySym <= XK_Z) return static_cast<int>('A' + (keySym - XK_A));
  if (keySym >= XK_0 && keySym <= XK_9) return static_cast<int>('0' + (keySym - XK_0));
  if (keySym >= XK_F1 && keySym <= XK_F24) return static_cast<int>(0x70 + (keySym - XK_F1));
  switch (keySym) {
    // Keypad navigation keys share the code of their main counterparts, as left and right
    // modifiers do, so callers cannot tell them apart.
    case XK_Left:
    case XK_KP_Left: return kVkLeft;
    case XK_Up:
    case XK_KP_Up: return kVkUp;
    case XK_Right:
    case XK_KP_Right: return kVkRight;
    case XK_Down:
    case XK_KP_Down: return kVkDown;
    case XK_BackSpace: return 0x08;
    case XK_Tab: return 0x09;
    case XK_Return:
    case XK_KP_Enter: return 0x0D;
    case XK_Shift_L:
    case XK_Shift_R: return 0x10;
    case XK_Control_L:
    case XK_Control_R: return 0x11;
    case XK_Alt_L:
    case XK_Alt_R: return 0x12;
    case XK_Pause: return 0x13;
    case XK_Escape: return 0x1B;
    case XK_space: return 0x20;
    case XK_Prior:
    case XK_KP_Prior: return 0x21;
    case XK_Next:
    case XK_KP_Next: return 0x22;
    case XK_End:
    case XK_KP_End: return 0x23;
    case XK_Home:
    case XK_KP_Home: return 0x24;
    case XK_Insert:
    case XK_KP_Insert: return 0x2D;
    case XK_Delete:
    case XK_KP_Delete: return 0x2E;
    default: return 0;
  }
}

}  // namespace platform::x11
